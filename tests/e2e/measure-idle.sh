#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# CPU seconds and resident memory of Mallowkin with the test buddy awake, next to a minimal Qt
# frameless shaped window, both running side by side on one Xvfb + openbox desktop and measured
# over the same span after they have settled. Not a test: it prints figures.
# Usage: desktop-session.sh measure-idle.sh MALLOWKIN E2E_TOOL [SECONDS]
set -euo pipefail
mallowkin=$1
tool=$2
span=${3:-60}
settle=5
hz=$(getconf CLK_TCK)

work=$(mktemp -d)
pids=()
cleanup() {
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
kib() { awk -v k="$2" '$1 == k":" { print $2 }' "/proc/$1/status"; }

prog="$work/prog"
mkdir -p "$prog/Buddies" "$XDG_CONFIG_HOME/Mallowkin"
cp "$mallowkin" "$prog/Mallowkin"
"$tool" make-buddy "$work/fixture"
printf '#!/bin/sh\ncp -R "%s/." "$(dirname "$0")/"\n' "$work/fixture" >"$prog/Buddies/TestBuddy.exe"
chmod +x "$prog/Buddies/TestBuddy.exe"
printf '[File]\nEXEname=TestBuddy.exe\n[Misc]\nFlyin=False\n' >"$XDG_CONFIG_HOME/Mallowkin/Mallowkin.ini"

SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy} "$prog/Mallowkin" >"$work/mallowkin.log" 2>&1 &
buddy=$!
pids+=($buddy)
"$tool" minimal-window >"$work/minimal.log" 2>&1 &
minimal=$!
pids+=($minimal)
sleep "$settle"

b0=$(cpu_ticks "$buddy")
m0=$(cpu_ticks "$minimal")
sleep "$span"
b1=$(cpu_ticks "$buddy")
m1=$(cpu_ticks "$minimal")

report() { # name pid ticks
    awk -v name="$1" -v t="$3" -v hz="$hz" -v span="$span" -v rss="$(kib "$2" VmRSS)" -v anon="$(kib "$2" RssAnon)" \
        'BEGIN { printf "%-22s CPU %6.2f s in %d s   RSS %6.1f MB   private (RssAnon) %5.1f MB\n", name, t / hz, span, rss / 1024, anon / 1024 }'
}
report "Mallowkin (test buddy)" "$buddy" $((b1 - b0))
report "minimal Qt window" "$minimal" $((m1 - m0))
