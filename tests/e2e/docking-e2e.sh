#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The buddy on a real desktop (run inside desktop-session.sh) with other programs' windows:
# docked to the active window it sits on that window's top edge, follows it when it moves and
# jumps to the next window that is activated; minimised, it comes back by itself within
# 2 seconds. Prints how soon it followed five moves of the window.
# Usage: docking-e2e.sh MALLOWKIN E2E_TOOL
set -euo pipefail
mallowkin=$1
tool=$2

source "$(dirname "$0")/e2e-lib.sh"
ini() { # section key: a value of the buddy's description
    awk -F= -v s="[$1]" -v k="$2" '{ sub(/\r$/, "") } /^\[/ { in_s = ($0 == s) } in_s && $1 == k { print $2; exit }' \
        "$prog/Buddies/Settings.ini"
}

# The test buddy, and a user who docks to the active window.
stage_mallowkin "$mallowkin" "$tool"
printf '[File]\nEXEname=TestBuddy.exe\n[Dock]\nFree=False\nActive=True\n[Misc]\nFlyin=False\nFloat=False\n' \
    >"$XDG_CONFIG_HOME/Mallowkin/Mallowkin.ini"

# Midday in the buddy's time zone: awake, and no full hour shows the clock meanwhile.
local_time 12 30
export SDL_AUDIODRIVER=dummy

# Two other programs' windows, the first one active (xmessage in the C locale: with UTF-8 it
# builds a font set from every charset of the server, which can take many seconds under load).
LC_ALL=C xmessage -title "First window" -geometry 320x160+200+400 first >/dev/null 2>&1 &
pids+=($!)
LC_ALL=C xmessage -title "Second window" -geometry 320x160+600+300 second >/dev/null 2>&1 &
pids+=($!)
wait_for 100 xdotool search --name "^Second window$" || fail "no xmessage windows"
first=$(xdotool search --name "^First window$" | head -n1)
second=$(xdotool search --name "^Second window$" | head -n1)
activate "$first" || fail "the first window could not be activated"

"$prog/Mallowkin" >"$work/mallowkin.log" 2>&1 &
mk=$!
pids+=("$mk")
wait_for 150 test -s "$prog/Buddies/Settings.ini" || fail "the module was not unpacked"
dock_height=$(ini Dock Height)

buddy_window() { buddy_of "$mk"; }
wait_for 150 buddy_window || fail "no buddy window appeared"
buddy=$(buddy_window)

# Where the buddy belongs on window $1: its left edge on the window's, its bottom edge on the
# window's top edge moved down by the dock height (twips), rounded to whole pixels.
sits_on() {
    local l t bx by bw bh want_y
    read -r l t < <(outer_top_left "$1")
    read -r bx by bw bh < <(client "$buddy")
    want_y=$(awk -v t="$t" -v h="$bh" -v d="$dock_height" 'BEGIN { v = (t * 15 - h * 15 + d) / 15;
        printf "%d", (v < 0 ? -int(-v + 0.5) : int(v + 0.5)) }')
    [ "$bx" -eq "$l" ] && [ "$by" -eq "$want_y" ]
}
report() { # window
    echo "  window at $(outer_top_left "$1"), buddy at $(client "$buddy"), dock height $dock_height twips" >&2
}

wait_for 50 sits_on "$first" || { report "$first"; fail "the buddy does not sit on the active window"; }
xdo windowmove --sync "$first" 120 500
wait_for 30 sits_on "$first" || { report "$first"; fail "the buddy did not follow the window within 3 seconds"; }
# How soon it follows: the window is moved five times, and the time from each move until the
# buddy stands on the window's new left edge is a figure, reported. The docking tick looks ten
# times a second, so it is 100 ms or less plus the round trips; only a bound a busy machine
# cannot miss is asserted.
# A move of the buddy asks for the move and nothing else: its size hints, which the toolkit sends
# again with every move it makes itself (and the window manager answers), are never sent again.
xprop -spy -id "$buddy" WM_NORMAL_HINTS >"$work/hints.txt" 2>&1 &
spy=$!
pids+=("$spy")
wait_for 50 grep -q '^WM_NORMAL_HINTS' "$work/hints.txt" || fail "xprop did not show the buddy's size hints"
latencies=()
for x in 300 160 420 90 250; do
    ms=$("$tool" follow "$first" "$buddy" "$x" 480) || { report "$first"; fail "the buddy did not follow a move"; }
    latencies+=("$ms")
    wait_for 30 sits_on "$first" || { report "$first"; fail "the buddy did not sit on the moved window"; }
done
kill "$spy"
hints=$(grep -c '^WM_NORMAL_HINTS' "$work/hints.txt")
[ "$hints" -eq 1 ] || fail "the buddy's size hints were sent again $((hints - 1)) times during five moves"
follow=$(printf '%s\n' "${latencies[@]}" | sort -n | awk '{ v[NR] = $1 } END { printf "median %.0f ms, max %.0f ms", v[3], v[5] }')
worst=$(printf '%s\n' "${latencies[@]}" | sort -n | tail -n1)
awk -v w="$worst" 'BEGIN { exit !(w <= 3000) }' || fail "the buddy followed a move only after $worst ms"
activate "$second" || fail "the second window could not be activated"
wait_for 30 sits_on "$second" || { report "$second"; fail "the buddy did not move to the newly active window"; }

# Minimised, it comes back by itself and goes on sitting where it belongs.
xdo windowminimize --sync "$buddy"
start=$(date +%s%N)
viewable() { xwininfo -id "$buddy" | grep -q "Map State: IsViewable"; }
wait_for 30 viewable || fail "the minimised buddy was not restored"
took=$((($(date +%s%N) - start) / 1000000))
# The guard looks every 2 seconds; the rest is the time the X round trips take on a busy machine.
[ "$took" -le 2500 ] || fail "the buddy came back only after $took ms"
wait_for 30 sits_on "$second" || { report "$second"; fail "the restored buddy left its window"; }
kill -0 "$mk" 2>/dev/null || fail "Mallowkin ended on its own"

# Ended right after it followed a move, it keeps the place it has reached.
xdo windowmove --sync "$second" 380 420
wait_for 30 sits_on "$second" || { report "$second"; fail "the buddy did not follow the second window"; }
read -r bx by _ < <(client "$buddy")
kill "$mk"
wait_for 100 not_running "$mk" || fail "Mallowkin did not end on SIGTERM"
left=$(setting Form Left) top=$(setting Form Top)
awk -v l="$left" -v t="$top" -v x="$bx" -v y="$by" 'BEGIN { exit !(l == x * 15 && t / 15 - y <= 0.5 && y - t / 15 <= 0.5) }' ||
    fail "the place kept at the end is $left,$top twips; the buddy stood at $bx,$by"
echo "docking e2e: sat on the active window, followed it ($follow) by moves alone, moved to the next one, restored after $took ms, kept its place at the end"
