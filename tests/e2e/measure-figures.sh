#!/usr/bin/env bash
# CPU time and resident memory of the buddy on an Xvfb + openbox desktop, next to two classic
# desktop toys measured the same way: each program runs alone, and is measured over 60 seconds
# after it has settled. Not a test: it prints figures. Runs inside desktop-session.sh:
#   tests/e2e/desktop-session.sh bash tests/e2e/measure-figures.sh build/dist [SECONDS]
# DIST_DIR is a staged program folder with the default buddy.
set -euo pipefail
dist=$(cd "$1" && pwd)
span=${2:-60}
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
wait_for() {
    local tries=$1
    shift
    until "$@" >/dev/null 2>&1; do
        tries=$((tries - 1))
        [ "$tries" -gt 0 ] || return 1
        sleep 0.1
    done
}

# Midday in the buddy's time zone: awake, and no full hour while measuring.
now=$((10#$(date -u +%H) * 60 + 10#$(date -u +%M)))
shift_min=$(((12 * 60 + 30 - now + 1440) % 1440))
[ "$shift_min" -gt 720 ] && shift_min=$((shift_min - 1440))
if [ "$shift_min" -ge 0 ]; then sign=-; else sign=+; shift_min=$((-shift_min)); fi
export TZ="MKT${sign}$((shift_min / 60)):$(printf %02d $((shift_min % 60)))"
export SDL_AUDIODRIVER=dummy PATH="$PATH:/usr/games"
unset QT_QPA_PLATFORM

cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
rss_kb() { awk '/^VmRSS:/ { print $2 }' "/proc/$1/status"; }

# name pid: settles, measures, prints a line, ends the program.
measure() {
    local name=$1 pid=$2 before after rss
    sleep "$settle"
    kill -0 "$pid" || { echo "$name: ended early" >&2; return 1; }
    before=$(cpu_ticks "$pid")
    sleep "$span"
    after=$(cpu_ticks "$pid")
    rss=$(rss_kb "$pid")
    awk -v n="$name" -v t=$((after - before)) -v hz="$hz" -v s="$span" -v r="$rss" 'BEGIN {
        printf "%-32s CPU %6.2f s in %d s (%5.2f%% of one core)   RSS %6.1f MB\n", n, t / hz, s, 100 * t / hz / s, r / 1024 }'
    kill "$pid"
    wait "$pid" 2>/dev/null || true
}

# A fresh program folder and user for each run of the buddy.
mallowkin() { # settings lines...
    rm -rf "$work/prog" "$work/config"
    mkdir -p "$work/prog/Buddies" "$work/config/Mallowkin"
    find "$dist" -maxdepth 1 -type f -exec cp -p {} "$work/prog/" \;
    cp "$dist/Buddies/Ravenelle.exe" "$dist/Buddies/Ravenelle.ini" "$work/prog/Buddies/"
    printf '%s\n' "$@" >"$work/config/Mallowkin/Mallowkin.ini"
    XDG_CONFIG_HOME="$work/config" HOME="$work" "$work/prog/Mallowkin" >"$work/mallowkin.log" 2>&1 &
    pid=$!
}

mallowkin '[Misc]' 'Flyin=False'
measure "Mallowkin, free and awake" "$pid"

# Docked to a window that the mover shifts every half second.
LC_ALL=C xmessage -title "Moving window" -geometry 320x160+200+400 moving >/dev/null 2>&1 &
pids+=($!)
wait_for 100 xdotool search --name "^Moving window$"
moving=$(xdotool search --name "^Moving window$" | head -n1)
xdotool windowactivate --sync "$moving"
(
    x=100
    while sleep 0.5; do
        x=$(((x + 37) % 600 + 50))
        xdotool windowmove "$moving" "$x" 400 2>/dev/null || exit 0
    done
) &
mover=$!
pids+=("$mover")
mallowkin '[Misc]' 'Flyin=False' '[Dock]' 'Free=False' 'Active=True'
measure "Mallowkin, docked to moving window" "$pid"
kill "$mover" 2>/dev/null || true

if command -v xteddy >/dev/null; then
    xteddy >/dev/null 2>&1 &
    measure "xteddy" $!
fi
if command -v xpenguins >/dev/null; then
    xpenguins >/dev/null 2>&1 &
    measure "xpenguins" $!
fi
