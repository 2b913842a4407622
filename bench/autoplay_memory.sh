#!/usr/bin/env bash
# Plays the whole normal game headless from a fresh data folder and samples the memory the game
# holds (resident set) as it goes:
#   bench/autoplay_memory.sh [BUILD_DIR] [LEVELS] [SEED]
# Prints the RSS at levels 1, 100, 600 and the one before the last, the last sample (with the
# high-water mark), and the wall time; fails when the automatic
# player stops before LEVELS levels. BUILD_DIR may be an AddressSanitizer build.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build}"
levels="${2:-1200}"
seed="${3:-1}"
data="$(mktemp -d /tmp/jl-autoplay.XXXXXX)"
log="$data/autoplay.log"
trap 'rm -rf "$data"' EXIT
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}"
start=$(date +%s)
"$build/app/jadeloom" --headless --data-dir "$data/data" --seed "$seed" --time-scale 0 \
  --autoplay "$levels" > "$log" 2>"$data/stderr.log" &
pid=$!
declare -A marks=([1]=1 [100]=1 [600]=1 [$((levels - 1))]=1)
last=""
while kill -0 "$pid" 2>/dev/null; do
  played=$(grep -c '^level ' "$log" || true)
  now=$(awk '/VmRSS|VmHWM/ {printf "%s %s kB  ", $1, $2}' "/proc/$pid/status" 2>/dev/null || true)
  [ -n "$now" ] && last="level $played: $now"
  for m in "${!marks[@]}"; do
    if [ "$played" -ge "$m" ] && [ "${marks[$m]}" = 1 ]; then
      rss=$(awk '/VmRSS/ {print $2}' "/proc/$pid/status" 2>/dev/null || echo "?")
      echo "level $m: RSS ${rss} kB ($(( $(date +%s) - start )) s)"
      marks[$m]=0
    fi
  done
  sleep 0.2
done
status=0
wait "$pid" || status=$?
played=$(grep -c '^level ' "$log" || true)
echo "last sample, $last"
echo "played $played of $levels levels in $(( $(date +%s) - start )) s, exit status $status"
grep -v '^level ' "$log" | tail -n 5 || true
if [ "$status" -ne 0 ] || [ "$played" -lt "$levels" ]; then tail -n 20 "$data/stderr.log"; exit 1; fi
