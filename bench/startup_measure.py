#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Start-up measured side by side, runs alternating.

startup_measure.py window RUNS PROGRAM EMPTY
    the median wall time of PROGRAM against EMPTY (both run without arguments).
startup_measure.py command RUNS VPM [OTHER_VPM]
    `vpm --version` and `vpm process --help` against /bin/true: the median of the per-round
    wall-time ratio and the ratio of the median cpu (user + system); with OTHER_VPM (an older
    build) its figures too, in the same rounds.
"""
import os
import statistics
import subprocess
import sys
import time


def run(argv):
    """Wall and cpu seconds of one run of argv, its output thrown away."""
    t = time.perf_counter()
    p = subprocess.Popen(argv, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(p.pid, 0)
    wall = time.perf_counter() - t
    p.returncode = os.waitstatus_to_exitcode(status)
    if p.returncode != 0:
        sys.exit(f"{' '.join(argv)} failed ({p.returncode})")
    return wall, usage.ru_utime + usage.ru_stime


def window(runs, progs):
    times = {p: [] for p in progs}
    for _ in range(runs):
        for p in progs:
            times[p].append(run([p])[0])
    med = {p: statistics.median(v) for p, v in times.items()}
    print(f"median start-up, vpm / empty window: {med[progs[0]] / med[progs[1]]:.2f}x "
          f"({runs} alternating runs each)")


def command(runs, vpms):
    print(f"the vpm command's start-up against /bin/true, {runs} alternating rounds: the median "
          "of the per-round wall ratio, the ratio of the median cpu (user + system) "
          "(goal: as near 1x as a small C++ program gets)")
    true = ["/bin/true"]
    for args in (["--version"], ["process", "--help"]):
        walls = {v: [] for v in vpms}
        cpus = {v: [] for v in vpms}
        true_cpu = []
        run(true), [run([v, *args]) for v in vpms]  # warm-up
        for _ in range(runs):
            for v in vpms:
                w0, c0 = run(true)
                w, c = run([v, *args])
                walls[v].append(w / w0)
                cpus[v].append(c)
                true_cpu.append(c0)
        base = statistics.median(true_cpu)
        for v in vpms:
            cpu = statistics.median(cpus[v]) / base if base > 0 else float("nan")
            print(f"  {v} {' '.join(args)}: wall {statistics.median(walls[v]):5.1f}x  cpu {cpu:5.1f}x")


mode, runs = sys.argv[1], int(sys.argv[2])
if mode == "window":
    window(runs, sys.argv[3:5])
elif mode == "command":
    command(runs, sys.argv[3:])
else:
    sys.exit(__doc__)
