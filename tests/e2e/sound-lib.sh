# SPDX-License-Identifier: GPL-3.0-or-later
# A real sound server for the scripts that listen to Mallowkin: a private PulseAudio with nothing
# but a null sink, its monitor recorded with parec, and what the recording tells. Source it after
# e2e-lib.sh (it uses `work`, `pids`, `wait_for` and `fail`). Times are microseconds of the
# real-time clock, as bash's EPOCHREALTIME and Mallowkin's cue list (MALLOWKIN_SOUND_CUES) give
# them.

# The recording's rate: the buddies' sounds are 16 kHz mono, so nothing of them is lost.
sound_rate=16000
# A sample this far from zero is sound; below it, quiet.
sound_floor=300

now_us() { echo "${EPOCHREALTIME/./}"; }

# start_sound_server: the server, its clients pointed at it (PULSE_SERVER), and the recording of
# its sink from now on in $work/rec.raw. Sets `rec_start`: the time of the recording's first
# sample, to within a few milliseconds.
start_sound_server() {
    command -v pulseaudio >/dev/null && command -v parec >/dev/null ||
        { echo "needs pulseaudio and parec (pulseaudio-utils)" >&2; exit 2; }
    unset SDL_AUDIODRIVER
    mkdir -p "$work/pulse"
    HOME="$work/pulse" XDG_RUNTIME_DIR="$work/pulse" pulseaudio -n --daemonize=no --exit-idle-time=-1 \
        --use-pid-file=no --load="module-native-protocol-unix socket=$work/pulse/native auth-anonymous=1" \
        --load="module-null-sink sink_name=measure" >"$work/pulseaudio.log" 2>&1 &
    pids+=($!)
    export PULSE_SERVER="unix:$work/pulse/native"
    wait_for 100 pactl info || fail "the sound server did not start"
    parec -d measure.monitor --raw --format=s16le --rate=$sound_rate --channels=1 --latency-msec=5 \
        >"$work/rec.raw" 2>"$work/parec.log" &
    pids+=($!)
    wait_for 100 test -s "$work/rec.raw" || fail "nothing recorded from the sink's monitor"
    # Each look at the file's length gives the time of its first sample plus what is still on
    # its way; the smallest of many looks leaves the least of that.
    local i before size after at
    rec_start=""
    for ((i = 0; i < 40; i++)); do
        before=$(now_us)
        size=$(stat -c %s "$work/rec.raw")
        after=$(now_us)
        at=$(((before + after) / 2 - size / 2 * 1000000 / sound_rate))
        if [ -z "$rec_start" ] || [ "$at" -lt "$rec_start" ]; then rec_start=$at; fi
        sleep 0.01
    done
}

# recorded_until TIME: the recording reaches TIME.
recorded_until() { [ $(($(stat -c %s "$work/rec.raw") / 2 * 1000000 / sound_rate + rec_start)) -ge "$1" ]; }

# loud_span FILE FIRST_SAMPLE RATE: "FIRST LAST" sample numbers of the first sound from FIRST_SAMPLE
# on in FILE (raw 16-bit mono), the sound ending at 300 ms of quiet (a stream that stalls on a busy
# machine stays one sound); nothing when there is none.
loud_span() {
    tail -c +$(($2 * 2 + 1)) "$1" | od -An -v -t d2 -w2 |
        awk -v first="$2" -v floor="$sound_floor" -v gap=$(($3 * 300 / 1000)) '
            { n = first + NR - 1; loud = ($1 > floor || $1 < -floor) }
            loud && !on { on = 1; start = n }
            loud { last = n }
            on && !loud && n - last > gap { exit }
            END { if (on) print start, last }'
}

# heard_after TIME: "ONSET END" of the first sound heard after TIME; nothing when none.
heard_after() {
    local from=$((($1 - rec_start) * sound_rate / 1000000)) span
    [ "$from" -ge 0 ] || from=0
    span=$(loud_span "$work/rec.raw" "$from" "$sound_rate")
    [ -n "$span" ] || return 0
    set -- $span
    echo $((rec_start + $1 * 1000000 / sound_rate)) $((rec_start + $2 * 1000000 / sound_rate))
}

# sound_length_ms WAV: how long the sound in WAV (16-bit mono PCM, a 44-byte header) is loud, in
# milliseconds, measured as heard_after measures what is heard.
sound_length_ms() {
    local rate span
    rate=$(od -An -t u4 -j 24 -N 4 "$1" | tr -d ' ')
    span=$(tail -c +45 "$1" >"$work/source.raw" && loud_span "$work/source.raw" 0 "$rate")
    set -- $span
    echo $((($2 - $1) * 1000 / rate))
}

# cue_of NAME [AFTER]: the time Mallowkin noted when it asked for sound NAME (the first after
# AFTER), from its cue list $work/cues; nothing when it did not.
cue_of() {
    awk -v n="$1" -v after="${2:-0}" '$1 == n && $2 / 1000 > after { printf "%.0f\n", $2 / 1000; exit }' "$work/cues" 2>/dev/null
}

# cued NAME: Mallowkin has asked for sound NAME. heard TIME: a sound was heard after TIME.
cued() { [ -n "$(cue_of "$1")" ]; }
heard() { [ -n "$(heard_after "$1")" ]; }

# sound_stream: the sound server plays a stream (a player holds its device open).
sound_stream() { [ -n "$(pactl list short sink-inputs 2>/dev/null)" ]; }
no_sound_stream() { ! sound_stream; }

# goodbye_run DIST MODE: Mallowkin from the staged program folder DIST (copied to $work/prog on the
# first run), started afresh with the default buddy, its greeting awaited; then its sound player
# brought into MODE and Mallowkin ended with SIGTERM, as a log-out ends it:
#   warm   the player still holds its device from the greeting
#   quiet  the player's quiet time has passed (it let go of its device)
#   gone   the player has been killed, so the goodbye needs a new one
# Sets greet_cue greet_on greet_off (the greeting asked for, heard from and to), cue signalled on
# off ended (the goodbye asked for, the signal, the goodbye heard from and to, the program's end)
# and status (the program's exit status); an empty value for what did not happen. The caller
# judges.
goodbye_run() {
    local dist=$1 mode=$2 pid dog player span
    if [ ! -d "$work/prog" ]; then
        mkdir -p "$work/prog/Buddies"
        find "$dist" -maxdepth 1 -type f -exec cp -p {} "$work/prog/" \;
        cp "$dist/Buddies/Ravenelle.exe" "$dist/Buddies/Ravenelle.ini" "$work/prog/Buddies/"
        cp -R "$dist/Images" "$dist/Sounds" "$work/prog/"
    fi
    rm -rf "$work/config" "$work/cues"
    mkdir -p "$work/config/Mallowkin"
    printf '[Misc]\nFlyin=False\n' >"$work/config/Mallowkin/Mallowkin.ini"
    greet_cue="" greet_on="" greet_off="" cue="" on="" off="" ended=""
    MALLOWKIN_SOUND_CUES="$work/cues" XDG_CONFIG_HOME="$work/config" "$work/prog/Mallowkin" \
        >>"$work/mallowkin.log" 2>&1 &
    pid=$!
    pids+=("$pid")
    wait_for 300 buddy_of "$pid" || fail "no buddy window"
    wait_for 100 cued open || fail "the greeting was not asked for"
    greet_cue=$(cue_of open)
    wait_for 100 heard "$greet_cue" || fail "the greeting was not heard"
    span=$(heard_after "$greet_cue")
    greet_on=${span%% *}
    player=$(pgrep -P "$pid" -x SoundPlayer || true)
    case "$mode" in
    warm)
        sound_stream || fail "the player let go of its device right after the greeting"
        sleep 1
        ;;
    quiet | gone)
        wait_for 300 no_sound_stream || fail "the player held its device past its quiet time"
        sleep 1
        ;;
    esac
    if [ "$mode" = gone ]; then
        player=$(pgrep -P "$pid" -x SoundPlayer || true)
        if [ -n "$player" ]; then
            kill -KILL "$player"
            wait_for 50 not_running "$player" || fail "the player did not end when killed"
        fi
    fi
    # The program's own end, to the microsecond: it is this shell's child. The watchdog ends a
    # program that does not.
    (sleep 20 && kill -KILL "$pid") 2>/dev/null &
    dog=$!
    signalled=$(now_us)
    kill -TERM "$pid"
    status=0
    wait "$pid" 2>/dev/null || status=$?
    ended=$(now_us)
    kill "$dog" 2>/dev/null || true
    wait "$dog" 2>/dev/null || true
    cue=$(cue_of close)
    wait_for 30 recorded_until $((ended + 300000)) || true
    span=$(heard_after "$signalled")
    on=${span%% *} off=${span##* }
    span=$(heard_after "$greet_cue")
    greet_off=${span##* }
}

# What the sound server and the programs were doing, for a failure's report.
on_fail() {
    echo "cues asked for:"
    cat "$work/cues" 2>/dev/null || true
    echo "streams and clients of the sound server:"
    pactl list short sink-inputs 2>&1 || true
    pactl list short clients 2>&1 || true
    echo "sound players running:"
    pgrep -a -x SoundPlayer || true
    echo "recorded: $(($(stat -c %s "$work/rec.raw") / 2)) samples from $rec_start"
}
