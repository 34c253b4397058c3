#!/usr/bin/env bash
# CPU of the whole game process while it idles on its start screen, in a real window:
# clock ticks over 4 s, 100 ticks per second being one full core. Needs a display;
# without one it runs itself under xvfb-run (Debian packages xvfb and libgl1-mesa-dri).
# $1: the game.
set -euo pipefail
game="${1:-build/src/app/mahjong}"
if [ -z "${DISPLAY:-}" ]; then
    if ! command -v xvfb-run >/dev/null 2>&1; then
        echo "idle_cpu.sh: skipped: no display and no xvfb-run (apt-get install xvfb libgl1-mesa-dri)"
        exit 0
    fi
    exec xvfb-run -a -s "-screen 0 1280x1440x24" "$0" "$@"
fi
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
