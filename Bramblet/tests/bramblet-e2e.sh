#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Bramblet on a real desktop: she opens at her saved place, shows exactly her picture with the
# desktop behind her wherever the picture is key green, stays above other windows and out of
# the task list, plays her opening sound in her sound player, and when the window manager closes
# her window she saves her place and ends, and so does her sound player.
# Runs inside tests/e2e/desktop-session.sh, which provides the X server, openbox and fresh
# home, configuration and runtime folders.
# Usage: bramblet-e2e.sh DIST_DIR [SHOT_DIR]   (SHOT_DIR keeps the screenshots)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
dist=$(cd "$1" && pwd)
shots=${2:-}

source "$(dirname "$0")/../../tests/e2e/e2e-lib.sh"
on_fail() {
    xwininfo -root -tree 2>/dev/null | grep -i bramblet | sed 's/^ */  window: /'
    [ ! -f "$XDG_CONFIG_HOME/Bramblet/Bramblet.ini" ] || sed 's/^/  Bramblet.ini: /' "$XDG_CONFIG_HOME/Bramblet/Bramblet.ini"
}

# The program folder as staged, and a user whose Bramblet last stood at (3000, 1500) twips.
mkdir -p "$work/prog" "$XDG_CONFIG_HOME/Bramblet"
cp -p "$dist/Bramblet" "$dist/SoundPlayer" "$work/prog/"
cp -rp "$dist/Images" "$dist/Sounds" "$work/prog/"
settings=$XDG_CONFIG_HOME/Bramblet/Bramblet.ini
printf '[Form]\nLeft=3000\nTop=1500\n' >"$settings"

# Early afternoon in her time zone: awake, and no full hour comes by during the test.
local_time 13 30
export SDL_AUDIODRIVER=dummy

# What the desktop shows where she will stand, before she is there.
import -window root -crop 105x140+200+100 +repage "$work/desktop.png"

SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/audio.raw" "$work/prog/Bramblet" >"$work/bramblet.log" 2>&1 &
pid=$!
pids+=("$pid")
buddy_window() { window_of "$pid" 105 140; }
wait_for 150 buddy_window || fail "no Bramblet window appeared"
win=$(buddy_window)
managed() { xprop -id "$win" WM_STATE | grep -q "window state"; }
wait_for 100 managed || fail "the window manager did not take her window"

client() { # window: its client area's left and top on the screen
    xwininfo -id "$1" | awk '/Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF } END { print x, y }'
}
read -r x y < <(client "$win")
[ "$x" -eq 200 ] && [ "$y" -eq 100 ] || fail "she opened at ($x, $y), not at the saved (200, 100)"
state=$(xprop -id "$win" _NET_WM_STATE)
[[ "$state" == *_NET_WM_STATE_ABOVE* ]] || fail "her window is not kept above others: $state"
[[ "$state" == *_NET_WM_STATE_SKIP_TASKBAR* ]] || fail "her window is in the task list: $state"

# The screen shows one of her pictures exactly where it is not key green and the desktop where
# it is: the shape lets the green through. Her first blink replaces the built-in picture, so
# either may be showing (or neither, for the moment of a blink frame: then look again).
matched="" diff=""
shows_her() {
    import -window root -crop 105x140+200+100 +repage "$work/shot.png"
    local picture
    for picture in "$here/../art/builtin/Bramblet.gif" "$here/../art/Images/Blink/0.gif"; do
        "$IM" "$work/desktop.png" \( "$picture" -transparent '#00ff00' \) -composite "$work/expected.png"
        diff=$(compare -metric AE "$work/expected.png" "$work/shot.png" null: 2>&1 || true)
        if [ "$diff" = 0 ]; then
            matched=$picture
            return 0
        fi
    done
    return 1
}
for _ in $(seq 1 50); do
    shows_her && break
    sleep 0.2
done
[ -n "$shots" ] && mkdir -p "$shots" && cp "$work/shot.png" "$shots/bramblet-open.png"
[ -n "$matched" ] || fail "the screen does not show her picture over the desktop ($diff pixels differ)"
green=$("$IM" "$work/shot.png" -fill black +opaque '#00ff00' -fill white -opaque '#00ff00' -format '%[fx:int(mean*w*h+0.5)]' info:)
[ "$green" -eq 0 ] || fail "$green key-green pixels show on the screen"

# Her opening sound plays in her sound player, which she started: she keeps no sound library.
sounded() { [ "$(tr -d '\000' <"$work/audio.raw" | head -c 16 | wc -c)" -gt 0 ]; }
wait_for 100 sounded || fail "her opening sound did not play"
! sound_libraries "$pid" || fail "she maps $(sound_libraries "$pid")"
players=$(cat /proc/"$pid"/task/*/children)

# The window manager moves her, then closes her window (wmctrl asks openbox to, as its close
# button would): she saves the new place and ends.
at() { [ "$(client "$win")" = "$1 $2" ]; }
xdo windowmove --sync "$win" 300 200 || true
wait_for 100 at 300 200 || fail "the window manager could not move her"
ended() { # pid: gone, or exited and waiting to be reaped
    ! kill -0 "$1" 2>/dev/null || grep -q '^State:.*Z' "/proc/$1/status" 2>/dev/null
}
start=$(date +%s%N)
wmctrl -i -c "$win"
wait_for 200 ended "$pid" || fail "she did not end within 20 seconds of the close"
status=0
wait "$pid" || status=$?
took=$((($(date +%s%N) - start) / 1000000))
[ "$status" -eq 0 ] || fail "she ended with status $status"
[ "$took" -ge 2000 ] || fail "she ended after $took ms, before her goodbye could play"
for player in $players; do
    wait_for 50 not_running "$player" || fail "her sound player $player outlived her"
done
grep -qx 'Left=4500' "$settings" || fail "Left was not saved as 4500"
grep -qx 'Top=3000' "$settings" || fail "Top was not saved as 3000"

# Started again she stands where she was left; moved and then asked to end by the system
# (log-out), she saves the new place as well.
"$work/prog/Bramblet" >"$work/bramblet.log" 2>&1 &
pid=$!
pids+=("$pid")
wait_for 150 buddy_window || fail "no Bramblet window appeared the second time"
win=$(buddy_window)
wait_for 100 managed || fail "the window manager did not take her window the second time"
read -r x y < <(client "$win")
[ "$x" -eq 300 ] && [ "$y" -eq 200 ] || fail "she came back at ($x, $y), not where she was left (300, 200)"
xdo windowmove --sync "$win" 310 210 || true
wait_for 100 at 310 210 || fail "the window manager could not move her the second time"
kill -TERM "$pid"
wait_for 200 ended "$pid" || fail "she did not end within 20 seconds of SIGTERM"
status=0
wait "$pid" || status=$?
[ "$status" -eq 0 ] || fail "she ended with status $status after SIGTERM"
grep -qx 'Left=4650' "$settings" && grep -qx 'Top=3150' "$settings" || fail "SIGTERM did not save her place"
echo "bramblet e2e: opened at her place, see-through green ($(basename "$matched")), closed by the window manager in $took ms, place saved; SIGTERM saves too"
