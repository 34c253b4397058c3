#!/usr/bin/env bash
# Peak resident memory and CPU of the whole game process playing a level through in a real
# window (OpenGL, vsync), as a player's machine runs it: `mahjong --level N --demo`, which
# ends with its level. Prints the peak (GNU time's maximum resident set size) and the CPU
# over the whole run and over its first 10 s of play.
#
# Needs a display; without one it runs itself under xvfb-run (a 1280 x 1440 screen, so that
# the window is about 730 x 1300), which needs the Debian packages xvfb and
# libgl1-mesa-dri (Mesa's OpenGL). $1: the game, $2: the level (472, on which the figures in
# docs/performance.md were measured; the largest level is 296, with 195 tiles).
set -euo pipefail
game="${1:-build/src/app/mahjong}"
level="${2:-472}"
source "$(dirname "${BASH_SOURCE[0]}")/../common/display.sh"
need_display 1280x1440 "$0" "$@"
if [ ! -x /usr/bin/time ]; then
    echo "window_memory.sh: skipped: GNU time is missing (apt-get install time)"
    exit 0
fi
save="$(mktemp -d)"
report="$(mktemp)"
trap 'rm -rf "$save" "$report"' EXIT
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
/usr/bin/time -f "%M %U %S %e" -o "$report" "$game" --level "$level" --demo --save-dir "$save" >/dev/null 2>&1 &
pid=$!
sleep 2  # start-up and the level's opening
game_pid="$(pgrep -P "$pid" -n || true)"
first10=""
if [ -n "$game_pid" ]; then
    a=$(awk '{print $14 + $15}' "/proc/$game_pid/stat")
    sleep 10
    if [ -r "/proc/$game_pid/stat" ]; then
        b=$(awk '{print $14 + $15}' "/proc/$game_pid/stat")
        first10="$(awk -v t=$((b - a)) 'BEGIN { printf "%.0f", t / 10 }')"
    fi
fi
wait "$pid" || true
read -r kb user sys wall <"$report"
peak="$(awk -v k="$kb" 'BEGIN { printf "%.1f", k / 1024 }')"
cpu="$(awk -v u="$user" -v s="$sys" -v w="$wall" 'BEGIN { printf "%.0f", 100 * (u + s) / w }')"
echo "level $level in a window: peak resident memory $peak MB; CPU $cpu% of a core over the ${wall} s run${first10:+, ${first10}% over 10 s of play from 2 s in}"
