#!/usr/bin/env bash
# Makes the shipped levels and maps again and writes the level report:
#   data/Data/LevelData/level1..600.json, data/Data/MapData/map0..9.json and infos.json,
#   docs/levels.md and docs/difficulty.png.
# The generator is seeded by level number, so a run gives the same files whatever the number
# of workers (JOBS, default one per core up to six). With --check it only runs the slow check of the
# shipped files (at least 98 of 100 deals winnable by the solver for every level, and the
# three player models' wins with and without the clock) and writes nothing.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${BUILD_DIR:-$root/build}"
gen="$build/tools/mahjong-levelgen"
cmake --build "$build" --target mahjong-levelgen >/dev/null
work="$build/levelgen"
mkdir -p "$work"
mode=make
[ "${1:-}" = "--check" ] && mode=check

# The levels go out in batches of 20 to JOBS workers at once (default: one per core, six
# at most, for a machine that others share; the generator is single-threaded). A batch's
# stats stay in the build tree as $mode-LEVELS.tsv.
cores="$(nproc)"
jobs="${JOBS:-$((cores < 6 ? cores : 6))}"
rm -f "$work/$mode"-*.tsv "$work/$mode"-*.err
status=0
seq 1 20 600 | xargs -P "$jobs" -I{} sh -c '
  from={}; to=$((from + 19))
  "$1" "$2" --root "$3" --levels "$from-$to" >"$4/$2-$from.tsv" 2>"$4/$2-$from.err" || { cat "$4/$2-$from.err" >&2; exit 1; }
' sh "$gen" "$mode" "$root" "$work" || status=1
if [ "$mode" = check ]; then
  awk -F'\t' '{n++; if ($7 < 98) bad++; if (min == "" || $7 < min) min = $7} END {printf "%d levels checked, %d below 98 of 100, lowest %d\n", n, bad, min}' "$work"/check-*.tsv
  exit $status
fi
[ $status -eq 0 ] || { echo "make_levels: some levels could not be made" >&2; exit 1; }
"$gen" maps --root "$root"
"$gen" report --root "$root" "$work"/make-*.tsv
gnuplot -e "datafile='$root/docs/difficulty.dat'; outfile='$root/docs/difficulty.png'" "$root/tools/levelgen/difficulty.gp"
rm -f "$root/docs/difficulty.dat"
echo "make_levels: 600 levels, 10 maps, docs/levels.md and docs/difficulty.png written"
