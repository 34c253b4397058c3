#!/usr/bin/env bash
# The widget gallery runs headless and leaves a PNG; an unknown scene is refused with 2.
set -euo pipefail
build="${1:-build}"
game="$build/src/app/mahjong"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

"$game" --headless --scene WidgetGallery --frames 20 --save-dir "$work/save" --screenshot "$work/gallery.png" >/dev/null 2>&1
if [ "$(head -c 8 "$work/gallery.png" | od -An -tx1 | tr -d ' \n')" != "89504e470d0a1a0a" ]; then
  echo "widgets smoke: the gallery left no PNG" >&2
  exit 1
fi
set +e
"$game" --headless --scene NoSuchScene --frames 2 --save-dir "$work/save" >/dev/null 2>"$work/err"
rc=$?
set -e
if [ "$rc" -ne 2 ] || ! grep -q "no scene 'NoSuchScene'" "$work/err"; then
  echo "widgets smoke: an unknown scene gave exit code $rc" >&2
  exit 1
fi
echo "widgets smoke: ok"
