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

[ "$failures" -eq 0 ] && echo "mahjong-tool: all command-line checks passed"
exit "$failures"
