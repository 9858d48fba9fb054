#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Mallowkin on a real desktop (run inside desktop-session.sh): a staged program folder whose
# buddy module is a script that copies a test buddy into Buddies/. Shows that the window is mapped
# at the saved place and see-through where its picture is pure green, that "debug" writes a
# Debug.log with the seven timers, that the tray icon shows and opens the buddy's menu, that a
# second start ends at once, that a sound really plays through SDL2_mixer (in the sound player,
# never loaded into the buddy), and that closing the
# window through the window manager or ending the program with SIGTERM or SIGHUP saves its place.
# Usage: mallowkin-e2e.sh MALLOWKIN E2E_TOOL
set -euo pipefail
mallowkin=$1
tool=$2

source "$(dirname "$0")/e2e-lib.sh"
buddy_window() { xdotool search --onlyvisible --name '^Mallowkin$' | sed -n 1p; }

# The staged program folder, the test buddy's files beside it, and a module that copies them in.
stage_mallowkin "$mallowkin" "$tool"
printf '[File]\nEXEname=TestBuddy.exe\n[Form]\nLeft=1500\nTop=1200\n' >"$XDG_CONFIG_HOME/Mallowkin/Mallowkin.ini"

echo "== mapped at the saved place, with sound, in debug mode"
SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/audio.raw" "$prog/Mallowkin" /debug >"$work/mallowkin.log" 2>&1 &
pid=$!
pids+=($pid)
wait_for 100 buddy_window || fail "no buddy window"
wid=$(buddy_window)
wait_for 50 test "$(origin "$wid")" = "100,80" || fail "window at $(origin "$wid"), not at 1500,1200 twips"
xprop -id "$wid" _NET_WM_STATE | grep -q _NET_WM_STATE_SKIP_TASKBAR || fail "window is in the task list"
xprop -id "$wid" _NET_WM_STATE | grep -q _NET_WM_STATE_ABOVE || fail "window is not kept on top"

echo "== see-through where the picture is pure green"
# Drawn once the window shows the figure; a busy machine may take a while to paint it.
figure_drawn() { [[ "$(pixel 140 110)" =~ ^[0-9]+,30,120$ ]]; }
wait_for 100 figure_drawn || fail "the figure is not drawn: $(pixel 140 110)"
# Every frame: pure green around a figure of colour r,30,120 (r tells the frames apart, and the
# buddy blinks and breathes meanwhile), one pixel of green 254 at 1,1.
[ "$(pixel 100 80)" = "0,0,0" ] || fail "pure green corner shows $(pixel 100 80), not the black desktop"
[ "$(pixel 101 81)" = "0,254,0" ] || fail "green 254 shows $(pixel 101 81)"
[[ "$(pixel 140 110)" =~ ^[0-9]+,30,120$ ]] || fail "the figure shows $(pixel 140 110)"

echo "== the tray icon sits in the notification area and its menu request opens the menu"
tray_icon() {
    # Inside the panel only (indented deeper in the tree): the buddy window itself may come after
    # the panel in stacking order. Reads to the end: leaving early would break xwininfo's pipe, a
    # failure under pipefail.
    xwininfo -root -tree | awk '{ indent = match($0, /[^ ]/) } p && indent <= panel { p = 0 }
        /\("panel" "trayer"\)/ { p = 1; panel = indent; next }
        p && !found && /\("Mallowkin" "Mallowkin"\)/ { print $1; found = 1 }'
}
has_tray_icon() { [ -n "$(tray_icon)" ]; }
shown_windows() { xdotool search --onlyvisible --class Mallowkin | wc -l; }
wait_for 100 has_tray_icon || fail "no icon in the notification area"
icon=$(tray_icon)
read -r ix iy < <(xwininfo -id "$icon" | awk '/Absolute upper-left X/ { x = $4 } /Absolute upper-left Y/ { y = $4 } END { print x + 8, y + 8 }')
before=$(shown_windows)
xdotool mousemove "$ix" "$iy" click --repeat 2 --delay 80 3
menu_open() { [ "$(shown_windows)" -gt "$before" ]; }
wait_for 50 menu_open || fail "the icon's menu request opened no menu"
xdotool key Escape
menu_closed() { [ "$(shown_windows)" -eq "$before" ]; }
wait_for 50 menu_closed || fail "the menu did not close"

echo "== Debug.log lists the seven timers"
# The snapshot is rewritten in place now and then: a read in the middle of a rewrite sees part of
# it, so wait until one read holds the whole list.
timers="Tmr_WindowDock Tmr_Chime Tmr_Error Tmr_Float Tmr_Rnd Tmr_Breathe Tmr_Blink"
lists_every_timer() {
    local snapshot timer
    snapshot=$(cat "$prog/Debug.log" 2>/dev/null) || return 1
    for timer in $timers; do
        grep -q "^$timer: \(True\|False\)" <<<"$snapshot" || return 1
    done
}
wait_for 50 test -s "$prog/Debug.log" || fail "no Debug.log"
if ! wait_for 50 lists_every_timer; then
    for timer in $timers; do
        grep -q "^$timer: \(True\|False\)" "$prog/Debug.log" || fail "Debug.log lacks $timer"
    done
fi
grep -q "Error generated" "$prog/Debug.log" && fail "Debug.log reports an error"

echo "== the open sound played through SDL2_mixer"
wait_for 50 test -s "$work/audio.raw" || fail "no audio output"
[ "$(tr -d '\000' <"$work/audio.raw" | head -c 16 | wc -c)" -gt 0 ] || fail "only silence came out"
# Played by the sound player: the buddy itself keeps no sound library.
! sound_libraries "$pid" || fail "the buddy maps $(sound_libraries "$pid")"

echo "== a second start ends at once"
start=$(date +%s%N)
timeout 10 "$prog/Mallowkin" debug >/dev/null 2>&1 || fail "second instance ended with status $?"
[ $(( ($(date +%s%N) - start) / 1000000 )) -lt 3000 ] || fail "second instance took too long"
running "$pid" || fail "the first instance ended too"

echo "== closing through the window manager saves the place"
xdotool windowmove "$wid" 300 200
wait_for 50 test "$(origin "$wid")" = "300,200" || fail "window did not move"
"$tool" close "$wid"
wait_for 300 not_running "$pid" || fail "the buddy did not end when closed"
[ "$(setting Form Left)" = 4500 ] || fail "Form/Left is $(setting Form Left)"
[ "$(setting Form Top)" = 3000 ] || fail "Form/Top is $(setting Form Top)"
[ "$(setting Dock Free)" = True ] || fail "Dock/Free is $(setting Dock Free)"

# start_again: a new start of the buddy, leaving its window in `wid`.
start_again() {
    SDL_AUDIODRIVER=dummy "$prog/Mallowkin" >"$work/mallowkin.log" 2>&1 &
    pid=$!
    pids+=($pid)
    wait_for 150 buddy_window || fail "no buddy window at a new start"
    wid=$(buddy_window)
}
# ends_saving_on SIGNAL X Y: the buddy, moved to X, Y, ends on SIGNAL with status 0 and that place
# saved in twips.
ends_saving_on() {
    local x=$2 y=$3 status=0
    moved() { [ "$(origin "$wid")" = "$x,$y" ]; }
    xdotool windowmove "$wid" "$x" "$y"
    wait_for 50 moved || fail "window did not move to $x,$y"
    kill -"$1" "$pid"
    wait_for 300 not_running "$pid" || fail "the buddy did not end on SIG$1"
    wait "$pid" || status=$?
    [ "$status" = 0 ] || fail "the buddy ended with status $status on SIG$1"
    [ "$(setting Form Left)" = $((x * 15)) ] || fail "Form/Left is $(setting Form Left) after SIG$1"
    [ "$(setting Form Top)" = $((y * 15)) ] || fail "Form/Top is $(setting Form Top) after SIG$1"
}

echo "== SIGTERM (log-out) saves the place as well"
start_again
placed_where_closed() { [ "$(origin "$wid")" = "300,200" ]; }
wait_for 50 placed_where_closed || fail "not placed where it was closed: $(origin "$wid")"
ends_saving_on TERM 150 120

echo "== SIGHUP (a closed terminal) saves the place too"
start_again
ends_saving_on HUP 200 160
echo "all desktop checks passed"
