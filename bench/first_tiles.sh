#!/usr/bin/env bash
# Process start to the first frame that shows a level's tiles, in a window, with the level
# started from the command line (`mahjong --level N --demo`, which opens the level itself).
# The game's own "first frame after N ms" line times the first frame of all, the blank one
# before the loading screen; the level's tiles come some frames later.
#
# For K = 1, 2, ... the game is started afresh, stopped after its K-th frame and its last
# frame written as a PNG; the first K whose board area shows the tile faces' colour (more
# of it than the level's empty board shows) is the frame sought. Its time is the run's
# wall time less the time the game takes to shut down (the run of one frame less the
# first frame's own line). Prints K, that time and the screenshot's path, which is kept
# to be looked at.
#
# Needs a display; without one it runs itself under xvfb-run (a 1280 x 1440 screen, so
# that the window is about 730 x 1300) and ImageMagick's convert.
# $1: the game (build/src/app/mahjong), $2: the level (296, the largest), $3: runs (3).
set -euo pipefail
game="${1:-build/src/app/mahjong}"
level="${2:-296}"
runs="${3:-3}"
source "$(dirname "${BASH_SOURCE[0]}")/common/display.sh"
need_display 1280x1440 "$0" "$@"
if ! command -v convert >/dev/null 2>&1; then
    echo "first_tiles.sh: skipped: ImageMagick's convert is missing (apt-get install imagemagick)"
    exit 0
fi
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
unset SDL_VIDEODRIVER
out="$(mktemp -d)"

# Milliseconds of one run of K frames; its "first frame" line goes to $out/log.
run_ms() {
    local k="$1" shot="$2" save t0 t1
    save="$(mktemp -d)"
    t0=$(date +%s%N)
    "$game" --level "$level" --demo --frames "$k" --screenshot "$shot" --save-dir "$save" >"$out/log" 2>&1
    t1=$(date +%s%N)
    rm -rf "$save"
    echo $(((t1 - t0) / 1000000))
}

# The share of the board area (the middle two thirds, below the HUD, above the item
# bar) in the tile faces' colour, in hundredths of a percent.
face_share() {
    convert "$1" -crop 100%x68%+0+17% +repage -fuzz 1% -fill white -opaque "srgb(252,247,235)" \
        -fill black +opaque white -format "%[fx:int(mean*10000)]" info:
}

for r in $(seq 1 "$runs"); do
    whole=$(run_ms 1 "$out/frame1.png")
    first=$(sed -n 's/.*first frame after \([0-9]*\) ms.*/\1/p' "$out/log")
    shutdown=$((whole - first))
    base=""
    for k in $(seq 2 60); do
        shot="$out/run${r}_frame$k.png"
        ms=$(run_ms "$k" "$shot")
        share=$(face_share "$shot")
        # The level's board before its tiles arrive sets the floor.
        if [ -z "$base" ]; then base=$share; continue; fi
        if [ "$share" -gt $((base + 2)) ]; then
            echo "run $r: frame $k shows the level's tiles, $((ms - shutdown)) ms after process start" \
                "(first frame of all: $first ms; shut-down $shutdown ms); $shot"
            break
        fi
    done
done
echo "screenshots kept in $out"
