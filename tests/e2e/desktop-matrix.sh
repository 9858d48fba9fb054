#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The buddies on every desktop this machine can start: each check of the table below under each
# desktop of desktops.sh, in a headless session of its own. Prints one table, desktops in
# columns, each cell PASS, FAIL or N.A. with a figure or a reason; the full table also goes to
# FILE with --out. Status 1 when any cell failed.
# Usage: desktop-matrix.sh [--desktops "NAME NAME..."] [--out FILE]
#                          MALLOWKIN BRAMBLET BRAMBLET_ART E2E_TOOL
# A desktop that is not installed shows "not here" in every cell and fails nothing; one that is
# installed but does not start fails.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
desktops=""
out=""
while [ $# -gt 0 ]; do
    case "$1" in
    --desktops) desktops=$2; shift 2 ;;
    --out) out=$2; shift 2 ;;
    *) break ;;
    esac
done
[ $# -eq 4 ] || { echo "usage: $0 [--desktops LIST] [--out FILE] MALLOWKIN BRAMBLET BRAMBLET_ART E2E_TOOL" >&2; exit 2; }
mallowkin=$(realpath "$1")
bramblet=$(realpath "$2")
art=$(realpath "$3")
e2e_tool=$(realpath "$4")

# The checks, in the order they run and show: name and the function that makes its cell. The
# free buddy's checks share one run of Mallowkin, which "close" ends.
checks=(
    "maps|check_maps"
    "place|check_place"
    "see-through|check_see_through"
    "on top|check_on_top"
    "off the task list|check_off_task_list"
    "frameless|check_frameless"
    "quiet|check_quiet"
    "title reactions|check_title_reactions"
    "menu and dialogs|check_menu"
    "every workspace|check_every_workspace"
    "idle CPU|check_idle_cpu"
    "close|check_close"
    "moves|check_moves"
    "docking|check_docking"
    "Bramblet|check_bramblet"
)

source "$here/e2e-lib.sh"
trap - ERR
source "$here/desktops.sh"
[ -n "$desktops" ] || desktops="${all_desktops[*]}"
results="$work/results"
mkdir -p "$results"

# ---- what the checks share ----

# The buddy stands at 300, 200 (80 x 60 pixels), over a red window titled with one of its words.
BX=300 BY=200 BW=80 BH=60
buddy_pid=""
red_window=""

# at X Y [SHOT]: the colour of the screen there as r,g,b, from a fresh shot or SHOT.
colour_at_shot() { convert "$1" -crop "1x1+$2+$3" -depth 8 txt:- | sed -n '2s/.*(\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1,\2,\3/p'; }
is_red() { [[ "$1" =~ ^(2[4-5][0-9]),([0-9]|1[0-9]),([0-9]|1[0-9])$ ]]; }
is_figure() { [[ "$1" =~ ^[0-9]+,(2[5-9]|3[0-5]),(11[5-9]|12[0-5])$ ]]; }

geometry() { xdotool getwindowgeometry --shell "$1" 2>/dev/null; }
place_of() { local X Y; eval "$(geometry "$1")"; echo "$X,$Y"; }
size_of() { local WIDTH HEIGHT; eval "$(geometry "$1")"; echo "${WIDTH}x$HEIGHT"; }
viewable() { xwininfo -id "$1" 2>/dev/null | grep -q IsViewable; }

# The top-level window (a child of the root) that holds WIN: its frame where the manager frames.
top_level_of() {
    local w=$1 parent
    while :; do
        parent=$(xwininfo -children -id "$w" 2>/dev/null | awk '/Parent window id/ { print $4 }')
        [ -n "$parent" ] || return 1
        [ "$(printf '%d' "$parent")" = "$(printf '%d' "$(root_id)")" ] && { echo "$w"; return 0; }
        w=$parent
    done
}
root_id() { xwininfo -root | awk '/Window id/ { print $4 }'; }
# stack_index WIN: the place of WIN's top-level window in the root's stacking order, lowest first.
stack_index() {
    local top
    top=$(top_level_of "$1") || return 1
    xwininfo -root -children | awk '/^ +0x/ { print $1 }' | grep -n -x "$(printf '0x%x' "$top")" | cut -d: -f1
}

ini() { ini_value "$XDG_CONFIG_HOME/Mallowkin/Mallowkin.ini" "$1" "$2"; }

settings_free() {
    printf '[File]\nEXEname=TestBuddy.exe\n[Form]\nLeft=%d\nTop=%d\n[Dock]\nFree=True\nActive=False\n[Misc]\nFlyin=%s\nFloat=False\n' \
        $((BX * 15)) $((BY * 15)) "${1:-False}" >"$XDG_CONFIG_HOME/Mallowkin/Mallowkin.ini"
}

start_buddy() {
    "$prog/Mallowkin" >>"$work/mallowkin.log" 2>&1 &
    buddy_pid=$!
    pids+=("$buddy_pid")
    wait_for 300 buddy_of "$buddy_pid"
}
stop_buddy() {
    [ -n "$buddy_pid" ] || return 0
    kill -TERM "$buddy_pid" 2>/dev/null
    wait_for 150 not_running "$buddy_pid"
    wait "$buddy_pid" 2>/dev/null
    buddy_pid=""
}

# The free buddy over the red window, started once for the checks that share it.
free_buddy() {
    if [ -z "$red_window" ]; then
        "$e2e_tool" colour-window "Notes red" ff0000 200 100 500 400 >"$work/red.log" 2>&1 &
        pids+=($!)
        red_shown() { xdotool search --onlyvisible --name '^Notes red$' | head -n1 | grep .; }
        wait_for 300 red_shown || return 1
        red_window=$(red_shown)
    fi
    if [ -z "$buddy_pid" ] || ! running "$buddy_pid"; then
        settings_free False
        start_buddy || return 1
    fi
    buddy=$(buddy_of "$buddy_pid")
}

# screen_ok X Y TEST: a shot of the screen shows a colour that passes TEST at X, Y (waits for it).
# Leaves the colour seen in `seen`.
seen=""
screen_shows() {
    shot "$work/screen.png" || return 3
    seen=$(colour_at_shot "$work/screen.png" "$1" "$2")
    "$3" "$seen"
}
screen_ok() {
    local status
    screen_shows "$@"
    status=$?
    [ "$status" = 3 ] && return 3
    [ "$status" = 0 ] && return 0
    wait_for 50 screen_shows "$@"
}

# ---- the checks: each prints its cell ----

check_maps() {
    local start=$SECONDS
    free_buddy || { echo "FAIL no window"; return; }
    echo "PASS in $((SECONDS - start)) s"
}

check_place() {
    free_buddy || { echo "FAIL no window"; return; }
    at_place() { [ "$(place_of "$buddy")" = "$BX,$BY" ]; }
    wait_for 50 at_place && echo "PASS $BX,$BY" || echo "FAIL at $(place_of "$buddy")"
}

check_see_through() {
    free_buddy || { echo "FAIL no window"; return; }
    local status
    screen_ok $((BX + 2)) $((BY + 2)) is_red
    status=$?
    [ "$status" = 3 ] && { echo "N.A. no screenshot tool"; return; }
    [ "$status" = 0 ] || { echo "FAIL corner $seen"; return; }
    local corner=$seen
    screen_ok $((BX + 30)) $((BY + 30)) is_figure || { echo "FAIL figure $seen"; return; }
    echo "PASS corner $corner"
}

# plain_window_does TEST [focus|no-focus]: a plain Qt window (frameless, above the others, the
# toolkit's defaults otherwise; with no-focus, taking no focus as the buddy does), shown where
# the buddy stands, fares the same: TEST PLAIN passes for it. Where it does, a failing cell is
# the desktop's own limit.
plain_window_does() {
    "$e2e_tool" minimal-window "Plain" "${2:-focus}" "$BX" "$BY" >"$work/plain.log" 2>&1 &
    local plain_pid=$! plain status=1
    pids+=("$plain_pid")
    plain_shown() { xdotool search --onlyvisible --name '^Plain$' | head -n1 | grep .; }
    if wait_for 300 plain_shown; then
        plain=$(plain_shown)
        "$1" "$plain"
        status=$?
    fi
    kill "$plain_pid" 2>/dev/null
    wait "$plain_pid" 2>/dev/null
    return $status
}
demands_attention() { [[ "$(xprop -id "$1" _NET_WM_STATE)" == *DEMANDS_ATTENTION* ]]; }
comes_to_demand_attention() { wait_for 50 demands_attention "$1"; }
below_red() { local p r; p=$(stack_index "$1") && r=$(stack_index "$red_window") && [ "$p" -lt "$r" ]; }

check_on_top() {
    free_buddy || { echo "FAIL no window"; return; }
    activate "$red_window" || xdotool windowraise "$red_window"
    local status
    screen_ok $((BX + 30)) $((BY + 30)) is_figure
    status=$?
    if [ "$status" = 3 ]; then
        local b r
        b=$(stack_index "$buddy") && r=$(stack_index "$red_window") || { echo "N.A. no stacking order"; return; }
        if [ "$b" -gt "$r" ]; then
            echo "PASS stacked $b > $r"
        elif plain_window_does below_red; then
            echo "N.A. stacked $b < $r, as a plain Qt window"
        else
            echo "FAIL stacked $b < $r"
        fi
        return
    fi
    [ "$status" = 0 ] && echo "PASS over the active window" || echo "FAIL shows $seen"
}

check_off_task_list() {
    free_buddy || { echo "FAIL no window"; return; }
    xprop -root _NET_SUPPORTED | grep -q _NET_WM_STATE_SKIP_TASKBAR || { echo "N.A. no task list"; return; }
    local state
    state=$(xprop -id "$buddy" _NET_WM_STATE)
    if [[ "$state" == *SKIP_TASKBAR* && "$state" == *SKIP_PAGER* ]]; then
        echo "PASS skip taskbar+pager"
    else
        echo "FAIL state: ${state#*= }"
    fi
}

check_frameless() {
    free_buddy || { echo "FAIL no window"; return; }
    local size top
    size=$(size_of "$buddy")
    [ "$size" = "${BW}x$BH" ] || { echo "FAIL size $size"; return; }
    case "$desktop_name" in
    sway)
        local node
        node=$(swaymsg -t get_tree | jq -c --argjson w "$(printf '%d' "$buddy")" '.. | objects | select(.window? == $w)')
        if [ -z "$node" ]; then
            # A window sway does not manage has no border, no title bar and no tile.
            xwininfo -id "$buddy" | grep -q 'Override Redirect State: yes' && echo "PASS unmanaged, $size" ||
                echo "FAIL not in sway's tree"
            return
        fi
        local type border
        type=$(jq -r .type <<<"$node")
        border=$(jq -r .border <<<"$node")
        [ "$type" = floating_con ] && [[ "$border" =~ ^(none|csd)$ ]] && echo "PASS floating, no border" ||
            echo "FAIL $type, border $border"
        return
        ;;
    esac
    top=$(top_level_of "$buddy") || { echo "FAIL no top-level window"; return; }
    local tsize
    tsize=$(size_of "$top")
    [ "$tsize" = "${BW}x$BH" ] && echo "PASS ${size}, frame $tsize" || echo "FAIL frame $tsize"
}

# The active window (xfwm4 names two windows, the active one first).
active_window() { xprop -root _NET_ACTIVE_WINDOW 2>/dev/null | awk '{ sub(/,$/, "", $5); print $5 }'; }
check_quiet() {
    free_buddy || { echo "FAIL no window"; return; }
    local buddy_hex state
    buddy_hex=$(printf '0x%x' "$buddy")
    [ "$(active_window)" != "$buddy_hex" ] || { echo "FAIL active at start"; return; }
    if [ "$desktop_name" = weston ]; then
        # Headless weston has no pointer: a click sent through XTEST ends its XWayland.
        [[ "$(xprop -id "$buddy" _NET_WM_STATE)" == *DEMANDS_ATTENTION* ]] && echo "FAIL demands attention" ||
            echo "PASS never active (no clicks here)"
        return
    fi
    xdotool mousemove $((BX + 30)) $((BY + 30)) click 1
    # A click's effect on the focus comes with the manager's next events: wait for it, briefly.
    focused_buddy() { [ "$(active_window)" = "$buddy_hex" ] || [ "$(xdotool getwindowfocus 2>/dev/null)" = "$buddy" ]; }
    if wait_for 10 focused_buddy; then echo "FAIL active after a click"; return; fi
    if [ "$desktop_name" = sway ] && swaymsg -t get_tree | jq -e --argjson w "$buddy" '.. | objects | select(.window? == $w) | .focused' | grep -q true; then
        echo "FAIL sway focuses it"
        return
    fi
    if demands_attention "$buddy"; then
        # A desktop that gives no window the focus (no seat) marks every new one.
        plain_window_does comes_to_demand_attention no-focus &&
            echo "N.A. demands attention, as a plain Qt window that takes no focus" ||
            echo "FAIL demands attention"
        return
    fi
    echo "PASS never active"
}

check_title_reactions() {
    free_buddy || { echo "FAIL no window"; return; }
    read_title() { "$e2e_tool" titles 2>/dev/null | grep -qx "Notes red"; }
    wait_for 50 read_title && echo "PASS reads \"Notes red\"" || echo "FAIL titles: $("$e2e_tool" titles 2>/dev/null | tr '\n' '|')"
}

check_menu() {
    free_buddy || { echo "FAIL no window"; return; }
    [ "$desktop_name" != weston ] || { echo "N.A. no pointer in headless weston"; return; }
    local before
    before=$(count_shown_class Mallowkin)
    more_shown() { [ "$(count_shown_class Mallowkin)" -gt "$before" ]; }
    xdotool mousemove $((BX + 30)) $((BY + 30)) click 3
    wait_for 100 more_shown || { echo "FAIL no menu"; return; }
    xdotool key Down Down Return
    settings_shown() { xdotool search --onlyvisible --name '^Mallowkin Settings$' | head -n1 | grep .; }
    wait_for 100 settings_shown || { echo "FAIL no Options"; return; }
    "$e2e_tool" close "$(settings_shown)"
    settings_gone() { ! settings_shown; }
    wait_for 100 settings_gone || { echo "FAIL Options stays"; return; }
    echo "PASS menu, Options"
}

check_every_workspace() {
    free_buddy || { echo "FAIL no window"; return; }
    switch_workspace 1
    local status=$?
    [ "$status" = 3 ] && { echo "N.A. no workspaces"; return; }
    [ "$status" = 0 ] || { echo "FAIL no switch"; return; }
    local result
    if [ "$desktop_kind" = x11 ] || ! shot "$work/screen.png" 2>/dev/null; then
        switched() { [ "$(xprop -root _NET_CURRENT_DESKTOP 2>/dev/null | awk '{ print $3 }')" = 1 ]; }
        case "$desktop_name" in i3 | sway) ;; *) wait_for 50 switched ;; esac
        wait_for 20 viewable "$buddy" && result="PASS shown on 2" || result="FAIL hidden on 2"
    else
        screen_ok $((BX + 30)) $((BY + 30)) is_figure && result="PASS shown on 2" || result="FAIL hidden on 2 ($seen)"
    fi
    [[ "$result" == PASS* ]] && [ "$(place_of "$buddy")" != "$BX,$BY" ] && result="FAIL moved to $(place_of "$buddy")"
    switch_workspace 0
    echo "$result"
}
desktop_kind=""

check_idle_cpu() {
    free_buddy || { echo "FAIL no window"; return; }
    local ticks before after hz
    hz=$(getconf CLK_TCK)
    ticks() { awk '{ print $14 + $15 }' "/proc/$buddy_pid/stat"; }
    before=$(ticks)
    sleep 20
    after=$(ticks)
    # Seconds of processor time a minute.
    local per_minute
    per_minute=$(awk -v t=$((after - before)) -v hz="$hz" 'BEGIN { printf "%.2f", t / hz * 3 }')
    awk -v p="$per_minute" 'BEGIN { exit !(p <= 0.5) }' && echo "PASS ${per_minute} s/min" || echo "FAIL ${per_minute} s/min"
}

check_close() {
    free_buddy || { echo "FAIL no window"; return; }
    local at start=$SECONDS
    at=$(place_of "$buddy")
    kill -TERM "$buddy_pid"
    wait_for 150 not_running "$buddy_pid" || { echo "FAIL still running"; return; }
    wait "$buddy_pid" 2>/dev/null
    local status=$?
    buddy_pid=""
    [ "$status" = 0 ] || { echo "FAIL status $status"; return; }
    local saved="$(($(ini Form Left) / 15)),$(($(ini Form Top) / 15))"
    [ "$saved" = "$at" ] && echo "PASS in $((SECONDS - start)) s, saved $saved" || echo "FAIL saved $saved, was $at"
}

check_moves() {
    # Where the desktop moves no window at a program's asking, a plain window shows it.
    # A small frameless tool window: one that floats on tiling desktops too.
    "$e2e_tool" minimal-window "Plain" >"$work/plain.log" 2>&1 &
    local plain_pid=$!
    pids+=("$plain_pid")
    plain_shown() { xdotool search --onlyvisible --name '^Plain$' | head -n1 | grep .; }
    local plain_moved=1
    if wait_for 300 plain_shown; then
        local plain from
        plain=$(plain_shown)
        from=$(place_of "$plain")
        xdotool windowmove "$plain" 120 130
        moved_plain() { [ "$(place_of "$plain")" != "$from" ]; }
        wait_for 30 moved_plain || plain_moved=0
    fi
    kill "$plain_pid" 2>/dev/null
    stop_buddy
    settings_free True
    # The buddy's own word that it flies in: in its module, and in what is unpacked of it.
    sed -i 's/^FlyIn=.*/FlyIn=True\r/' "$work/fixture/Settings.ini" "$prog/Buddies/Settings.ini"
    # The fly-in: every place the window takes, looked at from before it shows until it stands.
    "$e2e_tool" watch-places Mallowkin "$BW" "$BH" 20 >"$work/places" 2>>"$work/checks.log" &
    local watcher=$!
    pids+=("$watcher")
    start_buddy
    arrived() { tail -n1 "$work/places" | awk -F, 'END { exit !(NR > 0 && $1 >= 470) }'; }
    wait_for 150 arrived
    kill "$watcher" 2>/dev/null
    wait "$watcher" 2>/dev/null
    local places=()
    mapfile -t places <"$work/places"
    stop_buddy
    sed -i 's/^FlyIn=.*/FlyIn=False\r/' "$work/fixture/Settings.ini" "$prog/Buddies/Settings.ini"
    local first=${places[0]:-none} steps=${#places[@]}
    # It flies in from the left at the middle of the screen, to a third of the way across.
    local last=none
    [ "$steps" = 0 ] || last=${places[-1]}
    # Off the screen at first, or, where the desktop keeps windows on it, at its edge.
    if [ "$steps" -ge 4 ] && [ "${first%,*}" -le 10 ] && [ "${last%,*}" -ge 400 ]; then
        echo "PASS from $first, $steps places"
    elif [ "$plain_moved" = 0 ]; then
        echo "N.A. moves no window"
    else
        echo "FAIL from $first to $last, $steps places"
    fi
}

check_docking() {
    stop_buddy
    printf '[File]\nEXEname=TestBuddy.exe\n[Form]\nLeft=4500\nTop=3000\n[Dock]\nFree=False\nActive=True\n[Misc]\nFlyin=False\nFloat=False\n' \
        >"$XDG_CONFIG_HOME/Mallowkin/Mallowkin.ini"
    "$e2e_tool" colour-window "Dock here" 0000ff 300 300 400 300 >"$work/dock.log" 2>&1 &
    local target_pid=$!
    pids+=("$target_pid")
    target_shown() { xdotool search --onlyvisible --name '^Dock here$' | head -n1 | grep .; }
    wait_for 300 target_shown || { echo "FAIL no window to dock on"; return; }
    local target
    target=$(target_shown)
    # The pointer rests on the window the user works in: where the focus follows the mouse (i3),
    # a pointer left over the buddy's place from the checks before would give the focus to
    # whatever window lies under it once the buddy moves away.
    if [ "$desktop_name" != weston ]; then
        local X Y WIDTH HEIGHT
        eval "$(geometry "$target")"
        xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2))
    fi
    target_active() { [ "$(active_window)" = "$(printf '0x%x' "$target")" ]; }
    activate "$target"
    # A manager that refuses a program's asking (xfwm4 at times) gives the focus to a click.
    if ! target_active && [ "$desktop_name" != weston ]; then
        xdotool click 1
    fi
    # Headless weston gives no window the focus, so it names none as active: nothing to follow.
    if ! wait_for 50 target_active; then
        kill "$target_pid" 2>/dev/null
        echo "N.A. no active window here"
        return
    fi
    start_buddy || { echo "FAIL no buddy"; return; }
    buddy=$(buddy_of "$buddy_pid")
    # Docked: the buddy's left edge on the window's (its frame's) and its feet on the window's top
    # edge, lowered by the buddy's dock height (8 pixels); or, where there is no room above, inside
    # the window at its top, fully on the screen. Within a pixel: places are kept in twips.
    outer() {
        local x y l t
        read -r x y < <(xwininfo -id "$1" | awk '/Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF } END { print x, y }')
        read -r l _ t _ < <(xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | grep = | sed 's/.*= //; s/,//g')
        echo $((x - ${l:-0})) $((y - ${t:-0})) "$y"
    }
    near() { [ $(($1 - $2)) -ge -1 ] && [ $(($1 - $2)) -le 1 ]; }
    docked() {
        local X Y WIDTH HEIGHT ol ot client_top
        read -r ol ot client_top < <(outer "$target")
        eval "$(geometry "$buddy")"
        near "$X" "$ol" && [ "$Y" -ge 0 ] || return 1
        if [ "$ot" -ge $((BH - 8)) ]; then
            near $((Y + HEIGHT)) $((ot + 8))
        else
            [ "$Y" -ge "$ot" ] && [ "$Y" -le $((client_top + 8)) ]
        fi
    }
    wait_for 100 docked || { echo "FAIL at $(place_of "$buddy"), window at $(place_of "$target")"; stop_buddy; return; }
    local result="PASS"
    local tfrom
    tfrom=$(place_of "$target")
    xdotool windowmove "$target" 250 420
    target_moved() { [ "$(place_of "$target")" != "$tfrom" ]; }
    if wait_for 30 target_moved; then
        wait_for 50 docked || result="FAIL did not follow"
        [ "$result" = PASS ] && result="PASS follows"
        # No room above: a window at the screen's top edge.
        xdotool windowmove "$target" 250 0
        wait_for 30 target_moved
        if wait_for 50 docked; then
            # Still: three looks a second apart find it in one place.
            local a b c
            a=$(place_of "$buddy"); sleep 1; b=$(place_of "$buddy"); sleep 1; c=$(place_of "$buddy")
            if [ "$a" != "$b" ] || [ "$b" != "$c" ]; then
                result="FAIL jumps $a $b $c"
            elif docked; then
                result="$result, top edge $c"
            else
                result="FAIL top edge: at $c"
            fi
        else
            result="FAIL top edge: at $(place_of "$buddy")"
        fi
    else
        # A tiling desktop places the window itself: it is already at the top edge.
        result="PASS tiled, at $(place_of "$buddy")"
    fi
    stop_buddy
    kill "$target_pid" 2>/dev/null
    echo "$result"
}

check_bramblet() {
    local bprog="$work/bramblet" bini="$XDG_CONFIG_HOME/Bramblet/Bramblet.ini" i pid w stored
    mkdir -p "$bprog" "$XDG_CONFIG_HOME/Bramblet"
    cp "$bramblet" "$bprog/Bramblet"
    cp -R "$art/Images" "$art/Sounds" "$bprog/"
    printf '[Form]\nLeft=%d\nTop=%d\n' $((200 * 15)) $((150 * 15)) >"$bini"
    for i in 1 2 3; do
        "$bprog/Bramblet" >>"$work/bramblet.log" 2>&1 &
        pid=$!
        pids+=("$pid")
        shown_b() { xdotool search --onlyvisible --pid "$pid" --name '^Bramblet$' | head -n1 | grep .; }
        wait_for 300 shown_b || { echo "FAIL no window"; return; }
        w=$(shown_b)
        at_place() { [ "$(place_of "$w")" = "200,150" ]; }
        wait_for 50 at_place || { kill "$pid"; echo "FAIL start $i at $(place_of "$w")"; return; }
        kill -TERM "$pid"
        wait_for 150 not_running "$pid" || { echo "FAIL start $i: still running"; return; }
        wait "$pid" 2>/dev/null
    done
    stored="$(($(ini_value "$bini" Form Left) / 15)),$(($(ini_value "$bini" Form Top) / 15))"
    [ "$stored" = "200,150" ] && echo "PASS 3 starts at 200,150" || echo "FAIL crept to $stored"
}

# ---- one desktop ----

run_desktop() (
    # A session of its own: its folders, its processes and its clean-up.
    source "$here/e2e-lib.sh"
    trap - ERR
    source "$here/desktops.sh"
    mkdir -p "$work/home" "$work/config" "$work/runtime"
    chmod 700 "$work/runtime"
    export HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime"
    export SDL_AUDIODRIVER=dummy QT_QPA_PLATFORM=xcb
    unset SESSION_MANAGER DBUS_SESSION_BUS_ADDRESS
    local file="$results/$1" status check name fn cell
    start_desktop "$1"
    status=$?
    if [ "$status" != 0 ]; then
        local why="FAIL did not start"
        [ "$status" = 3 ] && why="N.A. not here"
        for check in "${checks[@]}"; do echo "${check%%|*}|$why" >>"$file"; done
        [ "$status" = 3 ] || { echo "== $1 did not start:"; tail -n 20 "$work/wm.log"; } >&2
        return
    fi
    desktop_kind=$(desktop_kind)
    stage_mallowkin "$mallowkin" "$e2e_tool"
    local_time 12 30
    for check in "${checks[@]}"; do
        name=${check%%|*}
        fn=${check#*|}
        # In this shell, not in a $(...) one: the checks share the buddy they start.
        $fn >"$work/cell" 2>>"$work/checks.log"
        cell=$(tail -n1 "$work/cell")
        [ -n "$cell" ] || cell="FAIL no answer"
        echo "$name|$cell" >>"$file"
        echo "  $1: $name: $cell" >&2
        [[ "$cell" == FAIL* ]] && [ -s "$work/mallowkin.log" ] && sed 's/^/    mallowkin: /' "$work/mallowkin.log" | tail -n 5 >&2
    done
    stop_buddy
    # Shots of the buddy over the red window, for the record.
    if [ -n "${MATRIX_SHOTS:-}" ]; then
        mkdir -p "$MATRIX_SHOTS"
        settings_free False
        free_buddy && sleep 1 && shot "$MATRIX_SHOTS/$1.png"
    fi
)

for d in $desktops; do
    echo "== $d" >&2
    run_desktop "$d"
done

# ---- the table ----
table() {
    local d check name line
    printf '| check |'
    for d in $desktops; do printf ' %s |' "$d"; done
    printf '\n|---|'
    for d in $desktops; do printf -- '---|'; done
    printf '\n'
    for check in "${checks[@]}"; do
        name=${check%%|*}
        printf '| %s |' "$name"
        for d in $desktops; do
            line=$(grep -m1 "^$name|" "$results/$d" 2>/dev/null | cut -d'|' -f2-)
            printf ' %s |' "${line:-FAIL no result}"
        done
        printf '\n'
    done
}
table | tee "${out:-/dev/null}"
! cat "$results"/* | cut -d'|' -f2 | grep -q '^FAIL'
