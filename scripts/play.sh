#!/usr/bin/env bash
# Installs what is needed, builds, and starts the game (extra arguments go to it).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
bash scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)"
if [ -x build/src/app/mahjong ]; then
  exec build/src/app/mahjong --data "$root/data" "$@"
fi
# The game's window is not built yet: show the designers' tool instead.
exec build/tools/mahjong-tool --help
