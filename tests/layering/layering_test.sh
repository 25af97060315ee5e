#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The floors hold: no include of the tree runs against tests/layering/layers.txt. First the check
# must catch a small tree with includes running back up and one folder missing from the table,
# so a check that passes everything cannot pass this test.
#   layering_test.sh SOURCE_ROOT
set -euo pipefail
root=$1
here=$(cd "$(dirname "$0")" && pwd)
table="$here/layers.txt"

fixture=$(mktemp -d)
trap 'rm -rf "$fixture"' EXIT
mkdir -p "$fixture/core/ini" "$fixture/core/shell" "$fixture/core/nofloor"
printf '#pragma once\n' > "$fixture/core/shell/Events.h"
printf '#include "shell/Events.h"\n' > "$fixture/core/ini/IniStore.cpp"
printf '#include "ini/IniStore.h"\n#include <string>\n' > "$fixture/core/nofloor/X.cpp"
printf '#include "Events.h"\n' > "$fixture/core/shell/Events.cpp"
# A front end of the executable is a unit of its own, below the windows.
mkdir -p "$fixture/ui/forms" "$fixture/app/headless"
printf '#pragma once\n' > "$fixture/ui/forms/MainForm.h"
printf '#include "forms/MainForm.h"\n' > "$fixture/app/headless/Options.cpp"
printf '#include "headless/Options.h"\n' > "$fixture/app/main.cpp"
printf '#pragma once\n#include "shell/Events.h"\n' > "$fixture/app/headless/Options.h"
if out=$(bash "$here/check_layers.sh" "$fixture" "$table"); then
  echo "the check passed a tree that runs back up:"; echo "$out"; exit 1
fi
expected=("core/ini/IniStore.cpp includes core/shell/Events.h: ini may not build on shell"
          'core/nofloor/X.cpp: its unit "nofloor" is not in the table'
          "app/headless/Options.cpp includes ui/forms/MainForm.h: app/headless may not build on ui"
          "3 include(s) or file(s) against the floors")
for line in "${expected[@]}"; do
  grep -qxF "$line" <<< "$out" || { echo "missing from the check's report: $line"; echo "$out"; exit 1; }
done

bash "$here/check_layers.sh" "$root" "$table"
