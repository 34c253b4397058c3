#!/usr/bin/env bash
# CPU of the whole game process while a level in play waits for its first touch, in a real
# window with the OpenGL renderer and vsync, as the game runs: the gameplay benchmark's
# BM_IdleLevelCpu rows, which go straight into the level (no home screen, no level start
# popup) and measure over 4 s once the opening animation is over. By default level 2,
# which has no tutorial, and the largest level; --level N measures level N alone.
#
#   bash bench/gameplay/idle_cpu.sh [--level N] [BENCH]
#
# Needs a display; without one it runs itself under xvfb-run, which needs the Debian
# packages xvfb and libgl1-mesa-dri (Mesa's OpenGL). BENCH: the benchmark executable.
set -euo pipefail
original=("$@")
level=""
bench=build/bench/gameplay/gameplay_bench
while [ $# -gt 0 ]; do
    case "$1" in
        --level)
            [ $# -ge 2 ] || { echo "idle_cpu.sh: --level needs a level number" >&2; exit 2; }
            level="$2"; shift 2 ;;
        --level=*) level="${1#--level=}"; shift ;;
        *) bench="$1"; shift ;;
    esac
done
if [ -n "$level" ] && ! [[ "$level" =~ ^[1-9][0-9]*$ ]]; then
    echo "idle_cpu.sh: --level needs a level number of 1 or more, not '$level'" >&2
    exit 2
fi
source "$(dirname "${BASH_SOURCE[0]}")/../common/display.sh"
need_display 1280x1440 "$0" "${original[@]}"
MAHJONG_IDLE_LEVEL="$level" "$bench" --benchmark_filter='^BM_IdleLevelCpu' --benchmark_counters_tabular=true 2>/dev/null
