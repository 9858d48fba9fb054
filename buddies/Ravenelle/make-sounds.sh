#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes Ravenelle's sounds: short, soft and friendly, 16 kHz mono 16-bit WAV, into Sounds/ beside
# this script. Needs sox. The sounds are committed: a build never runs this.
set -euo pipefail
cd "$(dirname "$0")"
mkdir -p Sounds
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
out=(-r 16000 -c 1 -b 16)
# -R: the same noise and plucks on every run, so regenerating changes nothing.
sox() { command sox -R "$@"; }
calc() { awk "BEGIN { print $1 }"; }

# A plucked note of `len` seconds that dies away.
note() { # file pitch len [gain]
    sox -n "${out[@]}" "$1" synth "$3" pluck "$2" fade q 0.005 "$3" "$(calc "$3 * 0.8")" gain "${4:--4}"
}
# A soft bell: the note with its fifth above, fading slowly.
bell() { # file pitch len
    sox -n "${out[@]}" "$tmp/b.wav" synth "$3" sine "$2" sine "$2" remix 1 2 \
        fade q 0.003 "$3" "$(calc "$3 * 0.97")" gain -6
    sox -n "${out[@]}" "$tmp/o.wav" synth "$3" sine "$(calc "$2 * 2.76")" \
        fade q 0.003 "$(calc "$3 * 0.4")" "$(calc "$3 * 0.39")" gain -18
    sox -m "$tmp/b.wav" "$tmp/o.wav" "${out[@]}" "$1" gain -3
}
# A bird's chirp: a quick sine sweep.
chirp() { # file from-to len
    sox -n "${out[@]}" "$1" synth "$3" sine "$2" fade q 0.01 "$3" 0.03 gain -8
}
silence() { sox -n "${out[@]}" "$1" trim 0 "$2"; }

# Clicks: three little plucks, picked at random when Ravenelle is clicked.
note Sounds/click1.wav E6 0.09
note Sounds/click2.wav G6 0.09
note Sounds/click3.wav B6 0.09

# Open and close: a rising and a falling arpeggio; close ends on a longer note, which is what
# the closing delay waits for.
for p in C5 E5 G5; do note "$tmp/o-$p.wav" "$p" 0.1; done
note "$tmp/o-C6.wav" C6 0.35
sox "$tmp"/o-C5.wav "$tmp"/o-E5.wav "$tmp"/o-G5.wav "$tmp"/o-C6.wav Sounds/open.wav
for p in C6 G5 E5; do note "$tmp/c-$p.wav" "$p" 0.12; done
note "$tmp/c-C5.wav" C5 0.5
sox "$tmp"/c-C6.wav "$tmp"/c-G5.wav "$tmp"/c-E5.wav "$tmp"/c-C5.wav Sounds/close.wav

# Fly: a breath of air that rises, with a chirp on top.
sox -n "${out[@]}" "$tmp/air.wav" synth 0.7 pinknoise sinc 400-3000 fade q 0.25 0.7 0.35 gain -14
chirp "$tmp/up.wav" 700-1500 0.7
sox -m "$tmp/air.wav" "$tmp/up.wav" "${out[@]}" Sounds/fly.wav

# Sleep: a soft yawn sliding down, then quiet breathing out.
sox -n "${out[@]}" "$tmp/yawn.wav" synth 0.9 sine 520-260 tremolo 5 30 fade q 0.08 0.9 0.5 gain -8
sox -n "${out[@]}" "$tmp/out.wav" synth 0.5 brownnoise lowpass 600 fade q 0.1 0.5 0.35 gain -16
sox "$tmp/yawn.wav" "$tmp/out.wav" Sounds/sleep.wav

# Chime: ding-dong for the full hour.
bell "$tmp/ding.wav" 659 0.55
bell "$tmp/dong.wav" 523 0.9
sox "$tmp/ding.wav" "$tmp/dong.wav" Sounds/chime.wav

# Ani: a happy tweet when a window mentions one of Ravenelle's words.
chirp "$tmp/t1.wav" 1800-2900 0.07
silence "$tmp/gap.wav" 0.05
chirp "$tmp/t2.wav" 2000-3200 0.09
sox "$tmp/t1.wav" "$tmp/gap.wav" "$tmp/t2.wav" "$tmp/gap.wav" "$tmp/t1.wav" Sounds/ani.wav

# ANNOY: a short indignant squawk when someone minimised Ravenelle.
sox -n "${out[@]}" "$tmp/sq.wav" synth 0.16 square 620-420 gain -18 lowpass 2200 fade q 0.01 0.16 0.05
silence "$tmp/gap2.wav" 0.04
sox "$tmp/sq.wav" "$tmp/gap2.wav" "$tmp/sq.wav" Sounds/ANNOY.wav

# Arrive: a little greeting chirp up and down.
chirp "$tmp/a1.wav" 1200-2000 0.1
chirp "$tmp/a2.wav" 2000-1500 0.12
sox "$tmp/a1.wav" "$tmp/a2.wav" Sounds/arrive.wav

# Window sounds: three soft pops.
i=1
for p in A5 C6 E6; do
    note "Sounds/window$i.wav" "$p" 0.06 -8
    i=$((i + 1))
done

# Even loudness: every sound peaks at -6 dB, the clicks and pops a little lower.
for f in Sounds/*.wav; do
    case $f in *click* | *window*) level=-10 ;; *) level=-6 ;; esac
    sox "$f" "$tmp/n.wav" gain -n "$level"
    mv "$tmp/n.wav" "$f"
done
