#!/usr/bin/env bash
# A player's level opens at its level start popup: the run stays there (no summary line,
# no heart spent) and leaves a PNG.
set -euo pipefail
build="${1:-build}"
game="$build/src/app/mahjong"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

"$game" --headless --level 2 --seconds 2 --save-dir "$work/save" --screenshot "$work/start.png" >"$work/out" 2>"$work/err"
if [ "$(head -c 8 "$work/start.png" | od -An -tx1 | tr -d ' \n')" != "89504e470d0a1a0a" ]; then
  echo "popups smoke: the level start popup left no PNG" >&2
  exit 1
fi
if grep -q '"result"' "$work/out"; then
  echo "popups smoke: the level was played without its start popup" >&2
  exit 1
fi
echo "popups smoke: ok"
