#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds, and runs every test with ctest. Warnings are errors here
# (VPM_WERROR=OFF builds on regardless).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/install-deps.sh"
export VPM_WERROR=${VPM_WERROR:-ON}
dir=$(bash "$root/scripts/build.sh")
cd "$dir"
ctest --output-on-failure -j "$(nproc)"
