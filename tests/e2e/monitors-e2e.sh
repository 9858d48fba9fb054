#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The buddy on a desktop of two monitors side by side, "L" (the primary) and "R", 1280 x 800
# each (run inside desktop-session.sh --size 2560x800 --two-monitors): placed on the right
# monitor it stays there while the guard and the float run, it docks on a window there, it comes
# back to the primary when the right monitor is taken away, and Options opens centred on the
# monitor where it stands.
# Usage: monitors-e2e.sh MALLOWKIN E2E_TOOL
set -euo pipefail
mallowkin=$1
tool=$2

source "$(dirname "$0")/e2e-lib.sh"
[ "$(xrandr --listmonitors | head -n1)" = "Monitors: 2" ] || fail "needs two monitors: $(xrandr --listmonitors)"

stage_mallowkin "$mallowkin" "$tool"
export SDL_AUDIODRIVER=dummy
# Midday in the buddy's time zone: awake, and no full hour shows the clock meanwhile.
local_time 12 30

# start SETTINGS: Mallowkin with these settings; leaves its process in `mk` and its window in
# `buddy`.
start() {
    printf '%b' "[File]\nEXEname=TestBuddy.exe\n$1" >"$XDG_CONFIG_HOME/Mallowkin/Mallowkin.ini"
    "$prog/Mallowkin" >"$work/mallowkin.log" 2>&1 &
    mk=$!
    pids+=("$mk")
    buddy_window() { buddy_of "$mk"; }
    wait_for 150 buddy_window || fail "no buddy window appeared"
    buddy=$(buddy_window)
}
stop() {
    kill "$mk"
    wait_for 100 not_running "$mk" || fail "Mallowkin did not end"
}
# on_monitor X0 X1: the whole buddy lies between X0 and X1, and within the screen's height.
on_monitor() {
    local x y w h
    read -r x y w h < <(client "$buddy")
    [ "$x" -ge "$1" ] && [ $((x + w)) -le "$2" ] && [ "$y" -ge 0 ] && [ $((y + h)) -le 800 ]
}

echo "== free and floating on the right monitor for 10 s"
# 1700, 300 pixels: 25500, 4500 twips.
start '[Form]\nLeft=25500\nTop=4500\n[Dock]\nFree=True\nActive=False\n[Misc]\nFlyin=False\nFloat=True\n'
placed() { [ "$(client "$buddy" | cut -d' ' -f1)" -ge 1680 ]; }
wait_for 100 placed || fail "the buddy is not at its place on the right monitor: $(client "$buddy")"
first=$(client "$buddy")
moved=0
end=$(($(date +%s%N) + 10000000000))
while [ "$(date +%s%N)" -lt "$end" ]; do
    on_monitor 1280 2560 || fail "the buddy left the right monitor: $(client "$buddy")"
    [ "$(client "$buddy")" = "$first" ] || moved=1
    sleep 0.2
done
[ "$moved" = 1 ] || fail "the buddy did not float: it stayed at $first"
echo "ok: stayed on the right monitor, floating from $first to $(client "$buddy")"

echo "== the right monitor goes away: back on the primary"
xrandr --delmonitor R
wait_for 100 on_monitor 0 1280 || fail "the buddy did not come back to the primary: $(client "$buddy")"
echo "ok: back on the primary at $(client "$buddy")"
stop
xrandr --setmonitor R 1280/339x800/212+1280+0 none

echo "== docked on a window on the right monitor"
LC_ALL=C xmessage -title "Right window" -geometry 320x160+1700+400 right >/dev/null 2>&1 &
pids+=($!)
wait_for 100 xdotool search --name "^Right window$" || fail "no xmessage window"
right=$(xdotool search --name "^Right window$" | head -n1)
activate "$right" || fail "the window on R could not be activated"
start '[Form]\nLeft=3000\nTop=4500\n[Dock]\nFree=False\nActive=True\n[Misc]\nFlyin=False\nFloat=False\n'
dock_height=$(awk -F= '{ sub(/\r$/, "") } /^\[/ { in_s = ($0 == "[Dock]") } in_s && $1 == "Height" { print $2; exit }' \
    "$prog/Buddies/Settings.ini")
# On the window's top edge: its left edge on the window frame's, its bottom on the frame's top
# moved down by the dock height (twips), rounded to whole pixels.
sits_on_right() {
    local x y w h fx fy l t want_y
    read -r x y w h < <(client "$buddy")
    read -r fx fy _ _ < <(client "$right")
    read -r l _ t _ < <(xprop -id "$right" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
    want_y=$(awk -v t="$((fy - ${t:-0}))" -v h="$h" -v d="$dock_height" 'BEGIN { v = (t * 15 - h * 15 + d) / 15;
        printf "%d", (v < 0 ? -int(-v + 0.5) : int(v + 0.5)) }')
    [ "$x" -eq $((fx - ${l:-0})) ] && [ "$y" -eq "$want_y" ]
}
wait_for 50 sits_on_right || fail "the buddy does not sit on the window: at $(client "$buddy"), window $(client "$right")"
# Docked for a while: the guard, every 2 s, keeps it where it sits.
sleep_until=$(($(date +%s%N) + 2500000000))
while [ "$(date +%s%N)" -lt "$sleep_until" ]; do
    sits_on_right || fail "the buddy was moved off the window: at $(client "$buddy")"
    sleep 0.2
done
echo "ok: sits on the window on the right monitor at $(client "$buddy")"
stop
echo "== Options opens centred on the right monitor, where the buddy stands"
# 1700, 300 pixels again, standing still; its figure is 40, 30 pixels into the window.
start '[Form]\nLeft=25500\nTop=4500\n[Dock]\nFree=True\nActive=False\n[Misc]\nFlyin=False\nFloat=False\n'
wait_for 100 placed || fail "the buddy is not at its place on the right monitor: $(client "$buddy")"
settings_shown() { xdotool search --onlyvisible --name '^Mallowkin Settings$' | head -n1 | grep .; }
# Clicks reach the buddy where its figure shows, once it is drawn.
figure_drawn() { [[ "$(pixel 1740 330)" =~ ^[0-9]+,30,120$ ]]; }
wait_for 100 figure_drawn || fail "the buddy's figure is not drawn: $(pixel 1740 330)"
menu_choose 1740 330 2
wait_for 100 settings_shown || fail "Options did not open"
options=$(settings_shown)
# As much room left and right of it on R as above and below it, to a pixel.
centred_on_right() {
    local x y w h
    read -r x y w h < <(client "$options")
    [ $(((x - 1280) - (2560 - x - w))) -ge -1 ] && [ $(((x - 1280) - (2560 - x - w))) -le 1 ] &&
        [ $((y - (800 - y - h))) -ge -1 ] && [ $((y - (800 - y - h))) -le 1 ]
}
wait_for 50 centred_on_right || fail "Options is at $(client "$options"), not centred on the right monitor"
echo "ok: Options opened centred on the right monitor at $(client "$options")"
press_escape "$options"
settings_gone() { ! settings_shown; }
wait_for 50 settings_gone || fail "Esc did not close Options"
stop
echo "monitors e2e: all checks passed"
