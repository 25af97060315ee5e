#!/usr/bin/env bash
# Puts the licence line at the top of every source file that lacks it: C++ files (.cpp, .h) get
# "// SPDX-License-Identifier: GPL-3.0-or-later" as their first line, CMake, shell and Python
# files the same as a "#" comment (after a script's "#!" line). Run it after adding files or
# merging a branch whose new files lack it. With --check it changes nothing, lists the files
# without the line and fails when there is any (CI runs it so).
set -euo pipefail
cd "$(dirname "$0")/.."
id='SPDX-License-Identifier: GPL-3.0-or-later'
check=0
[ "${1:-}" = --check ] && check=1
missing=0
while IFS= read -r -d '' f; do
  [ -f "$f" ] || continue  # deleted, not yet committed
  head -n 3 "$f" | grep -qF "$id" && continue
  missing=$((missing + 1))
  if [ "$check" = 1 ]; then
    echo "no licence line: $f"
    continue
  fi
  case "$f" in
    *.cpp | *.h) line="// $id" ;;
    *) line="# $id" ;;
  esac
  if [ ! -s "$f" ]; then
    printf '%s\n' "$line" >"$f"
  elif [ "$(head -c 2 "$f")" = '#!' ]; then
    sed -i "1a $line" "$f"
  else
    sed -i "1i $line" "$f"
  fi
done < <(git ls-files -z --cached --others --exclude-standard -- '*.cpp' '*.h' '*.cmake' '*CMakeLists.txt' \
  '*.sh' '*.py' '.ci/run' ':!:tests/data/**' ':!:fuzz/corpus/**' ':!:fuzz/regressions/**')
if [ "$check" = 1 ] && [ "$missing" -gt 0 ]; then
  echo "$missing source file(s) without '$id': bash scripts/spdx-headers.sh adds it" >&2
  exit 1
fi
[ "$check" = 1 ] || echo "licence line added to $missing file(s)"
