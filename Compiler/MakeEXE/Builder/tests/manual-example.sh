#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The example session of the manual page, run word for word as a new user would: a fresh home
# in which Mallowkin never ran, two pictures (the sample's open and shut eyes) and the commands of
# the page's Example, Builder in place of mallowkin-builder. It holds when every command
# succeeds, the module and its description are where the page says, and the Extractor unpacks
# the module.
# Usage: manual-example.sh MANUAL_PAGE BUILDER EXTRACTOR SAMPLE_BLINK_FOLDER
set -euo pipefail
page=$(realpath "$1") builder=$(realpath "$2") extractor=$(realpath "$3") blink=$(realpath "$4")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME=$work/home
unset XDG_DATA_HOME XDG_CONFIG_HOME
mkdir -p "$HOME" "$work/maker"
cp "$blink/0.gif" "$work/maker/open.gif"
cp "$blink/4.gif" "$work/maker/shut.gif"

# The commands between .nf and .fi after ".SS Example", the page's escapes undone.
sed -n '/^\.SS Example/,/^\.fi/p' "$page" | sed -n '/^\.nf/,/^\.fi/p' | grep -v '^\.' |
    sed -e 's/\\-/-/g' -e 's/\\e$/\\/' >"$work/example.sh"
grep -q -- '--compile' "$work/example.sh" || { echo "FAIL: no example found in $page" >&2; exit 1; }
mkdir -p "$work/bin"
ln -s "$builder" "$work/bin/mallowkin-builder"
cd "$work/maker"
if ! PATH="$work/bin:$PATH" bash -e "$work/example.sh" >"$work/out" 2>&1; then
    echo "FAIL: the manual page's example fails for a new user:" >&2
    cat "$work/example.sh" "$work/out" >&2
    exit 1
fi
buddies=$HOME/.local/share/Mallowkin/Buddies
for file in Face.exe Face.ini; do
    [ -s "$buddies/$file" ] || { echo "FAIL: the example made no $buddies/$file" >&2; exit 1; }
done
"$extractor" "$buddies/Face.exe" -Extract || { echo "FAIL: the Extractor refuses the example's module" >&2; exit 1; }
cmp -s "$buddies/Images/Normal/Blink/4.gif" shut.gif || { echo "FAIL: the shut eyes are not Blink 4" >&2; exit 1; }
echo "ok: the manual page's example makes a buddy in a new user's home"
