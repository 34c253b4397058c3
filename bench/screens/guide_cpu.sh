#!/usr/bin/env bash
# CPU of the whole game process on screens where only a guide's hand moves, in a real
# window, as a new player meets them (bench/gameplay/idle_cpu.sh measures a level at rest): clock ticks of /proc/PID/stat over 10 s once the
# screen has settled (6 s after the start), 100 ticks a second being one full core.
#   home     a new player's home screen, the hand on the first level's button
#   level1   the first level's start popup, with its guide
#   level3   the third level's start popup, with its guide
#
#   bash bench/screens/guide_cpu.sh [GAME] [ROWS] [WxH]
#
# GAME: the game (build/src/app/mahjong); ROWS: the rows to run (default all); WxH: the
# window (720x1280). Without a display it runs itself under xvfb-run, which needs the
# Debian package xvfb. SDL settings (SDL_RENDER_DRIVER) pass through to the game.
set -euo pipefail
game="${1:-build/src/app/mahjong}"
rows="${2:-home level1 level3}"
size="${3:-720x1280}"
source "$(dirname "${BASH_SOURCE[0]}")/../common/display.sh"
need_display 1440x3200 "$0" "$game" "$rows" "$size"
unset SDL_VIDEODRIVER
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# $1: the row's name; the rest: the game's options. A new player each time.
measure() {
    local name="$1"
    shift
    local save
    save="$(mktemp -d "$work/save.XXXX")"
    "$game" "$@" --window "$size" --seconds 18 --save-dir "$save" >"$work/$name.log" 2>&1 &
    local pid=$!
    sleep 6
    if ! kill -0 "$pid" 2>/dev/null; then
        echo "$name: the game ended early:"
        tail -n 5 "$work/$name.log"
        return 1
    fi
    local a b
    a=$(awk '{print $14 + $15}' "/proc/$pid/stat")
    sleep 10
    b=$(awk '{print $14 + $15}' "/proc/$pid/stat")
    wait "$pid" || true
    awk -v n="$name" -v t=$((b - a)) 'BEGIN { printf "%-7s %4d ticks in 10 s = %5.2f%% of a core\n", n, t, t / 10 }'
}

status=0
for row in $rows; do
    case "$row" in
        home) measure home --scene LevelSelect || status=1 ;;
        level1) measure level1 --level 1 || status=1 ;;
        level3) measure level3 --level 3 || status=1 ;;
        *) echo "guide_cpu.sh: unknown row $row (home, level1, level3)"; status=2 ;;
    esac
done
exit "$status"
