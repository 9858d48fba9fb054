#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The packaged Mallowkin as a user starts it from the menu (run inside desktop-session.sh, whose
# home is fresh): the default buddy shows, unpacked into the user's data folder.
# Usage: package-e2e.sh PROGRAM [SHOT]
set -euo pipefail
program=$1
shot=${2:-}
source "$(dirname "$0")/e2e-lib.sh"
own="$HOME/.local/share/Mallowkin/Buddies"

SDL_AUDIODRIVER=dummy "$program" >"$work/mallowkin.log" 2>&1 &
pid=$!
pids+=($pid)
wait_for 200 buddy_window || fail "no buddy window"
wait_for 100 test -s "$own/Settings.ini" || fail "the buddy was not unpacked into $own"
[ -f "$own/Images/Normal/Blink/0.gif" ] || fail "no pictures in $own"
if [ -n "$shot" ]; then
    mkdir -p "$(dirname "$shot")"
    import -window root "$shot"
fi
kill -TERM "$pid"
wait_for 200 not_running "$pid" || fail "the program did not end on SIGTERM"
echo "ok: $program showed the buddy"
