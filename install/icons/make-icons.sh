#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Draws the launcher icons of the three programs at the sizes of the hicolor icon theme, from the
# pictures the programs show: Ravenelle's rest frame for Mallowkin, Bramblet's for Bramblet, and
# Builder's own window icon. The generated files are committed; run this only to change them.
set -euo pipefail
cd "$(dirname "$0")"
root=../..
sizes=(16 32 48 64 128 256)

# A buddy picture: the key colour made see-through, cut to the figure and centred on a square.
buddy_icon() {
  local picture=$1 name=$2
  for size in "${sizes[@]}"; do
    convert "$picture" -transparent '#00ff00' -trim +repage \
      -resize "${size}x${size}" -background none -gravity center -extent "${size}x${size}" \
      -strip "PNG32:${name}-${size}.png"
  done
}

buddy_icon "$root/buddies/Ravenelle/Images/Normal/Blink/0.gif" mallowkin
buddy_icon "$root/Bramblet/art/Images/Blink/0.gif" bramblet
# Builder's icon is drawn at 32 pixels: larger sizes keep its pixels sharp.
for size in "${sizes[@]}"; do
  filter=(-filter Lanczos)
  [ "$size" -gt 32 ] && filter=(-filter point)
  convert "$root/Compiler/MakeEXE/Builder/resources/buddy.png" "${filter[@]}" -resize "${size}x${size}" \
    -depth 8 -strip "PNG32:builder-${size}.png"
done
