#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Renders the icon set from its drawings in src/: the three programs (mallowkin, builder,
# bramblet) and the two file types, at the sizes of the hicolor icon theme. Each has two
# drawings: NAME.svg for 32 pixels and up, and NAME-small.svg, drawn on a 16-pixel grid, for 16
# and 22 pixels, where the large drawing's details would blur. The PNGs are committed beside
# this script, as the buddies' pictures are: a build never runs this. Needs rsvg-convert
# (librsvg2-bin).
set -euo pipefail
cd "$(dirname "$0")"
names=(mallowkin builder bramblet application-x-mallowkin-project application-x-mallowkin-buddy)
for name in "${names[@]}"; do
    # 16 at the drawing's own pixels; 22 from the same drawing, whose few large shapes stay
    # legible when scaled, where the large drawing's outlines and highlights turn to mud.
    rsvg-convert -w 16 -h 16 "src/$name-small.svg" -o "$name-16.png"
    rsvg-convert -w 22 -h 22 "src/$name-small.svg" -o "$name-22.png"
    for size in 32 48 64 128 256; do
        rsvg-convert -w "$size" -h "$size" "src/$name.svg" -o "$name-$size.png"
    done
done
