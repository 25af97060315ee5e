#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Runs two programs alternately and prints the ratio of their median wall times."""
import statistics
import subprocess
import sys
import time

runs = int(sys.argv[1])
progs = sys.argv[2:4]
times = {p: [] for p in progs}
for _ in range(runs):
    for p in progs:
        t = time.perf_counter()
        subprocess.run([p], check=True, stderr=subprocess.DEVNULL)
        times[p].append(time.perf_counter() - t)
med = {p: statistics.median(v) for p, v in times.items()}
print(f"median start-up, vpm / empty window: {med[progs[0]] / med[progs[1]]:.2f}x "
      f"({runs} alternating runs each)")
