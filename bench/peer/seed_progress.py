#!/usr/bin/env python3
"""Opens every normal level before LEVEL in a Jadeloom store file, so level select starts there.

Usage: seed_progress.py STORE.db LEVEL   (LEVEL: the 0-based level id to make current)
"""
import json
import sqlite3
import sys

store, current = sys.argv[1], int(sys.argv[2])
db = sqlite3.connect(store)
(text,) = db.execute(
    "SELECT value FROM prefs WHERE key = 'NormalDataGameLevelSaveName'").fetchone()
levels = json.loads(text)
for level in levels:
    if level["id"] < current:
        level.update(levelState=2, rank=3, timeRecord=max(level["timeRecord"], 10))
    elif level["id"] == current:
        level.update(levelState=1)
db.execute("UPDATE prefs SET value = ? WHERE key = 'NormalDataGameLevelSaveName'",
           (json.dumps(levels, separators=(",", ":")),))
db.commit()
db.close()
