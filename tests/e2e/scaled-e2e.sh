#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The see-through windows on scaled screens (run inside desktop-session.sh): with
# QT_SCALE_FACTOR 2 and 1.5, Mallowkin's buddy, Options, Change Buddy and About, and Bramblet,
# are drawn whole at the scaled size, with no key-green pixel. Each window's screenshot at a
# scale, split into what shows the desktop (magenta here) and what shows the window, must match the
# same window at scale 1 scaled up without smoothing, but for a pixel here and there where the
# rounding of a fractional scale falls otherwise (at most 1 in 200). At scale 1 the buddy must
# show exactly the part of its picture that is not key green, and every other window something,
# the same in two screenshots in a row. Screenshots go to SHOTS when given.
# Usage: scaled-e2e.sh MALLOWKIN BRAMBLET E2E_TOOL [SHOTS]
set -euo pipefail
mallowkin=$1
bramblet=$2
tool=$3
shots=${4:-}

source "$(dirname "$0")/e2e-lib.sh"
[ -z "$shots" ] || mkdir -p "$shots"
# A desktop colour that no window shows.
xsetroot -solid '#FF00FF'
stage_mallowkin "$mallowkin" "$tool"
cp "$bramblet" "$prog/Bramblet"
export SDL_AUDIODRIVER=dummy
# Midday in the buddies' time zone: awake, and no full hour shows the clock meanwhile.
local_time 12 30

shown() { xdotool search --onlyvisible --name "^$1\$" | head -n1 | grep .; }
gone() { ! shown "$1"; }
# device LOGICAL: a length in the screen's pixels at the current scale.
device() { awk -v v="$1" -v f="$scale" 'BEGIN { printf "%d", v * f + 0.5 }'; }

# shows MASK: how many pixels of the black-and-white MASK show the window (white).
shows() { convert "$1" -format '%[fx:round(mean * w * h)]' info:; }

# look NAME TITLE [PICTURE]: waits until the window TITLE is drawn whole at the current scale,
# with no key green. Its screenshot is "$work/NAME-SCALE.png"; at scale 1 it is the reference of
# the others, and must match the part of PICTURE that is not key green when given. (The buddy's
# window is mapped a moment before its first picture is shown: a reference taken in that moment
# would show nothing.) Leaves the window's origin in X, Y.
look() {
    local name=$1 title=$2 picture=${3:-} id crop greens differ area allowed
    wait_for 100 shown "$title" || fail "\"$title\" did not open at scale $scale"
    id=$(shown "$title")
    crop="$work/$name-$scale.png"
    drawn() {
        eval "$(xdotool getwindowgeometry --shell "$id")"
        import -window root "$work/screen.png"
        convert "$work/screen.png" -crop "${WIDTH}x$HEIGHT+$X+$Y" +repage "$crop"
        greens=$(convert "$crop" -fill black +opaque '#00FF00' -fill white -opaque '#00FF00' \
            -format '%[fx:round(mean * w * h)]' info:)
        # Desktop (black) or window (white), and how much of it differs from scale 1.
        convert "$crop" -fill white +opaque '#FF00FF' -fill black -opaque '#FF00FF' "$work/mask.png"
        area=$((WIDTH * HEIGHT))
        # Scale 1 is drawn exactly; a fractional scale's rounding may fall otherwise here and there.
        allowed=0
        [ "$scale" = 1 ] || allowed=$((area / 200))
        if [ "$scale" = 1 ] && [ -n "$picture" ]; then
            convert "$picture" -fill white +opaque '#00FF00' -fill black -opaque '#00FF00' "$work/ref.png"
            differ=$(compare -metric AE "$work/ref.png" "$work/mask.png" null: 2>&1 || true)
            cp "$work/mask.png" "$work/$name-mask.png"
        elif [ "$scale" = 1 ]; then
            # Drawn once it shows something, and the same as at the last look.
            differ=$area
            if [ "$(shows "$work/mask.png")" -gt 0 ] && [ -f "$work/$name-mask.png" ]; then
                differ=$(compare -metric AE "$work/$name-mask.png" "$work/mask.png" null: 2>&1 || true)
            fi
            cp "$work/mask.png" "$work/$name-mask.png"
        else
            convert "$work/$name-mask.png" -sample "${WIDTH}x$HEIGHT!" "$work/ref.png"
            differ=$(compare -metric AE "$work/ref.png" "$work/mask.png" null: 2>&1 || true)
        fi
        [ "$greens" -eq 0 ] && [ "${differ%%.*}" -le "$allowed" ]
    }
    wait_for 30 drawn || true
    [ -z "$shots" ] || cp "$crop" "$shots/$name-$scale.png"
    [ "$greens" -eq 0 ] || fail "\"$title\" at scale $scale: $greens key-green pixels"
    [ "${differ%%.*}" -le "$allowed" ] ||
        fail "\"$title\" at scale $scale: $differ of $area pixels are not shown as they should"
    echo "ok: \"$title\" at scale $scale: ${WIDTH}x$HEIGHT, no key green, $differ pixels differ from scale 1"
}

for scale in 1 2 1.5; do
    export QT_SCALE_FACTOR=$scale
    echo "== Mallowkin at scale $scale"
    printf '[File]\nEXEname=TestBuddy.exe\n[Form]\nLeft=1500\nTop=1200\n[Misc]\nFlyin=False\n' \
        >"$XDG_CONFIG_HOME/Mallowkin/Mallowkin.ini"
    "$prog/Mallowkin" >"$work/program.log" 2>&1 &
    mk=$!
    pids+=("$mk")
    look buddy Mallowkin "$work/fixture/Images/Normal/Blink/0.gif"
    # choose N: right-click the buddy's figure and take the menu's Nth entry.
    choose() { menu_choose "$(device 140)" "$(device 110)" "$1"; }
    close_spot() { xdotool mousemove $((X + $(device 47))) $((Y + $(device 28))) click 1; }
    for window in "2 options Mallowkin Settings" "1 change-buddy Select a buddy" "4 about About Mallowkin"; do
        read -r entry name title <<<"$window"
        choose "$entry"
        look "$name" "$title"
        close_spot
        wait_for 50 gone "$title" || fail "the close spot did not close \"$title\" at scale $scale"
    done
    kill "$mk"
    wait_for 100 not_running "$mk" || fail "Mallowkin did not end"

    echo "== Bramblet at scale $scale"
    "$prog/Bramblet" >"$work/program.log" 2>&1 &
    bb=$!
    pids+=("$bb")
    look bramblet Bramblet
    kill "$bb"
    wait_for 100 not_running "$bb" || fail "Bramblet did not end"
done
echo "scaled e2e: every window drawn whole without key green at scales 2 and 1.5"
