#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Mallowkin and buddy modules that fail, on a real desktop (run inside desktop-session.sh):
#  - a missing module gives one error box, whose Debug.log names "Startup", however long the box
#    stays up, and the program ends with status 1 when it is confirmed;
#  - a stored module that cannot unpack is reported with the Extractor's own words, and the next
#    start shows the default buddy while the module file stays;
#  - Change Buddy with a module whose pictures do not decode keeps the previous buddy running and
#    stored, with no error box while the failure is told;
#  - a module whose name holds ".." starts.
# Usage: buddy-errors-e2e.sh PROGRAM_FOLDER E2E_TOOL   (PROGRAM_FOLDER: the staged build/dist)
set -euo pipefail
dist=$1
tool=$2

source "$(dirname "$0")/e2e-lib.sh"
store() { printf '[File]\nEXEname=%s\n[Form]\nLeft=1500\nTop=1200\n' "$1" >"$XDG_CONFIG_HOME/Mallowkin/Mallowkin.ini"; }
# How many message boxes titled $1 are shown (dialogs only: the buddy window is titled "Mallowkin" too).
box_count() { boxes "$1" | wc -l; }
has_box() { [ "$(box_count "$1")" -ge 1 ]; }
no_box() { [ "$(box_count "$1")" -eq 0 ]; }
figure_shown() { [[ "$(pixel 140 110)" =~ ^[0-9]+,30,120$ ]]; }
start_mallowkin() {
    rm -f "$prog/Debug.log"
    SDL_AUDIODRIVER=dummy "$prog/Mallowkin" >"$work/mallowkin.log" 2>&1 &
    pid=$!
    pids+=($pid)
}
# Waits for the program to end and checks its exit status.
ended_with() {
    wait_for 100 not_running "$pid" || fail "the program did not end"
    local status=0
    wait "$pid" || status=$?
    [ "$status" = "$1" ] || fail "the program ended with status $status, not $1"
}

# The program folder: Mallowkin, the Extractor and the default buddy from the staged build, a
# test buddy whose module is a script that copies its files in, and broken modules.
stage_mallowkin "$dist/Mallowkin" "$tool"
cp "$dist/Extractor" "$prog/"
cp "$dist/Buddies/Ravenelle.exe" "$dist/Buddies/Ravenelle.ini" "$prog/Buddies/"
# Unpacks fine, but none of its pictures decodes.
cat >"$prog/Buddies/BadPictures.exe" <<EOS
#!/bin/sh
[ "\$1" = -Extract ] || exit 2
: >"$work/bad-pictures-ran"
cd "\$(dirname "\$0")" && cp -R "$work/fixture/." . && find Images -name '*.gif' -exec sh -c 'printf "GIF89a, then nothing" >"\$1"' _ {} \;
EOS
chmod +x "$prog/Buddies/BadPictures.exe"
# A module made by Builder, cut short: the Extractor refuses it.
head -c 5000 "$prog/Buddies/Ravenelle.exe" >"$prog/Buddies/Broken.exe"

echo "== a missing module: one error box, a log that names Startup, and the end"
store Gone.exe
start_mallowkin
wait_for 150 has_box 'Error!' || fail "no error box"
wait_for 50 test -s "$prog/Debug.log" || fail "no Debug.log while the box is up"
# The buddy window's timers (the slowest every 9 s) would each fail and report in turn.
sleep 10
[ "$(box_count 'Error!')" = 1 ] || fail "$(box_count 'Error!') error boxes are up"
[ "$(tail -n 2 "$prog/Debug.log" | head -n1 | tr -d '\r')" = "Sub or Function: Startup" ] ||
    fail "Debug.log does not end with Startup"
grep -q '^Description: File not found' "$prog/Debug.log" || fail "Debug.log lacks the description"
grep -q '^Loaded buddy: Gone.exe' "$prog/Debug.log" || fail "Debug.log does not name the module"
confirm 'Error!'
ended_with 1
[ "$(setting File EXEname)" = Ravenelle.exe ] || fail "EXEname is $(setting File EXEname), not the default"
echo "ok: one box, Debug.log names Startup, status 1"

echo "== a stored module that cannot unpack: reported in the Extractor's words, then the default buddy"
store Broken.exe
start_mallowkin
wait_for 150 has_box 'Error!' || fail "no error box for Broken.exe"
wait_for 50 test -s "$prog/Debug.log" || fail "no Debug.log"
grep -q '^Description: The buddy module Broken.exe could not unpack its buddy (exit status 1): Extractor: .*Broken.exe: ' \
    "$prog/Debug.log" || fail "Debug.log does not give the Extractor's message"
grep -q '^Sub or Function: Startup' "$prog/Debug.log" || fail "Debug.log does not name Startup"
confirm 'Error!'
ended_with 1
[ -f "$prog/Buddies/Broken.exe" ] || fail "the module file was removed"
[ "$(setting File EXEname)" = Ravenelle.exe ] || fail "EXEname is $(setting File EXEname), not the default"
start_mallowkin
wait_for 150 buddy_window || fail "the default buddy did not show at the next start"
cmp -s "$prog/Buddies/Settings.ini" "$prog/Buddies/Ravenelle.ini" || fail "the default buddy was not unpacked"
no_box 'Error!' || fail "an error box at the next start"
kill -TERM "$pid"
ended_with 0
echo "ok: reported, and the next start shows the default buddy"

echo "== Change Buddy to a module whose pictures do not decode: the previous buddy stays"
store TestBuddy.exe
start_mallowkin
wait_for 150 buddy_window || fail "no buddy window"
wait_for 50 figure_shown || fail "the test buddy is not shown"
xdotool mousemove 140 110 click 3
sleep 0.8
xdotool key Down Return # the menu's first entry: Change Buddy
wait_for 50 xdotool search --onlyvisible --name '^Select a buddy$' || fail "no selection window"
select=$(xdotool search --onlyvisible --name '^Select a buddy$' | head -n1)
sleep 0.5
eval "$(xdotool getwindowgeometry --shell "$select")"
# The list starts at 40, 50 and holds BadPictures.exe first; Apply sits at 172, 180.
xdotool mousemove $((X + 70)) $((Y + 56)) click 1
sleep 0.3
xdotool mousemove $((X + 210)) $((Y + 189)) click 1
wait_for 50 has_box Mallowkin || fail "no \"New buddy applied\" box"
confirm Mallowkin
wait_for 150 has_box Mallowkin || fail "no message about the failed buddy"
[ -e "$work/bad-pictures-ran" ] || fail "BadPictures.exe was not the module tried"
# The broken pictures are unpacked while this box is up; a blink (every 7.1 s) would show one.
sleep 8
no_box 'Error!' || fail "an error box under the failure message"
confirm Mallowkin
running "$pid" || fail "the program ended"
wait_for 100 figure_shown || fail "the previous buddy is not shown again"
[ "$(setting File EXEname)" = TestBuddy.exe ] || fail "EXEname is $(setting File EXEname), not TestBuddy.exe"
[ ! -e "$prog/Debug.log" ] || fail "a Debug.log was written"
kill -TERM "$pid"
ended_with 0
echo "ok: the previous buddy runs and stays stored"

echo "== a module whose name holds \"..\" starts"
cp "$prog/Buddies/TestBuddy.exe" "$prog/Buddies/Raven..2.exe"
store Raven..2.exe
start_mallowkin
wait_for 150 buddy_window || fail "Raven..2.exe did not start"
wait_for 50 figure_shown || fail "the buddy of Raven..2.exe is not shown"
no_box 'Error!' || fail "an error box for Raven..2.exe"
kill -TERM "$pid"
ended_with 0
echo "all buddy error checks passed"
