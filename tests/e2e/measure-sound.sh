#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# How soon Mallowkin's sounds start after they are asked for, and how soon the program ends after
# SIGTERM, on a real sound server: a private PulseAudio with a null sink, its monitor recorded with
# parec (tests/e2e/sound-lib.sh). Mallowkin notes the moment it asks for each sound
# (MALLOWKIN_SOUND_CUES); the recording tells when it was heard. Each round starts Mallowkin afresh
# (its greeting), then ends it with its sound player warm from the greeting, after the player's
# quiet time, and with the player killed. The goals: a sound starts within 150 ms of its cue, and
# the program ends within the buddy's ShutDownTime + 300 ms of the signal. Not a test: it prints
# figures, and is run by hand (it needs pulseaudio and pulseaudio-utils). Runs inside
# desktop-session.sh:
#   tests/e2e/desktop-session.sh bash tests/e2e/measure-sound.sh DIST_DIR [ROUNDS]
# DIST_DIR is a staged program folder with the default buddy. With SOUND_FIGURES=FILE the medians
# are also written to FILE as "NAME VALUE" lines, for measure-figures.sh.
set -euo pipefail
dist=$(cd "$1" && pwd)
rounds=${2:-3}

source "$(dirname "$0")/e2e-lib.sh"
source "$(dirname "$0")/sound-lib.sh"

local_time 12 30
unset QT_QPA_PLATFORM
start_sound_server
shutdown_ms=$(ini_value "$dist/Buddies/Ravenelle.ini" Misc ShutDownTime | tr -d '\r')
limit=$((shutdown_ms + 300))

ms() { [ -n "$1" ] && [ -n "$2" ] && echo $((($2 - $1) / 1000)) || echo ""; }
verdict() { [ -n "$1" ] && [ "$1" -le "$2" ] && echo PASS || echo "FALL SHORT"; }
row() { # WHAT CUE_TO_SOUND SIGNAL_TO_SOUND SIGNAL_TO_END
    printf '  %-34s cue->sound %5s ms %-10s' "$1" "${2:-none}" "$(verdict "$2" 150)"
    [ $# -gt 2 ] && printf '  signal->sound %5s ms  signal->end %5s ms %s' "${3:-none}" "$4" "$(verdict "$4" "$limit")"
    printf '\n'
}

echo "Sounds on a PulseAudio null sink (goals: cue->sound <= 150 ms, signal->end <= $limit ms," \
    "ShutDownTime $shutdown_ms ms):"
: >"$work/figures"
for ((round = 1; round <= rounds; round++)); do
    for mode in warm quiet gone; do
        goodbye_run "$dist" "$mode"
        greeting=$(ms "$greet_cue" "$greet_on")
        delay=$(ms "$cue" "$on") heard=$(ms "$signalled" "$on") end=$(ms "$signalled" "$ended")
        row "greeting at start" "$greeting"
        row "goodbye, player $mode" "$delay" "$heard" "$end"
        echo "greeting $greeting" >>"$work/figures"
        echo "cue_$mode ${delay:-99999}" >>"$work/figures"
        echo "end_$mode $end" >>"$work/figures"
    done
done
if [ -n "${SOUND_FIGURES:-}" ]; then
    for name in greeting cue_warm cue_quiet cue_gone end_warm end_quiet end_gone; do
        echo "$name $(awk -v n="$name" '$1 == n { print $2 }' "$work/figures" | sort -n |
            awk '{ v[NR] = $1 } END { print NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }')"
    done >"$SOUND_FIGURES"
    echo "limit $limit" >>"$SOUND_FIGURES"
fi
