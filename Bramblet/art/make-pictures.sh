#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Draws Bramblet, a small hedgehog with a bramble sprig in her spines, on the see-through green:
# the blink and breath frames, the clock and sleep pictures (Images/), and the pictures built
# into the program (builtin/: the window's first picture, the About picture, the icon).
# Shapes are drawn without anti-aliasing, so no pixel is blended into the key colour and the
# window's shape mask has clean edges. Needs ImageMagick. The pictures are committed: a build
# never runs this.
set -euo pipefail
cd "$(dirname "$0")"
CONVERT=${CONVERT:-/usr/bin/convert}
[ -x "$CONVERT" ] || CONVERT=convert

W=105 H=140
KEY='#00ff00'
OUTLINE='#2b1a12' SPINE='#6b4430' TIP='#a8795a' SKIN='#f2d8b3' LID='#d9b68a'
EAR='#e9a9a0' NOSE='#3b2318' CHEEK='#f49a9a' PAW='#c98e5a' LEAF='#2e6b34' VEIN='#1d4a23'
BERRY='#4a1f4f' SHINE='#b07ab8' BOARD='#3a2a20' FRAME='#8a5a34' BELL='#e0b040' ZZZ='#3a4a9a'

# The spiky outline around the body: `n` spines on an ellipse, as an ImageMagick polygon.
spines() { # cx cy rx ry len n
    awk -v cx="$1" -v cy="$2" -v rx="$3" -v ry="$4" -v len="$5" -v n="$6" 'BEGIN {
        pi = atan2(0, -1); s = "polygon"
        for (i = 0; i < 2 * n; i++) {
            a = i * pi / n; grow = (i % 2) ? 0 : len
            s = s sprintf(" %.1f,%.1f", cx + (rx + grow) * cos(a), cy + (ry + grow) * sin(a))
        }
        print s
    }'
}

# The part of an eye above the line y = lid, closed over by the eyelid (empty above the eye).
lid_polygon() { # cx cy rx ry lid
    awk -v cx="$1" -v cy="$2" -v rx="$3" -v ry="$4" -v lid="$5" 'BEGIN {
        top = ""; bottom = ""
        for (x = -rx; x <= rx; x += 0.5) {
            h = ry * sqrt(1 - (x / rx) ^ 2); yt = cy - h; yb = cy + h
            if (yt > lid) continue
            top = top sprintf(" %.1f,%.1f", cx + x, yt - 1)
            yl = (yb < lid) ? yb : lid
            bottom = sprintf(" %.1f,%.1f", cx + x, yl) bottom
        }
        if (top != "") printf "polygon%s%s", top, bottom
    }'
}

# One eye; closed: 0 open ... 4 shut.
eye() { # cx cy closed
    local cx=$1 cy=$2 closed=$3 rx=5 ry=6
    if [ "$closed" -ge 4 ]; then
        printf '%s\n' -fill none -stroke "$OUTLINE" -strokewidth 2 \
            -draw "arc $((cx - rx)),$((cy - 3)) $((cx + rx)),$((cy + 4)) 10,170"
        return
    fi
    printf '%s\n' -stroke none -fill "$OUTLINE" -draw "ellipse $cx,$cy $rx,$ry 0,360" \
        -fill white -draw "circle $((cx - 2)),$((cy - 2)) $((cx - 1)),$((cy - 3))"
    if [ "$closed" -gt 0 ]; then
        local lid=$((cy - ry + closed * 2 * ry / 4))
        printf '%s\n' -fill "$LID" -stroke "$OUTLINE" -strokewidth 1 \
            -draw "$(lid_polygon "$cx" "$cy" "$rx" "$ry" "$lid")"
    fi
}

# The bramble sprig in her spines: two leaves and a blackberry.
sprig() {
    printf '%s\n' -stroke "$OUTLINE" -strokewidth 1 -fill "$LEAF" \
        -draw "translate 63,20 rotate -35 ellipse 0,0 10,5 0,360" \
        -draw "translate 73,24 rotate 25 ellipse 0,0 9,4 0,360" \
        -stroke "$VEIN" -draw "line 55,25 71,15" -draw "line 66,20 80,28" -stroke "$OUTLINE"
    local d
    for d in "66,26" "70,25" "74,26" "68,30" "72,30" "76,29" "70,34" "74,33"; do
        printf '%s\n' -fill "$BERRY" -draw "circle $d ${d%,*},$((${d#*,} + 2))"
    done
    printf '%s\n' -stroke none -fill "$SHINE" -draw "point 65,25" -draw "point 69,29"
}

# Bramblet. closed: eyelids 0..4; b: breath 0..4 (she swells a little); front: what she holds
# before her belly (none | board); wave: raise the right paw; extra draw arguments come last.
hedgehog() { # out closed b front wave [extra...]
    local out=$1 closed=$2 b=$3 front=$4 wave=$5
    shift 5
    local rx=$((36 + b / 2)) ry=$((46 + b / 2)) belly=$((27 + b / 2))
    local a=(-size ${W}x${H} "xc:$KEY" +antialias)
    # Feet behind, then the spines with lighter tips, then ears, face and belly.
    a+=(-stroke "$OUTLINE" -strokewidth 2 -fill "$PAW"
        -draw "ellipse 38,131 10,5 0,360" -draw "ellipse 67,131 10,5 0,360")
    a+=(-fill "$TIP" -draw "$(spines 52 80 "$rx" "$ry" 10 24)")
    a+=(-fill "$SPINE" -stroke none -draw "$(spines 52 80 $((rx - 2)) $((ry - 2)) 6 24)")
    a+=(-stroke "$OUTLINE" -strokewidth 2 -fill "$SKIN"
        -draw "circle 29,52 29,43" -draw "circle 75,52 75,43"
        -stroke none -fill "$EAR" -draw "circle 29,52 29,47" -draw "circle 75,52 75,47")
    a+=(-stroke "$OUTLINE" -strokewidth 2 -fill "$SKIN"
        -draw "ellipse 52,90 $belly,$((36 + b)) 0,360")
    mapfile -t leaves < <(sprig)
    a+=("${leaves[@]}")
    # Face.
    mapfile -t left < <(eye 43 76 "$closed")
    mapfile -t right < <(eye 61 76 "$closed")
    a+=("${left[@]}" "${right[@]}")
    a+=(-stroke none -fill "$CHEEK" -draw "ellipse 35,87 4,3 0,360" -draw "ellipse 69,87 4,3 0,360"
        -fill "$NOSE" -draw "ellipse 52,85 4,3 0,360"
        -fill none -stroke "$OUTLINE" -strokewidth 2 -draw "arc 46,86 58,95 20,160")
    # Paws: at her sides, one raised to wave, or both holding the clock board.
    if [ "$front" = board ]; then
        a+=(-stroke "$OUTLINE" -strokewidth 2 -fill "$FRAME" -draw "roundrectangle 21,97 84,123 4,4"
            -fill "$BOARD" -draw "rectangle 25,101 80,119"
            -fill "$BELL" -draw "circle 52,94 52,89" -stroke none -fill "$OUTLINE" -draw "circle 52,93 52,92"
            -stroke "$OUTLINE" -fill "$PAW" -draw "circle 22,110 22,104" -draw "circle 83,110 83,104")
    else
        a+=(-stroke "$OUTLINE" -strokewidth 2 -fill "$PAW" -draw "ellipse 27,104 6,9 0,360")
        if [ "$wave" = yes ]; then
            a+=(-draw "translate 84,80 rotate 35 ellipse 0,0 6,10 0,360"
                -fill none -stroke "$OUTLINE" -strokewidth 1
                -draw "arc 88,60 102,76 200,280" -draw "arc 91,56 105,72 200,280")
        else
            a+=(-draw "ellipse 78,104 6,9 0,360")
        fi
    fi
    "$CONVERT" "${a[@]}" "$@" "$out"
}

# A sleeping "Z", drawn with lines so no font is needed.
zed() { # x y size
    local x=$1 y=$2 s=$3
    printf '%s\n' -fill none -stroke "$ZZZ" -strokewidth 2 \
        -draw "polyline $x,$y $((x + s)),$y $x,$((y + s)) $((x + s)),$((y + s))"
}

mkdir -p Images/Blink Images/Breathe Images/Rnd builtin
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# Blink: frame 0 is the rest frame, the lids come down to shut at 4.
for n in 0 1 2 3 4; do hedgehog "$tmp/blink$n.png" "$n" 0 none no; done
# Breathe: she fills up over the five frames.
for n in 0 1 2 3 4; do hedgehog "$tmp/breathe$n.png" 0 "$n" none no; done
# The hour: she holds up a dark board with a little bell; the clock label is written on it.
hedgehog "$tmp/time.png" 0 0 board no
# Asleep: eyes shut and a few Zs rising.
mapfile -t zs < <(zed 84 46 6; zed 90 32 7; zed 95 16 8)
hedgehog "$tmp/sleep.png" 4 1 none no "${zs[@]}"
# The picture built into the program: waving hello until the first frame file replaces it.
hedgehog "$tmp/builtin.png" 0 0 none yes

# GIFs keep exact colours here (far fewer than 256); the key colour stays exactly (0,255,0).
to_gif() { "$CONVERT" "$1" -dither None "$2"; }
for n in 0 1 2 3 4; do
    to_gif "$tmp/blink$n.png" "Images/Blink/$n.gif"
    to_gif "$tmp/breathe$n.png" "Images/Breathe/$n.gif"
done
to_gif "$tmp/time.png" Images/Rnd/Time.gif
to_gif "$tmp/sleep.png" Images/Rnd/Sleep.gif
to_gif "$tmp/builtin.png" builtin/Bramblet.gif

# The About picture: all of her, waving, on the About window's white (nothing there is keyed).
"$CONVERT" "$tmp/builtin.png" -fill white -opaque "$KEY" -resize 100x100 \
    -background white -gravity center -extent 100x100 -strip builtin/About.png
# The window and tray icon is Bramblet's of the programs' shared set (install/icons).

# Every picture on the key must show only exact key pixels or clearly other colours.
for f in Images/*/*.gif; do
    near=$("$CONVERT" "$f" -fx 'r<0.1 && g>0.9 && b<0.1 && !(r==0 && g==1 && b==0) ? 1 : 0' \
        -format '%[fx:mean*w*h]' info:)
    [ "$near" = 0 ] || { echo "$f: $near near-key pixels" >&2; exit 1; }
done
