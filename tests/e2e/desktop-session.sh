#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a command on a private X desktop of its own: Xvfb (the server picks a free display),
# openbox as the window manager and, with --tray, trayer as the notification area. Home,
# configuration and runtime folders are fresh temporary ones. Everything started here is ended
# afterwards; the command's exit status is the script's.
# With --two-monitors the screen is split into two monitors side by side, "L" (the primary, on
# the left) and "R", each half of it; `xrandr --delmonitor R` then takes one away.
# Usage: desktop-session.sh [--tray] [--size WxH] [--two-monitors] COMMAND [ARGS...]
# Works as root and without any display (CI).
set -euo pipefail
tray=0
size=1024x768
two_monitors=0
while [ $# -gt 0 ]; do
    case "$1" in
    --tray) tray=1; shift ;;
    --size) size=$2; shift 2 ;;
    --two-monitors) two_monitors=1; shift ;;
    --) shift; break ;;
    *) break ;;
    esac
done
[ $# -gt 0 ] || { echo "usage: $0 [--tray] [--size WxH] [--two-monitors] COMMAND [ARGS...]" >&2; exit 2; }

# The session's own folder is the helper's `work`; what is started here ends with the session.
source "$(dirname "$0")/e2e-lib.sh"
session=$work

mkdir -p "$session/home" "$session/config" "$session/runtime"
chmod 700 "$session/runtime"
export HOME="$session/home" XDG_CONFIG_HOME="$session/config" XDG_RUNTIME_DIR="$session/runtime"
export QT_QPA_PLATFORM=xcb
unset WAYLAND_DISPLAY SESSION_MANAGER

exec 3>"$session/display"
Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp -br >"$session/xvfb.log" 2>&1 &
pids+=($!)
exec 3>&-
if ! wait_for 300 test -s "$session/display"; then
    echo "desktop-session: Xvfb did not start" >&2
    cat "$session/xvfb.log" >&2
    exit 1
fi
export DISPLAY=":$(head -n1 "$session/display")"
openbox --sm-disable >"$session/openbox.log" 2>&1 &
pids+=($!)
# openbox claims the desktop (and redirects every window's map request to itself) long before
# it handles any request: it loads its theme and fonts first, which takes a second of processor
# time and many more on a busy machine. A window mapped meanwhile waits unmapped in its queue, and
# now and then (seen about once in 40 starts under load) a window mapped during that start-up is
# never managed at all, with openbox idle. So the desktop is ready only once a probe window has
# really been managed; a probe that is not managed within 5 s is replaced by a fresh one.
# (xprop succeeds also when the property is not there yet: look for the window it names.)
wm_claimed() { xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'; }
wait_for 600 wm_claimed || { echo "desktop-session: openbox did not start" >&2; exit 1; }
managed() { xprop -name desktop-session-probe WM_STATE | grep -q Normal; }
probe_gone() { ! xwininfo -name desktop-session-probe; }
ready=0
for _ in $(seq 1 12); do
    xmessage -title desktop-session-probe -geometry +0+0 probe >/dev/null 2>&1 &
    probe=$!
    wait_for 50 managed && ready=1
    kill "$probe" 2>/dev/null || true
    wait "$probe" 2>/dev/null || true
    wait_for 100 probe_gone || { echo "desktop-session: the probe window stays" >&2; exit 1; }
    [ "$ready" = 1 ] && break
done
[ "$ready" = 1 ] || { echo "desktop-session: openbox handles no windows" >&2; exit 1; }
if [ "$tray" = 1 ]; then
    trayer --edge bottom --align right --widthtype pixel --width 120 --height 24 --SetDockType true \
        >"$session/trayer.log" 2>&1 &
    pids+=($!)
    has_tray() { xwininfo -root -tree | grep -qi trayer; }
    wait_for 50 has_tray || echo "desktop-session: no tray window yet" >&2
fi

if [ "$two_monitors" = 1 ]; then
    # RandR monitors on the one screen of Xvfb, which Qt and openbox take for two heads (its
    # +xinerama puts every screen at 0,0). Sizes in millimetres at 96 dots per inch. Set once
    # openbox holds the server: a server whose last client leaves starts afresh, without them.
    half=$((${size%x*} / 2))
    height=${size#*x}
    mm() { echo $(($1 * 254 / 960)); }
    xrandr --setmonitor L "$half/$(mm "$half")x$height/$(mm "$height")+0+0" screen >/dev/null
    xrandr --setmonitor R "$half/$(mm "$half")x$height/$(mm "$height")+$half+0" none >/dev/null
    xrandr --output screen --primary
fi

status=0
"$@" || status=$?
exit "$status"
