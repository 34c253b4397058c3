#!/usr/bin/env bash
# The whole game holds together: a new player's career up to level 30, played by the demo
# from the main menu through the home screen, every start popup, level, win popup, gift
# box, guided step and popup on the way.
set -euo pipefail
build="${1:-build}"
game="$build/src/app/mahjong"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

"$game" --headless --demo --career 30 --seed 3 --save-dir "$work/save" >"$work/out" 2>"$work/err"
last="$(tail -n 1 "$work/out")"
if ! echo "$last" | grep -Eq '^\{"career":30,"reached":30,"result":"done","stuck_at":""\}$'; then
  echo "career smoke: the career did not reach level 30: '$last'" >&2
  tail -n 5 "$work/err" >&2
  exit 1
fi
wins="$(grep -c '"result":"win"' "$work/out")"
if [ "$wins" -lt 30 ]; then
  echo "career smoke: only $wins levels won on the way" >&2
  exit 1
fi
if ! grep -Eq '^\{"level":30,"result":"win","stars":[0-3],"gold":[0-9]+,"hearts":[0-9]+,"seconds":[0-9.]+\}$' "$work/out"; then
  echo "career smoke: no line for the win of level 30" >&2
  exit 1
fi
# The day's business on the home screen: the daily reward collected (the career starts on
# day 1 of the streak), and every claim, collect, spin and purchase reported with what it
# got and the gold after.
if ! grep -Eq '^\{"event":"daily_reward","day":1,"got":\{"Gold":[0-9]+[^}]*\},"gold":[0-9]+\}$' "$work/out"; then
  echo "career smoke: the first day's reward was not collected" >&2
  exit 1
fi
bad="$(grep '^{"event"' "$work/out" | grep -Ev '"got":\{[^}]*\},"gold":[0-9]+(,"hearts":[0-9]+)?\}$' || true)"
if [ -n "$bad" ]; then
  echo "career smoke: a daily line without what it got and the gold: $bad" >&2
  exit 1
fi
events="$(grep -c '^{"event"' "$work/out" || true)"
echo "career smoke: ok ($wins levels won, $events daily rewards, challenges, spins and purchases)"
