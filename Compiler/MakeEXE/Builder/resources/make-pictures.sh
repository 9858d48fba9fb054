#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Draws the builder's own pictures (ImageMagick). The results are committed; run this only to
# change them.
set -euo pipefail
cd "$(dirname "$0")"

# Compile: a cog with a green arrow, drawn large and scaled down for smooth edges.
convert -size 128x128 xc:none \
  -fill '#6b7280' -stroke '#374151' -strokewidth 4 \
  -draw "translate 64,64 rectangle -10,-58 10,58" \
  -draw "translate 64,64 rotate 45 rectangle -10,-58 10,58" \
  -draw "translate 64,64 rotate 90 rectangle -10,-58 10,58" \
  -draw "translate 64,64 rotate 135 rectangle -10,-58 10,58" \
  -draw "circle 64,64 64,18" \
  -fill '#f3f4f6' -draw "circle 64,64 64,46" \
  -stroke '#15803d' -strokewidth 6 -fill '#22c55e' \
  -draw "polygon 70,60 124,60 124,88 70,88" \
  -draw "polygon 96,38 96,110 127,74" \
  -resize 16x16 compile.png

# The splash's mascot: Builder's icon of the programs' shared set (install/icons), which is also
# its window icon. Needs rsvg-convert.
rsvg-convert -w 96 -h 96 ../../../../install/icons/src/builder.svg -o /tmp/mk-face.png

# Splash: 350 x 150, a soft gradient with the face and the program's name.
convert -size 350x150 gradient:'#f5ecff'-'#c9a7ee' \
  -fill none -stroke '#6b3fa0' -strokewidth 2 -draw "rectangle 1,1 348,148" \
  /tmp/mk-face.png -geometry +18+27 -composite \
  -stroke none -fill '#3b1f66' -font DejaVu-Sans-Bold -pointsize 30 -annotate +128+70 'Mallowkin' \
  -fill '#4b2d7f' -font DejaVu-Sans -pointsize 15 -annotate +130+96 'buddy maker' \
  -fill '#6b5a86' -pointsize 10 -annotate +130+128 'Version 1.0' \
  splash.png
rm -f /tmp/mk-face.png
