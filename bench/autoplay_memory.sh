#!/usr/bin/env bash
# Plays the whole normal game headless from a fresh data folder and shows the memory the game
# holds as it goes:
#   bench/autoplay_memory.sh [BUILD_DIR] [LEVELS] [SEED]
# The automatic player logs its memory after the first level, every hundredth and the last
# ("autoplay memory after N levels: heap in use ..., heap held ..., resident ..., resident peak
# ..., scene objects ... (board of ... tiles)"): the heap in use is what live allocations take,
# the heap held what the allocator keeps from the system, the resident set what the process has
# in memory. Most of the scene objects and of the heap in use go with the size of the board just
# won, so compare levels with boards of like size. Printed: the lines for levels 1, 100, 600 and
# the last (every line with --all), the change of each figure from level 100 to the last, the
# resident high-water mark over the run and the wall time. Fails when the automatic player
# stops before LEVELS levels. BUILD_DIR may be an AddressSanitizer build: there the heap figures
# are the sanitizer allocator's and the resident set includes its shadow memory and quarantine.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
all=0
if [ "${1:-}" = "--all" ]; then all=1; shift; fi
build="${1:-$root/build}"
levels="${2:-1200}"
seed="${3:-1}"
data="$(mktemp -d /tmp/jl-autoplay.XXXXXX)"
log="$data/autoplay.log"
trap 'rm -rf "$data"' EXIT
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}"
start=$(date +%s)
status=0
"$build/app/jadeloom" --headless --data-dir "$data/data" --seed "$seed" --time-scale 0 \
  --autoplay "$levels" > "$log" 2>"$data/stderr.log" || status=$?
wall=$(( $(date +%s) - start ))
played=$(grep -c '^level ' "$log" || true)

# "autoplay memory after N levels: heap in use A kB, heap held B kB, resident C kB, resident peak
# P kB, scene objects D (board of E tiles)" -> N A B C D E P
grep '^autoplay memory after ' "$data/stderr.log" | tr -d ',()' |
  awk '{print $4, $9, $13, $16, $24, $27, $20}' > "$data/memory.txt" || true
if [ "$all" = 1 ]; then
  shown="$(cat "$data/memory.txt")"
else
  shown="$(awk -v last="$levels" '$1 == 1 || $1 == 100 || $1 == 600 || $1 == last' "$data/memory.txt")"
fi
printf '%8s %14s %14s %14s %14s %12s\n' level "heap in use" "heap held" resident \
  "scene objects" "board tiles"
echo "$shown" | awk 'NF == 7 {printf "%8d %11d kB %11d kB %11d kB %14d %12d\n", $1, $2, $3, $4, $5, $6}'
awk -v last="$levels" '$1 == 100 {a = $2; b = $3; c = $4}
  $1 == last && a != "" {printf "change from level 100 to %d: heap in use %+d kB, heap held %+d kB, resident %+d kB\n", last, $2 - a, $3 - b, $4 - c}' \
  "$data/memory.txt"
awk -v last="$levels" '$1 == last {print "resident high-water mark (the whole run): " $7 " kB"}' "$data/memory.txt"
echo "played $played of $levels levels in $wall s, exit status $status"
grep -v '^level ' "$log" | tail -n 5 || true
if grep -qE 'ERROR: (AddressSanitizer|LeakSanitizer)|runtime error:' "$data/stderr.log"; then
  echo "sanitizer report:"; grep -E -A20 'ERROR: (AddressSanitizer|LeakSanitizer)|runtime error:' \
    "$data/stderr.log" | head -n 40; exit 1
fi
if [ "$status" -ne 0 ] || [ "$played" -lt "$levels" ]; then tail -n 20 "$data/stderr.log"; exit 1; fi
