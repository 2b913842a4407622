#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the plain build, then the
# AddressSanitizer + UndefinedBehaviorSanitizer build, the level file check, and a few seconds of
# each fuzz target on its checked-in corpus.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/setup.sh"
export SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-offscreen}"
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
jobs="$(nproc)"

werror=OFF
if [ "${CI:-}" = "true" ]; then werror=ON; fi

echo "== build (Release)"
"$root/scripts/build.sh" "$root/build" -DCMAKE_BUILD_TYPE=Release -DJL_WERROR=$werror
echo "== level files"
"$root/build/tools/levels/jadeloom-levels" check --root "$root/resources"
echo "== tests"
ctest --test-dir "$root/build" --output-on-failure -j "$jobs"

echo "== build (AddressSanitizer + UndefinedBehaviorSanitizer)"
"$root/scripts/build.sh" "$root/build-asan" -DCMAKE_BUILD_TYPE=Debug -DJL_SANITIZE=ON \
  -DJL_BUILD_BENCH=OFF -DJL_WERROR=$werror
echo "== tests under the sanitizers"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir "$root/build-asan" --output-on-failure -j "$jobs"

echo "== fuzz targets, briefly on their corpora"
JL_FUZZ_JOBS="$jobs" JL_WERROR=$werror "$root/scripts/fuzz.sh" --ci
