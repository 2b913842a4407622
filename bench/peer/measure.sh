#!/usr/bin/env bash
# Measures Jadeloom side by side with the GTK mahjong game (Debian package gnome-mahjongg, when
# installed) in a virtual X display, over several alternating rounds, and prints a table: time to
# the window and to the first frame, time to an interactive home, resident and proportional
# memory on home and on a 144-tile board, idle CPU, frames presented per second while idle,
# wakeups a second (every thread) on a still home, level list and board, frame times during a level-select fling and during removal flights, CPU while autoplaying, and the
# headless autoplay speed, with the machine's load average at the start and the end. A
# measurement, not a test: CI does not run it.
#
# The peer is measured twice a round: on a display that has just reset, and on one kept alive where
# the root window's GDK_VISUALS property is already set, as on a desktop. The tap row is the median
# time from a pointer press on a board tile to the first changed pixels around it (bench/peer/tap.py),
# the same way for both programs.
#
# Usage: bench/peer/measure.sh [--rounds N] [--idle SECONDS] [--taps N] [--display :N] [--game PATH]
# Needs Xvfb, xdotool, xprop and python3; ImageMagick's import for the peer's first frame.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
rounds=3
idle=10
taps=9
display=":90"
game="$root/build/app/jadeloom"
peer="/usr/games/gnome-mahjongg"
while [ $# -gt 0 ]; do
  case "$1" in
    --rounds) rounds="$2"; shift 2 ;;
    --idle) idle="$2"; shift 2 ;;
    --taps) taps="$2"; shift 2 ;;
    --display) display="$2"; shift 2 ;;
    --game) game="$2"; shift 2 ;;
    -h|--help) sed -n '2,16p' "$0"; exit 0 ;;
    *) echo "measure.sh: unknown option $1" >&2; exit 2 ;;
  esac
done
[ -x "$game" ] || { echo "measure.sh: no game at $game (build it first)" >&2; exit 1; }
for tool in Xvfb xdotool xprop python3; do
  command -v "$tool" >/dev/null || { echo "measure.sh: $tool is needed" >&2; exit 1; }
done
havePeer=0
[ -x "$peer" ] && havePeer=1

work="$(mktemp -d /tmp/jl-measure.XXXXXX)"
export DISPLAY="$display"
xvfb=""
children=()
cleanup() {
  for pid in "${children[@]}"; do kill "$pid" 2>/dev/null || true; done
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

if ! xdotool getdisplaygeometry >/dev/null 2>&1; then
  Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb=$!
  for _ in $(seq 50); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.1; done
fi

hz=$(getconf CLK_TCK)
now() { echo "$EPOCHREALTIME"; }
elapsed() { python3 -c "print(f'{$2 - $1:.3f}')"; }
cpuTicks() { awk '{print $14 + $15}' "/proc/$1/stat" 2>/dev/null || echo 0; }
# Percent of one core over $2 seconds.
idleCpu() {
  local a b
  a=$(cpuTicks "$1"); sleep "$2"; b=$(cpuTicks "$1")
  python3 -c "print(f'{100.0 * ($b - $a) / $hz / $2:.2f}')"
}
# "RSS PSS" in MiB.
memory() {
  awk '/^Rss:/ {r = $2} /^Pss:/ {p = $2} END {printf "%.1f %.1f\n", r / 1024, p / 1024}' \
    "/proc/$1/smaps_rollup"
}
# Prefixes each line with the time it arrived.
stamp() { while IFS= read -r line; do printf '%s %s\n' "$EPOCHREALTIME" "$line"; done; }
# The arrival time of the first line matching $2 in log $1, waiting up to $3 seconds.
waitLine() {
  local deadline
  deadline=$(python3 -c "print($(now) + $3)")
  while :; do
    local hit
    hit=$(grep -m1 -- "$2" "$1" 2>/dev/null | cut -d' ' -f1 || true)
    [ -n "$hit" ] && { echo "$hit"; return 0; }
    python3 -c "import sys; sys.exit(0 if $(now) < $deadline else 1)" || { echo ""; return 1; }
    sleep 0.01
  done
}
# Mean frames presented per second and mean/worst presented frame (ms) from the frame-figure
# lines of log $1 that arrived between $2 and $3.
frameFigures() {
  python3 - "$1" "$2" "$3" <<'EOF'
import re, sys
log, start, end = sys.argv[1], float(sys.argv[2]), float(sys.argv[3])
counts, means, worst = [], [], 0.0
for line in open(log, errors="replace"):
    m = re.match(r"(\S+) Frames: (\d+) presented, \d+ ticks; presented frame ([\d.]+) ms mean, "
                 r"([\d.]+) ms worst", line)
    if not m or not start <= float(m.group(1)) <= end:
        continue
    counts.append(int(m.group(2)))
    if int(m.group(2)):
        means.append(float(m.group(3)))
        worst = max(worst, float(m.group(4)))
fps = sum(counts) / len(counts) if counts else float("nan")
mean = sum(means) / len(means) if means else 0.0
print(f"{fps:.1f} {mean:.1f} {worst:.1f}")
EOF
}
# Wakeups a second of process $3 (every thread) over the idle span, recorded for $1 as "wakeups/s
# $2"; the threads that woke go to the log on stderr.
wakeups() {
  local total per
  read -r total per < <(python3 "$root/bench/peer/wakeups.py" "$3" "$idle")
  record "$1" "wakeups/s $2" "$total"
  echo "  $1, $2: $total wakeups/s ($per)" >&2
}
gameWindow() { xdotool search --sync --onlyvisible --pid "$1" 2>/dev/null | head -1; }
click() { xdotool mousemove --window "$1" "$2" "$3" click 1; }
stopPid() { kill "$1" 2>/dev/null || true; wait "$1" 2>/dev/null || true; }

startPeer() {  # $1: home folder, $2: log; sets peerPid
  mkdir -p "$1"
  HOME="$1" XDG_CONFIG_HOME="$1/config" XDG_DATA_HOME="$1/data" \
    XDG_CACHE_HOME="$1/cache" GSETTINGS_BACKEND=memory NO_AT_BRIDGE=1 \
    "$peer" > "$2" 2>&1 &
  peerPid=$!
  children+=("$peerPid")
}
waitPeerWindow() {  # $1: pid; prints the window id
  local wid=""
  for _ in $(seq 2000); do
    wid=$(xdotool search --onlyvisible --pid "$1" 2>/dev/null | head -1 || true)
    [ -n "$wid" ] && break
    sleep 0.01
  done
  echo "$wid"
}

results="$work/results"
: > "$results"
record() { echo "$1|$2|$3" >> "$results"; }  # who|metric|value

# A data folder whose current level is id 522, a 144-tile layout, with the day's login reward
# taken, so that home opens without a dialog and level select opens at that level.
template="$work/template"
"$game" --headless --autoplay 20 --time-scale 0 --data-dir "$template" >/dev/null 2>&1
python3 "$root/bench/peer/seed_progress.py" "$template/prefs.db" 522

# Our window is 540 x 960 points: Play sits at (270, 462), the current level's card (first column
# of the row level select centres) at (90, 440).
startOurs() {  # $1: data folder, $2: log, rest: extra options; sets ourPid
  local data="$1" log="$2"
  shift 2
  JL_FRAME_STATS=1 SDL_VIDEODRIVER=x11 "$game" --data-dir "$data" "$@" > >(stamp > "$log") 2>&1 &
  ourPid=$!
  children+=("$ourPid")
}

roundOurs() {
  local data="$work/ours-$1" log="$work/ours-$1.log"
  rm -rf "$data"; cp -r "$template" "$data"
  local t0; t0=$(now)
  startOurs "$data" "$log"
  local tw tf th
  tw=$(waitLine "$log" "Window: [0-9]*x[0-9]* on" 20)
  tf=$(waitLine "$log" "Window: first frame presented" 20)
  th=$(waitLine "$log" "UIControl: home interactive" 30)
  local tfull; tfull=$(waitLine "$log" "UIControl: home shown in full" 30)
  record ours "window (s)" "$(elapsed "$t0" "$tw")"
  record ours "first frame (s)" "$(elapsed "$t0" "$tf")"
  record ours "home interactive (s)" "$(elapsed "$t0" "$th")"
  record ours "home faded in (s)" "$(elapsed "$t0" "$tfull")"
  sleep 3
  read -r rss pss < <(memory "$ourPid")
  record ours "RSS home (MiB)" "$rss"; record ours "PSS home (MiB)" "$pss"
  local a; a=$(now)
  record ours "idle CPU home (%)" "$(idleCpu "$ourPid" "$idle")"
  read -r fps _ _ < <(frameFigures "$log" "$a" "$(now)")
  record ours "frames/s idle home" "$fps"
  wakeups ours "home" "$ourPid"

  local wid; wid=$(gameWindow "$ourPid")
  click "$wid" 270 462; sleep 2.5
  wakeups ours "level list" "$ourPid"
  click "$wid" 90 440; sleep 4
  read -r rss pss < <(memory "$ourPid")
  record ours "RSS 144-tile board (MiB)" "$rss"; record ours "PSS 144-tile board (MiB)" "$pss"
  a=$(now)
  record ours "idle CPU board (%)" "$(idleCpu "$ourPid" "$idle")"
  read -r fps _ _ < <(frameFigures "$log" "$a" "$(now)")
  record ours "frames/s idle board" "$fps"
  wakeups ours "board" "$ourPid"
  # Taps on a tile of the board: select, deselect, ...
  read -r median _ < <(python3 "$root/bench/peer/tap.py" "$wid" "$taps")
  record ours "tap to visible change (ms)" "$median"
  stopPid "$ourPid"

  # A fling in level select: frame times while the list coasts.
  data="$work/fling-$1"; log="$work/fling-$1.log"
  rm -rf "$data"; cp -r "$template" "$data"
  startOurs "$data" "$log"
  waitLine "$log" "UIControl: home interactive" 30 >/dev/null
  sleep 1
  wid=$(gameWindow "$ourPid")
  click "$wid" 270 462; sleep 2.5
  a=$(now)
  xdotool mousemove --window "$wid" 270 820 mousedown 1
  for y in 780 720 640 540 420 300 200; do xdotool mousemove --window "$wid" 270 "$y"; sleep 0.01; done
  xdotool mouseup 1
  sleep 3
  read -r fps mean worst < <(frameFigures "$log" "$a" "$(now)")
  record ours "fling: frame mean (ms)" "$mean"; record ours "fling: frame worst (ms)" "$worst"
  stopPid "$ourPid"

  # Autoplay in the window: CPU and frame times over three levels of removal flights.
  data="$work/auto-$1"; log="$work/auto-$1.log"
  rm -rf "$data"; cp -r "$template" "$data"
  startOurs "$data" "$log" --autoplay 3
  waitLine "$log" "UIControl: home interactive" 30 >/dev/null
  a=$(now); local c0; c0=$(cpuTicks "$ourPid")
  local c1="$c0"
  for _ in $(seq 900); do
    kill -0 "$ourPid" 2>/dev/null || break
    c1=$(cpuTicks "$ourPid"); sleep 0.1
  done
  local b; b=$(now)
  record ours "autoplay CPU (%)" "$(python3 -c "print(f'{100.0 * ($c1 - $c0) / $hz / ($b - $a):.1f}')")"
  read -r fps mean worst < <(frameFigures "$log" "$a" "$b")
  record ours "autoplay: frame mean (ms)" "$mean"; record ours "autoplay: frame worst (ms)" "$worst"
  stopPid "$ourPid"

  # Headless, as fast as the machine goes.
  data="$work/headless-$1"; rm -rf "$data"
  a=$(now)
  "$game" --headless --autoplay 100 --time-scale 0 --data-dir "$data" >/dev/null 2>&1
  b=$(now)
  record ours "headless autoplay (levels/s)" "$(python3 -c "print(f'{100 / ($b - $a):.1f}')")"
}

# The peer, with its figures named with $2 after the measure. GTK probes the X server's visuals
# through the GL stack unless the root window's GDK_VISUALS property already names them, as it does
# on a desktop where some GTK program has run. "fresh": the display has just reset (no client
# left), so the property is gone. "desktop": a client keeps the display alive and the peer runs
# once before the measured run, so the property is set.
roundPeer() {  # $1: round, $2: fresh | desktop
  local home="$work/peer-$1-$2" log="$work/peer-$1-$2.log" suffix=""
  local keeper=""
  if [ "$2" = desktop ]; then
    suffix=", GDK_VISUALS set"
    xprop -root -spy >/dev/null 2>&1 &
    keeper=$!
    children+=("$keeper")
    startPeer "$home-warm" "$log-warm"
    waitPeerWindow "$peerPid" >/dev/null
    sleep 1
    stopPid "$peerPid"
    xprop -root GDK_VISUALS 2>/dev/null | grep -q "=" || echo "measure.sh: GDK_VISUALS not set" >&2
  fi
  local t0; t0=$(now)
  startPeer "$home" "$log"
  local pid="$peerPid" wid
  wid=$(waitPeerWindow "$pid")
  record peer "window$suffix (s)" "$(elapsed "$t0" "$(now)")"
  # The first frame: the first capture of the window with more than a handful of colours. No
  # window found: no capture (import without a window waits for a click on the screen).
  if [ -z "$wid" ]; then
    echo "measure.sh: the peer showed no window (round $1, $2)" >&2
    stopPid "$pid"
    [ -n "$keeper" ] && stopPid "$keeper"
    return 0
  fi
  if command -v import >/dev/null; then
    for _ in $(seq 200); do
      local colours
      colours=$(import -window "$wid" -format '%k' info: 2>/dev/null || echo 0)
      [ "${colours:-0}" -gt 16 ] && break
      sleep 0.01
    done
    record peer "first frame$suffix (s)" "$(elapsed "$t0" "$(now)")"
  fi
  sleep 3
  # It opens on its 144-tile board.
  read -r rss pss < <(memory "$pid")
  record peer "RSS 144-tile board$suffix (MiB)" "$rss"
  record peer "PSS 144-tile board$suffix (MiB)" "$pss"
  record peer "idle CPU board$suffix (%)" "$(idleCpu "$pid" "$idle")"
  wakeups peer "board$suffix" "$pid"
  read -r median _ < <(python3 "$root/bench/peer/tap.py" "$wid" "$taps")
  record peer "tap to visible change$suffix (ms)" "$median"
  stopPid "$pid"
  [ -n "$keeper" ] && stopPid "$keeper"
  return 0
}

# The machine may be shared: its load average at the start and the end goes with the figures.
loadStart=$(cut -d' ' -f1-3 /proc/loadavg)
for r in $(seq "$rounds"); do
  echo "round $r of $rounds..." >&2
  if [ $((r % 2)) -eq 1 ] || [ "$havePeer" -eq 0 ]; then
    roundOurs "$r"
    [ "$havePeer" -eq 1 ] && { roundPeer "$r" fresh; roundPeer "$r" desktop; }
  else
    roundPeer "$r" desktop; roundPeer "$r" fresh; roundOurs "$r"
  fi
done

loadEnd=$(cut -d' ' -f1-3 /proc/loadavg)
python3 - "$results" "$rounds" "$havePeer" "$loadStart" "$loadEnd" "$(nproc)" <<'EOF'
import collections, math, sys
path, rounds, have_peer = sys.argv[1], sys.argv[2], sys.argv[3] == "1"
load_start, load_end, cores = sys.argv[4], sys.argv[5], sys.argv[6]
values = collections.defaultdict(list)
order = []
for line in open(path):
    who, metric, value = line.rstrip("\n").split("|")
    if metric not in order:
        order.append(metric)
    try:
        values[(who, metric)].append(float(value))
    except ValueError:
        pass
def cell(v):
    v = [x for x in v if not math.isnan(x)]
    if not v:
        return "–"
    mean = sum(v) / len(v)
    return f"{mean:.2f} ({min(v):.2f}–{max(v):.2f})" if len(v) > 1 else f"{mean:.2f}"
print(f"Jadeloom vs {'gnome-mahjongg' if have_peer else '(peer not installed)'}, {rounds} rounds: mean (min–max)")
print(f"load average (1, 5, 15 min) at the start {load_start}, at the end {load_end}; {cores} cores")
print(f"{'what':44} | {'Jadeloom':24} | {'peer':24} | ratio")
print("-" * 107)
for metric in order:
    ours, peer = values[("ours", metric)], values[("peer", metric)]
    if not ours:  # a peer-only case compares with our figure for the same measure
        ours = values[("ours", metric.replace(", GDK_VISUALS set", ""))]
    ratio = "–"
    if ours and peer and sum(peer) != 0:
        ratio = f"{(sum(ours) / len(ours)) / (sum(peer) / len(peer)):.2f}"
    print(f"{metric:44} | {cell(ours):24} | {cell(peer):24} | {ratio}")
EOF
