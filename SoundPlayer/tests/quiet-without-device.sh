#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The sound player on a machine without a sound device: nothing on standard error, however many
# sounds it is asked for; with --debug, one line that says sounds are off. The device is one no
# machine has (ALSA's card 99), so the sound system fails and complains as on a machine without
# a card, whatever this one has.
# Usage: quiet-without-device.sh SOUNDPLAYER SOUND_FILE
set -uo pipefail
player=$1 sound=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0

# Two sounds, each opened and played twice: every one of them needs the device.
commands() {
    printf 'open "%s"\nplay "%s"\nplay "%s"\n' "$sound" "$sound" "$sound"
    printf 'open "%s"\nplay "%s"\n' "$work/second.wav" "$work/second.wav"
}
cp "$sound" "$work/second.wav"

# arguments | the lines expected on standard error (a pattern each)
cases=(
    "|"
    "--debug|^Sounds: off \(no sound device: .+\)$"
)
for case in "${cases[@]}"; do
    arguments=${case%%|*} expected=${case#*|}
    # shellcheck disable=SC2086 # the arguments are words
    commands | SDL_AUDIODRIVER=alsa AUDIODEV=hw:99 "$player" --idle-ms 200 $arguments 2>"$work/stderr"
    status=$?
    lines=$(wc -l <"$work/stderr")
    if [ "$status" -ne 0 ]; then
        echo "SoundPlayer ${arguments:-without arguments}: ended with status $status"
        failed=1
    elif [ -z "$expected" ] && [ -s "$work/stderr" ]; then
        echo "SoundPlayer without arguments wrote on standard error:"
        cat "$work/stderr"
        failed=1
    elif [ -n "$expected" ] && { [ "$lines" -ne 1 ] || ! grep -Eq "$expected" "$work/stderr"; }; then
        echo "SoundPlayer $arguments: expected one line matching $expected, got:"
        cat "$work/stderr"
        failed=1
    fi
done
exit $failed
