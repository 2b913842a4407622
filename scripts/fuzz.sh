#!/usr/bin/env bash
# Builds the fuzz targets (clang, libFuzzer, AddressSanitizer + UBSan) in build-fuzz and runs them.
#   scripts/fuzz.sh [SECONDS] [TARGET...]   each target for SECONDS (default 60), all targets
#                                           unless some are named; JL_FUZZ_JOBS at a time
#                                           (default: half the cores)
#   scripts/fuzz.sh --ci                    each target a few seconds on its checked-in corpus
# A target's seeds are fuzz/corpus/<target>/; what it finds on the way is kept in
# build-fuzz/corpus/<target>/ (so later runs start from it); a crash or hang leaves its input
# and the full log in build-fuzz/findings/<target>/ and makes the script fail.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
dir="$root/build-fuzz"
seconds=60
ci=0
if [ "${1:-}" = "--ci" ]; then ci=1; seconds="${JL_FUZZ_CI_SECONDS:-3}"; shift
elif [[ "${1:-}" =~ ^[0-9]+$ ]]; then seconds="$1"; shift; fi
jobs="${JL_FUZZ_JOBS:-$(( ($(nproc) + 1) / 2 ))}"

CC=clang CXX=clang++ JL_JOBS="${JL_JOBS:-$(nproc)}" "$root/scripts/build.sh" "$dir" \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DJL_FUZZ=ON -DJL_BUILD_TESTS=OFF -DJL_BUILD_BENCH=OFF -DJL_BUILD_TOOLS=OFF \
  -DJL_WERROR="${JL_WERROR:-ON}"

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then mapfile -t targets < "$dir/fuzz-targets.txt"; fi

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy

run_one() {
  local t="$1" seeds="$root/fuzz/corpus/$1" work="$dir/corpus/$1" out="$dir/findings/$1"
  # In CI the run starts from the checked-in seeds alone.
  if [ "$ci" = 1 ]; then rm -rf "$work"; fi
  mkdir -p "$work" "$out"
  local dirs=("$work")
  [ -d "$seeds" ] && dirs+=("$seeds")
  if "$dir/fuzz/fuzz_$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
       -max_len=65536 -artifact_prefix="$out/" -print_final_stats=1 "${dirs[@]}" \
       > "$out/log.txt" 2>&1; then
    local execs
    execs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$out/log.txt" | grep -o '[0-9]*$' || echo "?")
    echo "fuzz $t: ok, $execs executions in ${seconds}s"
  else
    echo "fuzz $t: FINDING (see $out/log.txt)"; tail -n 30 "$out/log.txt"; return 1
  fi
}

status=0
pids=()
names=()
for t in "${targets[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do sleep 0.2; done
  run_one "$t" & pids+=($!); names+=("$t")
done
for i in "${!pids[@]}"; do wait "${pids[$i]}" || status=1; done
exit $status
