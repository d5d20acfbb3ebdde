#!/usr/bin/env bash
# Draws the busy window's three clips (short, calm, looping animated GIFs) with
# ImageMagick. Run once by hand; the GIFs are committed and packed at build time.
set -euo pipefail
cd "$(dirname "$0")"
IM=/usr/bin/convert
BG='#e6e6e6'
DOT_OFF='#c9d6b0'
DOT_ON='#88c002'
DOT_MID='#b0d35a'
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

folder() { # x y
    local x=$1 y=$2
    echo "fill #e9b949 stroke #a87a14 stroke-width 1.2
      roundrectangle $x,$((y+4)) $((x+30)),$((y+26)) 2,2
      fill #d9a434 roundrectangle $x,$((y+1)) $((x+12)),$((y+7)) 2,2
      fill #f4cd6a polygon $((x+3)),$((y+11)) $((x+33)),$((y+11)) $((x+29)),$((y+26)) $((x)),$((y+26))"
}

sheet() { # x y
    local x=$1 y=$2
    echo "fill white stroke #7d7d7d stroke-width 1.2
      polygon $x,$y $((x+17)),$y $((x+24)),$((y+7)) $((x+24)),$((y+30)) $x,$((y+30))
      fill #dcdcdc polygon $((x+17)),$y $((x+17)),$((y+7)) $((x+24)),$((y+7))
      stroke #a9c96b stroke-width 1.5
      line $((x+5)),$((y+12)) $((x+19)),$((y+12))
      line $((x+5)),$((y+17)) $((x+19)),$((y+17))
      line $((x+5)),$((y+22)) $((x+14)),$((y+22))"
}

disk() { # x y
    local x=$1 y=$2
    echo "fill #4f6d7a stroke #2f4650 stroke-width 1.2
      polygon $x,$y $((x+24)),$y $((x+28)),$((y+4)) $((x+28)),$((y+28)) $x,$((y+28))
      fill #d7e0e4 stroke none rectangle $((x+6)),$((y+1)) $((x+21)),$((y+10))
      fill #4f6d7a rectangle $((x+16)),$((y+3)) $((x+19)),$((y+8))
      fill white rectangle $((x+4)),$((y+15)) $((x+24)),$((y+27))
      stroke #a9c96b stroke-width 1.5
      line $((x+7)),$((y+19)) $((x+21)),$((y+19))
      line $((x+7)),$((y+23)) $((x+17)),$((y+23))"
}

# Five dots between two icons; a soft highlight walks from the first icon to the second.
travel() { # out left-icon right-icon
    local out=$1 left=$2 right=$3 frames=() f i col
    for f in $(seq 0 9); do
        local dots=""
        for i in 0 1 2 3 4; do
            col=$DOT_OFF
            [ $((f / 2)) -eq $i ] && col=$DOT_ON
            # The neighbour fades: the next one in on odd frames, the last one out on even.
            if [ $((f % 2)) -eq 1 ]; then
                [ $((f / 2 + 1)) -eq $i ] && col=$DOT_MID
            else
                [ $((f / 2 - 1)) -eq $i ] && col=$DOT_MID
            fi
            local cx=$((62 + i * 14))
            dots+=" fill $col circle $cx,22 $((cx + 3)),22"
        done
        $IM -size 180x44 "xc:$BG" -draw "$($left 14 7)" -draw "$($right 138 6)" \
            -draw "stroke none $dots" "$tmp/f$f.png"
        frames+=("$tmp/f$f.png")
    done
    $IM -delay 11 -loop 0 "${frames[@]}" -layers Optimize "$out"
}

# A ring of eight dots turning slowly, for the short operations.
spinner() { # out
    local out=$1 frames=() f i
    for f in $(seq 0 7); do
        local draw="stroke none"
        for i in $(seq 0 7); do
            local age=$(((f - i + 8) % 8)) col
            case $age in
            0) col=$DOT_ON ;;
            1) col=$DOT_MID ;;
            2) col='#bed49a' ;;
            *) col=$DOT_OFF ;;
            esac
            local cx cy
            cx=$(awk -v i="$i" 'BEGIN { printf "%.1f", 22 + 14 * sin(i * 3.14159265 / 4) }')
            cy=$(awk -v i="$i" 'BEGIN { printf "%.1f", 22 - 14 * cos(i * 3.14159265 / 4) }')
            draw+=" fill $col circle $cx,$cy $(awk -v c="$cx" 'BEGIN { printf "%.1f", c + 3.6 }'),$cy"
        done
        $IM -size 44x44 "xc:$BG" -draw "$draw" "$tmp/s$f.png"
        frames+=("$tmp/s$f.png")
    done
    $IM -delay 10 -loop 0 "${frames[@]}" -layers Optimize "$out"
}

travel loading.gif folder sheet
travel saving.gif sheet disk
spinner decompress.gif
ls -l loading.gif saving.gif decompress.gif
