#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The windows of Mallowkin's context menu on a real desktop (run inside desktop-session.sh): a
# right click on the buddy opens the menu, "Options", "About" and "Change Buddy" open their
# windows, and a screenshot of each shows its skin with the desktop showing through wherever
# the skin is pure green. Also: a quick drag moves each window and lets go of it, the close spot
# closes, Esc closes each window, About's files come and go, a double click hides the buddy and a
# second start says so and brings it back, "Close" from the menu ends the program and saves its
# place.
# Usage: windows-e2e.sh MALLOWKIN E2E_TOOL SKIN_FOLDER
set -euo pipefail
mallowkin=$1
tool=$2
skins=$3

source "$(dirname "$0")/e2e-lib.sh"
shown() { xdotool search --onlyvisible --name "^$1\$" | head -n1; }
gone() { [ -z "$(shown "$1")" ]; }
# The colour of a pixel as r,g,b: of the last screenshot, or of a skin picture.
colour_at() { convert "$1" -crop "1x1+$2+$3" -depth 8 txt:- | sed -n '2s/.*(\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1,\2,\3/p'; }

# The staged program folder with a module that copies the test buddy in; no fly-in, so the
# buddy stands at 100, 80 pixels at once.
stage_mallowkin "$mallowkin" "$tool"
printf '[File]\nEXEname=TestBuddy.exe\n[Form]\nLeft=1500\nTop=1200\n' >"$XDG_CONFIG_HOME/Mallowkin/Mallowkin.ini"

SDL_AUDIODRIVER=dummy "$prog/Mallowkin" >"$work/mallowkin.log" 2>&1 &
pid=$!
pids+=($pid)
wait_for 100 shown Mallowkin || fail "no buddy window"
at_rest() { [ "$(xdotool getwindowgeometry "$(shown Mallowkin)" | awk '/Position/ { print $2 }')" = "100,80" ]; }
wait_for 100 at_rest || fail "the buddy is not at its place"
# Clicks reach the buddy only where its figure shows (the shape is its input region too), and
# the first picture comes a little after the window is placed.
figure_drawn() {
    import -window root "$work/screen.png"
    [[ "$(colour_at "$work/screen.png" 140 110)" =~ ^[0-9]+,30,120$ ]]
}
wait_for 100 figure_drawn || fail "the buddy's figure is not drawn"

# choose N: right-click the buddy's figure and take the menu's Nth entry with the keyboard.
choose() { menu_choose 140 110 "$1"; }

# skinned TITLE SKIN: the window shows its skin's colours, and the desktop (black) where the
# skin is pure green. Leaves the window's origin in X, Y.
skinned() {
    wait_for 100 shown "$1" || fail "\"$1\" did not open"
    [ "$(colour_at "$skins/$2" 2 2)" = "0,255,0" ] || fail "$2 has no green corner"
    local corner inside expected
    expected=$(colour_at "$skins/$2" 120 12)
    # Shown once the screen holds the skin and the shape: a busy machine may take a while.
    drawn() {
        eval "$(xdotool getwindowgeometry --shell "$(shown "$1")")"
        import -window root "$work/screen.png"
        corner=$(colour_at "$work/screen.png" $((X + 2)) $((Y + 2)))
        inside=$(colour_at "$work/screen.png" $((X + 120)) $((Y + 12)))
        [ "$corner" = "0,0,0" ] && [ "$inside" = "$expected" ]
    }
    wait_for 50 drawn "$1" || true
    [ "$corner" = "0,0,0" ] || fail "\"$1\": its green corner shows $corner, not the desktop"
    [ "$inside" = "$expected" ] || fail "\"$1\": its skin shows $inside, expected $expected"
    echo "ok: \"$1\" shows its skin ($inside) and the desktop through its green ($corner)"
}
close_spot() { xdotool mousemove $((X + 47)) $((Y + 28)) click 1; }
# quick_drag TITLE: a press on the window's face, ten quick moves of 6 pixels and the release, as a
# hurried hand makes them: the window lands 60 pixels to the right and stays there when the pointer
# moves on with no button held. Leaves the window's new origin in X, Y.
origin_of() { xdotool getwindowgeometry "$(shown "$1")" | awk '/Position/ { print $2 }'; }
quick_drag() {
    local from_x=$X from_y=$Y i
    xdotool mousemove $((X + 120)) $((Y + 12)) mousedown 1
    for ((i = 0; i < 10; i++)); do xdotool mousemove_relative 6 0; done
    xdotool mouseup 1
    dropped() { [ "$(origin_of "$1")" = "$((from_x + 60)),$from_y" ]; }
    wait_for 50 dropped "$1" || fail "\"$1\" is at $(origin_of "$1") after the drag, not $((from_x + 60)),$from_y"
    # A window still following the pointer would move with it now; nothing announces that it
    # does not, so the pointer moves and the window is looked at once the moves have had time.
    xdotool mousemove_relative 0 40 mousemove_relative 30 0
    sleep 1
    [ "$(origin_of "$1")" = "$((from_x + 60)),$from_y" ] || fail "\"$1\" went on following the pointer to $(origin_of "$1")"
    X=$((from_x + 60))
    echo "ok: \"$1\" was dropped where the quick drag left it"
}

echo "== right click, Options: the settings window"
choose 2
skinned "Mallowkin Settings" Settings.png
quick_drag "Mallowkin Settings"
close_spot
wait_for 30 gone "Mallowkin Settings" || fail "the close spot did not close the settings"

echo "== About: credits and music in the private transient folder while it is open"
transient="$XDG_RUNTIME_DIR/Mallowkin"
choose 4
skinned "About Mallowkin" About.png
quick_drag "About Mallowkin"
[ -f "$transient/About.mp3" ] || fail "no About.mp3 while About is open"
[ ! -e "$transient/Credits.txt" ] || fail "Credits.txt left behind"
[ "$(stat -c %a "$transient")" = 700 ] || fail "the transient folder is open to others"
close_spot
wait_for 30 gone "About Mallowkin" || fail "the close spot did not close About"
wait_for 30 test ! -e "$transient/About.mp3" || fail "About.mp3 left behind"

echo "== Change Buddy: the selection window"
choose 1
skinned "Select a buddy" Select.png
quick_drag "Select a buddy"
close_spot
wait_for 30 gone "Select a buddy" || fail "the close spot did not close the selection"

echo "== Esc closes each window"
for entry in "2:Mallowkin Settings" "4:About Mallowkin" "1:Select a buddy"; do
    title=${entry#*:}
    choose "${entry%%:*}"
    wait_for 100 shown "$title" || fail "\"$title\" did not open"
    press_escape "$(shown "$title")"
    wait_for 50 gone "$title" || fail "Esc did not close \"$title\""
    echo "ok: Esc closed \"$title\""
done

echo "== a double click on the buddy hides it"
buddy=$(shown Mallowkin)
xdotool mousemove 140 110 click --repeat 2 --delay 120 1
hidden() { ! xwininfo -id "$buddy" | grep -q 'Map State: IsViewable'; }
wait_for 50 hidden || fail "the double click left the buddy shown"
echo "ok: hidden by a double click"
kill -TERM "$pid"
wait_for 100 not_running "$pid" || fail "the hidden buddy did not end on SIGTERM"
SDL_AUDIODRIVER=dummy "$prog/Mallowkin" >"$work/mallowkin.log" 2>&1 &
pid=$!
pids+=($pid)
wait_for 100 shown Mallowkin || fail "no buddy window at the next start"
wait_for 100 at_rest || fail "the buddy is not at its place at the next start"
wait_for 100 figure_drawn || fail "the buddy's figure is not drawn at the next start"

echo "== a second start says so, ends with status 0 and brings the hidden buddy back"
buddy=$(shown Mallowkin)
xdotool mousemove 140 110 click --repeat 2 --delay 120 1
wait_for 50 hidden || fail "the double click left the buddy shown"
status=0
timeout 20 "$prog/Mallowkin" >"$work/second.out" 2>"$work/second.err" || status=$?
[ "$status" -eq 0 ] || fail "the second start ended with status $status"
grep -qx "Mallowkin is already running" "$work/second.err" || fail "the second start said: $(cat "$work/second.err")"
back() { xwininfo -id "$buddy" | grep -q "Map State: IsViewable"; }
wait_for 100 back || fail "the second start did not bring the buddy back"
running "$pid" || fail "the first instance ended"
echo "ok: the second start said so and the buddy came back"

echo "== Close ends the program and saves its place"
choose 5
wait_for 100 not_running "$pid" || fail "Close did not end the program"
grep -q '^Left=1500' "$XDG_CONFIG_HOME/Mallowkin/Mallowkin.ini" || fail "the place was not saved"
echo "all window checks passed"
