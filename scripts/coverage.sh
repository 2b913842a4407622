#!/usr/bin/env bash
# Measures the line and branch coverage of the test suite: builds build-cov (gcc, unoptimised,
# --coverage), runs every test in it, and prints the figures per folder of the sources.
#   scripts/coverage.sh            build, test, report
#   scripts/coverage.sh --report   report on the counters the last run left
# Besides the table: build-cov/coverage/files.txt lists each file's figures and the lines no test
# reaches; build-cov/coverage/summary.json holds the same per file. Branches that only throw and
# branches the compiler made that the source cannot take are left out of the branch figures.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
dir="${JL_COVERAGE_DIR:-$root/build-cov}"
jobs="${JL_JOBS:-$(nproc)}"
out="$dir/coverage"

if [ "${1:-}" != "--report" ]; then
  "$root/scripts/build.sh" "$dir" -DCMAKE_BUILD_TYPE=Debug -DJL_COVERAGE=ON -DJL_BUILD_BENCH=OFF \
    -DJL_WERROR=ON
  # Counters from an earlier run would add to this one's.
  find "$dir" -name '*.gcda' -delete
  SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-offscreen}" SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}" \
    ctest --test-dir "$dir" --output-on-failure -j "$jobs"
fi

mkdir -p "$out"
filter=(--root "$root" --filter "$root/(app|engine|game|sdk|services|tools)/" \
        --exclude-throw-branches --exclude-unreachable-branches -j "$jobs")
gcovr "${filter[@]}" --object-directory "$dir" --json-summary-pretty --json-summary "$out/summary.json" \
  --txt "$out/files.txt" --sort-uncovered "$dir" >/dev/null 2>"$out/gcovr.log" || {
  cat "$out/gcovr.log" >&2; exit 1; }
python3 "$root/scripts/coverage_table.py" "$out/summary.json"
echo "coverage: per file with the unreached lines in $out/files.txt"
