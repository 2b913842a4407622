#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the layout check, the plain build and the
# level file check, the AddressSanitizer + UndefinedBehaviorSanitizer build (which also counts
# coverage), the ThreadSanitizer build of the programs whose tests start threads, a few seconds of
# each fuzz target on its checked-in corpus, and last the line and branch coverage per folder.
# Warnings are errors in every build. The run stops at the first failure and ends, failed or not,
# with the time of each stage.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
export SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-offscreen}"
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
jobs="${JL_JOBS:-$(nproc)}"

run_start=$(date +%s)
stage_start=$run_start
stage_name=""
times=()
stage() {  # stage NAME: ends the stage before (keeping its time) and starts NAME
  local now
  now=$(date +%s)
  if [ -n "$stage_name" ]; then times+=("$(printf '%5ds  %s' $((now - stage_start)) "$stage_name")"); fi
  stage_name="$1"
  stage_start=$now
  [ -n "$1" ] && echo "== $1"
  return 0
}

print_times() {  # on exit: the time of each stage, and the stage that failed, if one did
  local status=$? failed="$stage_name"
  stage ""
  echo "== times"
  printf '%s\n' "${times[@]}"
  printf '%5ds  whole run\n' $(( $(date +%s) - run_start ))
  if [ -n "$failed" ]; then echo "== FAILED: $failed"; fi
  exit $status
}
trap print_times EXIT

stage "packages"
"$root/scripts/setup.sh"

# The layout comes before any build: it fails in a second.
stage "layout (clang-format)"
"$root/scripts/format.sh" --check

stage "build (Release)"
"$root/scripts/build.sh" "$root/build" -DCMAKE_BUILD_TYPE=Release -DJL_WERROR=ON
stage "level files"
"$root/build/tools/levels/jadeloom-levels" check --root "$root/resources"
stage "tests"
ctest --test-dir "$root/build" --output-on-failure -j "$jobs"

# The sanitizer tree also carries the coverage counters: one Debug build and one run of the suite
# serve both (a tree of its own would cost CI a third full build).
stage "build (AddressSanitizer + UndefinedBehaviorSanitizer, coverage counters)"
"$root/scripts/build.sh" "$root/build-asan" -DCMAKE_BUILD_TYPE=Debug -DJL_SANITIZE=ON \
  -DJL_COVERAGE=ON -DJL_BUILD_BENCH=OFF -DJL_WERROR=ON
stage "tests under AddressSanitizer + UndefinedBehaviorSanitizer"
find "$root/build-asan" -name '*.gcda' -delete
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir "$root/build-asan" --output-on-failure -j "$jobs"

# The programs whose tests start threads: the scene's main-thread queue and HTTP transport
# (engine), the audio start-up (engine/sdl), the mediation network's delivery thread and the
# analytics uploads (services), the ad system over them (sdk). Any report fails the test.
tsan_programs=(engine_tests engine_sdl_tests services_tests sdk_tests)
stage "build (ThreadSanitizer: ${tsan_programs[*]})"
JL_BUILD_TARGETS="${tsan_programs[*]}" "$root/scripts/build.sh" "$root/build-tsan" \
  -DCMAKE_BUILD_TYPE=Debug -DJL_TSAN=ON -DJL_BUILD_BENCH=OFF -DJL_BUILD_TOOLS=OFF -DJL_WERROR=ON
stage "tests under ThreadSanitizer"
TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" \
  ctest --test-dir "$root/build-tsan" --output-on-failure -j "$jobs"

stage "fuzz targets, briefly on their corpora"
JL_FUZZ_JOBS="$jobs" "$root/scripts/fuzz.sh" --ci

stage "coverage of the tests (lines and branches per folder)"
"$root/scripts/coverage.sh" --report "$root/build-asan"

stage ""
