#!/usr/bin/env bash
# Installs what is needed, builds, and runs every check of the game:
#   1. the release build (warnings are errors) and its tests (unit, scene, data validation,
#      headless game runs), then its install and its Debian package, each run headless
#   2. a clang build with AddressSanitizer + UndefinedBehaviorSanitizer, its tests,
#      and a short run of every libFuzzer target
#   3. the smoke checks of scripts/smoke.d (headless game runs), when present
#   4. the browser build played in headless Chromium, when the web toolchain is installed
# Exits non-zero on the first failure. FUZZ_SECONDS sets each fuzzer's run (default 15).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
export SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-dummy}"
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
jobs="$(nproc)"
fuzz_seconds="${FUZZ_SECONDS:-15}"
passed=0

count_ctest() {  # reads "N% tests passed, F tests failed out of T" from a ctest log
  local total
  total="$(sed -n 's/.*tests failed out of \([0-9]*\).*/\1/p' "$1" | tail -1)"
  passed=$((passed + ${total:-0}))
}

generator_of() {  # the generator a build folder was configured with, Ninja for a new one
  local found
  found="$(sed -n 's/^CMAKE_GENERATOR:INTERNAL=//p' "$1/CMakeCache.txt" 2>/dev/null || true)"
  echo "${found:-Ninja}"
}

bash scripts/setup.sh

echo "== release build"
cmake -S . -B build -G "$(generator_of build)" -DCMAKE_BUILD_TYPE=Release -DMAHJONG_WERROR=ON -DBUILD_TESTING=ON >/dev/null
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs" 2>&1 | tee build/ctest.log
count_ctest build/ctest.log

echo "== install and package"
bash scripts/install_check.sh build
passed=$((passed + 1))

echo "== sanitizer build (ASan + UBSan) with the fuzz targets"
CC=clang-14 CXX=clang++-14 cmake -S . -B build-asan -G "$(generator_of build-asan)" -DCMAKE_BUILD_TYPE=Debug \
  -DMAHJONG_SANITIZE=ON -DMAHJONG_FUZZ=ON -DMAHJONG_BENCH=OFF -DMAHJONG_WERROR=ON -DBUILD_TESTING=ON >/dev/null
cmake --build build-asan -j "$jobs"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-asan --output-on-failure -j "$jobs" 2>&1 | tee build-asan/ctest.log
count_ctest build-asan/ctest.log

echo "== fuzzing, ${fuzz_seconds}s per target"
while IFS= read -r target; do
  name="$(basename "$target")"
  work="$(mktemp -d)"
  if [ -d "fuzz/corpus/$name" ]; then cp -r "fuzz/corpus/$name/." "$work/"; fi
  # The shipped levels seed the readers of levels: inputs of real size (0.4 to 3.6 KB)
  # from the first run on. The solver's input starts with a seed byte.
  case "$name" in
    fuzz_level_reader) cp data/Data/LevelData/*.json "$work/" ;;
    fuzz_solver)
      for f in data/Data/LevelData/*.json; do
        { printf '\007'; cat "$f"; } >"$work/$(basename "$f")"
      done ;;
  esac
  echo "-- $name"
  # Inputs up to 8 KB from the first run on (no slow growth of the length): every shipped
  # level fits, with room for a damaged one to grow.
  "$target" -max_total_time="$fuzz_seconds" -max_len=8192 -len_control=0 -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    "$work" 2>&1 | tail -3
  rm -rf "$work"
  passed=$((passed + 1))
done < <(find build-asan/fuzz -type f -name 'fuzz_*' -perm -u+x 2>/dev/null | sort)

if [ -d scripts/smoke.d ]; then
  echo "== smoke runs"
  for check in scripts/smoke.d/*.sh; do
    [ -e "$check" ] || continue
    echo "-- $check"
    bash "$check" build
    passed=$((passed + 1))
  done
fi

# The browser build, played by touch in headless Chromium, where its toolchain is there
# (scripts/setup.sh installs it; a machine set up for the desktop alone skips it).
if command -v emcc >/dev/null && command -v chromium >/dev/null && command -v chromedriver >/dev/null &&
   /usr/bin/python3 -c 'import selenium' 2>/dev/null; then
  echo "== browser build and test"
  WEB_JOBS="$jobs" bash scripts/web.sh --test
  passed=$((passed + 1))
else
  echo "== browser test skipped: the web toolchain is not installed (scripts/web.sh --setup installs it)"
fi

echo "all checks: $passed passed, 0 failed"
