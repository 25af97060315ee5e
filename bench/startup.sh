#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Start-up to the main window shown, on the demo installation, against a minimal Qt Widgets
# program that shows one empty window; both run alternately in one run on the same display.
# Usage: bash bench/startup.sh [build-folder] [runs]   (needs xvfb-run when there is no display)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
runs=${2:-20}
cmake --build "$build" --target startup_vpm startup_emptywindow vpm-demo -j "$(nproc)" >/dev/null
"$build/tools/demo/vpm-demo" >/dev/null
progs=("$build/bench/startup_vpm" "$build/bench/startup_emptywindow")
if [ -z "${DISPLAY:-}" ] && [ "${QT_QPA_PLATFORM:-}" != offscreen ]; then
  xvfb-run -a python3 "$root/bench/startup_measure.py" "$runs" "${progs[@]}"
else
  python3 "$root/bench/startup_measure.py" "$runs" "${progs[@]}"
fi
