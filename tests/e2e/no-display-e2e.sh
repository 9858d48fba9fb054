#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The window programs without an X11 display: each says that it needs one, naming the DISPLAY
# it saw, and ends with status 1 (not in the toolkit's abort). Runs on a desktop of its own
# (desktop-session.sh) only for a screen its server does not have.
# Usage: no-display-e2e.sh MALLOWKIN BRAMBLET BUILDER
set -u
# The server of the session: it has screen 0 only.
server=${DISPLAY:?run this on a desktop (desktop-session.sh)}
server=${server%.*}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work"
failures=0

# A display number nobody serves: no socket and no lock for it.
free=$((5000 + RANDOM % 1000))
while [ -e "/tmp/.X11-unix/X$free" ] || [ -e "/tmp/.X$free-lock" ]; do free=$((free + 1)); done

# check NAME PROGRAM EXPECTED-TEXT ENVIRONMENT...
check() {
    local name=$1 program=$2 expected=$3
    shift 3
    local status=0
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$@" timeout 30 "$program" >"$work/out" 2>"$work/err" ||
        status=$?
    if [ "$status" != 1 ] || ! grep -qF -- "$expected" "$work/err"; then
        echo "FAIL: $name: status $status, said: $(cat "$work/err")"
        failures=$((failures + 1))
    else
        echo "ok: $name"
    fi
}

for program in "$1" "$2" "$3"; do
    name=$(basename "$program")
    check "$name, no DISPLAY" "$program" \
        "$name needs an X11 display (on a Wayland session, XWayland provides one), but DISPLAY is not set."
    check "$name, a Wayland session without XWayland" "$program" \
        "but DISPLAY is not set: this Wayland session (WAYLAND_DISPLAY=\"wayland-none\") runs without XWayland." \
        WAYLAND_DISPLAY=wayland-none
    check "$name, a display nobody serves" "$program" \
        "but the display DISPLAY=\":$free\" cannot be opened." DISPLAY=":$free"
    check "$name, a screen the server does not have" "$program" \
        "but the display DISPLAY=\"$server.5\" cannot be opened." DISPLAY="$server.5"
done
# Nothing was written on the way out.
if [ -e "$XDG_CONFIG_HOME" ]; then
    echo "FAIL: a program without a display wrote $(find "$XDG_CONFIG_HOME")"
    failures=$((failures + 1))
fi
# The X server goes away under a running program: it ends with status 1 and says so, no crash.
for program in "$1" "$2" "$3"; do
    name=$(basename "$program")
    # A server of its own for each program, on a display it picks itself: a number just freed
    # by the one before may still be held while that one goes.
    # A server that named its display but does not answer there (on a busy machine another one
    # may have raced it for the number) is replaced, up to three times.
    listening() { DISPLAY=":$gone" xdpyinfo >/dev/null 2>&1; }
    for attempt in 1 2 3; do
        rm -f "$work/display"
        exec 3>"$work/display"
        Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp >"$work/xvfb-$name-$attempt.log" 2>&1 &
        xvfb=$!
        exec 3>&-
        for _ in $(seq 300); do [ -s "$work/display" ] && break; sleep 0.1; done
        gone=$(head -n1 "$work/display")
        for _ in $(seq 300); do listening && break; sleep 0.1; done
        listening && break
        kill "$xvfb" 2>/dev/null
        wait "$xvfb" 2>/dev/null
    done
    DISPLAY=":$gone" XDG_CONFIG_HOME="$work/gone-config" SDL_AUDIODRIVER=dummy "$program" >"$work/out" 2>"$work/err" &
    pid=$!
    shown() { [ -n "$(DISPLAY=":$gone" xdotool search --onlyvisible --pid "$pid" 2>/dev/null)" ]; }
    # A busy machine can take long to start a program; the server goes only once it shows.
    for _ in $(seq 1200); do
        shown && break
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    shown_before=no
    shown && shown_before=yes
    kill "$xvfb"
    wait "$xvfb" 2>/dev/null
    for _ in $(seq 300); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -9 "$pid" 2>/dev/null
    status=0
    wait "$pid" || status=$?
    if [ "$shown_before" != yes ] || [ "$status" != 1 ] || ! grep -q "X11 connection broke" "$work/err"; then
        echo "FAIL: $name, the X server gone: shown $shown_before, status $status, said: $(cat "$work/err")"
        failures=$((failures + 1))
    else
        echo "ok: $name, the X server gone"
    fi
done
exit $((failures > 0))
