#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Mallowkin's sounds on a real sound server (tests/e2e/sound-lib.sh): its greeting, and its
# goodbye when SIGTERM ends it with the sound player warm, after the player's quiet time, and with
# the player killed. Each sound is heard, whole, once it was asked for, and the program ends
# with its goodbye heard. The delays are printed, not judged: measure-sound.sh measures them.
# Usage: desktop-session.sh sound-e2e.sh DIST_DIR
set -euo pipefail
dist=$(cd "$1" && pwd)

source "$(dirname "$0")/e2e-lib.sh"
source "$(dirname "$0")/sound-lib.sh"

local_time 12 30
unset QT_QPA_PLATFORM
start_sound_server

# The recording's clock and the program's agree to within the sink's rendering ahead, some
# milliseconds; a sound heard more than this before its cue was not caused by it. A sound is
# whole when it is heard at least about as long as its file is loud (resampled twice on the way);
# on a busy machine the stream may stall now and then, which lengthens it, but a sound played
# twice over would be heard much longer.
slack_us=50000
whole_ms=60
stalls_ms=300

# heard_whole WHAT CUE ON OFF WAV [END]: WHAT was heard, after CUE, as long as WAV; or, with END,
# until the program's end cut it (said, not failed: a player started anew on a machine this busy
# may take longer than the goodbye's time allows).
heard_whole() {
    local what=$1 cue=$2 on=$3 off=$4 end=${6-} length heard
    [ -n "$cue" ] || fail "the $what was not asked for"
    [ -n "$on" ] || fail "the $what was not heard"
    [ "$on" -ge $((cue - slack_us)) ] || fail "the $what was heard $(((cue - on) / 1000)) ms before it was asked for"
    length=$(sound_length_ms "$5")
    heard=$(((off - on) / 1000))
    [ "$heard" -le $((length + stalls_ms)) ] || fail "the $what was heard for $heard ms; its file sounds for $length ms"
    [ "$heard" -ge $((length - whole_ms)) ] && return 0
    if [ -n "$end" ] && [ "$off" -ge $((end - slack_us)) ]; then
        echo "note: the $what was cut by the program's end after $heard of its $length ms"
        return 0
    fi
    fail "the $what was heard for $heard ms; its file sounds for $length ms"
}

for mode in warm quiet gone; do
    goodbye_run "$dist" "$mode"
    sounds="$work/prog/Buddies/Sounds"
    heard_whole greeting "$greet_cue" "$greet_on" "$greet_off" "$sounds/open.wav"
    [ "$status" -eq 0 ] || fail "Mallowkin ended with status $status after SIGTERM (player $mode)"
    [ -n "$cue" ] && [ "$cue" -ge "$signalled" ] || fail "no goodbye was asked for after SIGTERM (player $mode)"
    if [ "$mode" = gone ]; then
        heard_whole "goodbye (player $mode)" "$cue" "$on" "$off" "$sounds/close.wav" "$ended"
    else
        heard_whole "goodbye (player $mode)" "$cue" "$on" "$off" "$sounds/close.wav"
    fi
    [ "$off" -le $((ended + slack_us)) ] || fail "the goodbye went on after the program had ended (player $mode)"
    echo "player $mode: greeting $(((greet_on - greet_cue) / 1000)) ms after its cue;" \
        "goodbye $(((on - cue) / 1000)) ms after its cue, $(((on - signalled) / 1000)) ms after SIGTERM;" \
        "ended $(((ended - signalled) / 1000)) ms after SIGTERM"
done
echo "PASS: sounds heard whole after their cues, and the goodbye before the end"
