#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# `vpm process --no-textures` against the I/O floor of its run (bench/floor/process_floor.cpp)
# on generated projects, alternating in each round; prints per size the min and median of the
# wall-time ratio per round, each one's median, the growth of vpm's median per 4x models, and
# vpm's peak RSS per MB of input (the project's files before the first run), and the median of
# vpm against `cp -r` of the project folder per round. The same project is
# processed again in each round (options that leave its size as it is).
# With VPM_BEFORE set to another vpm binary, each round runs it too, on a copy of the project, and
# its figures are printed beside (before/after measured side by side in one run).
# Usage: bash bench/process_floor.sh [build-folder] [rounds] [sizes, comma-separated, default 1000,4000]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
rounds=${2:-9}
sizes=${3:-1000,4000}
cmake --build "$build" --target vpm process_floor bench_project -j2 >/dev/null
base=$(mktemp -d "${TMPDIR:-/tmp}/vpm-floor-XXXXXX")
trap 'rm -rf "$base"' EXIT
export XDG_CONFIG_HOME=$base/config HOME=$base/home
# shellcheck disable=SC2086
"$build/bench/bench_project" "$base" ${sizes//,/ }
python3 - "$build" "$base" "$rounds" "$sizes" "${VPM_BEFORE:-}" <<'PY'
import os, shutil, statistics, subprocess, sys, time
build, base, rounds, sizes, before = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4], sys.argv[5]
options = ["--no-textures", "--fog", "10,20,30", "--ambient", "128", "--sun-color", "250,200,150",
           "--sun", "123.4,30", "--crowd", "on"]
def timed(cmd):
    """Wall seconds and peak RSS (KB) of one run."""
    t = time.perf_counter()
    p = subprocess.Popen(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    err = p.stderr.read()
    _, status, usage = os.wait4(p.pid, 0)
    wall = time.perf_counter() - t
    p.returncode = os.waitstatus_to_exitcode(status)
    if p.returncode != 0:
        sys.exit(f"{cmd[0]} failed ({p.returncode}): {err.decode()}")
    return wall, usage.ru_maxrss
def folder_mb(folder):
    return sum(os.path.getsize(os.path.join(folder, f)) for f in os.listdir(folder)
               if os.path.isfile(os.path.join(folder, f))) / 1e6
print(f"vpm process against the I/O floor, {rounds} rounds (wall, ms)" + (f"; before: {before}" if before else ""))
previous = {}
for models in (int(m) for m in sizes.split(",")):
    name = f"Bench{models}"
    folder = f"{base}/{name}"
    input_mb = folder_mb(folder)
    runs = {"after": [f"{build}/app/vpm", "process", f"{folder}/{name}.prj", *options]}
    if before:
        copy = f"{base}/before/{name}"
        shutil.copytree(folder, copy)
        runs["before"] = [before, "process", f"{copy}/{name}.prj", *options]
    floor = [f"{build}/bench/process_floor", folder, name]
    for cmd in [floor, *runs.values()]:
        timed(cmd)  # warm-up
    fs, ratios, ms, rss = [], {k: [] for k in runs}, {k: [] for k in runs}, {k: 0 for k in runs}
    to_cp = {k: [] for k in runs}
    for _ in range(rounds):
        f, _ = timed(floor)
        fs.append(f * 1e3)
        c, _ = timed(["cp", "-r", folder, f"{base}/cp-copy"])
        shutil.rmtree(f"{base}/cp-copy")
        for k, cmd in runs.items():
            v, r = timed(cmd)
            ratios[k].append(v / f), ms[k].append(v * 1e3), to_cp[k].append(v / c)
            rss[k] = max(rss[k], r)
    for k in runs:
        median = statistics.median(ms[k])
        growth = f"{median / previous[k][1]:4.1f}x" if k in previous and models == 4 * previous[k][0] else "  -  "
        previous[k] = (models, median)
        print(f"{models:>6} models {input_mb:5.1f} MB {k:>6}: vpm/floor min {min(ratios[k]):5.1f}x"
              f" median {statistics.median(ratios[k]):5.1f}x  (vpm median {median:8.1f}, floor median"
              f" {statistics.median(fs):7.1f})  growth per 4x {growth}  peak RSS {rss[k] / 1024:6.1f} MB"
              f" = {rss[k] / 1024 / input_mb:4.1f} MB per input MB  vpm/cp -r median {statistics.median(to_cp[k]):5.1f}x")
    if before:
        pair = [a / b for a, b in zip(ms["after"], ms["before"])]
        print(f"{models:>6} models  after/before per round: min {min(pair):4.2f}x median {statistics.median(pair):4.2f}x")
PY
