#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Configures and builds into build/ (build-sanitize/ with VPM_SANITIZE=1). Prints the build folder.
# VPM_WERROR=ON|OFF, when set, turns warnings as errors on or off (else the folder keeps its choice).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir="$root/build"
args=(-DCMAKE_BUILD_TYPE=RelWithDebInfo)
if [ "${VPM_SANITIZE:-0}" = 1 ]; then
  dir="$root/build-sanitize"
  args+=(-DVPM_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug)
fi
[ -n "${VPM_WERROR:-}" ] && args+=("-DVPM_WERROR=$VPM_WERROR")
cmake -S "$root" -B "$dir" "${args[@]}" >&2
cmake --build "$dir" -j "$(nproc)" >&2
echo "$dir"
