#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The hostile-input probe, on demand: each group's cases come from tables, every program run has
# a time limit, and a case holds only when what is expected is seen (exit status, the message,
# no hang, the file left as it was, the memory bound). Prints one line per failed case and a
# table: group, cases tried, held, failed. Exit status 0 when every case held.
#   module-kind    something other than a regular file where Mallowkin's stored module lies
#   window-files   FIFOs, links and folders where Options and About read or write their files
#   extractor      damaged, giant and empty modules unpacked under /usr/bin/time -v, and again
#                  with the address space limited to the Extractor's stated 96 MiB
#   shutdown-time  the module description's ShutDownTime, in and out of its bounds
#   description    the description's other numbers holding what no buddy can use
#   settings       garbage values, a byte-order mark, NUL and binary bytes, oversized files
#   display        DISPLAY naming a server that exists and a screen that does not, and others
# Usage: hostile-probe.sh [BUILD_DIR [GROUP...]]   (default: build, every group)
# With PROBE_VERBOSE=1 in the environment, the reports and boxes seen are shown as they come.
# Runs on a private desktop of its own (desktop-session.sh); needs ImageMagick and python3.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
if [ "${1:-}" != --inside ]; then
    build=$(cd "${1:-build}" && pwd)
    shift || true
    exec bash "$here/../e2e/desktop-session.sh" bash "$0" --inside "$build" "$@"
fi
build=$2
shift 2
groups=("$@")
[ ${#groups[@]} -gt 0 ] || groups=(module-kind window-files extractor shutdown-time description settings display)
dist=$build/dist
tool=$build/tests/mk_e2e_tool
[ -x "$tool" ] || tool=$(find "$build" -name mk_e2e_tool -type f -perm -u+x | head -n1)
# shellcheck source=tests/e2e/e2e-lib.sh
source "$here/../e2e/e2e-lib.sh"
craft() { python3 "$here/craft.py" "$@"; }
results=$work/results
: >"$results"

# verdict GROUP CASE FAILURE: records a case; an empty FAILURE means it held.
verdict() {
    printf '%s\t%s\t%s\n' "$1" "$2" "$3" >>"$results"
    if [ -n "$3" ]; then echo "FAILED $1: $2: $3"; fi
}

# Every message box Mallowkin makes is written to $boxes by box-log.so, preloaded: the X server
# shows a box but not its words.
boxes=$work/boxes
: >"$boxes"
read -ra qt_flags < <(pkg-config --cflags --libs Qt6Core)
g++ -shared -fPIC -O1 -o "$work/box-log.so" "$here/box-log.cpp" "${qt_flags[@]}" -ldl ||
    { echo "hostile-probe: box-log.cpp does not build" >&2; exit 1; }
box_mark() { wc -l <"$boxes"; }
# boxes_since MARK: the boxes made since MARK, as "title<TAB>text" lines.
boxes_since() { tail -n +$(($1 + 1)) "$boxes"; }
# dialog_of PID: a shown message box of the process: a dialog with the window manager's frame
# (the skinned windows, dialogs too, ask for none; a box may bear the title of one of them).
dialog_of() {
    local w type
    for w in $(xdotool search --onlyvisible --pid "$1" 2>/dev/null); do
        type=$(xprop -id "$w" _NET_WM_WINDOW_TYPE 2>/dev/null)
        [[ "$type" == *_NET_WM_WINDOW_TYPE_DIALOG* && "$type" != *_KDE_NET_WM_WINDOW_TYPE_OVERRIDE* ]] &&
            { echo "$w"; return 0; }
    done
    return 1
}
shown() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n1 | grep .; }
# ends_within TENTHS PID: the process ends in time; its exit status is left in `status`.
ends_within() {
    status=
    wait_for "$1" not_running "$2" || return 1
    status=0
    wait "$2" 2>/dev/null || status=$?
}
stop() { kill -KILL "$1" 2>/dev/null || true; wait "$1" 2>/dev/null || true; }

# A program folder of Mallowkin's with the Extractor, the default buddy and the test buddy (its
# module a script copying its files in), fresh for each case.
fresh_prog() {
    rm -rf "$work/prog" "$work/fixture" "$XDG_CONFIG_HOME/Mallowkin" "$XDG_CONFIG_HOME/autostart" \
        "$XDG_RUNTIME_DIR/Mallowkin"
    stage_mallowkin "$dist/Mallowkin" "$tool" >/dev/null
    cp "$dist/Extractor" "$prog/"
    cp "$dist/Buddies/Ravenelle.exe" "$dist/Buddies/Ravenelle.ini" "$prog/Buddies/"
}
start_mallowkin() {
    LD_PRELOAD=$work/box-log.so PROBE_BOX_LOG=$boxes SDL_AUDIODRIVER=dummy "$prog/Mallowkin" >"$work/mallowkin.log" 2>&1 &
    pid=$!
}
store_test_buddy() { printf '[File]\nEXEname=TestBuddy.exe\n[Form]\nLeft=1500\nTop=1200\n' >"$XDG_CONFIG_HOME/Mallowkin/Mallowkin.ini"; }
# error_report: waits for the "Error!" box, leaves Debug.log's description in `said`, confirms
# the box and waits for the end, leaving the exit status in `status`; what was missing goes to
# `failure`, which stays empty otherwise.
error_report() {
    said='' failure=
    wait_for 300 has_error_box || { failure="no Error! box"; return; }
    wait_for 50 test -s "$prog/Debug.log" || { failure="no Debug.log"; return; }
    said=$(sed -n 's/^Description: //p' "$prog/Debug.log" | tr -d '\r' | tail -n1)
    (confirm 'Error!') >/dev/null 2>&1 || { failure="the Error! box did not close"; return; }
    ends_within 150 "$pid" || failure="no end after the box"
    [ -z "${PROBE_VERBOSE:-}" ] || echo "  report: $said (status $status)"
}
has_error_box() { [ -n "$(boxes 'Error!')" ]; }

group_module_kind() {
    local name kind why
    for name in Ravenelle.exe Mine.exe; do
        for kind in fifo fifo-with-writer folder socket link-to-fifo link-to-device; do
            fresh_prog
            local module=$prog/Buddies/$name
            rm -f "$module"
            case "$kind" in
            fifo) mkfifo "$module"; why="a FIFO" ;;
            fifo-with-writer)
                mkfifo "$module"
                # A writer that holds 48 bytes for a reader to find.
                (exec 7<>"$module"; printf '%048d' 0 >&7; exec sleep 60) &
                pids+=($!)
                why="a FIFO" ;;
            folder) mkdir "$module"; why="a folder" ;;
            socket) python3 -c 'import socket, sys; socket.socket(socket.AF_UNIX).bind(sys.argv[1])' "$module"; why="a socket" ;;
            link-to-fifo) mkfifo "$work/elsewhere"; ln -s "$work/elsewhere" "$module"; why="a FIFO" ;;
            link-to-device) ln -s /dev/zero "$module"; why="a device" ;;
            esac
            mkdir -p "$XDG_CONFIG_HOME/Mallowkin"
            [ "$name" = Ravenelle.exe ] || printf '[File]\nEXEname=%s\n' "$name" >"$XDG_CONFIG_HOME/Mallowkin/Mallowkin.ini"
            start_mallowkin
            local failure=""
            error_report
            if [ -z "$failure" ]; then
                if [ "$status" != 1 ]; then
                    failure="ended with status $status, not 1"
                elif [[ "$said" != *"'$module' is $why, not a regular file"* ]]; then
                    failure="the report says: $said"
                fi
            fi
            stop "$pid"
            # The lock is free again: the next start reports again, or starts the default buddy
            # once the other module failed.
            if [ -z "$failure" ]; then
                rm -f "$prog/Debug.log"
                start_mallowkin
                if [ "$name" = Ravenelle.exe ]; then
                    error_report
                    [ -z "$failure" ] || failure="the second start: $failure"
                else
                    wait_for 300 buddy_of "$pid" || failure="the second start shows no default buddy"
                fi
                stop "$pid"
            fi
            [ "$kind" = fifo-with-writer ] && { kill "${pids[-1]}" 2>/dev/null || true; }
            rm -rf "$work/elsewhere"
            verdict module-kind "$name as $kind" "$failure"
        done
    done
}

# plant KIND PATH VICTIM: puts a thing of KIND where PATH goes; links lead to VICTIM.
plant() {
    rm -rf "$2"
    case "$1" in
    fifo) mkfifo "$2" ;;
    folder) mkdir "$2" ;;
    socket) python3 -c 'import socket, sys; socket.socket(socket.AF_UNIX).bind(sys.argv[1])' "$2" ;;
    link) ln -s "$3" "$2" ;;
    dangling-link) rm -f "$3"; ln -s "$3" "$2" ;;
    link-to-fifo) rm -f "$2.fifo"; mkfifo "$2.fifo"; ln -s "$2.fifo" "$2" ;;
    link-to-device) ln -s /dev/zero "$2" ;;
    esac
}
kind_at() { stat -c %F "$1" 2>/dev/null || echo none; }

group_window_files() {
    fresh_prog
    store_test_buddy
    start_mallowkin
    wait_for 300 buddy_of "$pid" || { verdict window-files "the buddy for the window cases" "no buddy window"; stop "$pid"; return; }
    at_rest() { [ "$(xdotool getwindowgeometry "$(buddy_of "$pid")" | awk '/Position/ { print $2 }')" = "100,80" ]; }
    wait_for 100 at_rest || true
    local transient=$XDG_RUNTIME_DIR/Mallowkin entry=$XDG_CONFIG_HOME/autostart/Mallowkin.desktop
    mkdir -p "$transient" "$(dirname "$entry")"
    chmod 700 "$transient"
    local spec kind entry_no title place lead why mark victim=$work/victim.txt
    # FILE:MENU ENTRY:WINDOW TITLE:KINDS
    # The login entry is the user's own: a link there is followed, to whatever it leads to.
    for spec in "$transient/Credits.txt:4:About Mallowkin:fifo link dangling-link link-to-fifo link-to-device folder socket" \
        "$transient/About.mp3:4:About Mallowkin:fifo link dangling-link link-to-fifo link-to-device folder socket" \
        "$entry:2:Mallowkin Settings:fifo link-to-fifo link-to-device folder socket"; do
        place=${spec%%:*}
        spec=${spec#*:}
        entry_no=${spec%%:*}
        spec=${spec#*:}
        title=${spec%%:*}
        for kind in ${spec#*:}; do
            local failure="" text="" box
            echo "the user's words" >"$victim"
            plant "$kind" "$place" "$victim"
            local before
            before=$(kind_at "$place")
            case "$kind" in
            fifo) why="a FIFO" ;; folder) why="a folder" ;; socket) why="a socket" ;; *) why="a symbolic link" ;;
            esac
            if [ "$place" = "$entry" ]; then
                case "$kind" in link-to-fifo) why="a FIFO" ;; link-to-device) why="a device" ;; esac
            fi
            case "$place" in
            *Credits.txt) lead="The credits are not shown: " ;;
            *About.mp3) lead="The music is not played: " ;;
            *) lead="Whether Mallowkin starts when you log in cannot be read: Path/File access error: " ;;
            esac
            mark=$(box_mark)
            (menu_choose 140 110 "$entry_no") >/dev/null 2>&1 || true
            if box=$(wait_for 150 dialog_of "$pid" && dialog_of "$pid"); then
                text=$(boxes_since "$mark")
                [ -z "${PROBE_VERBOSE:-}" ] || echo "  box: $(tr '\n' ' ' <<<"$text")"
                [[ "$text" == *"$lead'$place' is $why, not a regular file"* ]] ||
                    failure="the box says: $(tr '\n' ' ' <<<"$text")"
                activate "$box" && xdotool key Return
                wait_for 50 box_gone_id "$box" || failure="${failure:+$failure; }the box did not close"
            else
                failure="no message box"
            fi
            wait_for 100 shown "$title" || failure="${failure:+$failure; }\"$title\" did not open"
            if w=$(shown "$title"); then
                activate "$w" && xdotool key Escape
                wait_for 50 not_shown "$title" || failure="${failure:+$failure; }\"$title\" did not close on Esc"
            fi
            [ "$(kind_at "$place")" = "$before" ] || failure="${failure:+$failure; }$place is now $(kind_at "$place")"
            if [ "$kind" = dangling-link ]; then
                [ ! -e "$victim" ] || failure="${failure:+$failure; }something was written through the link"
            else
                [ "$(cat "$victim")" = "the user's words" ] || failure="${failure:+$failure; }the link's target was changed"
            fi
            running "$pid" || failure="${failure:+$failure; }the program ended"
            rm -rf "$place" "$place.fifo"
            verdict window-files "${place##*/} as $kind" "$failure"
            running "$pid" || break 2
        done
    done
    # After it all, SIGTERM still ends the program.
    local failure=""
    kill -TERM "$pid"
    ends_within 200 "$pid" || failure="SIGTERM did not end it"
    stop "$pid"
    verdict window-files "SIGTERM after the cases" "$failure"
}
test_buddy_at_rest() { [[ "$(pixel 140 110)" =~ ^[0-9]+,30,120$ ]]; }
box_gone_id() { ! xdotool search --onlyvisible --pid "$pid" 2>/dev/null | grep -qx "$1"; }
not_shown() { ! shown "$1"; }

# extractor_case NAME MODULE STATUS PATTERN: unpacks MODULE (in a Buddies folder of its own)
# twice: measured by /usr/bin/time -v, then with its address space limited to the stated bound.
# Holds when the status is STATUS, the messages match PATTERN (grep -E), the largest resident
# set stays within the bound, nothing is left in the folder on a refusal, and no run hangs.
bound_kb=$((96 * 1024))
largest_rss=0 largest_case=
extractor_case() {
    local name=$1 module=$2 want=$3 pattern=$4 run failure rss
    for run in measured limited; do
        failure=""
        local folder=$work/x/Buddies
        rm -rf "$work/x"
        mkdir -p "$folder"
        mv "$module" "$folder/X.exe" 2>/dev/null || true
        local status=0
        if [ "$run" = measured ]; then
            /usr/bin/time -v -o "$work/time" timeout -s KILL 60 "$dist/Extractor" "$folder/X.exe" -Extract \
                >"$work/out" 2>"$work/err" || status=$?
            rss=$(awk -F': ' '/Maximum resident set size/ { print $2 }' "$work/time")
            [ "${rss:-0}" -le "$bound_kb" ] || failure="$rss kB resident, over $bound_kb"
            if [ "${rss:-0}" -gt "$largest_rss" ]; then
                largest_rss=$rss
                largest_case=$name
            fi
        else
            (ulimit -v "$bound_kb"; exec timeout -s KILL 60 "$dist/Extractor" "$folder/X.exe" -Extract) \
                >"$work/out" 2>"$work/err" || status=$?
        fi
        [ "$status" != 137 ] || failure="${failure:+$failure; }killed after 60 s"
        [ "$status" = "$want" ] || failure="${failure:+$failure; }status $status, not $want"
        [ -z "$pattern" ] || grep -Eq -- "$pattern" "$work/err" "$work/out" ||
            failure="${failure:+$failure; }said: $(head -c 300 "$work/err" | tr '\n' ' ')"
        if [ "$want" != 0 ] && [ -n "$(find "$folder" -mindepth 1 ! -name X.exe ! -name '.*' -print -quit)" ]; then
            failure="${failure:+$failure; }left $(find "$folder" -mindepth 1 ! -name X.exe | head -n3 | tr '\n' ' ')"
        fi
        verdict extractor "$name ($run)" "$failure"
        mv "$folder/X.exe" "$module"
    done
    rm -f "$module"
}

group_extractor() {
    local base=$dist/Buddies/Ravenelle.exe size m=$work/m.exe offset length
    local header_said='header'
    # Files of zero bytes, of every size up to 10 GB (sparse): refused by the header.
    for size in 0 1 12 23 24 25 100 4096 65536 1048576 16777216 104857600 1073741824 3221225472 10737418240; do
        truncate -s "$size" "$m"
        extractor_case "$size zero bytes" "$m" 1 "$header_said"
    done
    for size in 24 1000 1048576; do
        for seed in 1 2; do
            craft random "$m" "$size" "$seed"
            extractor_case "$size bytes of noise ($seed)" "$m" 1 "$header_said"
        done
    done
    # Every byte of the header changed in turn.
    for offset in $(seq 0 23); do
        craft flip "$base" "$m" "$offset"
        extractor_case "header byte $offset changed" "$m" 1 "$header_said"
    done
    # A header and nothing after it but zeros.
    for size in 0 1 4 100 1048576 2147483648; do
        craft header-tail "$m" "$size"
        extractor_case "the header and $size zero bytes" "$m" 1 'no start marker .* at offset 24'
    done
    # One record announcing more than a buddy can use, with and without the bytes behind it.
    for length in 67108866 100000000 1073741824 2147483647 4294967295; do
        for data in 0 1; do
            [ "$data" = 1 ] && [ "$length" -gt 2147483648 ] && continue
            craft big-record "$base" "$m" "$length" "$data"
            extractor_case "a record of $length bytes$([ "$data" = 1 ] && echo ', present' || echo ', announced')" "$m" 1 'more than the 67108865 a record'
        done
    done
    # The module cut short, or with bytes after its last record.
    local whole
    whole=$(stat -c %s "$base")
    for size in 25 31 40 1000 100000 $((whole / 2)) $((whole - 1)); do
        craft cut "$base" "$m" "$size"
        extractor_case "cut at $size of $whole bytes" "$m" 1 'offset'
    done
    for size in 1 2 1000 1048576; do
        craft extra "$base" "$m" "$size"
        extractor_case "$size bytes after the last record" "$m" 1 'offset'
    done
    cp "$base" "$m"
    extractor_case "the module as Builder made it" "$m" 0 ""
    # Pictures that do not decode or pass the frame and pixel budgets, in the rest frame and in
    # a frame of the blink, and the largest that pass. The pictures are made once.
    local pics=$work/pics
    mkdir -p "$pics"
    convert -size 1x1 xc:red "gif:$pics/1.gif"
    convert -size 4096x4096 xc:red "gif:$pics/4096.gif"
    convert -size 4097x1 xc:red "gif:$pics/4097.gif"
    convert -size 1x4097 xc:red "gif:$pics/tall.gif"
    printf 'this is no picture\n' >"$pics/text.gif"
    craft frames "$pics/1.gif" "$pics/f1024.gif" 1024
    craft frames "$pics/1.gif" "$pics/f1025.gif" 1025
    craft frames "$pics/1.gif" "$pics/f5000.gif" 5000
    craft frames "$pics/4096.gif" "$pics/p4.gif" 4
    craft frames "$pics/4096.gif" "$pics/p5.gif" 5
    craft frames "$pics/4096.gif" "$pics/p200.gif" 200
    craft sides "$pics/1.gif" "$pics/huge.gif" 65535 65535
    craft sides "$pics/1.gif" "$pics/zero.gif" 0 0
    local rest_gif
    rest_gif=$work/rest.gif
    python3 -c 'import sys; sys.path.insert(0, sys.argv[1]); import craft; h, r = craft.records(open(sys.argv[2], "rb").read()); open(sys.argv[3], "wb").write(r[28][1][1:])' \
        "$here" "$base" "$rest_gif"
    head -c 300 "$rest_gif" >"$pics/cut300.gif"
    head -c 13 "$rest_gif" >"$pics/cut13.gif"
    head -c $(($(stat -c %s "$rest_gif") / 2)) "$rest_gif" >"$pics/cut-half.gif"
    # Without its trailer byte every frame is whole: giflib, and so the buddy, reads it.
    head -c $(($(stat -c %s "$rest_gif") - 1)) "$rest_gif" >"$pics/no-trailer.gif"
    local spec slot picture want
    # Slot 28 is the standing rest frame, slot 30 a frame of the blink.
    for slot in 28 30; do
        for spec in text:1 cut300:1 cut13:1 cut-half:1 huge:1 zero:1 4097:1 tall:1 f1025:1 f5000:1 p5:1 p200:1 f1024:0 p4:0 no-trailer:0; do
            picture=${spec%%:*}
            want=${spec#*:}
            craft slot "$base" "$m" "$slot" "$pics/$picture.gif"
            if [ "$want" = 1 ]; then
                extractor_case "slot $slot holds $picture" "$m" 1 "Blink/$((slot - 28)).gif"
            else
                extractor_case "slot $slot holds $picture" "$m" 0 ""
            fi
        done
    done
    echo "extractor: the largest resident set was $largest_rss kB ($largest_case), the bound $bound_kb kB"
}

# ShutDownTime in the test buddy's description: within 0 to 10000 the buddy starts and SIGTERM
# ends it; beyond, or no whole number, the start is refused naming the key, with status 1.
group_shutdown_time() {
    local value
    for value in 0 1 500 10000 10001 99999999 2147483647 2147483648 99999999999 -1 -2147483648 "" abc NaN 1e10; do
        fresh_prog
        store_test_buddy
        sed -i "s/^ShutDownTime=.*\r\$/ShutDownTime=$value\r/" "$work/fixture/Settings.ini"
        grep -q "^ShutDownTime=$value"$'\r'"\$" "$work/fixture/Settings.ini" ||
            { verdict shutdown-time "ShutDownTime=$value" "the fixture was not changed"; continue; }
        start_mallowkin
        local failure=""
        if [[ "$value" =~ ^[0-9]+$ ]] && [ "${#value}" -lt 6 ] && [ "$value" -le 10000 ]; then
            wait_for 300 buddy_of "$pid" || failure="no buddy window"
            kill -TERM "$pid"
            ends_within 250 "$pid" || failure="${failure:+$failure; }SIGTERM did not end it within 25 s"
        else
            error_report
            if [ -z "$failure" ]; then
                [ "$status" = 1 ] || failure="ended with status $status, not 1"
                [[ "$said" == *ShutDownTime* ]] || failure="${failure:+$failure; }the report does not name ShutDownTime: $said"
            fi
        fi
        stop "$pid"
        verdict shutdown-time "ShutDownTime=\"$value\"" "$failure"
    done
}

# set_description SECTION KEY VALUE: changes the test buddy's description (CR LF lines).
set_description() {
    awk -v s="[$1]" -v k="$2" -v v="$3" 'BEGIN { ORS = "\r\n" } { sub(/\r$/, "") }
        /^\[/ { in_s = ($0 == s) } in_s && index($0, k "=") == 1 { $0 = k "=" v } { print }' \
        "$work/fixture/Settings.ini" >"$work/fixture/Settings.new"
    mv "$work/fixture/Settings.new" "$work/fixture/Settings.ini"
}

# Every number of the description, holding what no buddy can use: the start is refused with
# status 1 and the report names the key.
group_description() {
    local key value
    for key in Time/Top Time/Left Dock/Height Picture/Width Picture/Height; do
        for value in "" abc NaN 99999999999 -99999999999 1e40; do
            fresh_prog
            store_test_buddy
            set_description "${key%/*}" "${key#*/}" "$value"
            grep -q "^${key#*/}=$value"$'\r'"\$" "$work/fixture/Settings.ini" ||
                { verdict description "[${key%/*}] ${key#*/}=\"$value\"" "the fixture was not changed"; continue; }
            start_mallowkin
            error_report
            if [ -z "$failure" ]; then
                [ "$status" = 1 ] || failure="ended with status $status, not 1"
                [[ "$said" == *"[${key%/*}] ${key#*/}"* ]] || failure="${failure:+$failure; }the report does not name the key: $said"
            fi
            stop "$pid"
            verdict description "[${key%/*}] ${key#*/}=\"$value\"" "$failure"
        done
    done
}

# settings_case NAME MESSAGE: starts Mallowkin on the settings file as written; MESSAGE is the
# one box expected (a part of its text, with FILE for the file's path), "" for none. The buddy
# then shows at the stored place, Close by SIGTERM keeps the user's place and the other keys.
settings_case() {
    local name=$1 message=${2//FILE/$XDG_CONFIG_HOME/Mallowkin/Mallowkin.ini} failure="" box text ini
    ini=$XDG_CONFIG_HOME/Mallowkin/Mallowkin.ini
    local mark
    mark=$(box_mark)
    start_mallowkin
    if [ -n "$message" ]; then
        if box=$(wait_for 300 dialog_of "$pid" && dialog_of "$pid"); then
            text=$(boxes_since "$mark")
            [ -z "${PROBE_VERBOSE:-}" ] || echo "  box: $(tr '\n' ' ' <<<"$text")"
            [[ "$text" == *"$message"* ]] || failure="the box says: $(tr '\n' ' ' <<<"$text")"
            activate "$box" && xdotool key Return
        else
            failure="no message box"
        fi
    fi
    wait_for 300 buddy_of "$pid" || failure="${failure:+$failure; }no buddy window"
    # The test buddy, read from [File], at the place read from [Form]: its figure's colour there.
    wait_for 100 test_buddy_at_rest || failure="${failure:+$failure; }the test buddy is not shown at its stored place"
    sleep 1
    local expected=0
    [ -z "$message" ] || expected=1
    if [ "$(boxes_since "$mark" | wc -l)" != "$expected" ]; then
        failure="${failure:+$failure; }$(boxes_since "$mark" | wc -l) boxes, not $expected: $(boxes_since "$mark" | tr '\n' ' ')"
    fi
    kill -TERM "$pid"
    ends_within 200 "$pid" || failure="${failure:+$failure; }SIGTERM did not end it"
    stop "$pid"
    [ "$(ini_value "$ini" Form Left)" = 1500 ] && [ "$(ini_value "$ini" Form Top)" = 1200 ] ||
        failure="${failure:+$failure; }the place is now $(ini_value "$ini" Form Left),$(ini_value "$ini" Form Top)"
    [ "$(ini_value "$ini" Kept Key)" = mine ] || failure="${failure:+$failure; }[Kept] Key is gone"
    verdict settings "$name" "$failure"
}

group_settings() {
    local ini=$XDG_CONFIG_HOME/Mallowkin/Mallowkin.ini key value fallback
    local head=$'[File]\nEXEname=TestBuddy.exe\n[Form]\nLeft=1500\nTop=1200\n[Kept]\nKey=mine\n'
    # Booleans: each key with words that are neither True nor False.
    for key in Misc/Float:False Misc/WindowMon:False Sound/Use:True Misc/GardenEnabled:False Dock/Free:True \
        Dock/Active:False Sound/Chime:True; do
        fallback=${key#*:}
        key=${key%:*}
        for value in garbage maybe yes NaN; do
            fresh_prog
            printf '%s[%s]\n%s=%s\n' "$head" "${key%/*}" "${key#*/}" "$value" >"$ini"
            settings_case "[${key%/*}] ${key#*/}=$value" \
                "The setting [${key%/*}] ${key#*/} in 'FILE' holds \"$value\", which is neither True nor False: $fallback is used instead."
        done
    done
    for value in on off Ja "#maybe#" "Tru e"; do
        fresh_prog
        printf '%s[Misc]\nFloat=%s\n' "$head" "$value" >"$ini"
        settings_case "[Misc] Float=$value" "The setting [Misc] Float in 'FILE' holds \"$value\", which is neither True nor False"
    done
    for key in SleepTime WakeTime; do
        for value in noon "25 PM" "13 AM" garbage; do
            fresh_prog
            printf '%s[Misc]\n%s=%s\n' "$head" "$key" "$value" >"$ini"
            settings_case "[Misc] $key=$value" "The setting [Misc] $key in 'FILE' holds \"$value\", which is no hour"
        done
    done
    # The bytes around the keys.
    # Seeded noise, without the bytes that would make it a key, a section or a line end; the
    # double quote is left out of the one and put in the other.
    craft random "$work/noise" 4000 7
    local binary quoted
    binary=$(tr -d '\0\n\r[]="' <"$work/noise" | head -c 2000)
    quoted=$(tr -d '\0\n\r[]=' <"$work/noise" | head -c 2000)
    local prefix
    for prefix in bom bom-crlf crlf binary binary-with-quotes stray-quote-line quote-in-a-value nul-line; do
        fresh_prog
        case "$prefix" in
        bom) printf '\xef\xbb\xbf%s[Sound]\nUse=False\n' "$head" >"$ini" ;;
        bom-crlf) printf '\xef\xbb\xbf%s[Sound]\nUse=False\n' "$head" | sed 's/$/\r/' >"$ini" ;;
        crlf) printf '%s[Sound]\nUse=False\n' "$head" | sed 's/$/\r/' >"$ini" ;;
        binary) { printf '%s\n' "$binary"; printf '%s' "$head"; } >"$ini" ;;
        binary-with-quotes) { printf '%s\n' "$quoted"; printf '%s' "$head"; } >"$ini" ;;
        stray-quote-line) { printf '"\n'; printf '%s' "$head"; } >"$ini" ;;
        quote-in-a-value) printf '[Misc]\nWords=say "hi\n%s' "$head" >"$ini" ;;
        nul-line) { printf '%s' "$head"; printf 'Junk\0Junk\n'; } >"$ini" ;;
        esac
        settings_case "a settings file with $prefix" ""
    done
    fresh_prog
    { printf '%s[Sound]\nUse=Fal' "$head"; printf '\0se\n'; } >"$ini"
    settings_case "a NUL inside a value" $'The setting [Sound] Use in \'FILE\' holds "Fal\uFFFDse"'
    # The largest file a settings file may be is read as any other.
    fresh_prog
    { printf '%s[Padding]\n' "$head"; head -c $((1048576 - ${#head} - 20)) < <(yes 'Key=some value'); } >"$ini"
    printf '\nLast=end\n' >>"$ini"
    settings_case "a settings file of 1048576 bytes exactly ($(stat -c %s "$ini"))" ""
    # Oversized files: refused unread with a message, the file kept.
    local size
    for size in 1048577 2097152 20971520 500000keys; do
        fresh_prog
        if [ "$size" = 500000keys ]; then
            { printf '%s[Padding]\n' "$head"; seq -f 'Key%g=value' 1 500000; } >"$ini"
        else
            { printf '%s[Padding]\n' "$head"; head -c "$size" < <(yes 'Key=some value'); } >"$ini"
        fi
        local bytes sum failure=""
        bytes=$(stat -c %s "$ini")
        sum=$(md5sum <"$ini")
        start_mallowkin
        error_report
        if [ -z "$failure" ]; then
            [ "$status" = 1 ] || failure="ended with status $status, not 1"
            [[ "$said" == *"holds $bytes bytes, more than the 1048576 a settings file may hold"* ]] ||
                failure="${failure:+$failure; }the report says: $said"
        fi
        stop "$pid"
        [ "$(md5sum <"$ini")" = "$sum" ] || failure="${failure:+$failure; }the file was changed"
        verdict settings "a settings file of $size ($bytes bytes)" "$failure"
    done
}

# DISPLAY forms that no window program can use: each says so and ends with status 1.
group_display() {
    local server=${DISPLAY%.*} program form qpa failure status
    local free=$((5000 + RANDOM % 1000))
    while [ -e "/tmp/.X11-unix/X$free" ] || [ -e "/tmp/.X$free-lock" ]; do free=$((free + 1)); done
    for program in Mallowkin Bramblet Builder; do
        for form in "$server.5" "$server.1" "$server.2" "$server.99" "$server.255" "$server.65535" \
            "$server.2147483647" "unix$server.5" "unix$server.1" ":$free" ":$free.5" "unix:$free"; do
            for qpa in unset xcb; do
                local env=(env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "DISPLAY=$form"
                    "XDG_CONFIG_HOME=$work/display-config" "XDG_RUNTIME_DIR=$XDG_RUNTIME_DIR")
                [ "$qpa" = xcb ] && env+=(QT_QPA_PLATFORM=xcb)
                status=0
                "${env[@]}" timeout -s KILL 30 "$dist/$program" >"$work/out" 2>"$work/err" || status=$?
                failure=""
                [ "$status" = 1 ] || failure="status $status"
                grep -qF "$program needs an X11 display" "$work/err" &&
                    grep -qF "but the display DISPLAY=\"$form\" cannot be opened." "$work/err" ||
                    failure="${failure:+$failure; }said: $(head -c 300 "$work/err" | tr '\n' ' ')"
                verdict display "$program, DISPLAY=$form, QT_QPA_PLATFORM $qpa" "$failure"
            done
        done
    done
    [ ! -e "$work/display-config" ] || verdict display "nothing written without a display" "wrote $(find "$work/display-config" | head -n3 | tr '\n' ' ')"
}

for group in "${groups[@]}"; do
    echo "== $group"
    "group_${group//-/_}"
done

echo
printf '| Group | Cases tried | Held | Failed |\n|---|---|---|---|\n'
awk -F'\t' '{ tried[$1]++; if ($3 == "") held[$1]++; else failed[$1]++; order[$1] = order[$1] ? order[$1] : ++n; names[n] = $1 }
    END { for (i = 1; i <= n; i++) { g = names[i]; printf "| %s | %d | %d | %d |\n", g, tried[g], held[g], failed[g]; t += tried[g]; h += held[g]; f += failed[g] }
          printf "| all | %d | %d | %d |\n", t, h, f }' "$results"
if awk -F'\t' '$3 != "" { found = 1 } END { exit !found }' "$results"; then
    echo
    echo "Failed cases:"
    awk -F'\t' '$3 != "" { printf "- %s: %s: %s\n", $1, $2, $3 }' "$results"
    exit 1
fi
