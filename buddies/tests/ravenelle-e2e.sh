#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Ravenelle on a real desktop, as a user gets her on a fresh machine (run inside
# tests/e2e/desktop-session.sh, which gives a private Xvfb + openbox desktop and fresh home and
# configuration folders): a copy of the staged program folder whose Buddies/ holds only her
# module and description. Mallowkin must unpack her, show her, see her blink within 8 seconds,
# and end cleanly through her context menu's "Close".
# Usage: ravenelle-e2e.sh DIST_DIR [SHOT_DIR]   (SHOT_DIR keeps the screenshots)
set -euo pipefail
dist=$(cd "$1" && pwd)
shots=${2:-}
source_art="$(cd "$(dirname "$0")/../Ravenelle" && pwd)"

source "$(dirname "$0")/../../tests/e2e/e2e-lib.sh"
[ -n "${DISPLAY:-}" ] && [ -n "${XDG_CONFIG_HOME:-}" ] || fail "run me inside desktop-session.sh"
[ ! -e "$XDG_CONFIG_HOME/Mallowkin" ] || fail "the configuration is not fresh"

# The program folder: every staged program, an otherwise empty Buddies/ with the module.
mkdir -p "$work/prog/Buddies"
find "$dist" -maxdepth 1 -type f -exec cp -p {} "$work/prog/" \;
cp "$dist/Buddies/Ravenelle.exe" "$dist/Buddies/Ravenelle.ini" "$work/prog/Buddies/"

# A desktop-like background, so the screenshots show how clean her see-through edges are.
"$IM" -size 1024x768 gradient:'#9cc3e6-#3d6488' "$work/bg.png"
display -window root "$work/bg.png" || true # sets the background, yet reports failure

# Mallowkin, as the README's run command starts it, with a fresh per-user configuration.
export SDL_AUDIODRIVER=dummy
# Her day: a time zone in which it is now about 12:30, so that she is awake (she sleeps at night)
# and no full hour puts up her clock while we watch.
local_time 12 30
"$work/prog/Mallowkin" >"$work/mallowkin.log" 2>&1 &
mk=$!
pids+=("$mk")

# The module unpacks.
wait_for 150 test -s "$work/prog/Buddies/Settings.ini" || fail "the module was not unpacked"
for f in Images/Normal/Blink/0.gif Images/Normal/Blink/4.gif Images/Rnd/Fly.gif Sounds/close.wav; do
    cmp -s "$work/prog/Buddies/$f" "$source_art/$f" || fail "unpacked $f differs from its source"
done
cmp -s "$work/prog/Buddies/Settings.ini" "$work/prog/Buddies/Ravenelle.ini" || fail "Settings.ini is not her description"

# She appears: a mapped 150 x 180 window of the program.
buddy_window() { window_of "$mk" 150 180; }
wait_for 150 buddy_window || fail "no buddy window appeared"
win=$(buddy_window)
# She blinks within 8 seconds of appearing: some look at her window shows her eyelids. A blink
# lasts half a second, so the looks are taken quickly (the window alone, also while she flies
# in) and examined afterwards.
end=$((SECONDS + 8))
n=0
while [ "$SECONDS" -lt "$end" ]; do
    n=$((n + 1))
    xwd -id "$win" -silent >"$work/look-$n.xwd"
done
# Let the fly-in land: the same place twice in a row, half a second apart.
last=
for _ in $(seq 1 40); do
    eval "$(xdotool getwindowgeometry --shell "$win")"
    now="$X,$Y"
    [ "$now" = "$last" ] && break
    last=$now
    sleep 0.5
done
kill -0 "$mk" 2>/dev/null || fail "Mallowkin ended on its own"

shot() { # file: the buddy's part of the screen
    eval "$(xdotool getwindowgeometry --shell "$win")"
    import -window root -crop "150x180+$X+$Y" +repage "$1"
}

# Which of her pictures the screenshot shows exactly (where the picture is not see-through).
shows() { # screenshot picture
    "$IM" "$1" \( "$2" -transparent '#00FF00' \) -composite "$work/expected.png"
    [ "$(compare -metric AE "$1" "$work/expected.png" null: 2>&1)" = 0 ]
}
# The eyelid colours: in the shut-eye frame but nowhere in the rest frame.
colours() { "$IM" "$1" -unique-colors txt:- | awk 'NR > 1 { print $3 }' | sort -u; }
art="$work/prog/Buddies/Images/Normal"
lids=$(comm -13 <(colours "$art/Blink/0.gif") <(colours "$art/Blink/4.gif"))
[ -n "$lids" ] || fail "her shut-eye frame has no colour of its own"
lid_pixels() {
    local n=0 c
    for c in $lids; do
        n=$((n + $("$IM" "$1" -fill black +opaque "$c" -fill white -opaque "$c" -format '%[fx:round(mean*w*h)]' info:)))
    done
    echo "$n"
}

shot "$work/first.png"
if [ -n "$shots" ]; then
    mkdir -p "$shots"
    import -window root "$shots/desktop.png"
    cp "$work/first.png" "$shots/open-eyes.png"
fi
seen=
for f in "$art"/Blink/*.gif "$art"/Breathe/*.gif; do
    shows "$work/first.png" "$f" && seen=$f
done
[ -n "$seen" ] || fail "the window shows none of her standing frames"

blinked=
for i in $(seq 1 "$n"); do
    if [ "$(lid_pixels "xwd:$work/look-$i.xwd")" -gt 0 ]; then
        blinked="$work/blink.png"
        "$IM" "xwd:$work/look-$i.xwd" "$blinked"
        break
    fi
done
[ -n "$blinked" ] || fail "she did not blink within 8 seconds ($n looks)"
[ -n "$shots" ] && cp "$blinked" "$shots/blink.png"

# She ends cleanly through her context menu: a right click on her, then "Close", the last entry.
menus_before=$(xdotool search --onlyvisible --pid "$mk" | wc -l)
eval "$(xdotool getwindowgeometry --shell "$win")"
xdotool mousemove $((X + 75)) $((Y + 110)) click 3
menu_open() { [ "$(xdotool search --onlyvisible --pid "$mk" | wc -l)" -gt "$menus_before" ]; }
wait_for 50 menu_open || fail "no context menu after a right click"
xdotool key Up Return
running() { [ -d "/proc/$1" ] && ! grep -q '^State:.*Z' "/proc/$1/status" 2>/dev/null; }
not_running() { ! running "$1"; }
wait_for 150 not_running "$mk" || fail "Mallowkin did not end within 15 seconds of Close"
status=0
wait "$mk" || status=$?
[ "$status" -eq 0 ] || fail "Mallowkin ended with status $status"
grep -q "^Top=" "$XDG_CONFIG_HOME/Mallowkin/Mallowkin.ini" || fail "the window position was not saved at the end"
echo "ravenelle e2e: unpacked, shown, blinked (look $i of $n), closed cleanly"
