#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Draws the background pictures of Mallowkin's windows (settings, settings page, buddy
# selection, about, chat). Pure green (0,255,0) is the see-through key, so every edge that
# meets it is drawn without anti-aliasing: a soft edge would leave a near-green fringe that
# stays visible. Inside the body anti-aliasing is fine.
# Needs ImageMagick; run it after changing the look and commit the pictures it writes.
set -euo pipefail
cd "$(dirname "$0")"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

KEY='#00FF00'
RIM='#241B4A'          # outline of the body
TOP='#7A63C9'          # body gradient, lavender at the top ...
BOTTOM='#2E5A9E'       # ... to evening blue at the bottom
WELL='#1D2350'         # sunken panels behind lists and text
WELL_RIM='#A99BE8'
FONT=DejaVu-Sans-Bold

# body NAME W H X0 Y0 X1 Y1: key-green canvas with a rounded, shaded body.
body() {
    local name=$1 w=$2 h=$3 x0=$4 y0=$5 x1=$6 y1=$7
    convert -size "${w}x${h}" "xc:$KEY" +antialias -fill "$RIM" \
        -draw "roundrectangle $x0,$y0 $x1,$y1 16,16" "$tmp/base.png"
    convert -size "${w}x${h}" "gradient:$TOP-$BOTTOM" "$tmp/grad.png"
    convert -size "${w}x${h}" xc:black -fill white \
        -draw "roundrectangle $((x0 + 2)),$((y0 + 2)) $((x1 - 2)),$((y1 - 2)) 14,14" "$tmp/mask.png"
    convert "$tmp/base.png" "$tmp/grad.png" "$tmp/mask.png" -composite \
        -fill 'rgba(255,255,255,0.13)' \
        -draw "roundrectangle $((x0 + 5)),$((y0 + 4)) $((x1 - 5)),$((y0 + 30)) 12,12" \
        "$tmp/$name.png"
}

# title NAME X Y TEXT: the window's name on its top band, with a soft shadow.
title() {
    mogrify -font "$FONT" -pointsize 11 -fill 'rgba(20,10,60,0.55)' -annotate "+$(($2 + 1))+$(($3 + 1))" "$4" \
        -fill white -annotate "+$2+$3" "$4" "$tmp/$1.png"
}

# closer NAME X Y: the round close badge under the window's invisible close spot (15 x 17).
closer() {
    local cx=$(($2 + 7)) cy=$(($3 + 8))
    mogrify -fill '#F07A8C' -stroke '#FFFFFF' -strokewidth 1.2 -draw "circle $cx,$cy $((cx + 6)),$cy" \
        -stroke white -strokewidth 1.8 \
        -draw "line $((cx - 3)),$((cy - 3)) $((cx + 3)),$((cy + 3))" \
        -draw "line $((cx - 3)),$((cy + 3)) $((cx + 3)),$((cy - 3))" "$tmp/$1.png"
}

# well NAME X0 Y0 X1 Y1: a sunken rounded panel.
well() {
    mogrify -fill "$WELL" -stroke "$WELL_RIM" -strokewidth 1 \
        -draw "roundrectangle $2,$3 $4,$5 7,7" "$tmp/$1.png"
}

# sparkle NAME X Y R: a small four-pointed star.
sparkle() {
    local x=$2 y=$3 r=$4 q=$(($4 / 4 + 1))
    mogrify -fill '#FFE9A8' -stroke none \
        -draw "polygon $x,$((y - r)) $((x + q)),$((y - q)) $((x + r)),$y $((x + q)),$((y + q)) $x,$((y + r)) $((x - q)),$((y + q)) $((x - r)),$y $((x - q)),$((y - q))" \
        "$tmp/$1.png"
}

# Settings: 399 x 253 visible; tabs at y 48..71, page at 40,88 (289 x 110), buttons at y 208.
body Settings 399 253 20 6 386 242
title Settings 64 30 "Mallowkin Settings"
closer Settings 40 20
well Settings 32 70 378 204
sparkle Settings 350 24 6
sparkle Settings 334 33 3

# One page of the settings (289 x 110), shared by all four pages.
convert -size 289x110 "gradient:#2A2F66-#1E2A58" -fill none -stroke "$WELL_RIM" -strokewidth 1 \
    -draw "roundrectangle 0,0 288,109 6,6" -fill 'rgba(255,255,255,0.05)' -stroke none \
    -draw "rectangle 1,1 287,16" "$tmp/SettingsPage.png"

# Buddy selection: 364 x 216; list at 40,50 (113 x 149), text at 158,54, buttons at y 180.
body Select 364 216 20 6 352 208
title Select 64 30 "Select a buddy"
closer Select 40 20
well Select 36 46 156 203
well Select 152 48 346 176
sparkle Select 322 26 6
sparkle Select 306 34 3

# About: 357 x 244; credits at 44,86 (281 x 113), buttons at y 204.
body About 357 244 20 6 345 236
title About 64 30 "About Mallowkin"
closer About 40 20
mogrify -font DejaVu-Serif-Italic -pointsize 10 -fill '#E8E0FF' \
    -annotate +64+66 "a little friend for your desktop" "$tmp/About.png"
well About 40 82 329 203
sparkle About 318 26 6
sparkle About 302 36 3
sparkle About 332 44 2

# Chat: 375 x 245; conversation at 26,34 (333 x 169), input at 22,210, send at 272,212.
body Chat 375 245 12 0 364 238
closer Chat 28 4
title Chat 52 16 "Chat"
well Chat 22 30 363 207
sparkle Chat 336 14 5

for name in Settings SettingsPage Select About Chat; do
    # Plain 24-bit pictures: no alpha for the key to hide behind, no gamma chunk to shift it.
    convert "$tmp/$name.png" -alpha off -depth 8 -define png:color-type=2 \
        -define png:exclude-chunks=date,time -strip "$name.png"
done
echo "skins written"
