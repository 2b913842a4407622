#!/usr/bin/env bash
# Configures and builds one build tree: build.sh DIR [cmake options...]
# JL_JOBS sets the parallel jobs (default: all cores); JL_BUILD_TARGETS, when set, names the only
# targets built (space-separated).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
dir="${1:-$root/build}"
shift || true
launcher=()
if command -v ccache >/dev/null 2>&1; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache); fi
cmake -S "$root" -B "$dir" "${launcher[@]}" "$@" >/dev/null
targets=()
for t in ${JL_BUILD_TARGETS:-}; do targets+=(--target "$t"); done
cmake --build "$dir" -j "${JL_JOBS:-$(nproc)}" "${targets[@]}"
