#!/usr/bin/env bash
# Installs what is needed, builds, and starts the game (extra arguments go to it, e.g.
# --level 12, --demo).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
bash scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j "$(nproc)"
# Until the home screen exists, the game opens straight into a level (the first one, or
# the one given with --level N); other arguments go to the game as they are.
args=("$@")
case " ${args[*]-} " in
  *" --level "*|*" --scene "*|*" --help "*|*" --version "*) ;;
  *) args=(--level 1 "${args[@]}") ;;
esac
exec build/src/app/mahjong "${args[@]}"
