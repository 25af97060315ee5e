#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A whole textured `vpm process` against the same compiler job run alone on a copy of its work
# folder, alternating in each round, on a generated project (1,000 models naming 300 texture maps
# of 256 x 256 by default; MODELS, TEXTURES and SIZE change them, MODELS at least 500). The
# compiler is the stand-in makecmp.exe, started, answered, watched for its completion line and
# closed as the program does it. Prints per vpm binary the min and median over the rounds of
# (vpm - compiler) / compiler, each round against the compiler run just before it (goal: at most
# 0.25), and for reference the same run with --no-textures.
# Usage: bash bench/texture_run.sh [build-folder] [rounds] [vpm-binary...]
#   (the binaries default to the build's own vpm; name several to compare them in one run)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
rounds=${2:-5}
shift $(($# < 2 ? $# : 2))
binaries=("$@")
[ ${#binaries[@]} -gt 0 ] || binaries=("$build/app/vpm")
models=${MODELS:-1000} textures=${TEXTURES:-300} size=${SIZE:-256}
cmake --build "$build" --target vpm makecmp texture_project -j2 >/dev/null
base=$(mktemp -d "${TMPDIR:-/tmp}/vpm-texrun-XXXXXX")
trap 'rm -rf "$base"' EXIT
export XDG_CONFIG_HOME=$base/config HOME=$base/home WINEPREFIX=$base/no-wine
mapfile -t paths < <("$build/bench/texture_project" "$base" "$models" "$textures" "$size")
[ ${#paths[@]} -eq 2 ] || { echo "texture_project failed" >&2; exit 1; }
# Each vpm binary runs from a folder of its own, with the stand-in beside it.
for i in "${!binaries[@]}"; do
  mkdir -p "$base/bin$i"
  cp "${binaries[$i]}" "$base/bin$i/vpm"
  cp "$build/app/makecmp.exe" "$base/bin$i/makecmp.exe"
done
python3 - "$base" "$models" "$rounds" "${paths[@]}" "${#binaries[@]}" "${binaries[@]}" <<'PY'
import os, shutil, statistics, subprocess, sys, time
base, models, rounds, makecmp_ini, registry = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), sys.argv[4], sys.argv[5]
count = int(sys.argv[6])
names = sys.argv[7:7 + count]
name = f"BenchTex{models}"
project = f"{base}/{name}"
prj = f"{project}/{name}.prj"
work = f"{project}/{name}_ObjectTGA"
alone = f"{base}/Alone/{name}_ObjectTGA"

def vpm(i, *options):
    t = time.perf_counter()
    r = subprocess.run([f"{base}/bin{i}/vpm", "process", prj, *options], stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    elapsed = time.perf_counter() - t
    if r.returncode != 0 or b"VPM Processing Complete!" not in r.stdout:
        sys.exit(f"vpm {names[i]} failed ({r.returncode}): {r.stdout.decode()} {r.stderr.decode()}")
    return elapsed

# One run keeping its work folder gives the compiler's job; a copy of it is what runs alone.
original = open(registry, "rb").read()
open(registry, "wb").write(original + b'"DeleteTempObjects"="0"\r\n')
vpm(0)
open(registry, "wb").write(original)
shutil.copytree(work, alone)
shutil.rmtree(work)
job = open(makecmp_ini, "rb").read().replace(f"{name}\\{name}_ObjectTGA".encode(), f"Alone\\{name}_ObjectTGA".encode())
assert b"Alone" in job, job

def compiler():
    for f in os.listdir(alone):
        if not f.lower().endswith((".tga", ".ini")):
            os.remove(os.path.join(alone, f))
    open(makecmp_ini, "wb").write(job)
    t = time.perf_counter()
    p = subprocess.Popen([f"{base}/bin0/makecmp.exe"], cwd=f"{base}/bin0", stdin=subprocess.PIPE,
                         stdout=subprocess.PIPE)
    p.stdin.write(b"\n")
    p.stdin.flush()
    for line in p.stdout:
        if line.startswith(b"Done processing"):
            break
        if line.startswith(b"Processing failed"):
            sys.exit(f"the compiler failed alone: {line.decode()}")
    else:
        sys.exit("the compiler ended without its completion line")
    p.stdin.close()
    p.wait()
    return time.perf_counter() - t

print(f"textured vpm process ({models} models, {sum(f.endswith('.tga') for f in os.listdir(alone))} texture maps) against the compiler"
      f" alone, {rounds} rounds (wall, ms)")
compiler(), [vpm(i) for i in range(count)]  # warm-up
ratios = [[] for _ in range(count)]
times = [[] for _ in range(count)]
alone_times = []
for _ in range(rounds):
    for i in range(count):
        c = compiler()
        v = vpm(i)
        alone_times.append(c * 1e3)
        times[i].append(v * 1e3)
        ratios[i].append((v - c) / c)
for i in range(count):
    print(f"{names[i]}: (vpm - compiler)/compiler min {min(ratios[i]):5.2f} median {statistics.median(ratios[i]):5.2f}"
          f"  (vpm median {statistics.median(times[i]):7.1f})  goal <= 0.25")
print(f"compiler alone median {statistics.median(alone_times):7.1f}")
# What the run does besides the textures, for reference (not part of the goal).
for i in range(count):
    plain = statistics.median(vpm(i, "--no-textures") * 1e3 for _ in range(3))
    print(f"{names[i]}: the same run with --no-textures, median of 3: {plain:7.1f}")
PY
