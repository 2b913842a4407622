#!/usr/bin/env python3
"""Prints the line and branch coverage of gcovr's JSON summary per source folder.

    coverage_table.py SUMMARY.json

One row per folder holding sources (its files only), then one per top folder (all below it), then
the whole.
"""
import json
import sys
from collections import defaultdict


def pct(done, total):
    return f"{100.0 * done / total:5.1f}%" if total else "    -"


def main():
    with open(sys.argv[1], encoding="utf-8") as f:
        summary = json.load(f)
    folders = defaultdict(lambda: [0, 0, 0, 0])
    tops = defaultdict(lambda: [0, 0, 0, 0])
    whole = [0, 0, 0, 0]
    for entry in summary["files"]:
        name = entry["filename"]
        folder = name.rsplit("/", 1)[0] if "/" in name else "."
        row = (entry["line_covered"], entry["line_total"], entry["branch_covered"],
               entry["branch_total"])
        for table in (folders[folder], tops[name.split("/", 1)[0]], whole):
            for i, v in enumerate(row):
                table[i] += v

    def line(label, r):
        return (f"{label:<28} {pct(r[0], r[1])} {r[0]:>6}/{r[1]:<6} "
                f"{pct(r[2], r[3])} {r[2]:>6}/{r[3]:<6}")

    print(f"{'folder':<28} {'lines':>20} {'branches':>20}")
    for folder in sorted(folders):
        print(line(folder, folders[folder]))
    print("-" * 70)
    for top in sorted(tops):
        print(line(top + "/ (all)", tops[top]))
    print(line("whole", whole))


if __name__ == "__main__":
    main()
