#!/usr/bin/env bash
# Installs what building and running the game needs (scripts/packages/game.txt), builds the
# game alone in a folder of its own (build-play: the tests, benchmarks and tools are not
# built), and starts it (extra arguments go to it, e.g. --level 12, --demo --career 30).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
bash scripts/setup.sh game
build=build-play
# A folder configured before keeps its generator; a new one is made with Ninja.
generator="$(sed -n 's/^CMAKE_GENERATOR:INTERNAL=//p' "$build/CMakeCache.txt" 2>/dev/null || true)"
cmake -S . -B "$build" -G "${generator:-Ninja}" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" --target mahjong
# The game opens at its main menu; arguments go to the game as they are.
exec "$build/src/app/mahjong" "$@"
