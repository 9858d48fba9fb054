# Helpers shared by the desktop test scripts; source it once `work` (the script's temporary
# folder) is set.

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

# stage_mallowkin MALLOWKIN E2E_TOOL: a program folder "$work/prog" (also in `prog`) holding
# Mallowkin and the buddy module TestBuddy.exe, a script that copies the test buddy's files into
# Buddies/ when started with -Extract; and the settings folder.
stage_mallowkin() {
    prog="$work/prog"
    mkdir -p "$prog/Buddies" "$XDG_CONFIG_HOME/Mallowkin"
    cp "$1" "$prog/Mallowkin"
    "$2" make-buddy "$work/fixture"
    cat >"$prog/Buddies/TestBuddy.exe" <<EOS
#!/bin/sh
[ "\$1" = -Extract ] || exit 2
cp -R "$work/fixture/." "\$(dirname "\$0")/"
EOS
    chmod +x "$prog/Buddies/TestBuddy.exe"
}
