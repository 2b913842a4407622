#!/usr/bin/env python3
"""Line and branch coverage per source folder, from the gcc counters a test run left in a tree.

    coverage_table.py ROOT BUILD_DIR OUT_DIR [JOBS]

Runs gcov (its JSON form) over every .gcda file under BUILD_DIR, keeps the sources under ROOT's
app/, engine/, game/, sdk/, services/ and tools/, and adds up each line and branch over every
program that compiled it. Branches that only throw are left out. Prints one row per folder
holding sources (its files only), one per top folder (all below it) and the whole; writes
OUT_DIR/files.txt (each file's figures and the lines no test reaches) and OUT_DIR/summary.json.
"""
import json
import os
import subprocess
import sys
from collections import defaultdict
from concurrent.futures import ThreadPoolExecutor

FOLDERS = ("app/", "engine/", "game/", "sdk/", "services/", "tools/")


def gcov_json(gcda):
    """The gcov JSON documents of one counter file."""
    result = subprocess.run(["gcov", "--json-format", "--stdout", "--branch-probabilities", gcda],
                            cwd=os.path.dirname(gcda), capture_output=True, check=False)
    docs = []
    for line in result.stdout.splitlines():
        line = line.strip()
        if line.startswith(b"{"):
            try:
                docs.append(json.loads(line))
            except ValueError:
                pass
    return docs


def pct(done, total):
    return f"{100.0 * done / total:5.1f}%" if total else "    -"


def main():
    root = os.path.realpath(sys.argv[1]) + "/"
    build = sys.argv[2]
    out = sys.argv[3]
    jobs = int(sys.argv[4]) if len(sys.argv) > 4 else os.cpu_count() or 2
    gcdas = [os.path.join(d, f) for d, _, files in os.walk(build) for f in files
             if f.endswith(".gcda")]
    lines = defaultdict(dict)  # file -> line -> count
    branches = defaultdict(dict)  # file -> (line, index) -> taken
    with ThreadPoolExecutor(max_workers=jobs) as pool:
        for docs in pool.map(gcov_json, gcdas):
            for doc in docs:
                cwd = doc.get("current_working_directory", "")
                for f in doc.get("files", []):
                    name = os.path.realpath(os.path.join(cwd, f["file"]))
                    if not name.startswith(root):
                        continue
                    rel = name[len(root):]
                    if not rel.startswith(FOLDERS):
                        continue
                    for ln in f["lines"]:
                        n = ln["line_number"]
                        lines[rel][n] = lines[rel].get(n, 0) + ln["count"]
                        for i, b in enumerate(ln.get("branches", [])):
                            if b.get("throw"):
                                continue
                            key = (n, i)
                            branches[rel][key] = branches[rel].get(key, False) or b["count"] > 0

    per_file = {}
    for rel in sorted(set(lines) | set(branches)):
        l = lines.get(rel, {})
        b = branches.get(rel, {})
        per_file[rel] = {
            "line_covered": sum(1 for c in l.values() if c > 0), "line_total": len(l),
            "branch_covered": sum(1 for t in b.values() if t), "branch_total": len(b),
            "unreached_lines": sorted(n for n, c in l.items() if c == 0),
        }
    os.makedirs(out, exist_ok=True)
    with open(os.path.join(out, "summary.json"), "w", encoding="utf-8") as f:
        json.dump(per_file, f, indent=1)
    with open(os.path.join(out, "files.txt"), "w", encoding="utf-8") as f:
        for rel, r in per_file.items():
            f.write(f"{rel}: lines {r['line_covered']}/{r['line_total']}, branches "
                    f"{r['branch_covered']}/{r['branch_total']}; unreached lines: "
                    f"{' '.join(map(str, r['unreached_lines'])) or '-'}\n")

    folders = defaultdict(lambda: [0, 0, 0, 0])
    tops = defaultdict(lambda: [0, 0, 0, 0])
    whole = [0, 0, 0, 0]
    for rel, r in per_file.items():
        row = (r["line_covered"], r["line_total"], r["branch_covered"], r["branch_total"])
        for table in (folders[os.path.dirname(rel)], tops[rel.split("/", 1)[0]], whole):
            for i, v in enumerate(row):
                table[i] += v

    def show(label, r):
        print(f"{label:<24} {pct(r[0], r[1])} {r[0]:>6}/{r[1]:<6} "
              f"{pct(r[2], r[3])} {r[2]:>6}/{r[3]:<6}")

    print(f"{'folder':<24} {'lines':>20} {'branches':>20}")
    for folder in sorted(folders):
        show(folder, folders[folder])
    print("-" * 66)
    for top in sorted(tops):
        show(top + "/ (all)", tops[top])
    show("whole", whole)
    if not per_file:
        sys.exit("coverage: no counters for the sources were found")


if __name__ == "__main__":
    main()
