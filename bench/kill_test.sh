#!/usr/bin/env bash
# The kill test: the headless automatic player, shopping on the way (the skin screen from home,
# the store from the board's hint button), is killed with SIGKILL at random moments, again and
# again on the same data folder, and after every kill the records are checked:
#   bench/kill_test.sh [BUILD_DIR] [KILLS] [WORKERS]
# Each worker has a data folder of its own and KILLS / WORKERS kills, every fourth one aimed at a
# purchase (bench/kill_run.py: just after it starts, or at its first save) and every fourth at
# the moments between a level's last pair and its win dialog; every 40 kills, and
# once the whole game is won, the worker goes on with a new player on a new folder. After each
# kill every record in
# the store must parse and every record stored before must still be there; the start that
# follows must log no damaged record; levels won never go back; the skin record holds exactly
# one skin in use and keeps every skin once owned; coins go down only by what the run's "shop:"
# lines bought and up only by the wins, the coin videos and a login day; a login day counted
# comes with its coins; a purchase under way when the kill came is whole (coins taken and
# item given) or not made at all; and a level whose last pair was taken ("GameWin stored") is
# won in the store, with its stars. A run whose automatic player gets stuck fails too. BUILD_DIR
# may be an AddressSanitizer build (a sanitizer report in a run's output fails the test). Prints
# the figures per worker and in all.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build}"
kills="${2:-1000}"
workers="${3:-4}"
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0}"
work="$(mktemp -d /tmp/jl-kill.XXXXXX)"
trap 'rm -rf "$work"' EXIT

check() {  # check DATA_DIR STATE_FILE RUN_LOG -> prints the figures; fails on a lost record
  python3 - "$1" "$2" "$3" <<'PY'
import json, os, re, sqlite3, sys
data, state_path, log_path = sys.argv[1:4]

def fail(why):
    print("FAIL: " + why); sys.exit(1)

state = {"coins": 0, "won": 0, "hints": None, "owned": [], "keys": [], "loginTime": None,
         "loginDays": None,
         "packs": 0, "skinsBought": 0, "skinsByVideo": 0, "switches": 0, "storeVideos": 0,
         "inFlight": 0, "games": 0, "wonBefore": 0}
if os.path.exists(state_path):
    state.update(json.load(open(state_path)))
db = os.path.join(data, "prefs.db")
records = {}
keys = []
if os.path.exists(db):
    con = sqlite3.connect(db)
    # A kill while the very first start creates the store leaves it without its table yet.
    made = con.execute("SELECT 1 FROM sqlite_master WHERE type='table' AND name='prefs'").fetchall()
    rows = con.execute("SELECT key, value FROM prefs").fetchall() if made else []
    con.close()
    for key, value in rows:
        keys.append(key)
        if ".bad" in key[-6:]:
            fail(f"a damaged record was set aside: {key}")
        if isinstance(value, str) and value[:1] in "[{":
            try:
                records[key] = json.loads(value)
            except ValueError as e:
                fail(f"record {key} does not parse: {e}")
# The unfinished game's record goes when its game ends; every other record stays.
lost = sorted(set(state["keys"]) - set(keys) - {"DataResumeGame"})
if lost:
    fail(f"records stored before are gone: {lost}")

user = records.get("DataGameUserSave", {})
coins, hints = user.get("coins", 0), user.get("Hints", 0)
levels = records.get("NormalDataGameLevelSaveName", [])
won = sum(1 for l in levels if l.get("levelState") == 2)
if won < state["won"]:
    fail(f"levels won went back from {state['won']} to {won}")
if coins < 0 or hints < 0:
    fail(f"coins {coins} or hints {hints} below zero")

# The skins: exactly one in use, the first always owned, and an owned skin stays owned.
themes = records.get("DataThemeName")
owned = []
if themes is not None:
    if (not isinstance(themes, list) or len(themes) != 5 or
            any(t not in (0, 1, 2) for t in themes) or themes.count(2) != 1 or themes[0] == 0):
        fail(f"the skin record is not a valid set of states: {themes}")
    owned = [i for i, t in enumerate(themes) if t >= 1]
    gone = sorted(set(state["owned"]) - set(owned))
    if gone:
        fail(f"owned skins {gone} are no longer owned: {themes}")

# What the run did, from its "shop:" lines.
shop = []
if os.path.exists(log_path):
    shop = [l.rstrip("\n") for l in open(log_path, errors="replace") if l.startswith("shop: ")]
skin_buy = re.compile(r"shop: buying skin (\d+) \(.*\) for (\d+) coins?, holding (-?\d+) coins?$")
hint_buy = re.compile(
    r"shop: buying (\d+) hints? for (\d+) coins?, holding (-?\d+) coins? and (-?\d+) hints?$")
spent = sum(int(m.group(2)) for l in shop for m in [skin_buy.match(l) or hint_buy.match(l)] if m)
gifts = sum(int(m.group(1)) for l in shop for m in [re.match(r"shop: a gift of (\d+) coins?", l)] if m)

# Coins go down only by what was bought, and up only by the wins, the gifts and a login day.
if coins < state["coins"] - spent:
    fail(f"coins went back from {state['coins']} to {coins} with {spent} spent")
# A login day counted in this run comes with its coins (day 1 to 7 of the cycle).
days = user.get("continuousLoginTimes", 0)
counted = (user.get("loginTime") != state["loginTime"] and days != state["loginDays"] and
           1 <= days <= 7)
login = [25, 50, 50, 75, 100, 100, 200][days - 1] if counted else 0
if counted and coins < state["coins"] - spent + login:
    fail(f"login day {days} was counted without its {login} coins: {state['coins']} -> {coins}")
most = state["coins"] + 5 * (won - state["won"] + 1) + gifts + 10 + login
if coins > most:
    fail(f"coins went up from {state['coins']} to {coins}, more than the wins, gifts and login pay")

# A level whose last pair was taken before the kill is won in the store, with its stars: the win
# is stored when the pair goes, not when the win dialog opens.
stored = []
if os.path.exists(log_path):
    stored = [m for l in open(log_path, errors="replace")
              for m in [re.match(r"GameWin stored: Normal_(\d+), (\d) stars, (\d+) s", l)] if m]
for m in stored:
    level, stars = int(m.group(1)), int(m.group(2))
    entry = levels[level] if 0 <= level < len(levels) else {}
    if entry.get("levelState") != 2 or entry.get("rank", 0) < 1:
        fail(f"level {level + 1} was won (its last pair taken) but the store says {entry}")
# A kill that came after a level's win was stored and before the player's line for it (which
# follows the win dialog by three seconds): the window a stored win must survive.
if os.path.exists(log_path):
    lines = open(log_path, errors="replace").read().splitlines()
    last_win = max((i for i, l in enumerate(lines) if l.startswith("GameWin stored: ")), default=-1)
    last_line = max((i for i, l in enumerate(lines) if re.match(r"level \d+: ", l)), default=-1)
    if last_win > last_line:
        state["winsAtKill"] = state.get("winsAtKill", 0) + 1

# A purchase under way when the kill came is whole or not made: never coins taken alone.
last = max((i for i, l in enumerate(shop) if l.startswith("shop: buying ")), default=None)
if last is not None and not any(l.startswith("shop: bought ") or l.endswith(" not bought")
                                for l in shop[last + 1:]):
    state["inFlight"] += 1
    line = shop[last]
    if m := skin_buy.match(line):
        skin, price, held = map(int, m.groups())
        has = themes is not None and themes[skin] >= 1
        if (has and coins != held - price) or (not has and coins != held):
            fail(f"a skin purchase is half made: '{line}', then skin states {themes}, {coins} coins")
        if has:
            state["skinsBought"] += 1
    elif m := hint_buy.match(line):
        count, price, held, had = map(int, m.groups())
        whole = coins == held - price and hints == had + count
        if not whole and not (coins == held and hints == had):
            fail(f"a hint purchase is half made: '{line}', then {coins} coins and {hints} hints")
        if whole:
            state["packs"] += 1
    else:
        fail(f"unknown purchase line: {line}")

state["packs"] += sum(1 for l in shop if re.match(r"shop: bought \d+ hints?", l))
state["skinsBought"] += sum(1 for l in shop if l.startswith("shop: bought skin "))
state["skinsByVideo"] += sum(1 for l in shop if l.startswith("shop: unlocked skin "))
state["switches"] += sum(1 for l in shop if l.endswith(" in use"))
state["storeVideos"] += sum(1 for l in shop if l.startswith("shop: 1 hint for the video"))
state.update(coins=coins, won=won, hints=hints, owned=owned, keys=keys,
             loginTime=user.get("loginTime"), loginDays=user.get("continuousLoginTimes"))
json.dump(state, open(state_path, "w"))
print(f"levels won {won} ({state['wonBefore'] + won} by all its players), coins {coins}, hints {hints}, skins owned {owned} "
      f"({state['skinsBought']} bought, {state['skinsByVideo']} by a video), "
      f"hint packs bought {state['packs']}, store video hints {state['storeVideos']}, "
      f"skin changes {state['switches']}, kills during a purchase {state['inFlight']}, "
      f"kills between a stored win and its level line {state.get('winsAtKill', 0)}, "
      f"players before this one {state['games']}")
PY
}

worker() {
  local w="$1" n="$2" data="$work/data-$w" state="$work/state-$w" out="$work/out-$w"
  local i summary=""
  for ((i = 1; i <= n; i++)); do
    # Every fourth kill is aimed at a purchase, every fourth at a win, the others at a random
    # moment.
    local mode=random
    ((i % 4 == 0)) && mode=purchase
    ((i % 4 == 2)) && mode=win
    python3 "$root/bench/kill_run.py" "$out.log" "$mode" \
      "$((w * 100000 + i))" "$data/prefs.db" "$build/app/jadeloom" --headless --data-dir "$data" \
      --seed "$((w * 100000 + i))" --time-scale 0 --autoplay 1200 --autoplay-shop
    if grep -qE "InitData exception|damaged store|ERROR: AddressSanitizer|runtime error:" "$out.log"; then
      echo "worker $w kill $i: FAIL, the run reported:"; grep -E "InitData exception|damaged store|AddressSanitizer|runtime error:" "$out.log" | head -5
      return 1
    fi
    if grep -q "^autoplay: no progress" "$out.log"; then
      echo "worker $w kill $i: FAIL, the automatic player got stuck:"; tail -5 "$out.log"; return 1
    fi
    if ! summary=$(check "$data" "$state" "$out.log"); then
      echo "worker $w kill $i: $summary"; grep "^shop: " "$out.log" | tail -3; return 1
    fi
    if ((i % 40 == 0)) || grep -q "^autoplay: every level is already won" "$out.log"; then
      # Every 40 kills, or once the whole game is won, a new player on a new folder (so that
      # skins are bought again), the counts carried on.
      rm -rf "$data"
      python3 - "$state" <<'PY'
import json, sys
state = json.load(open(sys.argv[1]))
for key in ("coins", "hints", "owned", "keys", "loginTime", "loginDays"):
    state.pop(key, None)
state["games"] = state.get("games", 0) + 1
state["wonBefore"] = state.get("wonBefore", 0) + state.pop("won", 0)
json.dump(state, open(sys.argv[1], "w"))
PY
    fi
  done
  echo "worker $w: $n kills; at the end $summary"
}

start=$(date +%s)
per=$(( (kills + workers - 1) / workers ))
pids=()
for ((w = 1; w <= workers; w++)); do worker "$w" "$per" & pids+=($!); done
status=0
for p in "${pids[@]}"; do wait "$p" || status=1; done
echo "kill test: $((per * workers)) kills in $(( $(date +%s) - start )) s, $([ $status = 0 ] && echo passed || echo FAILED)"
exit $status
