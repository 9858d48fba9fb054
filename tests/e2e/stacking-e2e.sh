#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The windows a buddy opens stand above the buddy on a real desktop (run inside
# desktop-session.sh --tray --size 1280x800): the buddy stays on top of everything and, on a small
# screen, rests on the buttons of the windows it opens. With Mallowkin's buddy resting on the
# Options window's "Apply", a click there applies the settings; Change Buddy, About and the
# message boxes stand above the buddy in the window manager's stacking order; the buddy never
# takes the focus while the windows get it. Then the same for Bramblet and her About window, also
# after she was hidden and shown again from her tray icon.
# Usage: stacking-e2e.sh MALLOWKIN BRAMBLET BRAMBLET_ART E2E_TOOL
set -euo pipefail
mallowkin=$1
bramblet=$2
art=$3
tool=$4

source "$(dirname "$0")/e2e-lib.sh"
on_fail() { echo "  stacking (bottom first): $(stacking)"; }
# Visible windows with exactly this title, as decimal ids.
shown_all() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null || true; }
shown() { shown_all "$1" | head -n1; }
is_shown() { [ -n "$(shown "$1")" ]; }
gone() { [ -z "$(shown "$1")" ]; }
# The managed windows from the bottom of the stack to its top, as decimal ids.
stacking() {
    local id
    for id in $(xprop -root _NET_CLIENT_LIST_STACKING | sed -n 's/^[^#]*#//p' | tr ',' ' '); do printf '%d ' "$id"; done
}
# above UPPER LOWER: the window UPPER lies higher in the stack than LOWER.
above() {
    local order
    order=" $(stacking)"
    [[ "$order" == *" $2 "*"$1 "* ]]
}
active() { printf '%d' "$(xprop -root _NET_ACTIVE_WINDOW | sed 's/^[^#]*# *//; s/,.*//')"; }
is_active() { [ "$(active)" = "$1" ]; }
# The colour of the screen's pixel at X, Y as r,g,b.
colour_at() { import -window root -crop "1x1+$1+$2" -depth 8 txt:- | sed -n '2s/.*(\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1,\2,\3/p'; }
# The buddy's figure shows at its centre (the desktop around is black): it takes clicks there.
figure_shown() { [ "$(colour_at "$fig_x" "$fig_y")" != "0,0,0" ]; }
# where WINDOW: the window's client origin on the screen in X, Y. (xdotool's geometry counts the
# title bar of a framed window twice.)
where() {
    local info
    info=$(xwininfo -id "$1")
    X=$(sed -n 's/.*Absolute upper-left X: *//p' <<<"$info")
    Y=$(sed -n 's/.*Absolute upper-left Y: *//p' <<<"$info")
}
# start_buddy TITLE MID_X MID_Y PROGRAM: starts the buddy PROGRAM and waits for its window TITLE
# and for its figure, whose middle lies at MID_X, MID_Y in it. Leaves the window in `buddy`, the
# process in `last_pid` and the figure's middle on the screen in `fig_x`, `fig_y`.
start_buddy() {
    SDL_AUDIODRIVER=dummy "$4" >"$work/$1.log" 2>&1 &
    last_pid=$!
    pids+=($last_pid)
    wait_for 150 is_shown "$1" || fail "no $1 window"
    buddy=$(shown "$1")
    where "$buddy"
    fig_x=$((X + $2))
    fig_y=$((Y + $3))
    wait_for 100 figure_shown || fail "the figure of $1 does not show"
}
# near AX AY BX BY: the two points lie within 12 pixels of each other.
near() { local dx=$(($1 - $3)) dy=$(($2 - $4)); [ $((dx * dx + dy * dy)) -le 144 ]; }

screen=$(xdotool getdisplaygeometry)
screen_w=${screen% *}
screen_h=${screen#* }
[ "$screen_w" -le 1366 ] || fail "needs a small screen, not ${screen_w}x$screen_h"
# The left (top) edge of a window W (H) pixels wide (high) centred on the screen, as the
# windows centre themselves.
centred_left() { echo $(((screen_w - 1) / 2 - $1 / 2)); }
centred_top() { echo $(((screen_h - 1) / 2 - $1 / 2)); }

echo "== Mallowkin: its buddy rests on the Options window's Apply"
stage_mallowkin "$mallowkin" "$tool"
# Options is 399 x 253 pixels; its Apply button's centre lies at 83, 216 in it. The test buddy's
# figure (80 x 60, no fly-in) has its centre at 40, 30.
apply_x=$(($(centred_left 399) + 83))
apply_y=$(($(centred_top 253) + 216))
ini="$XDG_CONFIG_HOME/Mallowkin/Mallowkin.ini"
printf '[File]\nEXEname=TestBuddy.exe\n[Form]\nLeft=%d\nTop=%d\n' $(((apply_x - 40) * 15)) $(((apply_y - 30) * 15)) >"$ini"

start_buddy Mallowkin 40 30 "$prog/Mallowkin"
pid=$last_pid
near "$fig_x" "$fig_y" "$apply_x" "$apply_y" || fail "the buddy is not where it was put"

# choose N: right-click the buddy's figure and take the menu's Nth entry with the keyboard.
choose() { menu_choose "$fig_x" "$fig_y" "$1" menu_open; }
# opened TITLE: waits for the window, and that it stands above the buddy and has the focus.
opened() {
    wait_for 100 is_shown "$1" || fail "\"$1\" did not open"
    win=$(shown "$1")
    wait_for 50 above "$win" "$buddy" || fail "\"$1\" lies under the buddy"
    wait_for 50 is_active "$win" || fail "\"$1\" did not get the focus (active: $(active))"
    echo "ok: \"$1\" stands above the buddy and has the focus"
}
closed_by_spot() {
    where "$win"
    xdotool mousemove $((X + 47)) $((Y + 28)) click 1
    wait_for 50 gone "$1" || fail "the close spot did not close \"$1\""
    [ "$(active)" != "$buddy" ] || fail "the buddy took the focus when \"$1\" closed"
}
# A message box of the program: a window titled TITLE that is not the buddy.
box_of() { shown_all "$1" | grep -vx "$buddy" | head -n1; }
has_box() { [ -n "$(box_of "$1")" ]; }
# An open context menu: a popup window (override-redirect) under the pointer that opened it.
menu_open() {
    local under
    under=$(xdotool getmouselocation --shell | sed -n 's/^WINDOW=//p')
    [ -n "$under" ] && [ "$under" != "$buddy" ] && xwininfo -id "$under" | grep -q 'Override Redirect State: yes'
}
# answered TITLE LOWER...: the box stands above the buddy and the other windows; Return closes it.
answered() {
    local title=$1 box lower
    shift
    wait_for 100 has_box "$title" || fail "no \"$title\" message box"
    box=$(box_of "$title")
    for lower in "$buddy" "$@"; do
        wait_for 50 above "$box" "$lower" || fail "the \"$title\" box lies under window $lower"
    done
    wait_for 50 is_active "$box" || fail "the \"$title\" box did not get the focus"
    xdotool key Return
    wait_for 50 not_shown_id "$box" || fail "the \"$title\" box did not close"
    echo "ok: the \"$title\" box stands above the buddy"
}
not_shown_id() { ! xdotool search --onlyvisible --name '.*' 2>/dev/null | grep -qx "$1"; }

choose 2
opened "Mallowkin Settings"
settings=$win
where "$settings"
near $((X + 83)) $((Y + 216)) "$fig_x" "$fig_y" || fail "the buddy does not rest on Apply (Options at $X,$Y)"
# Fly-in off, then Apply where the buddy rests: only Apply writes the fly-in setting.
xdotool mousemove $((X + 50)) $((Y + 176)) click 1
xdotool mousemove "$fig_x" "$fig_y" click 1
wait_for 50 grep -q '^Flyin=False' "$ini" || fail "a click on Apply under the buddy did not apply the settings"
echo "ok: Apply under the buddy applied the settings"
[ "$(active)" != "$buddy" ] || fail "the buddy took the focus"
closed_by_spot "Mallowkin Settings"

echo "== Change Buddy, and its message box"
choose 1
opened "Select a buddy"
select=$win
where "$select"
# Apply with nothing selected asks for a selection.
xdotool mousemove $((X + 211)) $((Y + 189)) click 1
answered Mallowkin "$select"
closed_by_spot "Select a buddy"

echo "== About"
choose 4
opened "About Mallowkin"
closed_by_spot "About Mallowkin"

echo "== A message box while no window of the program has the focus"
# "Check for updates" finds no updater and says so.
choose 3
answered "Check for updates"

echo "== Close"
choose 5
wait_for 100 not_running "$pid" || fail "Close did not end the program"

echo "== Bramblet rests on her About window's OK"
bprog="$work/bramblet"
mkdir -p "$bprog" "$XDG_CONFIG_HOME/Bramblet"
cp "$bramblet" "$bprog/Bramblet"
cp -R "$art/Images" "$art/Sounds" "$bprog/"
bini="$XDG_CONFIG_HOME/Bramblet/Bramblet.ini"
# Bramblet is 105 x 140 pixels with her middle at 52, 70.
start_bramblet() {
    start_buddy Bramblet 52 70 "$bprog/Bramblet"
    bpid=$last_pid
}
# Her menu: Run at startup, Actions, Options, About, Close. About's OK button's centre lies at
# 329, 232 in it; it leaves OK's place in OK_X, OK_Y.
open_about() {
    menu_choose "$fig_x" "$fig_y" 4 menu_open
    opened "About Bramblet"
    where "$win"
    ok_x=$((X + 329))
    ok_y=$((Y + 232))
}
# Where OK lies depends on the window manager's title bar: look first, then put her there.
start_bramblet
open_about
xdotool key Return
wait_for 50 gone "About Bramblet" || fail "Return did not close About"
kill "$bpid"
wait_for 100 not_running "$bpid" || fail "Bramblet did not end"
printf '[Form]\nLeft=%d\nTop=%d\n' $(((ok_x - 52) * 15)) $(((ok_y - 70) * 15)) >"$bini"
start_bramblet
open_about
about=$win
near "$ok_x" "$ok_y" "$fig_x" "$fig_y" || fail "Bramblet does not rest on OK (About at $X,$Y)"

echo "== Bramblet hidden and shown again: About still stands above her"
# Her feet show below About; her menu: Options, then its third entry, Hide.
feet_y=$((fig_y + 53))
[ "$feet_y" -gt $((Y + 262)) ] || fail "Bramblet's feet are under About"
xdotool mousemove "$fig_x" "$feet_y" click 3
wait_for 50 menu_open || fail "no menu on a right click on Bramblet's feet"
xdotool key Down Down Down Right Down Down Return
wait_for 50 gone Bramblet || fail "Hide did not hide Bramblet"
# A double click on her tray icon shows her again.
tray_icon() {
    # Reads to the end: leaving early would break xwininfo's pipe, a failure under pipefail.
    xwininfo -root -tree | awk '/\("panel" "trayer"\)/ { p = 1; next } p && !found && /\("Bramblet" "Bramblet"\)/ { print $1; found = 1 }'
}
has_tray_icon() { [ -n "$(tray_icon)" ]; }
wait_for 100 has_tray_icon || fail "no Bramblet icon in the notification area"
where "$(tray_icon)"
xdotool mousemove $((X + 8)) $((Y + 8)) click --repeat 2 --delay 80 1
wait_for 50 is_shown Bramblet || fail "a double click on the tray icon did not show Bramblet"
wait_for 50 above "$about" "$buddy" || fail "About lies under Bramblet after she came back"
echo "ok: About stands above Bramblet after she came back"

xdotool mousemove "$fig_x" "$fig_y" click 1
wait_for 50 gone "About Bramblet" || fail "a click on OK under Bramblet did not close About"
echo "ok: OK under Bramblet closed her About window"
echo "all stacking checks passed"
