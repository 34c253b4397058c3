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
# starting as a folder in use does: two copies would write over each other's saves.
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
  grep -q "is in use by another copy of the game" "$work/err" || fail "lock as a $kind: $(cat "$work/err")"
  grep -q "mahjong.lock" "$work/err" || fail "lock as a $kind does not say why: $(cat "$work/err")"
  [ -e "$work/locked/playerInfo" ] && fail "lock as a $kind: the game wrote a save"
  [ -e "$work/locked/nowhere" ] && fail "lock as a $kind: the link was followed"
done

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
    turns="$(grep -o '"turns":[0-9]*' "$work/resume/levelInPlay" | head -n 1 | cut -d: -f2)"
    [ "${turns:-0}" -ge 1 ] || fail "the level in play holds no turn: $(head -c 200 "$work/resume/levelInPlay")"
    out="$("$game" --headless --demo --level 12 --seed 3 --save-dir "$work/resume" --data "$data" 2>"$work/err")"
    grep -q "continuing level 12 at turn $turns" "$work/err" || fail "not continued at turn $turns: $(grep -i continu "$work/err")"
    echo "$out" | tail -n 1 | grep -q '"result":"win"' || fail "continued level not won: '$out'"
    got="$(echo "$out" | tail -n 1 | grep -o '"turns":[0-9]*' | cut -d: -f2)"
    [ "${got:-0}" -gt "$turns" ] || fail "the summary counts $got turns, not more than the $turns before the kill"
    [ -f "$work/resume/levelInPlay" ] && fail "the level in play stayed after the level was won"
  fi
fi

if [ "$failures" -eq 0 ]; then echo "game command line: all passed"; else echo "game command line: $failures failed"; exit 1; fi
