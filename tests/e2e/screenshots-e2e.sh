#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The screenshots of the README and the store metadata, taken on a real desktop (run inside
# desktop-session.sh): Ravenelle over a window, Mallowkin's Options, and Builder playing her blink
# in its preview. Each is waited for as the desktop tests wait (a window shown, a picture
# drawn), and the run fails when one does not come.
# Usage: screenshots-e2e.sh DIST_DIR OUT_DIR
set -euo pipefail
dist=$1
out=$2
source "$(dirname "$0")/e2e-lib.sh"
[ -n "${DISPLAY:-}" ] && [ -n "${XDG_CONFIG_HOME:-}" ] || fail "run me inside desktop-session.sh"
mkdir -p "$out"

# A calm desktop of two colours, which a PNG keeps small.
"$IM" -size 800x600 xc:'#5b7fa3' -fill '#4a6d90' -draw "rectangle 0,450 800,600" "$work/bg.png"
display -window root "$work/bg.png" || true # sets the background, yet reports failure

# A window to stand on: the buddy sits on the window in use.
xcalc -geometry 260x300+420+200 >/dev/null 2>&1 &
pids+=($!)
calc() { xdotool search --onlyvisible --class xcalc | head -n1 | grep .; }
wait_for 150 calc || fail "the calculator window did not show"
activate "$(calc)" || true

# Mallowkin from a copy of the program folder, with a fresh configuration, awake at midday.
mkdir -p "$work/prog/Buddies"
find "$dist" -maxdepth 1 -type f -exec cp -p {} "$work/prog/" \;
cp "$dist/Buddies/Ravenelle.exe" "$dist/Buddies/Ravenelle.ini" "$work/prog/Buddies/"
export SDL_AUDIODRIVER=dummy
local_time 12 30
"$work/prog/Mallowkin" >"$work/mallowkin.log" 2>&1 &
mk=$!
pids+=("$mk")
buddy() { window_of "$mk" 150 180; }
wait_for 300 buddy || fail "no buddy window appeared"
win=$(buddy)
# Landed: the same place twice in a row, half a second apart.
last=
for _ in $(seq 1 60); do
    eval "$(xdotool getwindowgeometry --shell "$win")"
    [ "$X,$Y" = "$last" ] && break
    last="$X,$Y"
    sleep 0.5
done
import -window root "$work/buddy.png"
"$IM" "$work/buddy.png" -strip "$out/mallowkin-buddy.png"
echo "buddy at $X,$Y: $out/mallowkin-buddy.png"

# Options, from her menu (its second entry).
menu_choose $((X + 75)) $((Y + 90)) 2
options() { xdotool search --onlyvisible --name '^Mallowkin Settings$' | head -n1 | grep .; }
wait_for 100 options || fail "Options did not open"
# Its skin and shape are drawn after it maps: taken once two looks in a row are alike.
settled() {
    import -window root "$work/options.png" && import -window root "$work/again.png" || return 1
    [ "$(compare -metric AE "$work/options.png" "$work/again.png" null: 2>&1 || true)" = 0 ]
}
wait_for 100 settled || fail "Options did not settle on the screen"
"$IM" "$work/options.png" -strip "$out/mallowkin-options.png"
echo "options: $out/mallowkin-options.png"
kill "$mk"
wait_for 100 not_running "$mk" || true

# Builder with Ravenelle's project, her standing rest frame selected and Play pressed.
cp -R "$dist/Samples/Ravenelle" "$work/Ravenelle"
"$dist/Builder" "$work/Ravenelle/Ravenelle.MKu" >"$work/builder.log" 2>&1 &
pids+=($!)
builder() { xdotool search --onlyvisible --name '^Ravenelle — Builder$' | head -n1 | grep .; }
wait_for 300 builder || fail "Builder's window did not show"
bw=$(builder)
xdotool windowmove "$bw" 40 40 windowsize "$bw" 720 520
activate "$bw" || fail "Builder's window could not be made active"
play_rest_frame "$bw" || fail "Builder's preview did not play"
import -window root "$work/builder.png"
"$IM" "$work/builder.png" -strip "$out/builder-preview.png"
echo "builder: $out/builder-preview.png"
