#!/usr/bin/env bash
# A headless run of the game: it must exit cleanly and leave a real PNG of its last frame;
# a wrong flag must be refused with exit code 2.
set -euo pipefail
build="${1:-build}"
game="$build/src/app/mahjong"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

"$game" --headless --frames 60 --seed 7 --save-dir "$work/save" --screenshot "$work/shot.png"
if [ ! -s "$work/shot.png" ]; then
  echo "engine smoke: no screenshot written" >&2
  exit 1
fi
if [ "$(head -c 8 "$work/shot.png" | od -An -tx1 | tr -d ' \n')" != "89504e470d0a1a0a" ]; then
  echo "engine smoke: the screenshot is not a PNG" >&2
  exit 1
fi
"$game" --headless --seconds 0.5 --save-dir "$work/save" >/dev/null 2>&1

set +e
"$game" --no-such-flag >/dev/null 2>"$work/err"
rc=$?
set -e
if [ "$rc" -ne 2 ] || ! grep -q "unknown option" "$work/err"; then
  echo "engine smoke: an unknown flag gave exit code $rc" >&2
  exit 1
fi
"$game" --version | grep -q "^mahjong "
echo "engine smoke: ok"
