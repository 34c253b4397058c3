#!/usr/bin/env bash
# The game for the browser: SDL2 built for WebAssembly from Debian's own source package,
# then the game with Debian's Emscripten, into a folder outside the source tree.
#
#   scripts/web.sh            builds (SDL2 once, then the game) into $MAHJONG_WEB_OUT
#   scripts/web.sh --setup    installs the web toolchain and the browser test's packages
#   scripts/web.sh --serve    builds, then serves the game (compressed) on http://127.0.0.1:$PORT/
#   scripts/web.sh --test     builds, then plays it in headless Chromium at phone size
#
# MAHJONG_WEB_CACHE (default ~/.cache/mahjong-web) keeps SDL2's source and build;
# MAHJONG_WEB_OUT (default <cache>/out) the game's build and its page.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cache="${MAHJONG_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/mahjong-web}"
out="${MAHJONG_WEB_OUT:-$cache/out}"
port="${PORT:-8765}"
jobs="${WEB_JOBS:-5}"
mode=build
case "${1:-}" in
  "") ;;
  --setup) mode=setup ;;
  --serve) mode=serve ;;
  --test) mode=test ;;
  --help|-h) sed -n '2,12p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
  *) echo "web.sh: unknown option '$1' (try --help)" >&2; exit 2 ;;
esac

install_packages() {
  # The web toolchain, and the header-only libraries of the desktop's lists the web build uses.
  mapfile -t wanted < <({ cat "$root/scripts/packages/web.txt"; printf '%s\n' libstb-dev nlohmann-json3-dev libtweeny-dev; } |
                        sed -e 's/#.*//' -e 's/[[:space:]]//g' | grep -v '^$')
  local missing=()
  for pkg in "${wanted[@]}"; do
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' || missing+=("$pkg")
  done
  if [ ${#missing[@]} -eq 0 ]; then echo "web: toolchain present"; return; fi
  local sudo=""
  [ "$(id -u)" -eq 0 ] || sudo=sudo
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -q
  $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
}

if [ "$mode" = setup ]; then install_packages; exit 0; fi

for tool in emcc emcmake dpkg-source apt-get; do
  command -v "$tool" >/dev/null || { echo "web: '$tool' is missing: run scripts/web.sh --setup" >&2; exit 1; }
done

# SDL2 for the web, from Debian's source package: fetched through a private source list
# (the machine's apt configuration is left as it is) and built once.
sdl_prefix="$cache/sdl2"
if [ ! -f "$sdl_prefix/.built" ]; then
  echo "web: building SDL2 for WebAssembly into $sdl_prefix"
  apt_dir="$cache/apt"
  mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$cache/src"
  release="$(. /etc/os-release && echo "${VERSION_CODENAME:-}")"
  [ -n "$release" ] || { echo "web: /etc/os-release names no VERSION_CODENAME, so no Debian release to fetch SDL2 from" >&2; exit 1; }
  echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian $release main" \
    >"$apt_dir/sources.list"
  apt_opts=(-o "Dir::Etc::SourceList=$apt_dir/sources.list" -o "Dir::Etc::SourceParts=/nonexistent"
            -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache" -o "APT::Sandbox::User=$(id -un)")
  apt-get "${apt_opts[@]}" -q update >/dev/null
  rm -rf "$cache/src" && mkdir -p "$cache/src"
  (cd "$cache/src" && apt-get "${apt_opts[@]}" -q source --download-only libsdl2 >/dev/null)
  dsc="$(ls "$cache"/src/libsdl2_*.dsc | head -1)"
  (cd "$cache/src" && dpkg-source --no-check -x "$(basename "$dsc")" sdl2 >/dev/null)
  rm -rf "$cache/sdl2-build"
  emcmake cmake -S "$cache/src/sdl2" -B "$cache/sdl2-build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$sdl_prefix" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
    -DSDL_PTHREADS=OFF -DSDL_THREADS=OFF >"$cache/sdl2-configure.log"
  cmake --build "$cache/sdl2-build" -j "$jobs" >"$cache/sdl2-build.log"
  cmake --install "$cache/sdl2-build" >/dev/null
  touch "$sdl_prefix/.built"
  echo "web: SDL2 built in ${SECONDS}s"
else
  echo "web: SDL2 for WebAssembly already built ($sdl_prefix)"
fi

# The game, with the data folder packed beside it and the page that loads both.
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"  # Emscripten's JavaScript optimiser needs acorn
mkdir -p "$out"
build="$out/build"
site="$out/site"
# A build folder made from another checkout of the game cannot be configured again from this
# one (CMake refuses): start it afresh rather than fail.
if [ -f "$build/CMakeCache.txt" ] &&
   ! grep -qxF "CMAKE_HOME_DIRECTORY:INTERNAL=$root" "$build/CMakeCache.txt"; then
  echo "web: $build was made from another checkout; building it afresh"
  rm -rf "$build"
fi
emcmake cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DMAHJONG_WERROR=ON \
  -DSDL2_DIR="$sdl_prefix/lib/cmake/SDL2" >"$out.configure.log" 2>&1 || { cat "$out.configure.log" >&2; exit 1; }
cmake --build "$build" -j "$jobs" --target mahjong
mkdir -p "$site"
rm -f "$site"/mahjong-*.data* "$site"/mahjong-*.js*  # the packages of an earlier build
# The data as the game ships it: the repository's folder with the CJK face the build links
# in, links resolved (the packer does not follow them).
stage="$out/data"
rm -rf "$stage" && cp -rL "$build/data" "$stage"
# The text faces cut to the characters the game can show (its data files and its code):
# a few tens of kilobytes instead of several megabytes.
/usr/bin/python3 "$root/src/app/web/fontsubset.py" "$stage" "$root/src" --fonts "$stage/fonts"
# The application icon is the page's icons (made from it below); the game never shows it.
rm "$stage"/UI/AppIcon.png
# What the main menu shows is preloaded (mahjong.data); the page fetches the rest once the
# main menu is on screen, in this order: the pictures of the first map and of a level
# (mahjong-play.data), the sounds (mahjong-sound.data: the game starts silent and a tune
# starts when it has come), and the other maps' pictures (mahjong-maps.data). A scene waits
# for the pictures it shows behind the closed curtain.
later="$out/later"
rm -rf "$later" && mkdir -p "$later"
take() {  # take PACKAGE FILE...: moves the files (paths under the data folder) into PACKAGE
  local package="$1" f
  shift
  for f in "$@"; do
    [ -e "$stage/$f" ] || { echo "web: $f is not in the data folder" >&2; exit 1; }
    mkdir -p "$later/$package/$(dirname "$f")"
    mv "$stage/$f" "$later/$package/$f"
  done
}
(cd "$stage" && ls Gameplay/TileFront.* UI/MapThumbs.* UI/SpinWheel.* Backgrounds/MapBg0.png \
   Backgrounds/IngameBg0.png Maps/MapView0.png Maps/MapDecor0.*) >"$out/play.list"
mapfile -t files <"$out/play.list" && take play "${files[@]}"
(cd "$stage" && ls Audio/*) >"$out/sound.list"
mapfile -t files <"$out/sound.list" && take sound "${files[@]}"
(cd "$stage" && ls Backgrounds/*.png Maps/*.png Maps/*.atlas.json | grep -v -e MenuBg -e Curtain) >"$out/maps.list"
mapfile -t files <"$out/maps.list" && take maps "${files[@]}"
python3 /usr/share/emscripten/tools/file_packager.py "$site/mahjong.data" --preload "$stage@/data" \
  --js-output="$site/mahjong-data.js" --no-node >/dev/null
for package in play sound maps; do
  python3 /usr/share/emscripten/tools/file_packager.py "$site/mahjong-$package.data" --preload "$later/$package@/data" \
    --js-output="$site/mahjong-$package.js" --no-node >/dev/null
done
cp "$build/src/app/mahjong.js" "$build/src/app/mahjong.wasm" "$site/"
cp "$root/src/app/web/index.html" "$root/src/app/web/manifest.webmanifest" "$site/"
# The icons, from the application icon the asset generator drew.
/usr/bin/python3 "$root/src/app/web/icons.py" "$root/data/UI/AppIcon.png" "$site"
# The service worker's cache is named after the build: a new build replaces the old cache.
build_id="$(cat "$site"/index.html "$site"/manifest.webmanifest "$site"/mahjong.js "$site"/mahjong.wasm \
            "$site"/mahjong-data.js "$site"/mahjong.data "$site"/mahjong-{play,sound,maps}.{js,data} |
            sha256sum | cut -c1-16)"
sed "s/@BUILD@/$build_id/" "$root/src/app/web/sw.js" >"$site/sw.js"
# Each text and code file, and the data, kept gzip-compressed beside itself for the server
# to send to a browser that takes it so.
for f in index.html manifest.webmanifest sw.js mahjong.js mahjong.wasm mahjong-data.js mahjong.data \
         mahjong-{play,sound,maps}.{js,data}; do
  gzip -9 -n -k -f "$site/$f"
done
echo "web: the game is in $site (${SECONDS}s)"

case "$mode" in
  serve)
    echo "web: serving http://127.0.0.1:$port/ (Ctrl+C stops)"
    exec /usr/bin/python3 "$root/src/app/web/serve.py" "$site" "$port"
    ;;
  test)
    shots="$out/browser-test"
    rm -rf "$shots"
    # WEB_MEASURE=1 also times a first visit over a 10 Mbit/s line with 40 ms of latency.
    /usr/bin/python3 "$root/tests/web/browser_test.py" "$site" "$shots" --bench "${WEB_BENCH_LEVEL:-144}" \
      ${WEB_MEASURE:+--measure}
    ;;
esac
