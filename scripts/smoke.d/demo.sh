#!/usr/bin/env bash
# A headless demo of a shipped level: the game plays it through the touch path and must
# win, printing the level's summary as JSON on its last line. A level that is not there
# is refused with exit code 2 and a message naming it.
set -euo pipefail
build="${1:-build}"
game="$build/src/app/mahjong"
here="$(cd "$(dirname "$0")/../.." && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

level=1
if [ ! -f "$here/data/Data/LevelData/level$level.json" ]; then
  echo "demo smoke: no shipped level $level yet; skipped"
  exit 0
fi
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
"$game" --headless --demo --level "$level" --seed 11 --save-dir "$work/save" >"$work/out" 2>"$work/err"
last="$(tail -n 1 "$work/out")"
if ! echo "$last" | grep -Eq '^\{"level":'"$level"',"result":"win","score":[0-9]+,"stars":[0-3],"turns":[0-9]+,"seconds":[0-9.]+,"shuffles":[0-9]+,"bombs":[0-9]+\}$'; then
  echo "demo smoke: level $level did not end in a win: '$last'" >&2
  tail -n 5 "$work/err" >&2
  exit 1
fi

set +e
"$game" --headless --demo --level 99999 --save-dir "$work/save" >/dev/null 2>"$work/err"
rc=$?
set -e
if [ "$rc" -ne 2 ] || ! grep -q "level99999" "$work/err"; then
  echo "demo smoke: a missing level gave exit code $rc" >&2
  exit 1
fi
echo "demo smoke: ok ($last)"
