#!/usr/bin/env bash
# Installs the game from a build folder and runs the installed game headless:
#   1. `cmake --install` into a scratch prefix;
#   2. the Debian package (cpack), installed with dpkg -i: into the system when CI=true and
#      running as root, otherwise into a scratch root with a package database of its own.
# Each installed game must start, read the data it installed (not the build's), and exit 0;
# the desktop entry and the metainfo must pass their validators. Outside CI nothing is
# written beyond the build folder and a scratch folder, the user's saves included.
set -euo pipefail
build="${1:-build}"
build="$(cd "$build" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
# The installed game keeps its saves in the user's folder: a scratch one here.
export HOME="$work/home" XDG_DATA_HOME="$work/home/.local/share"
mkdir -p "$HOME"

run_installed() {  # run_installed GAME DATA_FOLDER: the game must start on that data folder
  local game="$1" data="$2" log="$work/run.log"
  if ! (cd "$work" && "$game" --headless --frames 10 >"$log" 2>&1); then
    echo "install check: $game --headless --frames 10 failed" >&2
    tail -n 5 "$log" >&2
    exit 1
  fi
  if ! grep -qF "data folder: $data" "$log"; then
    echo "install check: $game did not read its installed data ($data):" >&2
    grep "data folder" "$log" >&2 || true
    exit 1
  fi
  echo "-- $game: ran 10 frames on $data"
}

echo "-- cmake --install into a scratch prefix"
cmake --install "$build" --prefix "$work/prefix" >/dev/null
for f in bin/mahjong bin/mahjong-tool share/mahjong/Data/LevelData/level1.json \
         share/applications/com.tarnwick.Mahjong.desktop \
         share/icons/hicolor/512x512/apps/com.tarnwick.Mahjong.png \
         share/metainfo/com.tarnwick.Mahjong.metainfo.xml share/doc/mahjong/copyright \
         share/man/man6/mahjong.6.gz share/man/man6/mahjong-tool.6.gz share/doc/mahjong/README.md; do
  [ -e "$work/prefix/$f" ] || { echo "install check: $f was not installed" >&2; exit 1; }
done
# The manual pages: no warnings from the formatter, and the version filled in.
for page in "$work"/prefix/share/man/man6/*.6.gz; do
  warnings="$(zcat "$page" | LC_ALL=C.UTF-8 groff -ww -man -Tutf8 -z 2>&1)"
  if [ -n "$warnings" ] || zcat "$page" | grep -q '@PROJECT_VERSION@'; then
    echo "install check: the manual page $(basename "$page") is not well formed: $warnings" >&2
    exit 1
  fi
done
# The installed README's and documentation pages' links to other pages resolve where they are
# installed (pictures are not installed).
docdir="$work/prefix/share/doc/mahjong"
for page in "$docdir"/README.md "$docdir"/docs/*.md; do
  for target in $(grep -o '](\([^)#]*\.md\)' "$page" | sed 's/^](//' | grep -v '://'); do
    [ -e "$(dirname "$page")/$target" ] || {
      echo "install check: $(basename "$page") links to $target, which is not installed" >&2
      exit 1
    }
  done
done
# The CJK face is a link into the font package that resolves: absolute from a prefix outside
# /usr, like this one, and relative under /usr (DESTDIR; the package's is checked below).
font_link="$work/prefix/share/mahjong/fonts/wqy-microhei.ttc"
[ -e "$font_link" ] || { echo "install check: $font_link -> $(readlink "$font_link") resolves to nothing" >&2; exit 1; }
font_target="$(readlink "$build/data/fonts/wqy-microhei.ttc")"
DESTDIR="$work/staged" cmake --install "$build" --prefix /usr/local >/dev/null
for link in "$font_link|$font_target" \
            "$work/staged/usr/local/share/mahjong/fonts/wqy-microhei.ttc|../../../..${font_target#/usr}"; do
  if [ "$(readlink "${link%%|*}")" != "${link#*|}" ]; then
    echo "install check: ${link%%|*} -> $(readlink "${link%%|*}"), not ${link#*|}" >&2
    exit 1
  fi
done
rm -rf "$work/staged"
run_installed "$work/prefix/bin/mahjong" "$work/prefix/share/mahjong"
"$work/prefix/bin/mahjong-tool" validate "$work/prefix/share/mahjong/Data/LevelData/level1.json" >/dev/null

# A game without its data stops with a message that says where it looked.
mkdir -p "$work/lone"
cp "$work/prefix/bin/mahjong" "$work/lone/mahjong"
if [ ! -d /usr/local/share/mahjong/Data ]; then
  set +e
  (cd "$work/lone" && ./mahjong --headless --frames 10 >/dev/null 2>"$work/lone.err")
  rc=$?
  set -e
  if [ "$rc" -ne 2 ] || ! grep -q "cannot find the game's data" "$work/lone.err"; then
    echo "install check: a game without its data gave exit code $rc:" >&2
    cat "$work/lone.err" >&2
    exit 1
  fi
fi

desktop-file-validate "$work/prefix/share/applications/com.tarnwick.Mahjong.desktop"
appstreamcli validate --no-net "$work/prefix/share/metainfo/com.tarnwick.Mahjong.metainfo.xml" >/dev/null

echo "-- the Debian package"
rm -rf "$build/package"
if ! cpack --config "$build/CPackConfig.cmake" -B "$build/package" >"$work/cpack.log" 2>&1; then
  cat "$work/cpack.log" >&2
  exit 1
fi
deb="$(ls "$build"/package/mahjong_*.deb)"
dpkg-deb --info "$deb" | grep -E '^ (Package|Version|Depends):'
dpkg-deb --contents "$deb" >"$work/contents.txt"
for f in ./usr/share/doc/mahjong/copyright ./usr/share/man/man6/mahjong.6.gz ./usr/share/man/man6/mahjong-tool.6.gz \
         "./usr/share/mahjong/fonts/wqy-microhei.ttc -> ../../fonts/truetype/wqy/wqy-microhei.ttc"; do
  grep -qF " $f" "$work/contents.txt" || { echo "install check: the package holds no $f" >&2; exit 1; }
done
if [ "${CI:-}" = "true" ] && [ "$(id -u)" -eq 0 ]; then
  dpkg -i "$deb" >/dev/null
  run_installed /usr/bin/mahjong /usr/share/mahjong
  dpkg -r mahjong >/dev/null
else
  # dpkg itself, on a scratch root with a package database of its own (which knows none of
  # the system's packages, hence --force-depends); removing the package must take it all.
  mkdir -p "$work/admin/updates" "$work/admin/info" "$work/root"
  touch "$work/admin/status" "$work/admin/available"
  # The package's dependencies on the font packages, which its relative links point into,
  # stand in the scratch root as links to the system's faces.
  for face in $(dpkg-deb --contents "$deb" | sed -n 's|.* -> \.\./\.\./fonts/\(.*\)$|\1|p'); do
    mkdir -p "$work/root/usr/share/fonts/$(dirname "$face")"
    ln -s "/usr/share/fonts/$face" "$work/root/usr/share/fonts/$face"
  done
  dpkg_scratch=(dpkg --admindir="$work/admin" --instdir="$work/root" --force-depends --force-script-chrootless)
  "${dpkg_scratch[@]}" -i "$deb" >"$work/dpkg.log" 2>&1 || { cat "$work/dpkg.log" >&2; exit 1; }
  run_installed "$work/root/usr/bin/mahjong" "$work/root/usr/share/mahjong"
  "${dpkg_scratch[@]}" -r mahjong >"$work/dpkg.log" 2>&1 || { cat "$work/dpkg.log" >&2; exit 1; }
  if [ -e "$work/root/usr/bin/mahjong" ] || [ -e "$work/root/usr/share/mahjong" ]; then
    echo "install check: removing the package left the game behind" >&2
    exit 1
  fi
fi
echo "install check: ok ($(basename "$deb"), $(stat -c %s "$deb") bytes)"
