#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The floors hold at link time: first the check must catch two tiny libraries where the lower one
# calls a function the upper one defines; then the program's own libraries must pass it.
#   links_test.sh CXX UNIT=LIBRARY...
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
cxx=$1
shift

fixture=$(mktemp -d)
trap 'rm -rf "$fixture"' EXIT
printf 'namespace vpm { int Up(); int Low() { return Up(); } }\n' > "$fixture/low.cpp"
printf 'namespace vpm { int Up() { return 1; } int Low(); int High() { return Low(); } }\n' > "$fixture/high.cpp"
for part in low high; do
  "$cxx" -c "$fixture/$part.cpp" -o "$fixture/$part.o"
  ar rcs "$fixture/lib$part.a" "$fixture/$part.o"
done
if out=$(bash "$here/check_links.sh" "$here/layers.txt" "runtime=$fixture/liblow.a" "shell=$fixture/libhigh.a"); then
  echo "the check passed a library that calls up:"; echo "$out"; exit 1
fi
for line in "runtime needs vpm::Up(), defined only in: shell" "1 symbol(s) against the floors"; do
  grep -qxF "$line" <<< "$out" || { echo "missing from the check's report: $line"; echo "$out"; exit 1; }
done

bash "$here/check_links.sh" "$here/layers.txt" "$@"
