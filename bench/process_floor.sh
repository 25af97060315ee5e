#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# `vpm process --no-textures` against the I/O floor of its run (bench/floor/process_floor.cpp)
# on generated projects of 1,000 and 4,000 models, alternating in each round; prints per size the
# min and median of the wall-time ratio per round and each one's median. The same project is
# processed again in each round (options that leave its size as it is).
# Usage: bash bench/process_floor.sh [build-folder] [rounds]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
rounds=${2:-9}
cmake --build "$build" --target vpm process_floor bench_project -j2 >/dev/null
base=$(mktemp -d "${TMPDIR:-/tmp}/vpm-floor-XXXXXX")
trap 'rm -rf "$base"' EXIT
export XDG_CONFIG_HOME=$base/config HOME=$base/home
"$build/bench/bench_project" "$base" 1000 4000
python3 - "$build" "$base" "$rounds" <<'PY'
import statistics, subprocess, sys, time
build, base, rounds = sys.argv[1], sys.argv[2], int(sys.argv[3])
options = ["--no-textures", "--fog", "10,20,30", "--ambient", "128", "--sun-color", "250,200,150",
           "--sun", "123.4,30", "--crowd", "on"]
def timed(cmd):
    t = time.perf_counter()
    r = subprocess.run(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    if r.returncode != 0:
        sys.exit(f"{cmd[0]} failed ({r.returncode}): {r.stderr.decode()}")
    return time.perf_counter() - t
print(f"vpm process against the I/O floor, {rounds} rounds (wall, ms)")
for models in (1000, 4000):
    name = f"Bench{models}"
    folder = f"{base}/{name}"
    vpm = [f"{build}/app/vpm", "process", f"{folder}/{name}.prj", *options]
    floor = [f"{build}/bench/process_floor", folder, name]
    timed(vpm), timed(floor)  # warm-up
    ratios, vs, fs = [], [], []
    for _ in range(rounds):
        f = timed(floor)
        v = timed(vpm)
        ratios.append(v / f), vs.append(v * 1e3), fs.append(f * 1e3)
    print(f"{models:>6} models  vpm/floor min {min(ratios):5.1f}x median {statistics.median(ratios):5.1f}x"
          f"  (vpm median {statistics.median(vs):7.1f}, floor median {statistics.median(fs):6.1f})")
PY
