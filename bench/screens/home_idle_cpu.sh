#!/usr/bin/env bash
# CPU of the whole game process while the home screen is left alone with its heart
# countdown running, in a real window (run under xvfb-run on a machine without a display):
# clock ticks over 10 s, 100 ticks per second being one full core. $1: the game.
set -euo pipefail
game="${1:-build/src/app/mahjong}"
save="$(mktemp -d)"
trap 'rm -rf "$save"' EXIT
# A player past the first levels, with hearts to wait for, so the countdown runs.
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$game" --headless --demo --career 3 --save-dir "$save" >/dev/null 2>&1
"$game" --scene LevelSelect --seconds 20 --save-dir "$save" >/dev/null 2>&1 &
pid=$!
sleep 6  # start-up and the entry are over
a=$(awk '{print $14 + $15}' "/proc/$pid/stat")
sleep 10
b=$(awk '{print $14 + $15}' "/proc/$pid/stat")
wait "$pid" || true
echo "idle home screen: $((b - a)) ticks in 10 s = $(awk -v t=$((b - a)) 'BEGIN { printf "%.2f", t / 10 }')% of a core"
