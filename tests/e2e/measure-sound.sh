#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# How soon Mallowkin's goodbye sound starts after SIGTERM and how soon the program has ended, on
# a real sound server: a private PulseAudio with a null sink, its monitor recorded with parec.
# Once with the sound player still there from the greeting ("warm"), once after it has gone
# after its quiet time ("cold"), ROUNDS times each. The goals: the sound starts within 150 ms of
# its cue, and the program ends within the buddy's ShutDownTime + 300 ms. Not a test: it prints
# figures, and is run by hand (CI does not run it; it needs pulseaudio and pulseaudio-utils).
# Runs inside desktop-session.sh:
#   tests/e2e/desktop-session.sh bash tests/e2e/measure-sound.sh DIST_DIR [ROUNDS]
# DIST_DIR is a staged program folder with the default buddy.
set -euo pipefail
dist=$(cd "$1" && pwd)
rounds=${2:-2}
rate=8000

source "$(dirname "$0")/e2e-lib.sh"

local_time 12 30
unset SDL_AUDIODRIVER QT_QPA_PLATFORM
command -v pulseaudio >/dev/null && command -v parec >/dev/null ||
    { echo "measure-sound: needs pulseaudio and parec (pulseaudio-utils)" >&2; exit 2; }

now_ms() { echo $(($(date +%s%N) / 1000000)); }

# A sound server of the run's own, with nothing but a null sink; its clients find it here.
mkdir -p "$work/pulse"
HOME="$work/pulse" XDG_RUNTIME_DIR="$work/pulse" pulseaudio -n --daemonize=no --exit-idle-time=-1 \
    --use-pid-file=no --load="module-native-protocol-unix socket=$work/pulse/native auth-anonymous=1" \
    --load="module-null-sink sink_name=measure" >"$work/pulseaudio.log" 2>&1 &
pids+=($!)
export PULSE_SERVER="unix:$work/pulse/native"
wait_for 100 pactl info || fail "the sound server did not start"

# The sink's monitor, recorded from now on: sample N was played at about $recorded + N / rate.
parec -d measure.monitor --raw --format=s16le --rate=$rate --channels=1 --latency-msec=5 >"$work/rec.raw" &
pids+=($!)
wait_for 100 test -s "$work/rec.raw" || fail "nothing recorded from the sink's monitor"
recorded=$(now_ms)

# sound_after MS: milliseconds from MS to the first sound recorded after it; nothing when none.
sound_after() {
    local from=$((($1 - recorded) * rate / 1000))
    od -An -v -t d2 -w2 "$work/rec.raw" | awk -v from="$from" -v rate="$rate" -v at="$1" -v rec="$recorded" '
        NR > from && ($1 > 300 || $1 < -300) && !found { found = 1; printf "%d\n", rec + (NR - 1) * 1000 / rate - at }'
}
player_running() { pgrep -P "$1" -x SoundPlayer >/dev/null; }
not_player_running() { ! player_running "$1"; }

prog="$work/prog"
mkdir -p "$prog/Buddies"
find "$dist" -maxdepth 1 -type f -exec cp -p {} "$prog/" \;
cp "$dist/Buddies/Ravenelle.exe" "$dist/Buddies/Ravenelle.ini" "$prog/Buddies/"
cp -R "$dist/Images" "$dist/Sounds" "$prog/"
shutdown_ms=$(ini_value "$prog/Buddies/Ravenelle.ini" Misc ShutDownTime | tr -d '\r')

echo "Goodbye sound on SIGTERM (ShutDownTime $shutdown_ms ms), PulseAudio null sink:"
for ((round = 1; round <= rounds; round++)); do
    for player in warm cold; do
        rm -rf "$work/config"
        mkdir -p "$work/config/Mallowkin"
        printf '[Misc]\nFlyin=False\n' >"$work/config/Mallowkin/Mallowkin.ini"
        started=$(now_ms)
        XDG_CONFIG_HOME="$work/config" "$prog/Mallowkin" >>"$work/mallowkin.log" 2>&1 &
        pid=$!
        wait_for 150 buddy_of "$pid" || fail "no buddy window"
        # The greeting: heard, and then either a moment (the player is there) or the player's
        # quiet time and its end.
        greeting=""
        for _ in $(seq 100); do
            greeting=$(sound_after "$started")
            [ -n "$greeting" ] && break
            sleep 0.1
        done
        [ -n "$greeting" ] || fail "the greeting was not heard"
        if [ "$player" = warm ]; then
            sleep 2
            player_running "$pid" || fail "the player had gone 2 s after the greeting"
        else
            wait_for 150 not_player_running "$pid" || fail "the player did not leave after its quiet time"
            sleep 1
        fi
        signalled=$(now_ms)
        kill -TERM "$pid"
        wait_for 200 not_running "$pid" || fail "Mallowkin did not end within 20 s of SIGTERM"
        ended=$(now_ms)
        wait "$pid" 2>/dev/null || true
        sleep 0.5
        cue=$(sound_after "$signalled")
        awk -v p="$player" -v c="${cue:-}" -v e="$((ended - signalled))" -v lim="$((shutdown_ms + 300))" 'BEGIN {
            printf "  player %-4s  sound %5s ms after the signal (goal <= 150)  %-10s  ended after %5d ms (goal <= %d)  %s\n",
                p, c == "" ? "none" : c, c != "" && c <= 150 ? "PASS" : "FALL SHORT", e, lim, e <= lim ? "PASS" : "FALL SHORT" }'
    done
done
