#!/usr/bin/env python3
# One run of the kill test: starts the game, copies its output to LOG and kills it with SIGKILL.
#   kill_run.py LOG random|purchase|win SEED STORE_FILE COMMAND...
# random: at a moment from 0.05 to 3.05 s after the start. purchase: after the player's first
# "shop: buying ..." line, either within a millisecond (the time the coins are taken and the item
# given) or the moment the store file's log first grows after it (the purchase's first save);
# after 10 s without a purchase, at once. win: after the board's first "GameWin stored: ..." line
# (the last pair of a level taken): at once, within 4 ms (the 1.3 s of game time before the win
# dialog opens, at --time-scale 0) or within 12 ms; after 10 s without a win, at once. A run that ends by
# itself is left to end.
import os
import random
import signal
import subprocess
import sys
import threading
import time

log_path, mode, seed, store = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4]
command = sys.argv[5:]
rng = random.Random(seed)
log = open(log_path, "wb", buffering=0)
game = subprocess.Popen(command, stdout=subprocess.PIPE,
                        stderr=subprocess.PIPE if mode == "win" else log)
killed = threading.Event()


def kill():
    killed.set()
    try:
        game.send_signal(signal.SIGKILL)
    except ProcessLookupError:
        pass


def copy_output():
    for line in game.stdout:
        log.write(line)
        if mode == "purchase" and not killed.is_set() and line.startswith(b"shop: buying "):
            if rng.random() < 0.5:
                time.sleep(rng.uniform(0, 0.001))
            else:
                at_first_save()
            kill()


def wal_state():
    try:
        st = os.stat(store + "-wal")
        return st.st_size, st.st_mtime_ns
    except OSError:
        return None


def at_first_save():
    # Polls the write-ahead log (tens of microseconds a look) for up to 50 ms.
    before = wal_state()
    end = time.monotonic() + 0.05
    while time.monotonic() < end and wal_state() == before:
        pass


def copy_errors():
    # The board's trace lines: the win is stored the moment the last pair goes.
    for line in game.stderr:
        log.write(line)
        if not killed.is_set() and line.startswith(b"GameWin stored: "):
            # At once, within the dialog's 1.3 s (a few ms at --time-scale 0), or a little later.
            time.sleep(rng.choice([0.0, rng.uniform(0, 0.004), rng.uniform(0, 0.012)]))
            kill()


reader = threading.Thread(target=copy_output, daemon=True)
reader.start()
errors = None
if mode == "win":
    errors = threading.Thread(target=copy_errors, daemon=True)
    errors.start()
try:
    # Ends early when the game ends: by itself, or killed by the reader.
    game.wait(10 if mode in ("purchase", "win") else 0.05 + rng.random() * 3.0)
except subprocess.TimeoutExpired:
    kill()
game.wait()
reader.join(5)
if errors is not None:
    errors.join(5)
log.close()
