#!/usr/bin/env bash
# CPU of the whole game process while it idles on its start screen, in a real window:
# clock ticks over 4 s, 100 ticks per second being one full core. Needs a display;
# without one it runs itself under xvfb-run (Debian packages xvfb and libgl1-mesa-dri).
# $1: the game.
set -euo pipefail
game="${1:-build/src/app/mahjong}"
source "$(dirname "${BASH_SOURCE[0]}")/../common/display.sh"
need_display 1280x1440 "$0" "$@"
save="$(mktemp -d)"
trap 'rm -rf "$save"' EXIT
"$game" --seconds 9 --save-dir "$save" 2>/dev/null &
pid=$!
sleep 3  # start-up and the tiles' drop are over
a=$(awk '{print $14 + $15}' "/proc/$pid/stat")
sleep 4
b=$(awk '{print $14 + $15}' "/proc/$pid/stat")
wait "$pid"
echo "idle: $((b - a)) ticks in 4 s = $(awk -v t=$((b - a)) 'BEGIN { printf "%.2f", t / 4 }')% of a core"
