#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Mallowkin installed under a read-only prefix, on a real desktop (run inside desktop-session.sh),
# started by a user with a fresh home: the default buddy shows, unpacked into the user's data
# folder, and its opening sound plays through the installed sound player; "debug" writes Debug.log in the user's state folder; Change Buddy lists the installed
# buddy and one in the user's Buddies folder, and switching to each works; Bramblet shows her
# pictures from the prefix; and the prefix is exactly as installed afterwards (a listing of
# names, kinds, modes, sizes and times).
# As root, a folder without write permission is still writable, so the programs run as the user
# "nobody" then; the listing before and after is compared either way.
# Usage: installed-e2e.sh BUILD_DIR [SHOTS_DIR]
set -euo pipefail
build=$1
shots=${2:-}

source "$(dirname "$0")/e2e-lib.sh"
chmod 755 "$work" # the user the programs run as reaches the prefix and its home through it
prefix="$work/prefix"
# The read-only prefix must be writable again before the shared clean-up removes it.
on_cleanup() { chmod -R u+w "$work" 2>/dev/null || true; }
home="$work/home"
log="$work/mallowkin.log"
state="$home/.local/state/Mallowkin"
own="$home/.local/share/Mallowkin/Buddies"
on_fail() { [ -f "$state/Debug.log" ] && sed 's/^/  Debug.log: /' "$state/Debug.log"; }

echo "== installed into a read-only prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null
listing() { (cd "$prefix" && find . -printf '%p %y %m %s %T@ %l\n' | LC_ALL=C sort); }
# The commands carry Linux names; their usage texts name them so, and the program folder's
# names are not installed.
for program in mallowkin mallowkin-builder bramblet; do
    [ -x "$prefix/bin/$program" ] || fail "bin/$program is not installed"
    "$prefix/bin/$program" --help | grep "^Usage: $program\( \|$\)" >/dev/null ||
        fail "bin/$program --help does not name $program: $("$prefix/bin/$program" --help | head -n1)"
done
for program in Mallowkin Builder Bramblet; do
    [ ! -e "$prefix/bin/$program" ] || fail "bin/$program is installed under the program folder's name"
done
for program in Extractor SoundPlayer; do
    [ -x "$prefix/libexec/mallowkin/$program" ] || fail "libexec/mallowkin/$program is not installed"
done
[ -f "$prefix/share/mallowkin/Buddies/Ravenelle.exe" ] || fail "the default buddy is not installed"
chmod -R a-w "$prefix"
listing >"$work/before"

# The user: "nobody" when this runs as root, with a home, runtime folder and log of its own.
mkdir -p "$home/.config/Mallowkin" "$work/runtime"
chmod 700 "$work/runtime"
# The buddy stands still at 100,80 (1500,1200 twips) rather than flying in.
printf '[Misc]\nFlyin=False\n[Form]\nLeft=1500\nTop=1200\n' >"$home/.config/Mallowkin/Mallowkin.ini"
# A module of the user's own: the default buddy's, with a description of its own.
mkdir -p "$own"
cp "$prefix/share/mallowkin/Buddies/Ravenelle.exe" "$own/Twin.exe"
sed 's/^Words=.*/Words=twin|second/' "$prefix/share/mallowkin/Buddies/Ravenelle.ini" >"$own/Twin.ini"
grep -q '^Words=twin|second' "$own/Twin.ini" || fail "the user's module has no description of its own"
as_user=()
if [ "$(id -u)" -eq 0 ]; then
    chown -R nobody:nogroup "$home" "$work/runtime"
    touch "$log" && chown nobody:nogroup "$log"
    as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
fi
setting() { ini_value "$home/.config/Mallowkin/Mallowkin.ini" "$1" "$2"; }
has_box() { [ -n "$(boxes "$1")" ]; }
stored() { [ "$(setting File EXEname)" = "$1" ]; }
# (xdotool fails when it finds none: that is a count of 0.)
shown_windows() { { xdotool search --onlyvisible --class Mallowkin 2>/dev/null || true; } | wc -l; }
unpacked() { cmp -s "$own/Settings.ini" "$1"; }

echo "== the default buddy from the prefix, unpacked into the user's folder"
audio="$work/runtime/audio.raw"
env -i PATH="$PATH" DISPLAY="$DISPLAY" HOME="$home" XDG_RUNTIME_DIR="$work/runtime" \
    QT_QPA_PLATFORM=xcb SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$audio" \
    "${as_user[@]}" "$prefix/bin/mallowkin" debug >>"$log" 2>&1 &
pid=$!
pids+=($pid)
wait_for 200 buddy_window || fail "no buddy window"
# The opening sound, played by the sound player from libexec/mallowkin/.
sounded() { [ "$(tr -d '\000' <"$audio" | head -c 16 | wc -c)" -gt 0 ]; }
wait_for 100 sounded || fail "the opening sound did not play"
wait_for 100 unpacked "$prefix/share/mallowkin/Buddies/Ravenelle.ini" || fail "Ravenelle was not unpacked into $own"
[ -f "$own/Images/Normal/Blink/0.gif" ] || fail "no pictures in the user's Buddies folder"
wait_for 100 test -s "$state/Debug.log" || fail "no Debug.log in the state folder $state"
grep -q '^Loaded buddy: Ravenelle.exe' "$state/Debug.log" || fail "Debug.log does not name the buddy"
if [ -n "$shots" ]; then
    mkdir -p "$shots"
    import -window root "$shots/installed-default.png"
fi

# Opens Change Buddy from the buddy's menu, picks row $1 (1 = first) of the list and applies it.
change_buddy() {
    local before select
    # The buddy restarts after a change: its menu opens once it is back.
    wait_for 100 buddy_window || fail "no buddy window to open the menu of"
    before=$(shown_windows)
    xdotool mousemove 175 190 click 3
    menu_open() { [ "$(shown_windows)" -gt "$before" ]; }
    wait_for 100 menu_open || fail "the buddy's menu did not open"
    xdotool key Down Return # the menu's first entry: Change Buddy
    wait_for 100 xdotool search --onlyvisible --name '^Select a buddy$' || fail "no selection window"
    select=$(xdotool search --onlyvisible --name '^Select a buddy$' | head -n1)
    activate "$select" || true
    eval "$(xdotool getwindowgeometry --shell "$select")"
    # The list starts at 40, 50 (first row clicked), Apply sits at 172, 180.
    xdotool mousemove $((X + 70)) $((Y + 56)) click 1
    [ "$1" -gt 1 ] && xdotool key --repeat $(($1 - 1)) Down
    if [ -n "$shots" ]; then
        sleep 0.5 # only for the picture
        import -window root "$shots/installed-select-$1.png"
    fi
    xdotool mousemove $((X + 210)) $((Y + 189)) click 1
    wait_for 100 has_box Mallowkin || fail "no \"New buddy applied\" box"
    confirm Mallowkin
    # The next change must not find this selection window still closing.
    select_gone() { ! xdotool search --onlyvisible --name '^Select a buddy$'; }
    wait_for 100 select_gone || fail "the selection window stays after Apply"
}

echo "== Change Buddy lists the user's module below the installed one; switching to it works"
change_buddy 2
wait_for 150 stored Twin.exe || fail "EXEname is $(setting File EXEname), not Twin.exe"
wait_for 100 unpacked "$own/Twin.ini" || fail "Twin.exe's description was not unpacked"
wait_for 100 buddy_window || fail "no buddy window after the change"

echo "== and back to the installed one"
change_buddy 1
wait_for 150 stored Ravenelle.exe || fail "EXEname is $(setting File EXEname), not Ravenelle.exe"
wait_for 100 unpacked "$prefix/share/mallowkin/Buddies/Ravenelle.ini" || fail "Ravenelle was not unpacked again"
has_box Mallowkin && fail "a message box is left: $(xdotool getwindowname "$(boxes Mallowkin | head -n1)")"
running "$pid" || fail "the program ended"

kill -TERM "$pid"
wait_for 200 not_running "$pid" || fail "the program did not end on SIGTERM"

echo "== Bramblet shows her pictures from the prefix"
# She is 105 x 140 pixels; at 4500,1500 twips her middle is at 352,170.
mkdir -p "$home/.config/Bramblet"
printf '[Form]\nLeft=4500\nTop=1500\n' >"$home/.config/Bramblet/Bramblet.ini"
[ "$(id -u)" -eq 0 ] && chown -R nobody:nogroup "$home/.config/Bramblet"
env -i PATH="$PATH" DISPLAY="$DISPLAY" HOME="$home" XDG_RUNTIME_DIR="$work/runtime" \
    QT_QPA_PLATFORM=xcb SDL_AUDIODRIVER=dummy \
    "${as_user[@]}" "$prefix/bin/bramblet" >>"$log" 2>&1 &
bpid=$!
pids+=($bpid)
bramblet_drawn() { p=$(pixel 352 170); [ -n "$p" ] && [ "$p" != 0,0,0 ]; }
wait_for 200 bramblet_drawn || fail "Bramblet is not drawn at 352,170: $(pixel 352 170)"
[ -n "$shots" ] && import -window root "$shots/installed-bramblet.png"
kill -TERM "$bpid"
wait_for 200 not_running "$bpid" || fail "Bramblet did not end on SIGTERM"

echo "== the prefix is as installed"
listing >"$work/after"
diff "$work/before" "$work/after" >&2 || fail "the prefix changed"
echo "ok: installed Mallowkin ran from a read-only prefix and wrote only to the user's folders"
