#!/usr/bin/env bash
# Installs what is needed, builds, and starts the game (extra arguments go to it, e.g.
# --level 12, --demo --career 30).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
bash scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j "$(nproc)"
# The game opens at its main menu; arguments go to the game as they are.
exec build/src/app/mahjong "$@"
