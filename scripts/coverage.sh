#!/usr/bin/env bash
# Line and branch coverage of the test suite, per folder of the sources (gcc's gcov, read by
# scripts/coverage_table.py):
#   scripts/coverage.sh                 builds build-cov (gcc, unoptimised, --coverage), runs every
#                                       test in it and reports
#   scripts/coverage.sh --report DIR    reports on the counters the tests left in the tree DIR,
#                                       configured with -DJL_COVERAGE=ON (scripts/test.sh reads
#                                       its AddressSanitizer tree, which carries the counters)
# Besides the table: DIR/coverage/files.txt lists each file's figures and the lines no test
# reaches, DIR/coverage/summary.json the same per file. Branches that only throw are left out of
# the branch figures. The figures cover app/, engine/, game/, sdk/, services/ and tools/ (not the
# tests, benchmarks or fuzz targets).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
jobs="${JL_JOBS:-$(nproc)}"

if [ "${1:-}" = "--report" ]; then
  dir="$(cd "${2:?usage: scripts/coverage.sh --report DIR}" && pwd)"
else
  dir="${JL_COVERAGE_DIR:-$root/build-cov}"
  "$root/scripts/build.sh" "$dir" -DCMAKE_BUILD_TYPE=Debug -DJL_COVERAGE=ON -DJL_BUILD_BENCH=OFF \
    -DJL_WERROR=ON
  # Counters from an earlier run would add to this one's.
  find "$dir" -name '*.gcda' -delete
  SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-offscreen}" SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}" \
    ctest --test-dir "$dir" --output-on-failure -j "$jobs"
fi

if ! find "$dir" -name '*.gcda' -print -quit | grep -q .; then
  echo "coverage: no counters in $dir (configure it with -DJL_COVERAGE=ON and run the tests)" >&2
  exit 1
fi
out="$dir/coverage"
python3 "$root/scripts/coverage_table.py" "$root" "$dir" "$out" "$jobs"
echo "coverage: per file, with the lines no test reaches, in $out/files.txt"
