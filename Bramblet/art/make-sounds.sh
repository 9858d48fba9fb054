#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes Bramblet's sounds: a little music box and a hedgehog's sniffs and squeaks, 22.05 kHz mono
# 16-bit WAV, into Sounds/ beside this script. Needs sox. The sounds are committed: a build never
# runs this.
set -euo pipefail
cd "$(dirname "$0")"
mkdir -p Sounds
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
out=(-r 22050 -c 1 -b 16)
# -R: the same noise on every run, so regenerating changes nothing.
sox() { command sox -R "$@"; }
calc() { awk "BEGIN { print $1 }"; }

# A music-box note: a sine and its octave that ring out quickly.
tine() { # file pitch len
    sox -n "${out[@]}" "$tmp/t1.wav" synth "$3" sine "$2" fade q 0.002 "$3" "$(calc "$3 * 0.95")" gain -6
    sox -n "${out[@]}" "$tmp/t2.wav" synth "$3" sine "$(calc "$2 * 2")" \
        fade q 0.002 "$(calc "$3 * 0.5")" "$(calc "$3 * 0.48")" gain -16
    sox -m "$tmp/t1.wav" "$tmp/t2.wav" "${out[@]}" "$1"
}
# A squeak: a short sine that slides, with a quick tremble.
squeak() { # file from-to len
    sox -n "${out[@]}" "$1" synth "$3" sine "$2" tremolo 28 40 fade q 0.01 "$3" 0.04 gain -8
}
# A sniff: a puff of filtered noise.
sniff() { # file len band
    sox -n "${out[@]}" "$1" synth "$2" whitenoise sinc "$3" fade q 0.01 "$2" "$(calc "$2 * 0.6")" gain -10
}
silence() { sox -n "${out[@]}" "$1" trim 0 "$2"; }

# brim1-3: what a click on her says, picked at random: a sniff, a squeak, a sniff-squeak.
sniff "$tmp/s.wav" 0.08 1500-5000
sniff Sounds/brim1.wav 0.12 1200-4500
squeak Sounds/brim2.wav 1400-1900 0.12
silence "$tmp/g.wav" 0.03
squeak "$tmp/q.wav" 1700-1300 0.1
sox "$tmp/s.wav" "$tmp/g.wav" "$tmp/q.wav" Sounds/brim3.wav

# Open and close: the music box runs up and down; close ends on a longer note and stays well
# inside the two seconds the program waits for it.
n=0
for p in 523 659 784; do tine "$tmp/o$n.wav" "$p" 0.13; n=$((n + 1)); done
tine "$tmp/o3.wav" 1047 0.45
sox "$tmp"/o0.wav "$tmp"/o1.wav "$tmp"/o2.wav "$tmp"/o3.wav Sounds/open.wav
n=0
for p in 1047 784 659; do tine "$tmp/c$n.wav" "$p" 0.14; n=$((n + 1)); done
tine "$tmp/c3.wav" 523 0.7
sox "$tmp"/c0.wav "$tmp"/c1.wav "$tmp"/c2.wav "$tmp"/c3.wav Sounds/close.wav

# Sleep: a little yawn sliding down, then a soft snuffly snore.
sox -n "${out[@]}" "$tmp/yawn.wav" synth 0.8 sine 700-330 tremolo 6 25 fade q 0.06 0.8 0.4 gain -9
sox -n "${out[@]}" "$tmp/snore.wav" synth 0.6 brownnoise lowpass 500 tremolo 9 70 fade q 0.15 0.6 0.3 gain -14
sox "$tmp/yawn.wav" "$tmp/snore.wav" Sounds/sleep.wav

# Chime: the music box plays the hour, three notes and a held one.
n=0
for p in 784 659 523; do tine "$tmp/h$n.wav" "$p" 0.22; n=$((n + 1)); done
tine "$tmp/h3.wav" 784 0.8
sox "$tmp"/h0.wav "$tmp"/h1.wav "$tmp"/h2.wav "$tmp"/h3.wav Sounds/chime.wav

# Chibi: somebody minimised her; two quick indignant squeaks.
squeak "$tmp/k1.wav" 1200-2200 0.09
squeak "$tmp/k2.wav" 1500-2600 0.12
silence "$tmp/g2.wav" 0.05
sox "$tmp/k1.wav" "$tmp/g2.wav" "$tmp/k2.wav" Sounds/chibi.wav

# Even loudness: every sound peaks at -6 dB, the clicks a little lower.
for f in Sounds/*.wav; do
    case $f in *brim*) level=-9 ;; *) level=-6 ;; esac
    sox "$f" "$tmp/n.wav" gain -n "$level"
    mv "$tmp/n.wav" "$f"
done
