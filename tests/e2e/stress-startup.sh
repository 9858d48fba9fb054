#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The buddy's start and close on a busy machine (run inside desktop-session.sh): starts Mallowkin
# N times while two processes keep both cores busy, and counts
#  - starts whose window was mapped at the stored place within 5 s, and
#  - first window-manager closes, after a move, that ended the program (within 30 s).
# Prints both counts and fails unless every start and every close succeeded.
# Usage: stress-startup.sh MALLOWKIN E2E_TOOL [N]   (N defaults to 50)
set -euo pipefail
mallowkin=$1
tool=$2
runs=${3:-50}

source "$(dirname "$0")/e2e-lib.sh"
buddy_window() { xdotool search --onlyvisible --name '^Mallowkin$' | sed -n 1p; }
mapped_at() { local w; w=$(buddy_window) && [ -n "$w" ] && [ "$(origin "$w")" = "$1" ]; }

stage_mallowkin "$mallowkin" "$tool"

hog() { while :; do :; done; }
hog &
pids+=($!)
hog &
pids+=($!)

mapped=0
closed=0
for i in $(seq 1 "$runs"); do
    # A fresh place each run, so that a window left from an earlier run cannot pass for this one.
    left=$((60 + i % 7 * 20))
    top=$((50 + i % 5 * 20))
    printf '[File]\nEXEname=TestBuddy.exe\n[Form]\nLeft=%d\nTop=%d\n' $((left * 15)) $((top * 15)) \
        >"$XDG_CONFIG_HOME/Mallowkin/Mallowkin.ini"
    SDL_AUDIODRIVER=dummy "$prog/Mallowkin" >"$work/mallowkin.log" 2>&1 &
    pid=$!
    pids+=($pid)
    if wait_for 50 mapped_at "$left,$top"; then
        mapped=$((mapped + 1))
        wid=$(buddy_window)
        xdotool windowmove "$wid" 300 200
        if wait_for 100 test "$(origin "$wid")" = "300,200"; then
            "$tool" close "$wid"
            if wait_for 300 not_running "$pid"; then
                closed=$((closed + 1))
            else
                echo "run $i: the first close did not end the buddy" >&2
            fi
        else
            echo "run $i: the window manager did not move the buddy" >&2
        fi
    else
        echo "run $i: no window mapped at $left,$top within 5 s" >&2
        xdotool search --name '^Mallowkin$' | while read -r w; do xwininfo -id "$w" | grep -E 'Map State|geometry' >&2; done
    fi
    kill "$pid" 2>/dev/null || true
    wait_for 300 not_running "$pid" || kill -9 "$pid" 2>/dev/null || true
done
echo "mapped within 5 s at the stored place: $mapped of $runs"
echo "first close after a move ended the program: $closed of $runs"
[ "$mapped" -eq "$runs" ] && [ "$closed" -eq "$runs" ]
