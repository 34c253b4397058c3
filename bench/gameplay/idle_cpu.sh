#!/usr/bin/env bash
# CPU of the whole game process while a level waits for its first touch, in a real window
# with the OpenGL renderer and vsync, as the game runs: the gameplay benchmark's
# BM_IdleLevelCpu rows (level 2, which has no tutorial, and the largest level), measured
# over 4 s once the opening animation is over.
#
# Needs a display; without one it runs itself under xvfb-run, which needs the Debian
# packages xvfb and libgl1-mesa-dri (Mesa's OpenGL). $1: the benchmark executable.
set -euo pipefail
bench="${1:-build/bench/gameplay/gameplay_bench}"
if [ -z "${DISPLAY:-}" ]; then
    if ! command -v xvfb-run >/dev/null 2>&1; then
        echo "idle_cpu.sh: skipped: no display and no xvfb-run (apt-get install xvfb libgl1-mesa-dri)"
        exit 0
    fi
    exec xvfb-run -a -s "-screen 0 1280x1440x24" "$0" "$@"
fi
"$bench" --benchmark_filter='^BM_IdleLevelCpu' --benchmark_counters_tabular=true 2>/dev/null
