#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Mallowkin in a Wayland session with X11 support: a headless weston with XWayland, WAYLAND_DISPLAY
# and DISPLAY set, XDG_SESSION_TYPE=wayland and no QT_QPA_PLATFORM, as on the big desktops. A
# plain Qt program there takes Wayland; Mallowkin runs through X11 (its window is an X window of
# XWayland), its shape is set, and it stands at its stored place, kept off the task list.
# weston 10's X window manager answers every ConfigureWindow of a window it manages by putting the
# window at its frame's inner corner, so no move counts, before the map or after it; a tool window
# (_NET_WM_WINDOW_TYPE_UTILITY) shows near the desktop's top-left corner wherever its X window was
# made. Only a normal window made at its place stands where it asks: that is what the buddy is on
# XWayland. Not checked, as weston does not allow them: later moves (the fly-in, floating,
# docking), and a see-through shape on the screen (XWayland under weston shows the X window as a
# whole rectangle).
# Needs no display itself: weston runs headless, drawing with pixman (CI runs as root with no GPU).
# Usage: wayland-e2e.sh MALLOWKIN E2E_TOOL
set -euo pipefail
mallowkin=$1
tool=$2

source "$(dirname "$0")/e2e-lib.sh"
mkdir -p "$work/home" "$work/config" "$work/runtime"
chmod 700 "$work/runtime"
export HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime"
export XDG_SESSION_TYPE=wayland SDL_AUDIODRIVER=dummy
unset QT_QPA_PLATFORM DISPLAY WAYLAND_DISPLAY SESSION_MANAGER

# weston picks its X display number itself, the lowest free one, and says which in its log. It
# takes a number the way X servers do, through the lock file /tmp/.X<n>-lock (made exclusively)
# and the display's sockets, so it cannot take one that an Xvfb of another test holds or takes
# meanwhile. It listens at once and starts XWayland on the first X client.
socket="mallowkin-e2e-$$"
weston --backend=headless-backend.so --use-pixman --xwayland --socket="$socket" \
    --width=1280 --height=800 --no-config >"$work/weston.log" 2>&1 &
pids+=($!)
listening() { grep -q 'xserver listening on display :[0-9]' "$work/weston.log"; }
wait_for 300 listening || fail "weston did not start XWayland"
export WAYLAND_DISPLAY="$socket"
DISPLAY=":$(sed -n 's/.*xserver listening on display :\([0-9]*\).*/\1/p' "$work/weston.log" | head -n1)"
export DISPLAY
echo "weston on $WAYLAND_DISPLAY, XWayland on $DISPLAY"
# The first X client starts XWayland; weston's window manager is ready once it names its window.
wm_ready() { xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'; }
wait_for 300 wm_ready || fail "weston's X window manager did not start"

uses_plugin() { grep -q "plugins/platforms/libq$2" "/proc/$1/maps"; }

echo "== a plain Qt program takes Wayland here"
"$tool" minimal-window "Plain Qt" >"$work/plain.log" 2>&1 &
plain=$!
pids+=("$plain")
wait_for 150 uses_plugin "$plain" wayland || fail "a plain Qt program did not take Wayland: $(grep -o 'libq[a-z-]*\.so' "/proc/$plain/maps" | sort -u)"
kill "$plain"
echo "ok: the plain Qt program runs on Wayland"

stage_mallowkin "$mallowkin" "$tool"
# Midday in the buddy's time zone: awake, and no full hour shows the clock meanwhile.
local_time 12 30
# 400, 300 pixels: 6000, 4500 twips; no fly-in, no float, no docking: the buddy stays there.
printf '[File]\nEXEname=TestBuddy.exe\n[Form]\nLeft=6000\nTop=4500\n[Dock]\nFree=True\nActive=False\n[Misc]\nFlyin=False\nFloat=False\n' \
    >"$XDG_CONFIG_HOME/Mallowkin/Mallowkin.ini"

echo "== Mallowkin runs through X11"
# Through xtrace, which logs every request it passes on to XWayland in the order it does: the
# buddy's state must be set before its map, as weston's window manager then replaces it with its
# own (weston has no task list). xtrace poses as a display of its own; its number is taken the way
# X servers take theirs, through the lock file, so no other test's Xvfb takes it.
for n in $(seq 600 699); do
    [ -e "/tmp/.X11-unix/X$n" ] && continue
    if (set -C; printf '%10d\n' "$$" >"/tmp/.X$n-lock") 2>/dev/null; then
        traced=$n
        break
    fi
done
[ -n "${traced:-}" ] || fail "no free display number for xtrace"
on_cleanup() { rm -f "/tmp/.X$traced-lock" "/tmp/.X11-unix/X$traced"; }
xtrace -n -d "$DISPLAY" -D ":$traced" -o "$work/requests.txt" -- \
    sh -c 'echo $$ >"$1"; DISPLAY=$2 exec "$3"' sh "$work/mallowkin.pid" ":$traced" "$prog/Mallowkin" \
    >"$work/mallowkin.log" 2>&1 &
pids+=($!)
wait_for 150 test -s "$work/mallowkin.pid" || fail "Mallowkin did not start under xtrace"
mk=$(cat "$work/mallowkin.pid")
pids+=("$mk")
buddy_window() { buddy_of "$mk"; }
wait_for 150 buddy_window || fail "no buddy window on XWayland's display"
buddy=$(buddy_window)
uses_plugin "$mk" xcb || fail "Mallowkin does not use the X11 platform"
! uses_plugin "$mk" wayland || fail "Mallowkin loaded the Wayland platform"
echo "ok: the buddy is X window $buddy"

echo "== its shape is set"
# A window without a shape has none defined (or one of its whole size); the buddy's, cut to its
# figure, is smaller than the window: the pure green around the figure is left out.
shape_extents() { xwininfo -shape -id "$buddy" | sed -n 's/^ *Window shape extents: *//p'; }
whole=$(xwininfo -id "$buddy" | awk '/Width:/ { w = $NF } /Height:/ { h = $NF } END { print w "x" h "+0+0" }')
shaped() { [ -n "$(shape_extents)" ] && [ "$(shape_extents)" != "$whole" ]; }
wait_for 100 shaped || fail "the window has no shape: $(xwininfo -shape -id "$buddy")"
echo "ok: a shape of extents $(shape_extents) in a window of ${whole%+0+0}"

echo "== it stands at its stored place, out of the task list"
# Where the X window stands on XWayland's screen, which weston shows as its own. weston frames
# the window at the desktop's corner and moves the frame to the place the window was made at
# once the window's surface shows on its screen: at a paint after the map (the buddy's picture
# is set right after it is shown).
origin() { xwininfo -id "$buddy" | awk '/Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF } END { print x, y }'; }
near() { local x y; read -r x y < <(origin); [ $((x < 400 ? 400 - x : x - 400)) -le 3 ] && [ $((y < 300 ? 300 - y : y - 300)) -le 3 ]; }
viewable() { xwininfo -id "$buddy" | grep -q "Map State: IsViewable"; }
wait_for 100 viewable || fail "the buddy window is not viewable: $(xwininfo -id "$buddy")"
wait_for 300 near || fail "the buddy stands at $(origin), not at 400 300"
# The first request that names each of them, in xtrace's log: the buddy's state out of the task
# list, and its map.
hex=$(printf '0x%08x' "$buddy")
request_line() { grep -n -m1 -E "$1" "$work/requests.txt" | cut -d: -f1 | grep .; }
mapped_line() { request_line "MapWindow window=$hex"; }
wait_for 100 mapped_line || fail "xtrace saw no map of the buddy's window $hex"
skip=$(request_line "ChangeProperty .*window=$hex property=[^ ]*\"_NET_WM_STATE\".*_NET_WM_STATE_SKIP_TASKBAR") ||
    fail "the buddy's window $hex never asked to be off the task list"
[ "$skip" -lt "$(mapped_line)" ] || fail "the buddy's window $hex was mapped before it asked to be off the task list"
echo "ok: at $(origin), off the task list before its map"
kill "$mk"
wait_for 100 not_running "$mk" || fail "Mallowkin did not end"
# The end saves where the buddy stands: still the stored place.
ini="$XDG_CONFIG_HOME/Mallowkin/Mallowkin.ini"
grep -qx 'Left=6000' "$ini" && grep -qx 'Top=4500' "$ini" || fail "the end saved another place: $(grep -E '^(Left|Top)=' "$ini")"
echo "ok: the stored place is kept"
echo "wayland e2e: all checks passed"
