#!/usr/bin/env bash
# The kill test: the headless automatic player is killed with SIGKILL at random moments, again
# and again on the same data folder, and after every kill the records are checked:
#   bench/kill_test.sh [BUILD_DIR] [KILLS] [WORKERS]
# Each worker has a data folder of its own and KILLS / WORKERS kills. After each kill every record
# in the store must parse, the start that follows must log no damaged record, and neither the
# coins nor the levels won may go backwards. BUILD_DIR may be an AddressSanitizer build (a
# sanitizer report in a run's output fails the test). Prints the figures per worker and in all.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build}"
kills="${2:-1000}"
workers="${3:-4}"
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0}"
work="$(mktemp -d /tmp/jl-kill.XXXXXX)"
trap 'rm -rf "$work"' EXIT

check() {  # check DATA_DIR STATE_FILE -> prints "coins levels records"; fails on a lost record
  python3 - "$1" "$2" <<'PY'
import json, os, sqlite3, sys
data, state = sys.argv[1], sys.argv[2]
db = os.path.join(data, "prefs.db")
if not os.path.exists(db):
    print("0 0 0"); sys.exit(0)
con = sqlite3.connect(db)
rows = con.execute("SELECT key, value FROM prefs").fetchall()
con.close()
records = {}
for key, value in rows:
    if key.endswith(".bad") or ".bad" in key[-6:]:
        print(f"FAIL: a damaged record was set aside: {key}"); sys.exit(1)
    if isinstance(value, str) and value[:1] in "[{":
        try:
            records[key] = json.loads(value)
        except ValueError as e:
            print(f"FAIL: record {key} does not parse: {e}"); sys.exit(1)
coins = records.get("DataGameUserSave", {}).get("coins", 0)
levels = records.get("NormalDataGameLevelSaveName", [])
won = sum(1 for l in levels if l.get("levelState") == 2)
prev = [0, 0]
if os.path.exists(state):
    prev = [int(x) for x in open(state).read().split()]
if coins < prev[0]:
    print(f"FAIL: coins went back from {prev[0]} to {coins}"); sys.exit(1)
if won < prev[1]:
    print(f"FAIL: levels won went back from {prev[1]} to {won}"); sys.exit(1)
open(state, "w").write(f"{coins} {won}")
print(coins, won, len(records))
PY
}

worker() {
  local w="$1" n="$2" data="$work/data-$w" state="$work/state-$w" out="$work/out-$w"
  local i delay pid summary=""
  for ((i = 1; i <= n; i++)); do
    "$build/app/jadeloom" --headless --data-dir "$data" --seed "$((w * 100000 + i))" \
      --time-scale 0 --autoplay 1200 > "$out.log" 2>&1 &
    pid=$!
    # A random moment from start-up (the records loading) to a few levels in.
    delay=$(awk -v r="$RANDOM" 'BEGIN { printf "%.3f", 0.05 + (r % 3000) / 1000.0 }')
    sleep "$delay"
    kill -9 "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    if grep -qE "InitData exception|damaged store|ERROR: AddressSanitizer|runtime error:" "$out.log"; then
      echo "worker $w kill $i: FAIL, the run reported:"; grep -E "InitData exception|damaged store|AddressSanitizer|runtime error:" "$out.log" | head -5
      return 1
    fi
    if ! summary=$(check "$data" "$state"); then echo "worker $w kill $i: $summary"; return 1; fi
  done
  echo "worker $w: $n kills, coins and levels won at the end: $summary"
}

start=$(date +%s)
per=$(( (kills + workers - 1) / workers ))
pids=()
for ((w = 1; w <= workers; w++)); do worker "$w" "$per" & pids+=($!); done
status=0
for p in "${pids[@]}"; do wait "$p" || status=1; done
echo "kill test: $((per * workers)) kills in $(( $(date +%s) - start )) s, $([ $status = 0 ] && echo passed || echo FAILED)"
exit $status
