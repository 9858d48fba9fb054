#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Composes the about window's music, a gentle music-box tune of about half a minute, and
# writes it as About.mp3 with ID3 tags. Needs sox and lame; commit the file it writes.
set -euo pipefail
cd "$(dirname "$0")"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
rate=22050
beat=0.5 # seconds per crotchet

# Melody: note and length in crotchets; "r" rests. Four phrases of four bars.
melody=(
  E5 1 G5 1 C6 1 G5 1   A5 1 G5 1 E5 2      F5 1 A5 1 G5 1 E5 1   D5 3 r 1
  E5 1 G5 1 C6 1 D6 1   E6 1 D6 1 C6 2      A5 1 C6 1 B5 1 G5 1   C6 3 r 1
  A5 1 C6 1 A5 1 F5 1   G5 1 E5 1 C5 2      F5 1 E5 1 D5 1 F5 1   E5 2 D5 2
  E5 1 G5 1 C6 1 G5 1   A5 1 B5 1 C6 2      D6 1 B5 1 G5 1 D5 1   C5 4
)
# One chord a bar, as a soft pad under the tune.
chords=(
  "C3 E3 G3" "F3 A3 C4" "F3 A3 C4" "G3 B3 D4"
  "C3 E3 G3" "C3 E3 A3" "F3 A3 D4" "G3 B3 D4"
  "F3 A3 C4" "C3 E3 G3" "D3 F3 A3" "G3 B3 D4"
  "C3 E3 G3" "F3 A3 C4" "G3 B3 D4" "C3 E3 G3"
)

parts=()
for ((i = 0; i < ${#melody[@]}; i += 2)); do
  note=${melody[i]} len=$(awk "BEGIN { print ${melody[i + 1]} * $beat }")
  out="$tmp/m$(printf %03d $i).wav"
  if [ "$note" = r ]; then
    sox -n -r $rate -c 1 "$out" trim 0 "$len"
  else
    sox -n -r $rate -c 1 "$out" synth "$len" pluck "$note" vol 0.6 fade q 0.005 "$len" 0.08
  fi
  parts+=("$out")
done
sox "${parts[@]}" "$tmp/melody.wav"

parts=()
bar=$(awk "BEGIN { print 4 * $beat }")
for ((i = 0; i < ${#chords[@]}; i++)); do
  read -r a b c <<<"${chords[i]}"
  out="$tmp/c$(printf %03d $i).wav"
  for n in "$a" "$b" "$c"; do
    sox -n -r $rate -c 1 "$tmp/tone-$n.wav" synth "$bar" sine "$n" vol 0.2 fade h 0.3 "$bar" 0.4
  done
  sox -m "$tmp/tone-$a.wav" "$tmp/tone-$b.wav" "$tmp/tone-$c.wav" "$out"
  parts+=("$out")
done
sox "${parts[@]}" "$tmp/pad.wav"

sox -m "$tmp/melody.wav" "$tmp/pad.wav" "$tmp/tune.wav" reverb 35 50 60 gain -n -3 \
  fade t 0 "$(awk "BEGIN { print 64 * $beat }")" 2.5
lame --quiet -m m -b 64 --resample 22.05 --add-id3v2 --tt "Mallowkin Lullaby" --ta "Mallowkin" \
  --tl "Mallowkin" --ty 2026 --tc "Composed for the about window" "$tmp/tune.wav" About.mp3
echo "About.mp3 written ($(stat -c %s About.mp3) bytes)"
