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
exit $((failures > 0))
