# SPDX-License-Identifier: GPL-3.0-or-later
# Helpers shared by the desktop test scripts; source it first thing, after `set -euo pipefail`.
# It makes the script's temporary folder `work` and the list `pids` of the processes the script
# starts; on exit those are ended, last started first, the script's own `on_cleanup` runs when it
# has one, and `work` goes.
work=$(mktemp -d)
pids=()
cleanup() {
    local i
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[$i]}" 2>/dev/null || true; done
    if declare -F on_cleanup >/dev/null; then on_cleanup || true; fi
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
# A command failing under `set -e` ends the script: say which one rather than ending silently.
# Only the script's own shell reports; commands inside $(...) or pipelines report through the
# command that uses them.
set -E
trap 'e2e_status=$?; [ "$BASH_SUBSHELL" -ne 0 ] || echo "FAIL: ${BASH_SOURCE[0]##*/}:$LINENO: \"$BASH_COMMAND\" ended with $e2e_status" >&2' ERR

# fail MESSAGE: says what failed, shows every log the script keeps (in `work` and in the program
# folder `work`/prog) and what the script's own `on_fail` adds, and ends the script.
fail() {
    echo "FAIL: $*" >&2
    local log
    for log in "$work"/*.log "$work"/prog/*.log; do
        [ -f "$log" ] && sed "s/^/  $(basename "$log" .log): /" "$log" >&2
    done
    if declare -F on_fail >/dev/null; then on_fail >&2 || true; fi
    exit 1
}

# Waits up to $1 tenths of a second for the command after it to succeed. Generous budgets are
# fine: it returns as soon as the command does.
wait_for() {
    local tries=$1
    shift
    until "$@" >/dev/null 2>&1; do
        tries=$((tries - 1))
        [ "$tries" -gt 0 ] || return 1
        sleep 0.1
    done
}

# A process that has ended but is not reaped yet still answers kill -0: read its state instead.
running() { [ -d "/proc/$1" ] && ! grep -q '^State:.*Z' "/proc/$1/status" 2>/dev/null; }
not_running() { ! running "$1"; }

# sound_libraries PID: the sound libraries the process maps (SDL, the audio server's client, the
# decoders) on one line; fails when there is none.
sound_libraries() {
    local found
    found=$(grep -oE '[^/]*lib(SDL2|pulse|sndfile|mpg123|FLAC|vorbis|opus)[^ ]*$' "/proc/$1/maps" | sort -u | tr '\n' ' ')
    [ -n "$found" ] && echo "$found"
}

# stage_mallowkin MALLOWKIN E2E_TOOL: a program folder "$work/prog" (also in `prog`) holding
# Mallowkin, the sound player and the about window's music beside it and the buddy module
# TestBuddy.exe, a script that copies the test buddy's files into Buddies/ when started with
# -Extract; and the settings folder.
stage_mallowkin() {
    prog="$work/prog"
    mkdir -p "$prog/Buddies" "$XDG_CONFIG_HOME/Mallowkin"
    cp "$1" "$prog/Mallowkin"
    cp "$(dirname "$1")/SoundPlayer" "$(dirname "$1")/Mallowkin.rcc" "$prog/"
    "$2" make-buddy "$work/fixture"
    cat >"$prog/Buddies/TestBuddy.exe" <<EOS
#!/bin/sh
[ "\$1" = -Extract ] || exit 2
cp -R "$work/fixture/." "\$(dirname "\$0")/"
EOS
    chmod +x "$prog/Buddies/TestBuddy.exe"
}

# window_of PID WIDTH HEIGHT: the id of a shown window of that process with that size.
window_of() {
    local w
    for w in $(xdotool search --onlyvisible --pid "$1" 2>/dev/null); do
        eval "$(xdotool getwindowgeometry --shell "$w")"
        if [ "$WIDTH" -eq "$2" ] && [ "$HEIGHT" -eq "$3" ]; then
            echo "$w"
            return 0
        fi
    done
    return 1
}

# local_time HH MM: the time zone (in TZ) in which it is about HH:MM now, so that a buddy is awake
# and no full hour comes by while a test watches.
local_time() {
    local now shift_min sign
    now=$((10#$(date -u +%H) * 60 + 10#$(date -u +%M)))
    shift_min=$(((10#$1 * 60 + 10#$2 - now + 1440) % 1440))
    [ "$shift_min" -gt 720 ] && shift_min=$((shift_min - 1440))
    if [ "$shift_min" -ge 0 ]; then sign=-; else sign=+; shift_min=$((-shift_min)); fi
    export TZ="MKT${sign}$((shift_min / 60)):$(printf %02d $((shift_min % 60)))"
}

# Mallowkin's message boxes and its buddy window, told apart by the window type of a dialog.
# boxes TITLE: the shown message boxes titled TITLE, one id a line.
boxes() {
    local w
    for w in $(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null); do
        xprop -id "$w" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q _NET_WM_WINDOW_TYPE_DIALOG && echo "$w"
    done
    return 0
}
# activate WIN: makes WIN the active window. xdotool's --sync waits for good when the window
# manager does not oblige (say, a request that came before the window was managed), so each try
# has 5 s and the request is sent again, three times at most.
activate() {
    local _
    for _ in 1 2 3; do
        timeout 5 xdotool windowactivate --sync "$1" >/dev/null 2>&1 && return 0
    done
    return 1
}
# press_escape WIN: presses Esc as a user would, with WIN made the active window first.
press_escape() {
    activate "$1" || fail "window $1 could not be made active for Esc"
    xdotool key Escape
}
# xdo ARGS...: xdotool with at most 10 s for a --sync that would otherwise wait for good.
xdo() { timeout 10 xdotool "$@"; }

# box_gone TITLE ID: the box ID titled TITLE is no longer shown.
box_gone() { ! xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | grep -qx "$2"; }
# confirm TITLE: confirms the box titled TITLE with Return, pressed as a user would: the box made
# the active window first. Should the key go elsewhere all the same (each miss is told on
# standard error, with where the focus was), the box gets the key sent to it directly.
confirm() {
    local w try
    w=$(boxes "$1" | head -n1)
    [ -n "$w" ] || fail "no \"$1\" box to confirm"
    for try in 1 2 3; do
        if [ "$try" -lt 3 ]; then
            activate "$w" && xdotool key Return
        else
            xdotool key --window "$w" Return
        fi
        wait_for 50 box_gone "$1" "$w" && return 0
        echo "confirm: Return $try did not close \"$1\" box $w (active $(xdotool getactivewindow 2>/dev/null), focus $(xdotool getwindowfocus 2>/dev/null))" >&2
    done
    fail "the \"$1\" box did not close"
}
# buddy_window: the id of Mallowkin's shown buddy window (the shown "Mallowkin" that is no box).
buddy_window() {
    local w
    for w in $(xdotool search --onlyvisible --name '^Mallowkin$' 2>/dev/null); do
        xprop -id "$w" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q _NET_WM_WINDOW_TYPE_DIALOG || { echo "$w"; return 0; }
    done
    return 1
}

# client WIN: its client area's left top width height on the screen.
client() {
    xwininfo -id "$1" | awk '/Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF }
        /Width:/ { w = $NF } /Height:/ { h = $NF } END { print x, y, w, h }'
}
# outer_top_left WIN: left and top of the window with its frame.
outer_top_left() {
    local x y w h l t
    read -r x y w h < <(client "$1")
    read -r l _ t _ < <(xprop -id "$1" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
    echo $((x - ${l:-0})) $((y - ${t:-0}))
}

# buddy_of PID: the id of the shown buddy window of the Mallowkin process PID.
buddy_of() { xdotool search --onlyvisible --pid "$1" --name '^Mallowkin$' 2>/dev/null | head -n1 | grep .; }

# ImageMagick's convert, in IM.
IM=/usr/bin/convert
[ -x "$IM" ] || IM=convert

# ini_value FILE SECTION KEY: the value of KEY in [SECTION] of the INI file FILE.
# Lines may end in CR LF, as Builder writes a buddy's description.
ini_value() {
    awk -F= -v s="[$2]" -v k="$3" '{ sub(/\r$/, "") } /^\[/ { in_s = ($0 == s) } in_s && $1 == k { print $2; exit }' "$1"
}
# setting SECTION KEY: Mallowkin's setting, from its settings file in $XDG_CONFIG_HOME.
setting() { ini_value "$XDG_CONFIG_HOME/Mallowkin/Mallowkin.ini" "$1" "$2"; }

# pixel X Y: the screen's colour there as r,g,b.
pixel() {
    import -window root "$work/shot.png"
    convert "$work/shot.png" -crop "1x1+$1+$2" -depth 8 txt:- | sed -n '2s/.*(\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1,\2,\3/p'
}
# origin WIN: the window's upper-left corner on the screen, as x,y.
origin() { xwininfo -id "$1" | awk '/Absolute upper-left X/ { x = $4 } /Absolute upper-left Y/ { y = $4 } END { print x "," y }'; }

# menu_choose X Y N [OPEN]: right-clicks at X, Y, waits until the command OPEN says a menu is open
# (by default: Mallowkin shows one window more than before), then takes the menu's Nth entry
# with the keyboard.
count_shown_class() { { xdotool search --onlyvisible --class "$1" 2>/dev/null || true; } | wc -l; }
menu_choose() {
    local before keys=() i
    before=$(count_shown_class Mallowkin)
    more_shown() { [ "$(count_shown_class Mallowkin)" -gt "$before" ]; }
    xdotool mousemove "$1" "$2" click 3
    wait_for 100 "${4:-more_shown}" || fail "the right click at $1,$2 opened no menu"
    for ((i = 0; i < $3; i++)); do keys+=(Down); done
    xdotool key "${keys[@]}" Return
}

# play_rest_frame WIN: in Builder's window WIN (made active), selects Images > Standing > Blink > 0
# from the keyboard and presses Play (Alt+P), then waits until the preview moves: two captures of
# the window in a row differ while the blink runs. The last two captures stay in $work/a.png and
# $work/b.png; fails when the preview never moves.
play_rest_frame() {
    local key
    for key in Down Down Right Down Right Down Right Down; do
        xdotool key --window "$1" "$key"
    done
    xdotool key --window "$1" alt+p
    preview_moves() {
        import -window "$1" "$work/a.png" 2>/dev/null && sleep 0.02 &&
            import -window "$1" "$work/b.png" 2>/dev/null || return 1
        [ "$(compare -metric AE "$work/a.png" "$work/b.png" null: 2>&1 || true)" != 0 ]
    }
    wait_for 150 preview_moves "$1"
}
