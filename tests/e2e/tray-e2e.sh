#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The tray icons of Mallowkin and Bramblet on a real desktop (run inside desktop-session.sh,
# without --tray: this script starts and restarts the notification area itself). Shows that a
# notification area that starts after the buddies, and one that is restarted, gets both icons;
# that a right double click on Mallowkin's icon opens its menu once and leaves it open, with the
# panel at the top (where the menu opens under the pointer) and at the bottom, while single
# clicks open nothing; and that a left double click on Bramblet's icon brings her back when
# hidden, while single clicks and a right double click do not.
# Usage: tray-e2e.sh MALLOWKIN BRAMBLET E2E_TOOL
set -euo pipefail
mallowkin=$1
bramblet=$2
tool=$3

source "$(dirname "$0")/e2e-lib.sh"
# The notification area is started and ended as the test goes: the one running at the end.
trayer_pid=
on_cleanup() { [ -z "$trayer_pid" ] || kill "$trayer_pid" 2>/dev/null; }

start_tray() { # edge
    trayer --edge "$1" --align right --widthtype pixel --width 120 --height 24 --SetDockType true \
        >>"$work/trayer.log" 2>&1 &
    trayer_pid=$!
}
stop_tray() {
    kill "$trayer_pid"
    wait "$trayer_pid" 2>/dev/null || true
    trayer_pid=
}
tray_icon() { # class: its icon's window in the notification area
    # A window of that class inside the panel (indented deeper than the panel in the tree); the
    # buddy window itself may come after the panel in stacking order.
    # Reads to the end: leaving early would break xwininfo's pipe, a failure under pipefail.
    xwininfo -root -tree | awk -v c="(\"$1\" \"$1\")" '
        { indent = match($0, /[^ ]/) }
        p && indent <= panel { p = 0 }
        /\("panel" "trayer"\)/ { p = 1; panel = indent; next }
        p && !found && index($0, c) { print $1; found = 1 }'
}
has_tray_icon() { [ -n "$(tray_icon "$1")" ]; }
no_tray_icon() { [ -z "$(tray_icon "$1")" ]; }
point_at_icon() { # class
    local icon
    icon=$(tray_icon "$1")
    [ -n "$icon" ] || fail "no $1 icon to point at"
    read -r ix iy < <(xwininfo -id "$icon" |
        awk '/Absolute upper-left X/ { x = $4 } /Absolute upper-left Y/ { y = $4 }
             /Width:/ { w = $2 } /Height:/ { h = $2 } END { print x + int(w / 2), y + int(h / 2) }')
    xdotool mousemove "$ix" "$iy"
}
visible_windows() { xdotool search --onlyvisible --class "^$1\$" 2>/dev/null || true; }
count_windows() { visible_windows "$1" | wc -l; }
open_menus() { # class: how many of its popup menus are mapped
    # Qt maps a menu as an override-redirect child of the root window of the plain type; the
    # icon is override-redirect too but sits in the notification area, a tooltip has its type.
    local w n=0 info
    for w in $(visible_windows "$1"); do
        info=$(xwininfo -children -id "$w" 2>/dev/null; xwininfo -id "$w" 2>/dev/null) || continue
        grep -q 'Override Redirect State: yes' <<<"$info" || continue
        grep -q 'Parent window id: .*(the root window)' <<<"$info" || continue
        xprop -id "$w" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q _NET_WM_WINDOW_TYPE_TOOLTIP && continue
        n=$((n + 1))
    done
    echo "$n"
}
menu_open() { [ "$(open_menus "$1")" -gt 0 ]; }
menu_closed() { [ "$(open_menus "$1")" -eq 0 ]; }
right_double_click() { xdotool click --repeat 2 --delay 80 3; }
# Long enough for a single click to have done whatever it does, and past the double-click
# time, so that the next click starts a new pair.
settle() { sleep 1; }

# A right double click on Mallowkin's icon opens its menu, which stays open, and nothing else.
menu_opens_once() { # where the panel is
    point_at_icon Mallowkin
    local before
    before=$(count_windows Mallowkin)
    right_double_click
    wait_for 100 menu_open Mallowkin || fail "a right double click opened no menu ($1)"
    settle
    [ "$(open_menus Mallowkin)" -eq 1 ] || fail "the menu closed again or another opened ($1)"
    [ "$(count_windows Mallowkin)" -eq $((before + 1)) ] || fail "the menu ran a command ($1)"
    xdotool key Escape
    wait_for 50 menu_closed Mallowkin || fail "the menu did not close ($1)"
    running "$mallowkin_pid" || fail "Mallowkin ended ($1)"
}

mallowkin_window() { xdotool search --onlyvisible --name '^Mallowkin$' | sed -n 1p | grep -q .; }

# Bramblet, hidden through her menu, comes back on a left double click on her icon only.
bramblet_window() { xdotool search --onlyvisible --name '^Bramblet$' | sed -n 1p; }
bramblet_hidden() { [ -z "$(bramblet_window)" ]; }
comes_back_on_left_double_click() { # where the panel is
    local wid
    wid=$(bramblet_window)
    [ -n "$wid" ] || fail "Bramblet is not shown ($1)"
    read -r bx by < <(xwininfo -id "$wid" |
        awk '/Absolute upper-left X/ { x = $4 } /Absolute upper-left Y/ { y = $4 }
             /Width:/ { w = $2 } /Height:/ { h = $2 } END { print x + int(w / 2), y + int(h / 2) }')
    xdotool mousemove "$bx" "$by" click 3
    wait_for 100 menu_open Bramblet || fail "her menu did not open ($1)"
    # Run at startup, Actions, Options > Float, Chime on hour, Hide.
    xdotool key Down Down Down Right Down Down Return
    wait_for 100 bramblet_hidden || fail "Hide did not hide her ($1)"
    point_at_icon Bramblet
    for click in "click 1" "click 1" "click --repeat 2 --delay 80 3"; do
        xdotool $click
        settle
        bramblet_hidden || fail "xdotool $click on her icon brought her back ($1)"
        menu_closed Bramblet || fail "xdotool $click on her icon opened a menu ($1)"
    done
    xdotool click --repeat 2 --delay 80 1
    wait_for 100 bramblet_window || fail "a left double click did not bring her back ($1)"
}

# The program folders: Mallowkin with a module that copies the test buddy in, Bramblet with her
# pictures and sounds.
stage_mallowkin "$mallowkin" "$tool"
mkdir -p "$work/bramblet"
printf '[File]\nEXEname=TestBuddy.exe\n[Form]\nLeft=1500\nTop=1500\n' >"$XDG_CONFIG_HOME/Mallowkin/Mallowkin.ini"
cp "$bramblet" "$(dirname "$bramblet")/SoundPlayer" "$work/bramblet/"
cp -R "$(dirname "$bramblet")/Images" "$(dirname "$bramblet")/Sounds" "$work/bramblet/"

echo "== both buddies start on a desktop without a notification area"
SDL_AUDIODRIVER=dummy "$prog/Mallowkin" >"$work/mallowkin.log" 2>&1 &
mallowkin_pid=$!
pids+=($mallowkin_pid)
SDL_AUDIODRIVER=dummy "$work/bramblet/Bramblet" >"$work/bramblet.log" 2>&1 &
bramblet_pid=$!
pids+=($bramblet_pid)
wait_for 100 mallowkin_window || fail "no Mallowkin window"
wait_for 100 bramblet_window || fail "no Bramblet window"

echo "== a notification area started after them, at the top, gets both icons"
start_tray top
wait_for 100 has_tray_icon Mallowkin || fail "no Mallowkin icon in the late notification area"
wait_for 100 has_tray_icon Bramblet || fail "no Bramblet icon in the late notification area"

echo "== single right clicks on Mallowkin's icon, a second apart, open nothing"
point_at_icon Mallowkin
for click in first second; do
    xdotool click 3
    settle
    menu_closed Mallowkin || fail "the $click single right click opened the menu"
done

echo "== a right double click opens the menu once (panel at the top)"
menu_opens_once top

echo "== Bramblet comes back on a left double click on her icon (panel at the top)"
comes_back_on_left_double_click top

echo "== a restarted notification area, now at the bottom, gets both icons again"
stop_tray
wait_for 100 no_tray_icon Mallowkin || fail "the icon outlived its notification area"
start_tray bottom
wait_for 100 has_tray_icon Mallowkin || fail "no Mallowkin icon after the restart"
wait_for 100 has_tray_icon Bramblet || fail "no Bramblet icon after the restart"

echo "== a right double click opens the menu once (panel at the bottom)"
menu_opens_once bottom

echo "== Bramblet comes back on a left double click on her icon (panel at the bottom)"
comes_back_on_left_double_click bottom

running "$mallowkin_pid" || fail "Mallowkin ended"
running "$bramblet_pid" || fail "Bramblet ended"
echo "all tray checks passed"
