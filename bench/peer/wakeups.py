#!/usr/bin/env python3
"""Wakeups per second of one process, per thread and in all.

Usage: wakeups.py PID SECONDS

Reads voluntary and involuntary context switches of every thread (/proc/PID/task/*/status) at the
start and at the end of the span, and prints the process's wakeups a second, then each thread that
woke, as "total name=rate,name=rate,...". A thread that starts or ends within the span counts from
the figure it has when first or last seen.
"""
import os
import sys
import time


def switches(pid):
    out = {}
    for tid in os.listdir(f"/proc/{pid}/task"):
        try:
            name = open(f"/proc/{pid}/task/{tid}/comm").read().strip()
            count = 0
            for line in open(f"/proc/{pid}/task/{tid}/status"):
                if line.startswith(("voluntary_ctxt_switches", "nonvoluntary_ctxt_switches")):
                    count += int(line.split()[1])
            out[tid] = (name, count)
        except OSError:
            pass
    return out


def main():
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    pid, span = int(sys.argv[1]), float(sys.argv[2])
    before = switches(pid)
    time.sleep(span)
    after = switches(pid)
    total = 0.0
    rates = {}
    for tid, (name, count) in after.items():
        rate = (count - before.get(tid, (name, 0))[1]) / span
        if rate <= 0:
            continue
        total += rate
        rates[name] = rates.get(name, 0.0) + rate
    per = ",".join(f"{n.replace(' ', '_')}={r:.1f}" for n, r in sorted(rates.items(),
                                                                       key=lambda kv: -kv[1]))
    print(f"{total:.1f} {per or '-'}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
