#!/usr/bin/env bash
# The game's own demo plays every shipped level with seed 1, headless, one level per job,
# JOBS at once (default: one per core), each with a save folder of its own. Prints one line
# per level that was not won, then a summary, and exits non-zero when any level was not won.
#   scripts/demo_sweep.sh [BUILD_DIR] [FIRST-LAST]     (default: build, 1-600)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-build}"
range="${2:-1-600}"
game="$build/src/app/mahjong"
if [ ! -x "$game" ]; then
  echo "demo sweep: no game at $game (build it first)" >&2
  exit 2
fi
first="${range%-*}"
last="${range#*-}"
case "$first$last" in
  '' | *[!0-9]*)
    echo "demo sweep: '$range' is not a range of levels like 1-600" >&2
    exit 2 ;;
esac
if [ "$first" -lt 1 ] || [ "$first" -gt "$last" ]; then
  echo "demo sweep: '$range' is not a range of levels like 1-600" >&2
  exit 2
fi
jobs="${JOBS:-$(nproc)}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

start="$(date +%s)"
# One line per level in $work/results: "N<TAB>summary JSON or what went wrong".
seq "$first" "$last" | xargs -P "$jobs" -I{} sh -c '
  n={}; save="$(mktemp -d "$2/save-$n-XXXXXX")"
  "$1" --headless --demo --level "$n" --seed 1 --save-dir "$save" >"$2/out-$n" 2>"$2/err-$n"
  rc=$?
  line="$(tail -n 1 "$2/out-$n")"
  [ -n "$line" ] || line="$(tail -n 1 "$2/err-$n")"
  [ $rc -eq 0 ] || line="exit code $rc: $line"
  printf "%s\t%s\n" "$n" "$line" >"$2/result-$n"
  rm -rf "$save"
' sh "$game" "$work"
seconds=$(($(date +%s) - start))

total=0
won=0
for n in $(seq "$first" "$last"); do
  total=$((total + 1))
  line="$(cut -f2- "$work/result-$n" 2>/dev/null || echo "no result")"
  case "$line" in
    '{"level":'"$n"',"result":"win"'*) won=$((won + 1)) ;;
    *) echo "level $n not won: $line" ;;
  esac
done
echo "demo sweep: $won of $total levels won (levels $first-$last, seed 1, $jobs jobs, ${seconds} s)"
[ "$won" -eq "$total" ]
