#!/usr/bin/env bash
# Runs the built game headless on its command line: one copy per save folder, pictures
# written only over regular files, level files tried from anywhere, and the demo's summary.
set -u
game="$1"
data="$2"
work="$(mktemp -d)"
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null; wait "$p" 2>/dev/null; done
  rm -rf "$work"
}
trap cleanup EXIT
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# A second copy on a folder in use says so and exits 2, leaving the first copy's files.
mkdir -p "$work/save"
"$game" --headless --save-dir "$work/save" --seconds 600 --data "$data" >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 50); do [ -e "$work/save/mahjong.lock" ] && break; sleep 0.1; done
sleep 0.5
printf 'in flight' >"$work/save/playerInfo.tmp999999-0"
"$game" --headless --save-dir "$work/save" --frames 2 --data "$data" >/dev/null 2>"$work/err"
rc=$?
[ "$rc" -eq 2 ] || fail "second copy exited $rc, wanted 2"
grep -q "is in use by another copy of the game" "$work/err" || fail "second copy: $(cat "$work/err")"
grep -q "$work/save" "$work/err" || fail "second copy does not name the folder: $(cat "$work/err")"
[ -e "$work/save/playerInfo.tmp999999-0" ] || fail "the second copy removed the first copy's temporary file"
kill "${pids[0]}"; wait "${pids[0]}" 2>/dev/null; pids=()
# Free again: the next start takes the folder and clears the leftover.
"$game" --headless --save-dir "$work/save" --frames 2 --data "$data" >/dev/null 2>&1 || fail "start after the first copy ended"
[ -e "$work/save/playerInfo.tmp999999-0" ] && fail "a leftover temporary stayed after a start with the lock"

# A lock that cannot be taken (a folder or a symlink in its place) keeps the game from
# starting, as a folder in use does (two copies would write over each other's saves), but
# says what is wrong with the folder: no other copy holds it.
declare -A reason=([folder]="Is a directory" [link]="Too many levels of symbolic links"
  [dangling]="Too many levels of symbolic links")
for kind in folder link dangling; do
  rm -rf "$work/locked"; mkdir -p "$work/locked"
  case "$kind" in
    folder) mkdir "$work/locked/mahjong.lock" ;;
    link) : >"$work/locked/other"; ln -s "$work/locked/other" "$work/locked/mahjong.lock" ;;
    dangling) ln -s "$work/locked/nowhere" "$work/locked/mahjong.lock" ;;
  esac
  "$game" --headless --demo --career 2 --save-dir "$work/locked" --frames 30 --data "$data" >/dev/null 2>"$work/err"
  rc=$?
  [ "$rc" -eq 2 ] || fail "lock as a $kind: exited $rc, wanted 2"
  grep -q "is in use by another copy" "$work/err" && fail "lock as a $kind told as another copy: $(cat "$work/err")"
  grep -q "cannot use '$work/locked' as the save folder: cannot make $work/locked/mahjong.lock: ${reason[$kind]}" \
    "$work/err" || fail "lock as a $kind does not say why: $(cat "$work/err")"
  [ -e "$work/locked/playerInfo" ] && fail "lock as a $kind: the game wrote a save"
  [ -e "$work/locked/nowhere" ] && fail "lock as a $kind: the link was followed"
done

# A save folder the player may not write (run as the user nobody when the test runs as
# root): the reason, not another copy.
if [ "$(id -u)" -eq 0 ] && command -v setpriv >/dev/null &&
  setpriv --reuid=65534 --regid=65534 --clear-groups test -x "$game" -a -r "$data/Data/LevelData/level1.json"; then
  shared="$(mktemp -d)"
  chmod 755 "$shared"; mkdir -m 755 "$shared/readonly"
  for target in readonly readonly/new/inner; do
    setpriv --reuid=65534 --regid=65534 --clear-groups "$game" --headless --save-dir "$shared/$target" --frames 2 \
      --data "$data" >/dev/null 2>"$work/err"
    rc=$?
    [ "$rc" -eq 2 ] || fail "read-only $target exited $rc, wanted 2"
    [ "$(wc -l <"$work/err")" -eq 1 ] || fail "read-only $target: $(cat "$work/err")"
    grep -q "cannot use '$shared/$target' as the save folder: .*Permission denied" "$work/err" ||
      fail "read-only $target: $(cat "$work/err")"
  done
  rm -rf "$shared"
fi

# Standard output that cannot be written: exit 1 and one line saying so.
if [ -w /dev/full ]; then
  for flag in --help --version; do
    "$game" "$flag" >/dev/full 2>"$work/err"
    rc=$?
    [ "$rc" -eq 1 ] || fail "$flag to a full disk exited $rc, wanted 1"
    [ "$(cat "$work/err")" = "mahjong: cannot write the output: No space left on device" ] ||
      fail "$flag to a full disk: $(cat "$work/err")"
  done
fi

# The screenshot never replaces what is not a regular file.
mkfifo "$work/picture.png"
"$game" --headless --frames 2 --save-dir "$work/save" --data "$data" --screenshot "$work/picture.png" >/dev/null 2>"$work/err"
rc=$?
[ "$rc" -eq 2 ] || fail "screenshot over a FIFO exited $rc"
[ -p "$work/picture.png" ] || fail "the FIFO was replaced"
grep -q "is not a regular file" "$work/err" || fail "screenshot: $(cat "$work/err")"

# A level file from anywhere, dealt as level 1 or as the level given; its summary names
# the shuffles and bombs.
printf '%s' '{"datas":[[0,0,0,1,0,0],[0,2,0,1,0,0],[0,4,0,1,0,0],[0,6,0,1,0,0]],"time_limit":0}' >"$work/try.json"
out="$("$game" --headless --demo --seed 5 --level-file "$work/try.json" --level 30 --save-dir "$work/save" --data "$data" 2>/dev/null)"
echo "$out" | tail -n 1 | grep -Eq '^\{"level":30,"result":"win",.*"shuffles":[0-9]+,"bombs":[0-9]+\}$' || fail "level file demo: '$out'"

# Files the board cannot hold are refused before the game starts, naming the record.
printf '%s' '{"datas":[[2147483647,2,2,1,0,0]]}' >"$work/layers.json"
printf '%s' '{"datas":[[0,-5,0,1,0,0],[0,2,0,1,0,0]]}' >"$work/left.json"
for f in layers left; do
  "$game" --headless --demo --level-file "$work/$f.json" --save-dir "$work/save" --data "$data" >/dev/null 2>"$work/err"
  rc=$?
  [ "$rc" -eq 2 ] || fail "$f.json exited $rc"
  grep -q "record 0 " "$work/err" || fail "$f.json: $(cat "$work/err")"
done
mkdir "$work/folder.json"
"$game" --headless --demo --level-file "$work/folder.json" --save-dir "$work/save" --data "$data" >/dev/null 2>"$work/err"
grep -q "is a directory" "$work/err" || fail "folder as level: $(cat "$work/err")"

# expect_refusal NAME ARGS...: exit 2, one line on standard error, nothing on standard
# output; the line is kept in $work/err.
expect_refusal() {
  local name="$1"
  shift
  timeout 120 "$game" --headless --save-dir "$work/refused" "$@" >"$work/out" 2>"$work/err"
  local rc=$?
  [ "$rc" -eq 2 ] || fail "$name exited $rc, wanted 2: $(head -c 300 "$work/err")"
  [ "$(wc -l <"$work/err")" -eq 1 ] || fail "$name: stderr has $(wc -l <"$work/err") lines: $(head -c 300 "$work/err")"
  [ -s "$work/out" ] && fail "$name printed: $(head -c 200 "$work/out")"
  iconv -f UTF-8 -t UTF-8 "$work/err" >/dev/null 2>&1 || fail "$name: the error line is not UTF-8"
}

# Level files the tool's validate refuses are refused by the game too, naming the problem.
printf '%s' '{"datas":[]}' >"$work/none.json"
printf '%s' '{"datas":[[0,0,0,5,0,0],[0,2,0,5,0,0]]}' >"$work/stones.json"
printf '%s' '{"datas":[[0,0,0,2,0,0],[0,2,0,3,0,0]]}' >"$work/bears.json"
printf '%s' '{"datas":[[0,0,0,1,0,0],[0,2,0,1,0,0],[0,4,0,1,0,0]]}' >"$work/odd.json"
printf '%s' '{"datas":[[0,0,0,6,0,0],[0,2,0,1,0,0],[0,4,0,1,0,0]]}' >"$work/gold.json"
{ printf '{"datas":['; for i in $(seq 99); do printf '[0,4,6,1,0,0],'; done; printf '[0,4,6,1,0,0]]}'; } >"$work/stack.json"
printf '%s' '{"datas":[[0,0,0,5,0,0],[0,2,0,1,0,0],[0,4,0,1,0,0],[0,6,0,5,0,0]]}' >"$work/walled.json"
printf '%s' '{"datas":[[0,0,0,1,0,0],[0,2,0,1,0,0]],"tutorial_tile_ids":[999999]}' >"$work/pointer.json"
for f in none:"no tiles" stones:"no goal" bears:"nothing to match" odd:"must be even (3)" \
  gold:"GOLD tiles amount must be even (1)" stack:"overlaps tile 406" walled:"no first move" pointer:"names 999999"; do
  expect_refusal "${f%%:*}.json" --demo --level-file "$work/${f%%:*}.json" --data "$data"
  grep -q "${f#*:}" "$work/err" || fail "${f%%:*}.json: $(cat "$work/err")"
done

# The editor, a data folder without the game's data, a career past the last level and a
# name that is not text: one line each.
expect_refusal "--edit /dev/null" --edit /dev/null --data "$data"
expect_refusal "--edit a folder" --edit "$work" --data "$data"
mkdir -p "$work/empty"
expect_refusal "--data an empty folder" --data "$work/empty"
grep -q "it has no Data folder" "$work/err" || fail "--data empty: $(cat "$work/err")"
# A save folder that is a file, or lies under one: the reason with the folder.
: >"$work/afile"
for f in "$work/afile":"it is not a folder" "$work/afile/sub":"Not a directory" /dev/null:"it is not a folder"; do
  expect_refusal "--save-dir ${f%%:*}" --save-dir "${f%%:*}" --frames 2 --data "$data"
  grep -q "cannot use '${f%%:*}' as the save folder: ${f#*:}\$" "$work/err" || fail "--save-dir ${f%%:*}: $(cat "$work/err")"
done
# The dealing rules of a level past the last one shipped: refused as --level alone is.
cp "$data/Data/LevelData/level1.json" "$work/good.json"
for n in 601 100000; do
  # (--level alone refuses once the engine has started: its last line is the refusal.)
  "$game" --headless --save-dir "$work/refused" --demo --level "$n" --data "$data" >/dev/null 2>"$work/err"
  rc=$?
  [ "$rc" -eq 2 ] || fail "--level $n exited $rc, wanted 2"
  tail -n 1 "$work/err" >"$work/alone"
  expect_refusal "--level-file with --level $n" --demo --level-file "$work/good.json" --level "$n" --data "$data"
  cmp -s "$work/err" "$work/alone" || fail "--level-file with --level $n: $(cat "$work/err") / $(cat "$work/alone")"
  grep -q "cannot play level $n: " "$work/err" || fail "--level $n: $(cat "$work/err")"
done
expect_refusal "--career 601" --demo --career 601 --data "$data"
grep -q "the game ships 600 levels" "$work/err" || fail "--career 601: $(cat "$work/err")"
expect_refusal "a name that is not text" --demo --level-file "$work/gone"$'\xff\n'".json" --data "$data"
grep -q 'gone\\xff\\x0a.json' "$work/err" || fail "not escaped: $(cat "$work/err")"
expect_refusal "an unknown option" --bogus$'\xfe'

# A career stops at the last level the game ships: here a data folder of two levels.
mkdir -p "$work/small/Data/LevelData"
for e in "$data"/*; do [ "$(basename "$e")" = Data ] || ln -s "$e" "$work/small/"; done
for e in "$data"/Data/*; do [ "$(basename "$e")" = LevelData ] || ln -s "$e" "$work/small/Data/"; done
for n in 1 2; do ln -s "$data/Data/LevelData/level$n.json" "$work/small/Data/LevelData/"; done
expect_refusal "--career 3 of 2 levels" --demo --career 3 --data "$work/small"
grep -q "the game ships 2 levels" "$work/err" || fail "--career 3: $(cat "$work/err")"
out="$(timeout 300 "$game" --headless --demo --career 2 --seed 3 --save-dir "$work/career" --data "$work/small" 2>/dev/null)"
echo "$out" | tail -n 1 | grep -q '^{"career":2,"reached":2,"result":"done","stuck_at":""}$' || fail "career of two levels: $(echo "$out" | tail -n 2)"

# A level in play survives a kill: the game plays in real time (no --headless) and is
# killed after some turns; the next start continues the level where it was and the demo
# wins it. Only the turns kept in the file are known, so the check is on the continuation.
if [ -f "$data/Data/LevelData/level12.json" ]; then
  # Killed once the file holds a turn (waiting up to a minute: a busy machine, ctest -j,
  # may take far longer than a player to reach the first turn).
  mkdir -p "$work/resume"
  "$game" --demo --level 12 --seed 3 --save-dir "$work/resume" --data "$data" >/dev/null 2>&1 &
  player=$!
  for _ in $(seq 600); do
    grep -qs '"turns":[1-9]' "$work/resume/levelInPlay" && break
    kill -0 "$player" 2>/dev/null || break
    sleep 0.1
  done
  sleep 0.5
  kill -KILL "$player" 2>/dev/null; wait "$player" 2>/dev/null
  if [ ! -f "$work/resume/levelInPlay" ]; then
    fail "no level in play after the kill"
  else
    cp "$work/resume/levelInPlay" "$work/kept"
    turns="$(grep -o '"turns":[0-9]*' "$work/resume/levelInPlay" | head -n 1 | cut -d: -f2)"
    [ "${turns:-0}" -ge 1 ] || fail "the level in play holds no turn: $(head -c 200 "$work/resume/levelInPlay")"
    out="$("$game" --headless --demo --level 12 --seed 3 --save-dir "$work/resume" --data "$data" 2>"$work/err")"
    grep -q "continuing level 12 at turn $turns" "$work/err" || fail "not continued at turn $turns: $(grep -i continu "$work/err")"
    echo "$out" | tail -n 1 | grep -q '"result":"win"' || fail "continued level not won: '$out'"
    got="$(echo "$out" | tail -n 1 | grep -o '"turns":[0-9]*' | cut -d: -f2)"
    [ "${got:-0}" -gt "$turns" ] || fail "the summary counts $got turns, not more than the $turns before the kill"
    [ -f "$work/resume/levelInPlay" ] && fail "the level in play stayed after the level was won"
    # The same record with its tiles gone, or one tile made a bear, is dropped at the next
    # start without being continued, and is not offered again.
    sed -E 's/"tiles":\[\[[^]]*\](,\[[^]]*\])*\]/"tiles":[]/' "$work/kept" >"$work/resume/levelInPlay"
    grep -q '"tiles":\[\]' "$work/resume/levelInPlay" || fail "the test could not empty the tiles"
    timeout 120 "$game" --headless --frames 30 --save-dir "$work/resume" --data "$data" >/dev/null 2>"$work/err"
    grep -q "level 12, cannot be continued: .*no tile is left" "$work/err" || fail "no tiles: $(grep -i continu "$work/err")"
    [ -f "$work/resume/levelInPlay" ] && fail "a level in play without tiles stayed"
    sed -E 's/"tiles":\[\[([0-9]+),([0-9]+),([0-9]+),1,/"tiles":[[\1,\2,\3,2,/' "$work/kept" >"$work/resume/levelInPlay"
    timeout 120 "$game" --headless --frames 30 --save-dir "$work/resume" --data "$data" >/dev/null 2>"$work/err"
    grep -q "level 12, cannot be continued: .*is a smallBear where the level has a normal" "$work/err" ||
      fail "a bear: $(grep -i continu "$work/err")"
    [ -f "$work/resume/levelInPlay" ] && fail "a level in play with a bear for a tile stayed"
  fi
fi

if [ "$failures" -eq 0 ]; then echo "game command line: all passed"; else echo "game command line: $failures failed"; exit 1; fi
