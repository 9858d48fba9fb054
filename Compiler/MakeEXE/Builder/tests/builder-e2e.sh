#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builder on a real desktop: opens Ravenelle's sample project, grows its window, selects her
# standing rest frame from the keyboard and plays the blink; the preview must change on screen.
# Usage: builder-e2e.sh DIST_DIR SHOTS_DIR
set -euo pipefail
dist=$1
shots=$2
source "$(dirname "$0")/../../../../tests/e2e/e2e-lib.sh"
mkdir -p "$shots"

cp -R "$dist/Samples/Ravenelle" "$work/Ravenelle"
QT_QPA_PLATFORM=xcb "$dist/Builder" "$work/Ravenelle/Ravenelle.MKu" >"$work/builder.log" 2>&1 &
pid=$!
pids+=("$pid")

# The splash takes about 4.6 s before the main window opens.
win_of() { xdotool search --onlyvisible --name '^Ravenelle — Builder$' | head -1; }
shown() { [ -n "$(win_of)" ]; }
wait_for 300 shown || { echo "the main window never showed"; cat "$work/builder.log"; exit 1; }
win=$(win_of)

# The window grows, and the tree and the preview with it.
xdotool windowsize "$win" 900 640
wide() { xdotool getwindowgeometry --shell "$win" | grep -q '^WIDTH=900$'; }
wait_for 100 wide || { echo "the window did not take the new size"; xdotool getwindowgeometry "$win"; exit 1; }

# Her standing rest frame, played: the preview must move on screen.
activate "$win" || { echo "the window could not be activated"; exit 1; }
play_rest_frame "$win" || { echo "the preview never moved"; cp "$work/a.png" "$shots/builder-not-playing.png"; exit 1; }
cp "$work/b.png" "$shots/builder-preview-playing.png"
echo "preview playing; screenshot in $shots/builder-preview-playing.png"

# A module given on the command line (as "Open with" gives it) opens as a new, unsaved project,
# its files unpacked into a private folder under TMPDIR.
mkdir -m 700 "$work/tmp"
TMPDIR="$work/tmp" QT_QPA_PLATFORM=xcb "$dist/Builder" "$dist/Buddies/Ravenelle.exe" >"$work/module.log" 2>&1 &
pids+=($!)
opened() { xdotool search --onlyvisible --name '^Untitled\* — Builder$' | head -1 | grep -q .; }
wait_for 300 opened || { echo "the module did not open as a new project"; cat "$work/module.log"; exit 1; }
unpacked=$(find "$work/tmp" -path '*/Builder-module-*/Images/Normal/Blink/0.gif' | head -n1)
[ -n "$unpacked" ] && cmp -s "$unpacked" "$dist/Samples/Ravenelle/Images/Normal/Blink/0.gif" ||
    { echo "the module's rest frame was not unpacked"; exit 1; }
echo "module opened as a new project, unpacked in $(dirname "$(dirname "$(dirname "$(dirname "$unpacked")")")")"
