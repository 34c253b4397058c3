#!/usr/bin/env bash
# Headless demos of levels with a tutorial that blocks the board (level 1 leads through a
# pair, level 5 points at the items, level 35 pauses play under a message): the demo follows
# each tutorial as a player would and must win.
set -euo pipefail
build="${1:-build}"
game="$build/src/app/mahjong"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
for level in 1 5 35; do
  "$game" --headless --demo --level "$level" --seed 7 --save-dir "$work/save" >"$work/out" 2>"$work/err"
  last="$(tail -n 1 "$work/out")"
  if ! echo "$last" | grep -Eq '^\{"level":'"$level"',"result":"win",'; then
    echo "tutorial smoke: level $level did not end in a win: '$last'" >&2
    tail -n 5 "$work/err" >&2
    exit 1
  fi
done
echo "tutorial smoke: levels 1, 5 and 35 won through their tutorials"
