#!/usr/bin/env bash
# Makes the shipped levels and maps again and writes the level report:
#   data/Data/LevelData/level1..600.json, data/Data/MapData/map0..9.json and infos.json,
#   docs/levels.md and docs/difficulty.png.
# The generator is seeded by level number, so a run gives the same files. With --check it
# only runs the slow check of the shipped files (at least 98 of 100 deals winnable by the
# solver for every level) and writes nothing.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${BUILD_DIR:-$root/build}"
gen="$build/tools/mahjong-levelgen"
cmake --build "$build" --target mahjong-levelgen >/dev/null
# The stats of the last run stay in the build tree (build/levelgen/make-map*.tsv).
work="$build/levelgen"
mkdir -p "$work"
mode=make
[ "${1:-}" = "--check" ] && mode=check

pids=()
for m in $(seq 0 9); do
  from=$((m * 60 + 1)); to=$((m * 60 + 60))
  "$gen" "$mode" --root "$root" --levels "$from-$to" >"$work/$mode-map$m.tsv" 2>"$work/$mode-map$m.err" & pids+=($!)
done
status=0
for i in "${!pids[@]}"; do
  if ! wait "${pids[$i]}"; then status=1; cat "$work/$mode-map$i.err" >&2; fi
done
if [ "$mode" = check ]; then
  awk -F'\t' '{n++; if ($7 < 98) bad++; if (min == "" || $7 < min) min = $7} END {printf "%d levels checked, %d below 98 of 100, lowest %d\n", n, bad, min}' "$work"/check-map*.tsv
  exit $status
fi
[ $status -eq 0 ] || { echo "make_levels: some levels could not be made" >&2; exit 1; }
"$gen" maps --root "$root"
"$gen" report --root "$root" "$work"/make-map*.tsv
gnuplot -e "datafile='$root/docs/difficulty.dat'; outfile='$root/docs/difficulty.png'" "$root/tools/levelgen/difficulty.gp"
rm -f "$root/docs/difficulty.dat"
echo "make_levels: 600 levels, 10 maps, docs/levels.md and docs/difficulty.png written"
