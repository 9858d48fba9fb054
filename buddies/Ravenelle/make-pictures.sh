#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Draws Ravenelle, a small round raven, in every pose a buddy needs, as GIFs on the see-through
# green. Shapes are drawn without anti-aliasing, so no pixel is blended into the key colour and
# the window's shape mask has clean edges. Writes into Images/ beside this script.
# Needs ImageMagick. The pictures are committed: a build never runs this.
set -euo pipefail
cd "$(dirname "$0")"
CONVERT=${CONVERT:-/usr/bin/convert}
[ -x "$CONVERT" ] || CONVERT=convert

W=150 H=180
KEY='#00ff00'
# A raven's colours: plumage near black with a blue sheen, a slate-grey beak and dark feet. No
# white front and nothing orange: those read as a penguin at buddy size.
OUTLINE='#0d0e18' BODY='#272b42' WING='#1a1d2e' BREAST='#323856' SHEEN='#56618f' LID='#3a3f5c'
BEAK='#6b7088' BEAKLINE='#0d0e18' FEET='#3f4356' PUPIL='#0d0e18' GOLD='#f5c542' FACE='#22264a'

# Points of an ellipse's part that lies above the line y = lid, as an ImageMagick polygon:
# the eyelid that has come down to `lid`. Empty when the lid is above the eye.
lid_polygon() { # cx cy rx ry lid
    awk -v cx="$1" -v cy="$2" -v rx="$3" -v ry="$4" -v lid="$5" 'BEGIN {
        top = ""; bottom = ""
        for (x = -rx; x <= rx; x += 0.5) {
            h = ry * sqrt(1 - (x / rx) ^ 2); yt = cy - h; yb = cy + h
            if (yt > lid) continue
            top = top sprintf(" %.1f,%.1f", cx + x, yt)
            yl = (yb < lid) ? yb : lid
            bottom = sprintf(" %.1f,%.1f", cx + x, yl) bottom
        }
        if (top != "") printf "polygon%s%s", top, bottom
    }'
}

# One eye. closed: 0 open ... 4 shut. (dx, dy) moves the pupil, to look somewhere.
eye() { # cx cy rx ry closed dx dy
    local cx=$1 cy=$2 rx=$3 ry=$4 closed=$5 dx=$6 dy=$7
    local d=(-stroke "$OUTLINE" -strokewidth 2 -fill white -draw "ellipse $cx,$cy $rx,$ry 0,360"
        -stroke none -fill "$PUPIL" -draw "circle $((cx + dx)),$((cy + 2 + dy)) $((cx + dx + rx / 2)),$((cy + 2 + dy))"
        -fill white -draw "circle $((cx + dx - 3)),$((cy - 2 + dy)) $((cx + dx - 1)),$((cy - 2 + dy))")
    if [ "$closed" -ge 4 ]; then
        d+=(-stroke "$OUTLINE" -strokewidth 2 -fill "$LID" -draw "ellipse $cx,$cy $rx,$ry 0,360"
            -fill none -strokewidth 2 -draw "arc $((cx - rx + 4)),$((cy - 8)) $((cx + rx - 4)),$((cy + 6)) 15,165")
    elif [ "$closed" -gt 0 ]; then
        local lid=$((cy - ry + closed * 2 * ry / 4))
        d+=(-stroke "$OUTLINE" -strokewidth 2 -fill "$LID" -draw "$(lid_polygon "$cx" "$cy" "$rx" "$ry" "$lid")")
    fi
    printf '%s\n' "${d[@]}"
}

# Whatever the pose holds in front of its belly, drawn before the face (so the beak overlaps it).
FRONT=()

# Ravenelle standing or sitting.
#   pose: stand | sit; closed: eyelids 0..4; b: breath 0..2 (the body swells upwards);
#   lookx/looky: pupils; lfoot/rfoot: how far each foot is lifted (walking); wings: down | up
bird() { # out pose closed b lookx looky lfoot rfoot wings [extra draw args...]
    local out=$1 pose=$2 closed=$3 b=$4 lookx=$5 looky=$6 lfoot=$7 rfoot=$8 wings=$9
    shift 9
    local cy rx ry eyey feety
    if [ "$pose" = sit ]; then
        cy=$((120 - b)) rx=$((56 + b / 2)) ry=$((48 + b)) eyey=$((106 - 2 * b)) feety=170
    else
        cy=$((110 - b)) rx=$((51 + b / 2)) ry=$((58 + b)) eyey=$((94 - 2 * b)) feety=172
    fi
    local top=$((cy - ry))
    local a=(-size ${W}x${H} "xc:$KEY" +antialias -stroke "$OUTLINE" -strokewidth 2)

    # Feet behind the body while standing, in front of it while sitting.
    local feet=(-fill "$FEET" -stroke "$OUTLINE"
        -draw "ellipse 59,$((feety - lfoot)) 10,4 0,360" -draw "ellipse 91,$((feety - rfoot)) 10,4 0,360")
    [ "$pose" = stand ] && a+=("${feet[@]}")

    # Wings behind the body when raised for flight.
    if [ "$wings" = up ]; then
        a+=(-fill "$WING" -stroke "$OUTLINE")
        for ang in 50 32 14; do # a fan of three feathers a side, raised high
            local len=$((ang / 6 + 21))
            a+=(-draw "translate 44,100 rotate -$ang ellipse 0,-$((len - 2)) 9,$len 0,360"
                -draw "translate 106,100 rotate $ang ellipse 0,-$((len - 2)) 9,$len 0,360")
        done
    fi

    # The wedge of the tail, showing below the body; the tuft on the head; the round body; a
    # breast a shade lighter; the blue sheen on the crown.
    local bottom=$((cy + ry))
    a+=(-fill "$WING" -stroke "$OUTLINE"
        -draw "polygon 64,$((bottom - 10)) 86,$((bottom - 10)) 92,$((bottom + 4)) 75,$((bottom + 8)) 58,$((bottom + 4))"
        -fill "$BODY"
        -draw "polygon 66,$((top + 6)) 60,$((top - 12)) 72,$((top + 2))"
        -draw "polygon 74,$((top + 4)) 76,$((top - 16)) 82,$((top + 4))"
        -draw "polygon 82,$((top + 6)) 92,$((top - 9)) 88,$((top + 8))"
        -draw "ellipse 75,$cy $rx,$ry 0,360"
        -fill "$BREAST" -stroke none -draw "ellipse 75,$((cy + ry / 2)) $((rx * 5 / 9)),$((ry * 4 / 9)) 0,360"
        -fill none -stroke "$SHEEN" -strokewidth 4
        -draw "arc $((75 - rx + 12)),$((top + 8)) $((75 + rx - 24)),$((top + 2 * ry / 3)) 195,250"
        -strokewidth 2)

    # Folded wings at the sides.
    if [ "$wings" = down ]; then
        a+=(-fill "$WING" -stroke "$OUTLINE" -strokewidth 2
            -draw "translate $((75 - rx + 6)),$((cy + 8)) rotate 12 ellipse 0,0 11,$((ry / 2)) 0,360"
            -draw "translate $((75 + rx - 6)),$((cy + 8)) rotate -12 ellipse 0,0 11,$((ry / 2)) 0,360")
    fi
    [ "$pose" = sit ] && a+=("${feet[@]}")
    a+=("${FRONT[@]}")

    # Face: eyes, then the raven's heavy beak, pointing down and hooked at its tip, and the
    # shaggy feathers of her throat below it.
    mapfile -t left < <(eye 58 "$eyey" 13 15 "$closed" "$lookx" "$looky")
    mapfile -t right < <(eye 92 "$eyey" 13 15 "$closed" "$lookx" "$looky")
    a+=("${left[@]}" "${right[@]}")
    a+=(-fill "$BODY" -stroke "$OUTLINE" -strokewidth 2
        -draw "polygon 60,$((eyey + 22)) 65,$((eyey + 33)) 70,$((eyey + 27)) 75,$((eyey + 37)) 80,$((eyey + 27)) 85,$((eyey + 33)) 90,$((eyey + 22))"
        -fill "$BEAK" -stroke "$BEAKLINE"
        -draw "polygon 63,$((eyey + 8)) 87,$((eyey + 8)) 81,$((eyey + 24)) 75,$((eyey + 34)) 71,$((eyey + 29)) 69,$((eyey + 22))"
        -draw "line 75,$((eyey + 12)) 75,$((eyey + 30))")

    "$CONVERT" "${a[@]}" "$@" +dither "$out"
}

mkdir -p Images/Normal/Blink Images/Normal/Breathe Images/Sit/Blink Images/Sit/Breathe \
    Images/Rnd Images/Walk/Left Images/Walk/Right Images/Flowers

# Blink: frame 0 is the rest frame, the lids come down until frame 4 is shut.
for k in 0 1 2 3 4; do
    bird Images/Normal/Blink/$k.gif stand $k 0 0 0 0 0 down
    bird Images/Sit/Blink/$k.gif sit $k 0 0 0 0 0 down
done

# Breathe: in and out again, so the last frame hands back to the rest frame smoothly.
breaths=(0 1 2 1 0)
for k in 0 1 2 3 4; do
    bird Images/Normal/Breathe/$k.gif stand 0 "${breaths[k]}" 0 0 0 0 down
    bird Images/Sit/Breathe/$k.gif sit 0 "${breaths[k]}" 0 0 0 0 down
done
# Frame 4 of the breath must differ from its rest frame by a pixel at least for a viewer to
# notice the breath ending; a slight glance does it.
bird Images/Normal/Breathe/4.gif stand 0 0 1 0 0 0 down
bird Images/Sit/Breathe/4.gif sit 0 0 1 0 0 0 down

# Walking to the right: the feet take turns, the body bobs; left is the mirror image.
lifts_l=(0 4 6 4 0 0) lifts_r=(0 0 0 4 6 4) bobs=(0 1 2 1 0 1)
for k in 0 1 2 3 4 5; do
    bird Images/Walk/Right/$k.gif stand 0 "${bobs[k]}" 5 0 "${lifts_l[k]}" "${lifts_r[k]}" down
    "$CONVERT" Images/Walk/Right/$k.gif -flop +dither Images/Walk/Left/$k.gif
done

# Flying in: wings up, looking where it goes.
bird Images/Rnd/Fly.gif stand 0 2 0 -4 6 6 up

# Sleeping: seated, eyes shut, a few Zs rising.
bird Images/Rnd/Sleep.gif sit 4 0 0 0 0 0 down \
    -stroke none -fill '#9fb0ff' -font DejaVu-Sans-Bold \
    -pointsize 20 -draw "text 112,52 'Z'" -pointsize 15 -draw "text 128,32 'z'" -pointsize 11 -draw "text 140,16 'z'"

# Holding up the clock: a dark face (the hour is written on it in white) centred at (75,138);
# the description places the 49 x 15 hour label there: Left 51, Top 131.
FRONT=(-stroke "$OUTLINE" -strokewidth 2 -fill "$GOLD" -draw "circle 75,138 75,106"
    -fill "$FACE" -stroke none -draw "circle 75,138 75,110"
    -fill "$GOLD" -draw "circle 75,161 75,159"
    -fill "$WING" -stroke "$OUTLINE"
    -draw "translate 40,140 rotate -25 ellipse 0,0 9,20 0,360"
    -draw "translate 110,140 rotate 25 ellipse 0,0 9,20 0,360")
bird Images/Rnd/Time.gif stand 0 0 0 5 0 0 none
FRONT=()

# Garden flowers, -3 (a bud) to 3 (in full bloom). The runtime shows none of them; they complete
# the project so that every slot of the builder has a file.
for n in -3 -2 -1 0 1 2 3; do
    s=$((n + 4)) # 1..7
    a=(-size 40x60 "xc:$KEY" +antialias -stroke '#2f6b2f' -strokewidth 3 -draw "line 20,59 20,$((58 - 5 * s))")
    a+=(-stroke '#8a3b62' -strokewidth 1 -fill '#f49ab8')
    for ang in 0 72 144 216 288; do
        a+=(-draw "translate 20,$((54 - 5 * s)) rotate $ang ellipse 0,-$((s + 2)) $((s / 2 + 2)),$((s + 2)) 0,360")
    done
    a+=(-fill "$GOLD" -stroke none -draw "circle 20,$((54 - 5 * s)) $((20 + s / 2 + 1)),$((54 - 5 * s))")
    "$CONVERT" "${a[@]}" +dither "Images/Flowers/$n.gif"
done
