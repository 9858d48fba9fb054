# SPDX-License-Identifier: GPL-3.0-or-later
# The desktops the buddies are tried on, each started headless and private to the caller: source
# it after e2e-lib.sh, then `start_desktop NAME` sets DISPLAY (and WAYLAND_DISPLAY for a Wayland
# session) and returns once the window manager handles windows; whatever it starts ends with the
# caller (e2e-lib's `pids`). It returns 3 when the desktop is not installed here, 1 when it did
# not start. Also here, for the desktop started: `shot FILE` (a picture of the screen as the user
# sees it, or status 3 where no tool can take one), `switch_workspace N` and `desktop_kind`.
# Home, configuration and runtime folders are the caller's ($HOME, $XDG_*).

desktop_name=
desktop_kind() { case "$desktop_name" in *-wayland | sway | weston) echo wayland ;; *) echo x11 ;; esac; }

# The desktops, in the order the tables show them.
all_desktops=(openbox openbox+picom mutter kwin xfwm4 xfwm4+compositor i3 mutter-wayland kwin-wayland sway weston)

# Each desktop's programs; a desktop whose programs are not all installed is not tried.
desktop_programs() {
    case "$1" in
    openbox) echo "Xvfb openbox" ;;
    openbox+picom) echo "Xvfb openbox picom" ;;
    mutter) echo "Xvfb mutter dbus-daemon" ;;
    kwin) echo "Xvfb kwin_x11 dbus-daemon" ;;
    xfwm4 | xfwm4+compositor) echo "Xvfb xfwm4 dbus-daemon" ;;
    i3) echo "Xvfb i3" ;;
    mutter-wayland) echo "mutter Xwayland dbus-daemon" ;;
    kwin-wayland) echo "kwin_wayland Xwayland dbus-daemon" ;;
    sway) echo "sway Xwayland swaymsg" ;;
    weston) echo "weston Xwayland" ;;
    *) echo "unknown-desktop-$1" ;;
    esac
}

desktop_installed() {
    local p
    for p in $(desktop_programs "$1"); do command -v "$p" >/dev/null || return 1; done
}

# A session bus of the desktop's own: the big window managers ask for one.
start_session_bus() {
    local address
    address=$(dbus-daemon --session --fork --nopidfile --print-address=1 --print-pid=1 2>"$work/dbus.log") || return 1
    DBUS_SESSION_BUS_ADDRESS=$(echo "$address" | head -n1)
    export DBUS_SESSION_BUS_ADDRESS
    pids+=("$(echo "$address" | sed -n 2p)")
}

start_xvfb() {
    exec 3>"$work/display"
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -br >"$work/xvfb.log" 2>&1 &
    pids+=($!)
    exec 3>&-
    wait_for 300 test -s "$work/display" || return 1
    export DISPLAY=":$(head -n1 "$work/display")"
}

wm_claimed() { xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'; }
# The desktop handles windows once a probe window is managed (WM_STATE Normal); window managers
# claim the screen well before they handle anything. A probe not managed in 5 s is made anew.
wm_handles_windows() {
    local probe _ ready=1
    wait_for 600 wm_claimed || return 1
    probe_managed() { xprop -name desktop-probe WM_STATE | grep -q Normal; }
    probe_gone() { ! xwininfo -name desktop-probe; }
    for _ in $(seq 1 12); do
        xmessage -title desktop-probe -geometry +0+0 probe >/dev/null 2>&1 &
        probe=$!
        wait_for 50 probe_managed && ready=0
        kill "$probe" 2>/dev/null || true
        wait "$probe" 2>/dev/null || true
        wait_for 100 probe_gone || return 1
        [ "$ready" = 0 ] && return 0
    done
    return 1
}

# A compositing manager owns the selection _NET_WM_CM_S<screen> while it draws the windows.
compositor_running() { "$e2e_tool" selection-owner _NET_WM_CM_S0 | grep -qv '^0x0$'; }

# The environment a Wayland compositor gives the programs it starts: its clients' DISPLAY and
# WAYLAND_DISPLAY, written by a small program it runs.
session_env_command() { echo "env >$work/session.env.tmp && mv $work/session.env.tmp $work/session.env; exec sleep 100000"; }
env_reporter() { echo "sh -c '$(session_env_command)'"; }
take_session_env() {
    wait_for 600 test -s "$work/session.env" || return 1
    DISPLAY=$(sed -n 's/^DISPLAY=//p' "$work/session.env")
    WAYLAND_DISPLAY=$(sed -n 's/^WAYLAND_DISPLAY=//p' "$work/session.env")
    [ -n "$DISPLAY" ] && [ -n "$WAYLAND_DISPLAY" ] || return 1
    export DISPLAY WAYLAND_DISPLAY XDG_SESSION_TYPE=wayland
    # mutter and KWin let into their XWayland only the clients that hold its cookie.
    local cookie
    cookie=$(sed -n 's/^XAUTHORITY=//p' "$work/session.env")
    if [ -n "$cookie" ]; then export XAUTHORITY=$cookie; fi
}

start_desktop() {
    desktop_name=$1
    desktop_installed "$1" || return 3
    unset WAYLAND_DISPLAY
    export XDG_SESSION_TYPE=x11
    case "$1" in
    openbox | openbox+picom)
        start_xvfb || return 1
        openbox --sm-disable >"$work/wm.log" 2>&1 &
        pids+=($!)
        wm_handles_windows || return 1
        if [ "$1" = openbox+picom ]; then
            picom --backend xrender --no-fading-openclose >"$work/picom.log" 2>&1 &
            pids+=($!)
            wait_for 300 compositor_running || return 1
        fi
        ;;
    mutter)
        start_xvfb && start_session_bus || return 1
        mutter --x11 --replace --sm-disable >"$work/wm.log" 2>&1 &
        pids+=($!)
        wm_handles_windows || return 1
        ;;
    kwin)
        start_xvfb && start_session_bus || return 1
        QT_QPA_PLATFORM=xcb kwin_x11 --replace >"$work/wm.log" 2>&1 &
        pids+=($!)
        wm_handles_windows || return 1
        ;;
    xfwm4 | xfwm4+compositor)
        start_xvfb && start_session_bus || return 1
        local compositor=off
        [ "$1" = xfwm4+compositor ] && compositor=on
        xfwm4 --replace --compositor=$compositor >"$work/wm.log" 2>&1 &
        pids+=($!)
        wm_handles_windows || return 1
        if [ "$compositor" = on ]; then wait_for 300 compositor_running || return 1; fi
        ;;
    i3)
        start_xvfb || return 1
        # The smallest configuration: no bar, no wizard; the buddies get no rule of their own.
        printf 'font pango:monospace 8\nworkspace_layout default\n' >"$work/i3.conf"
        i3 -c "$work/i3.conf" >"$work/wm.log" 2>&1 &
        pids+=($!)
        wm_handles_windows || return 1
        ;;
    mutter-wayland)
        start_session_bus || return 1
        mutter --wayland --headless --virtual-monitor 1024x768 -- \
            sh -c "$(session_env_command)" >"$work/wm.log" 2>&1 &
        pids+=($!)
        take_session_env && wm_handles_windows || return 1
        ;;
    kwin-wayland)
        start_session_bus || return 1
        # It splits the command it runs at spaces, quotes and all: the command is a script.
        session_env_command >"$work/report-env.sh"
        # The package gives kwin_wayland a file capability, which a container without that
        # capability refuses to run; a copy of the program has none.
        cp "$(command -v kwin_wayland)" "$work/kwin_wayland"
        QT_QPA_PLATFORM=wayland "$work/kwin_wayland" --virtual --xwayland --width 1024 --height 768 \
            "sh $work/report-env.sh" >"$work/wm.log" 2>&1 &
        pids+=($!)
        take_session_env && wm_handles_windows || return 1
        ;;
    sway)
        # sway refuses to run as root: it runs as nobody, in a runtime folder of nobody's.
        local runtime="$work/sway-runtime"
        mkdir -p "$runtime"
        chmod 700 "$runtime"
        local as=()
        if [ "$(id -u)" = 0 ]; then
            chown nobody "$runtime" "$work"
            as=(runuser -u nobody --)
        fi
        # Its XWayland lets in only its own user: root's clients are let in first.
        printf 'xwayland enable\noutput HEADLESS-1 resolution 1024x768 position 0,0\nexec xhost +si:localuser:root && %s\n' \
            "$(env_reporter)" >"$work/sway.conf"
        chmod 644 "$work/sway.conf"
        "${as[@]}" env XDG_RUNTIME_DIR="$runtime" HOME="$runtime" WLR_BACKENDS=headless \
            WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1 sway -c "$work/sway.conf" >"$work/wm.log" 2>&1 &
        pids+=($!)
        take_session_env || return 1
        # swaymsg finds sway by its socket, in nobody's runtime folder.
        SWAYSOCK=$(ls "$runtime"/sway-ipc.*.sock 2>/dev/null | head -n1)
        export SWAYSOCK
        WAYLAND_DISPLAY="$runtime/$WAYLAND_DISPLAY"
        wm_handles_windows || return 1
        ;;
    weston)
        weston --backend=headless-backend.so --use-pixman --xwayland --debug --socket="desktop-$$" \
            --width=1024 --height=768 --no-config >"$work/wm.log" 2>&1 &
        pids+=($!)
        listening() { grep -q 'xserver listening on display :[0-9]' "$work/wm.log"; }
        wait_for 300 listening || return 1
        export WAYLAND_DISPLAY="desktop-$$"
        DISPLAY=":$(sed -n 's/.*xserver listening on display :\([0-9]*\).*/\1/p' "$work/wm.log" | head -n1)"
        export DISPLAY XDG_SESSION_TYPE=wayland
        wm_handles_windows || return 1
        ;;
    *) return 3 ;;
    esac
}

# shot FILE: the screen as the user sees it, as a PNG.
shot() {
    case "$desktop_name" in
    sway) grim "$1" 2>/dev/null ;;
    weston) (cd "$work" && rm -f wayland-screenshot*.png && weston-screenshooter >/dev/null 2>&1 &&
        mv "$(ls -t wayland-screenshot*.png | head -n1)" "$1") ;;
    mutter-wayland | kwin-wayland) return 3 ;;
    *) import -window root "$1" 2>/dev/null ;;
    esac
}

# switch_workspace N: shows workspace N (from 0); status 3 where the desktop has no workspaces.
switch_workspace() {
    case "$desktop_name" in
    i3) i3-msg -q "workspace $(($1 + 1))" ;;
    sway) swaymsg -q "workspace $(($1 + 1))" ;;
    weston) return 3 ;;
    *)
        local count
        count=$(xprop -root _NET_NUMBER_OF_DESKTOPS 2>/dev/null | awk '{ print $3 }')
        [ -n "$count" ] || return 3
        [ "$count" -gt "$1" ] || wmctrl -n $(($1 + 1)) || return 3
        wmctrl -s "$1"
        ;;
    esac
}
