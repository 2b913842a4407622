#!/usr/bin/env bash
# Builds the game for the browser with Debian's emscripten into build-web/:
#   scripts/web.sh            installs what is missing, builds the libraries (once) and the game
#   scripts/web.sh --serve    ... then serves build-web/site on http://127.0.0.1:8620/
#   scripts/web.sh --test     ... then plays it in headless Chromium (web/test)
# The native libraries (SDL2 and friends, zlib, libpng, freetype, SQLite, libmd) are built from
# Debian's source packages into build-web/deps, which later runs reuse.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="${JL_WEB_DIR:-$root/build-web}"
jobs="${JL_JOBS:-4}"
port="${JL_WEB_PORT:-8620}"
mode=build
case "${1:-}" in
  --serve) mode=serve ;;
  --test) mode=test ;;
  "") ;;
  *) echo "usage: scripts/web.sh [--serve | --test]" >&2; exit 2 ;;
esac

# need_packages LIST: installs the packages of LIST that are missing. A line "PACKAGE COMMAND"
# names a package that is needed only when COMMAND is not already on the PATH (Node.js from
# another source brings its own npm, which Debian's package would conflict with).
need_packages() {
  local missing=() p cmd
  while read -r p cmd _; do
    [ -n "$p" ] && [ "${p#\#}" = "$p" ] || continue
    [ -n "$cmd" ] && command -v "$cmd" >/dev/null 2>&1 && continue
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done <"$1"
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ "$(id -u)" -ne 0 ]; then
    echo "missing packages (install as root): ${missing[*]}" >&2
    exit 1
  fi
  DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
}
need_packages "$root/scripts/packages.txt"
need_packages "$root/scripts/web-packages.txt"
[ "$mode" = test ] && need_packages "$root/scripts/web-test-packages.txt"

# emcc's JavaScript tools use the node modules Debian installs with it.
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
start=$(date +%s)
"$root/web/deps.sh" "$out/deps" "$jobs"

# The generated art, level maps and sounds come from the native tools.
launcher=()
command -v ccache >/dev/null 2>&1 && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S "$root" -B "$out/host" "${launcher[@]}" -DCMAKE_BUILD_TYPE=Release \
  -DJL_BUILD_TESTS=OFF -DJL_BUILD_BENCH=OFF >/dev/null
nice -n 15 cmake --build "$out/host" -j "$jobs" --target jl_art

emcmake cmake -S "$root/web" -B "$out/game" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DJL_WEB_DEPS="$out/deps" -DJL_GENERATED_DIR="$out/host/generated" \
  -DJL_WEB_SITE="$out/site" >/dev/null
nice -n 15 cmake --build "$out/game" -j "$jobs"
echo "browser build in $out/site ($(( $(date +%s) - start )) s)"

case "$mode" in
  serve)
    echo "serving on http://127.0.0.1:$port/"
    exec python3 "$root/web/serve.py" "$out/site" "$port" ;;
  test)
    exec "$root/web/test/run.sh" "$out" ;;
esac
