#!/usr/bin/env bash
# CPU of the whole game process while a level waits for its first touch, in a real window
# (run under xvfb-run on a machine without a display): clock ticks over 4 s, 100 ticks per
# second being one full core. $1: the game, $2: the level.
set -euo pipefail
game="${1:-build/src/app/mahjong}"
level="${2:-1}"
save="$(mktemp -d)"
trap 'rm -rf "$save"' EXIT
"$game" --level "$level" --seconds 12 --save-dir "$save" >/dev/null 2>&1 &
pid=$!
sleep 6  # start-up and the opening animation are over
a=$(awk '{print $14 + $15}' "/proc/$pid/stat")
sleep 4
b=$(awk '{print $14 + $15}' "/proc/$pid/stat")
wait "$pid" || true
echo "idle level $level: $((b - a)) ticks in 4 s = $(awk -v t=$((b - a)) 'BEGIN { printf "%.2f", t / 4 }')% of a core"
