#!/usr/bin/env bash
# Runs the built mahjong-tool on small level files: exit codes and the shape of stdout and
# stderr as CI and the designers' scripts rely on them.
set -u
tool="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# expect CODE STDOUT_LINES STDERR_LINES ARGS...
expect() {
  local code="$1" outLines="$2" errLines="$3"
  shift 3
  "$tool" "$@" >"$work/out" 2>"$work/err"
  local got=$?
  [ "$got" -eq "$code" ] || fail "$* exited $got, wanted $code"
  [ "$(wc -l <"$work/out")" -eq "$outLines" ] || fail "$*: stdout has $(wc -l <"$work/out") lines, wanted $outLines"
  [ "$(wc -l <"$work/err")" -eq "$errLines" ] || fail "$*: stderr has $(wc -l <"$work/err") lines, wanted $errLines"
}

printf '%s' '{"datas":[[0,4,6,1,0,0],[0,6,6,1,0,0]],"is_hard_level":false,"time_limit":0,"tutorial_tile_ids":[]}' >"$work/two.json"
printf '%s' '{"datas":[[0,4,6,1]]}' >"$work/short.json"
printf '%s' '{"datas":[[0,4,6,1,0,0]]}' >"$work/odd.json"

expect 0 1 0 info "$work/two.json"
expect 0 1 0 free "$work/two.json"
expect 0 1 0 free "$work/two.json" --id 406
expect 0 1 0 pair "$work/two.json" 406 606
expect 0 1 0 deal "$work/two.json" --level 1 --seed 3
expect 0 1 0 shuffle "$work/two.json"
expect 0 1 0 roundtrip "$work/two.json"
expect 0 1 0 validate "$work/two.json"
expect 1 1 0 validate "$work/two.json" "$work/odd.json" "$work/short.json"
expect 2 0 1 info "$work/short.json"
expect 2 0 1 info "$work/absent.json"
expect 2 0 1 deal "$work/two.json"
expect 2 0 1 validate
expect 2 0 1 nonsense
# Levels that cannot be won are refused; a run of a billion deals is refused at once;
# bytes that are not text in a file's name or content never stop the tool.
printf '%s' '{"datas":[]}' >"$work/none.json"
printf '%s' '{"datas":[[0,0,0,5,0,0],[0,2,0,5,0,0]]}' >"$work/stones.json"
printf '%s' '{"datas":[[0,0,0,2,0,0],[0,2,0,2,0,0]]}' >"$work/bears.json"
expect 1 1 0 validate "$work/none.json"
expect 1 1 0 validate "$work/stones.json"
expect 1 1 0 validate "$work/bears.json"
expect 2 0 1 solve "$work/two.json" --level 1 --seeds 1000000000
printf '{"datas":[[0,4,6,1,0,0]],"x":"\xff"}' >"$work/bad"$'\xfe'".json"
expect 1 1 0 validate "$work/bad"$'\xfe'".json"
expect 2 0 1 info "$work/bad"$'\xfe'".json"
iconv -f UTF-8 -t UTF-8 "$work/err" >/dev/null 2>&1 || fail "the error line is not UTF-8: $(od -c "$work/err" | head -n 3)"
"$tool" --help >/dev/null || fail "--help failed"
# The tool's page of the documentation lists each command with the usage the tool's help
# gives it, and no help line runs past 100 columns.
readme="$(dirname "$0")/../../docs/mahjong-tool.md"
awk '/^    mahjong-tool [a-z-]/ { sub(/^    /, ""); sub(/  +.*$/, ""); print }' "$readme" >"$work/readme-usages"
for name in $("$tool" --help | awk '/^  [a-z]/ { print $1 }'); do
  usage="$("$tool" "$name" --help | head -n 1 | sed 's/^usage: //')"
  grep -qxF "$usage" "$work/readme-usages" || fail "docs/mahjong-tool.md does not show \"$usage\""
done
long="$("$tool" --help | awk 'length > 100')"
[ -z "$long" ] || fail "help lines over 100 columns: $long"

[ "$("$tool" roundtrip "$work/two.json")" = "$(cat "$work/two.json")" ] || fail "roundtrip changed the text"
[ "$("$tool" deal "$work/two.json" --level 9 --seed 12)" = "$("$tool" deal "$work/two.json" --level 9 --seed 12)" ] ||
  fail "the same seed dealt differently"
grep -q 'short.json' <("$tool" info "$work/short.json" 2>&1) || fail "the error does not name the file"

# A result lost on its way out (a full disk, a closed standard output) fails the run with
# one line on stderr.
if [ -w /dev/full ]; then
  for args in "info $work/two.json" "--help" "validate $work/two.json"; do
    # shellcheck disable=SC2086 # the words of one command line
    "$tool" $args >/dev/full 2>"$work/err"
    code=$?
    [ "$code" -eq 1 ] || fail "$args >/dev/full exited $code, wanted 1"
    [ "$(wc -l <"$work/err")" -eq 1 ] || fail "$args >/dev/full: stderr has $(wc -l <"$work/err") lines, wanted 1"
  done
fi
"$tool" validate "$work/two.json" >&- 2>"$work/err"
code=$?
[ "$code" -eq 1 ] || fail "validate with standard output closed exited $code, wanted 1"
[ "$(wc -l <"$work/err")" -eq 1 ] || fail "validate with standard output closed: stderr has $(wc -l <"$work/err") lines"

# The last level the tool deals is the last level the game ships.
levels="$(dirname "$0")/../../data/Data/LevelData"
last="$("$tool" info "$work/two.json" --level 100000 2>&1 | sed -n 's/.*the game ships \([0-9]*\) levels.*/\1/p')"
if [ -z "$last" ] || [ ! -f "$levels/level$last.json" ] || [ -e "$levels/level$((last + 1)).json" ]; then
  fail "the tool's last level \"$last\" is not the last level in $levels"
fi
"$tool" deal "$work/two.json" --level "$last" >/dev/null || fail "deal refused the last level $last"

[ "$failures" -eq 0 ] && echo "mahjong-tool: all command-line checks passed"
exit "$failures"
