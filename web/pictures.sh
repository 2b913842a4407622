#!/usr/bin/env bash
# The browser build's copy of the generated tree: web/pictures.sh GENERATED OUT
# Everything but the contact sheets (review pictures the game never shows), with each PNG
# re-encoded by pngquant to a palette where that keeps it looking the same (quality 80 or
# better; a picture that cannot be kept that close, or would grow, stays as it was).
set -euo pipefail
src="$1"
out="$2"
rm -rf "$out"
mkdir -p "$out"
cp -a "$src"/. "$out"/
rm -rf "$out/ContactSheets"
find "$out" -name '*.png' -print0 |
  xargs -0 -n 16 -P "${JL_JOBS:-4}" nice -n 15 pngquant --quality=80-100 --speed 3 --skip-if-larger \
    --force --ext .png --strip 2>/dev/null || true
