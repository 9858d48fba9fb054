#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Start time, CPU time, wake-ups and memory of both buddies on an Xvfb + openbox desktop, next to a
# minimal Qt frameless window (the floor a Qt program stands on) and two classic desktop toys,
# all measured the same way in one run, and the goals as ratios with PASS or FALL SHORT.
# Each program runs alone (next to a companion window, below): it is started STARTS times, timed
# from exec to its first picture on the screen; the last start is left to settle and measured over
# SECONDS; its wake-ups are the times its threads were switched out (voluntary or not), a second. A
# docked buddy is watched while it is measured: a run in which it does not sit on its window, or
# does not follow it, fails. A buddy is timed at its everyday start, with its module unpacked and its settings
# written by an earlier start; its first start is timed and printed too. Not a test: it prints
# figures. Runs inside desktop-session.sh:
#   tests/e2e/desktop-session.sh bash tests/e2e/measure-figures.sh DIST_DIR E2E_TOOL [SECONDS] [STARTS]
# DIST_DIR is a staged program folder with the default buddy; E2E_TOOL is mk_e2e_tool.
set -euo pipefail
dist=$(cd "$1" && pwd)
tool=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")
span=${3:-60}
starts=${4:-5}
settle=5

source "$(dirname "$0")/e2e-lib.sh"

# Midday in the buddy's time zone: awake, and no full hour while measuring.
local_time 12 30
export SDL_AUDIODRIVER=dummy PATH="$PATH:/usr/games"
unset QT_QPA_PLATFORM

# Processor time of every thread the process has now, in nanoseconds: the scheduler's own count,
# not the clock ticks of /proc/PID/stat, which are 10 ms apiece and round a quiet buddy's minute
# to a handful of them.
cpu_ns() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ n += $1 } END { printf "%.0f\n", n }'; }
rss_kb() { awk '/^VmRSS:/ { print $2 }' "/proc/$1/status"; }
# The context switches of every thread the process has now: each is one wake-up.
switches() { cat /proc/"$1"/task/*/status 2>/dev/null | awk '/^(non)?voluntary_ctxt_switches:/ { n += $2 } END { print n + 0 }'; }
private_kb() { awk '/^Private_(Clean|Dirty):/ { k += $2 } END { print k }' "/proc/$1/smaps_rollup"; }
# The private pages that are the program's whatever else runs: every written page (heap, stacks,
# the libraries' data) and the program's own file. Private memory above also counts the pages of
# library code that only this program has mapped, which turn shared as soon as any other program
# maps them: it moves by a megabyte with what else the machine runs.
own_kb() {
    awk -v exe="$(readlink "/proc/$1/exe")" '
        /^[0-9a-f]+-[0-9a-f]+ / { path = $6; next }
        /^Private_Dirty:/ { k += $2 }
        /^Private_Clean:/ && (path == "" || path == exe || path ~ /^\[/) { k += $2 }
        END { print k }' "/proc/$1/smaps"
}
median() { sort -n | awk '{ v[NR] = $1 } END { print NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# Ends a program and waits until it has gone: the buddies run once per user.
end_program() {
    kill "$1" 2>/dev/null || true
    wait_for 200 not_running "$1" || kill -9 "$1" 2>/dev/null || true
    wait_for 50 not_running "$1" || true
}

# A fresh program folder and user for each start of a buddy; the settings lines go to
# $work/config/NAME/NAME.ini.
fresh_folder() { # NAME settings lines...
    local name=$1
    shift
    rm -rf "$work/prog" "$work/config"
    mkdir -p "$work/prog/Buddies" "$work/config/$name"
    find "$dist" -maxdepth 1 -type f -exec cp -p {} "$work/prog/" \;
    cp "$dist/Buddies/Ravenelle.exe" "$dist/Buddies/Ravenelle.ini" "$work/prog/Buddies/"
    cp -R "$dist/Images" "$dist/Sounds" "$work/prog/"
    printf '%s\n' "$@" >"$work/config/$name/$name.ini"
}

# key TITLE SETUP COMMAND...: starts the program $starts times (SETUP runs before each start),
# records the median times from exec to mapped and to first picture in $work/KEY.start, and
# leaves the last start running with its process id in `pid`.
timed_starts() {
    local key=$1 title=$2 setup=$3 i line
    shift 3
    : >"$work/$key.times"
    for ((i = 1; i <= starts; i++)); do
        $setup
        line=$(XDG_CONFIG_HOME="$work/config" HOME="$work" "$tool" first-frame "$title" "$@" 2>>"$work/$key.log") ||
            { echo "$key: no picture at start $i" >&2; return 1; }
        pid=${line%% *}
        echo "${line#* }" >>"$work/$key.times"
        [ "$i" -lt "$starts" ] && end_program "$pid"
    done
    awk '{ print $1 }' "$work/$key.times" | median >"$work/$key.mapped"
    awk '{ print $2 }' "$work/$key.times" | median >"$work/$key.start"
}

# key NAME [CHECK]: settles, measures CPU, wake-ups and memory into $work/KEY.*, prints a line,
# ends `pid`. CHECK, when given, runs every 5 s meanwhile and prints "ok PLACE" or "off WHY"; the
# run fails when any sample is off, or when fewer than two came.
measure() {
    local key=$1 name=$2 check=${3-} before after woken checker=""
    sleep "$settle"
    running "$pid" || { echo "$name: ended early" >&2; return 1; }
    : >"$work/$key.checks"
    if [ -n "$check" ]; then
        (while sleep 5; do $check >>"$work/$key.checks" 2>&1 || true; done) &
        checker=$!
    fi
    before=$(cpu_ns "$pid") woken=$(switches "$pid")
    sleep "$span"
    after=$(cpu_ns "$pid") woken=$(($(switches "$pid") - woken))
    [ -n "$checker" ] && { kill "$checker"; wait "$checker" 2>/dev/null || true; }
    rss_kb "$pid" >"$work/$key.rss"
    private_kb "$pid" >"$work/$key.private"
    own_kb "$pid" >"$work/$key.own"
    echo $((after - before)) >"$work/$key.cpu"
    awk -v w="$woken" -v s="$span" 'BEGIN { print w / s }' >"$work/$key.wakeups"
    end_program "$pid"
    local started="" mapped=""
    [ -f "$work/$key.start" ] && started=$(cat "$work/$key.start") mapped=$(cat "$work/$key.mapped")
    awk -v n="$name" -v t="$(cat "$work/$key.cpu")" -v s="$span" -v r="$(cat "$work/$key.rss")" \
        -v p="$(cat "$work/$key.private")" -v st="$started" -v mp="$mapped" -v w="$(cat "$work/$key.wakeups")" 'BEGIN {
        printf "%-36s CPU %6.3f s in %d s   wake-ups %5.1f/s   RSS %5.1f MB   private %5.2f MB", n, t / 1e9, s, w, r / 1024, p / 1024
        if (st != "") printf "   start %4.0f ms (mapped %4.0f ms)", st, mp
        printf "\n" }'
    if [ -n "$check" ]; then
        local samples places
        samples=$(grep -c '^ok' "$work/$key.checks" || true)
        places=$(awk '$1 == "ok" { print $2 }' "$work/$key.checks" | sort -u | wc -l)
        if grep -q '^off' "$work/$key.checks" || [ "$samples" -lt 2 ] || [ "$places" -lt "${4:-1}" ]; then
            echo "  FAILED: the buddy was not where it belongs ($samples good samples at $places places):" >&2
            sed 's/^/    /' "$work/$key.checks" >&2
            rm -f "$work/$key.cpu" "$work/$key.wakeups"
            failed=1
        else
            echo "  (sat on its window at each of $samples looks, at $places places)"
        fi
    fi
}
failed=0

# key NAME: prints the start times of a series that is not measured further.
first_start() {
    awk -v n="$2" -v st="$(cat "$work/$1.start")" -v mp="$(cat "$work/$1.mapped")" 'BEGIN {
        printf "%-36s %54s start %4.0f ms (mapped %4.0f ms)\n", n, "", st, mp }'
}

mallowkin_free() { fresh_folder Mallowkin '[Misc]' 'Flyin=False'; }
# The settings of a buddy docked to the active window, in the folder the everyday start left: it
# writes its own settings back when it ends.
docked_settings() {
    rm -rf "$work/config"
    mkdir -p "$work/config/Mallowkin"
    printf '%s\n' '[Misc]' 'Flyin=False' '[Dock]' 'Free=False' 'Active=True' >"$work/config/Mallowkin/Mallowkin.ini"
}
bramblet_fresh() { fresh_folder Bramblet; }
nothing() { :; }

# Private memory counts the pages that only the measured program holds. A Qt program that runs
# alone would count all of Qt's library pages as its own, so a minimal Qt window keeps them
# shared throughout: what remains is what each program adds on top of a Qt program.
"$tool" minimal-window "Qt companion" >/dev/null 2>&1 &
pids+=($!)
wait_for 100 xdotool search --name "^Qt companion$"

echo "Each program alone, $starts starts (medians), then $span s after settling:"
timed_starts minimal "minimal window" nothing "$tool" minimal-window "minimal window"
measure minimal "minimal Qt frameless window"

# A buddy's first start unpacks its module and writes its settings; every later one (each
# log-in) finds both in place. The first start is timed in a fresh folder each time; the everyday
# start, which the goal is about, in the folder the last of them left.
timed_starts mallowkin_first Mallowkin mallowkin_free "$work/prog/Mallowkin"
end_program "$pid"
first_start mallowkin_first "Mallowkin, first start"
timed_starts mallowkin Mallowkin nothing "$work/prog/Mallowkin"
measure mallowkin "Mallowkin, free and awake"

# Docked to the active window: one that stands still, and then the same window shifted every
# half second. The buddy's left edge is on the window's, its bottom edge a few pixels inside the
# window's top (its dock height); a look just after a move gives it a moment to follow.
LC_ALL=C xmessage -title "Docking window" -geometry 320x160+200+400 docking >/dev/null 2>&1 &
pids+=($!)
wait_for 100 xdotool search --name "^Docking window$"
target=$(xdotool search --name "^Docking window$" | head -n1)
sits_on_target() {
    local l t bx by bw bh try
    for try in 1 2 3 4; do
        read -r l t < <(outer_top_left "$target")
        read -r bx by bw bh < <(client "$(buddy_of "$pid")")
        if [ "$bx" -eq "$l" ] && [ $((by + bh)) -ge "$t" ] && [ $((by + bh)) -le $((t + 20)) ]; then
            echo "ok $bx,$by"
            return 0
        fi
        sleep 0.25
    done
    echo "off: window at $l,$t, buddy at $bx,$by ${bw}x$bh"
}
docked_start() {
    docked_settings
    activate "$target"
    XDG_CONFIG_HOME="$work/config" HOME="$work" "$work/prog/Mallowkin" >>"$work/docked.log" 2>&1 &
    pid=$!
    wait_for 150 buddy_of "$pid"
}
docked_start
measure docked_still "Mallowkin, docked, still window" sits_on_target
docked_start
(
    x=100
    while sleep 0.5; do
        x=$(((x + 37) % 600 + 50))
        xdotool windowmove "$target" "$x" 400 2>/dev/null || exit 0
    done
) &
mover=$!
pids+=("$mover")
measure docked "Mallowkin, docked, window moving" sits_on_target 2
kill "$mover" 2>/dev/null || true

timed_starts bramblet_first Bramblet bramblet_fresh "$work/prog/Bramblet"
end_program "$pid"
first_start bramblet_first "Bramblet, first start"
timed_starts bramblet Bramblet nothing "$work/prog/Bramblet"
measure bramblet "Bramblet, awake"

if command -v xteddy >/dev/null; then
    timed_starts xteddy xteddy nothing xteddy
    measure xteddy "xteddy (still picture)"
fi
if command -v xpenguins >/dev/null; then
    xpenguins >/dev/null 2>&1 &
    pid=$!
    measure xpenguins "xpenguins (animates all the time)"
fi
[ "$failed" -eq 0 ] || echo "A docked run FAILED: its figures are left out below." >&2

# Mallowkin's sounds on a real sound server, measured by measure-sound.sh (which leaves
# SDL_AUDIODRIVER unset for its own runs): the delay from cue to sound and the end after SIGTERM.
echo
if SOUND_FIGURES="$work/sound" bash "$(dirname "$0")/measure-sound.sh" "$dist" 3 >"$work/sound.log" 2>&1; then
    grep -E '^(Sounds|  (greeting|goodbye))' "$work/sound.log" || true
else
    echo "No sound figures (measure-sound.sh failed; it needs pulseaudio and pulseaudio-utils):" >&2
    grep -v '^  pulseaudio: W' "$work/sound.log" | tail -n 5 >&2
fi
sound() { awk -v n="$1" '$1 == n { print $2 }' "$work/sound" 2>/dev/null; }

# The goals: a figure against a limit, or against a multiple of another program's figure.
value() { cat "$work/$1" 2>/dev/null || echo ""; }
goal() { # TEXT FIGURE UNIT LIMIT [REFERENCE FACTOR]: FIGURE <= LIMIT, or <= FACTOR x REFERENCE
    awk -v text="$1" -v f="$2" -v unit="$3" -v lim="$4" -v ref="${5-}" -v k="${6-}" 'BEGIN {
        if (f == "" || (k != "" && ref == "")) { printf "%-58s no figure\n", text; exit }
        if (k != "") {
            if (ref <= 0) {
                printf "%-58s %7.3f%s / %7.3f%s (goal <= %sx)  %s\n", text, f, unit, ref, unit, k, f <= 0 ? "PASS" : "FALL SHORT"
                exit
            }
            ratio = f / ref
            verdict = ratio <= k ? "PASS" : "FALL SHORT"
            printf "%-58s %7.3f%s / %7.3f%s = %5.2fx (goal <= %sx)  %s\n", text, f, unit, ref, unit, ratio, k, verdict
        } else {
            verdict = f <= lim ? "PASS" : "FALL SHORT"
            printf "%-58s %7.3f%s (goal <= %s%s)  %s\n", text, f, unit, lim, unit, verdict
        }
    }'
}
seconds() { local t; t=$(value "$1"); [ -n "$t" ] && awk -v t="$t" 'BEGIN { print t / 1e9 }'; }
mb() { local k; k=$(value "$1"); [ -n "$k" ] && awk -v k="$k" 'BEGIN { print k / 1024 }'; }

echo
echo "Goals:"
goal "Mallowkin free, CPU against xpenguins" "$(seconds mallowkin.cpu)" " s" "" "$(seconds xpenguins.cpu)" 0.3
goal "Mallowkin free, wake-ups a second" "$(value mallowkin.wakeups)" "" 4
goal "Mallowkin docked to a moving window, CPU against xpenguins" "$(seconds docked.cpu)" " s" "" "$(seconds xpenguins.cpu)" 0.5
goal "Mallowkin docked to a moving window, wake-ups a second" "$(value docked.wakeups)" "" 8
goal "Mallowkin docked to a still window, wake-ups against free" "$(value docked_still.wakeups)" "" "" "$(value mallowkin.wakeups)" 1
goal "Mallowkin resident memory" "$(mb mallowkin.rss)" " MB" 28
goal "Mallowkin private memory" "$(mb mallowkin.private)" " MB" 3.5
goal "Mallowkin start to first frame, against minimal Qt window" "$(value mallowkin.start)" " ms" "" "$(value minimal.start)" 1.15
goal "  (its first start, against the same; no goal)" "$(value mallowkin_first.start)" " ms" "" "$(value minimal.start)" 1.15 |
    sed 's/ *(goal <= 1.15x).*$//'
goal "Bramblet CPU against xpenguins" "$(seconds bramblet.cpu)" " s" "" "$(seconds xpenguins.cpu)" 0.3
goal "Bramblet wake-ups a second" "$(value bramblet.wakeups)" "" 4
goal "Bramblet resident memory" "$(mb bramblet.rss)" " MB" 28
goal "Bramblet private memory" "$(mb bramblet.private)" " MB" 3.5
goal "Bramblet start to first frame, against minimal Qt window" "$(value bramblet.start)" " ms" "" "$(value minimal.start)" 1.15
goal "Mallowkin greeting at start, cue to sound (median)" "$(sound greeting)" " ms" 150
for mode in warm quiet gone; do
    goal "Mallowkin goodbye, player $mode, cue to sound (median)" "$(sound cue_$mode)" " ms" 150
    goal "Mallowkin goodbye, player $mode, SIGTERM to end (median)" "$(sound end_$mode)" " ms" "$(sound limit)"
done
echo "(floor: the minimal Qt window's RSS $(mb minimal.rss) MB, private $(mb minimal.private) MB)"
echo "(private pages written or of the program's own file, whatever else runs: minimal Qt window $(mb minimal.own) MB," \
    "Mallowkin $(mb mallowkin.own) MB, Bramblet $(mb bramblet.own) MB)"
echo "(wake-ups: xpenguins $(value xpenguins.wakeups)/s, xteddy $(value xteddy.wakeups)/s, the minimal Qt window $(value minimal.wakeups)/s)"
exit "$failed"
