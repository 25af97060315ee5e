#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Start-up, side by side in one run:
# - the `vpm` command (`vpm --version`, `vpm process --help`) against /bin/true, and an older vpm
#   in the same rounds when one is given: the command runs these without loading Qt;
# - the window program to the main window shown, on the demo installation, against a minimal Qt
#   Widgets program that shows one empty window, both on the same display.
# Usage: bash bench/startup.sh [build-folder] [runs] [older-vpm]   (needs xvfb-run when there is no display)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
runs=${2:-20}
older=${3:-}
cmake --build "$build" --target vpm startup_vpm startup_emptywindow vpm-demo -j "$(nproc)" >/dev/null
python3 "$root/bench/startup_measure.py" command "$runs" "$build/app/vpm" ${older:+"$older"}
"$build/tools/demo/vpm-demo" >/dev/null
progs=("$build/bench/startup_vpm" "$build/bench/startup_emptywindow")
if [ -z "${DISPLAY:-}" ] && [ "${QT_QPA_PLATFORM:-}" != offscreen ]; then
  xvfb-run -a python3 "$root/bench/startup_measure.py" window "$runs" "${progs[@]}"
else
  python3 "$root/bench/startup_measure.py" window "$runs" "${progs[@]}"
fi
