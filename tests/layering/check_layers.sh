#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Reads every #include "..." of core/, ui/, app/ and tools/ under ROOT, finds the file it names
# (beside the including file first, then under the include roots core/, ui/, ui/forms/ and app/) and
# fails on every pair of units the table does not allow, and on any file whose unit the table
# does not name. Includes that name no file of the tree (system and generated headers) are not
# checked.
#   check_layers.sh ROOT TABLE
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$1
table=$(realpath "$2")
cd "$root"

dirs=()
for d in core ui app tools; do [ -d "$d" ] && dirs+=("$d"); done
sources=$(find "${dirs[@]}" -type f \( -name '*.h' -o -name '*.cpp' \) | sort)
# "FILE<TAB>NAME" for every quoted include.
includes=$(for f in $sources; do
  sed -n "s|^[ \t]*#[ \t]*include[ \t]*\"\([^\"]*\)\".*|$f\t\1|p" "$f"
done)

allowed=$(awk -f "$here/closure.awk" "$table")

printf '%s\n' "$includes" | awk -F'\t' -v allowed="$allowed" -v files="$sources" '
  function unit(path,   parts, n) {
    n = split(path, parts, "/")
    if (parts[1] == "core" && n >= 3) return parts[2]
    if (parts[1] == "ui") return "ui"
    if (parts[1] == "app" && n >= 3) return "app/" parts[2]
    if (parts[1] == "app") return "vpm"
    if (parts[1] == "tools" && n >= 3) return "tools/" parts[2]
    return ""
  }
  function dirname(path) { sub(/\/[^\/]*$/, "", path); return path }
  BEGIN {
    n = split(allowed, pairs, "\n")
    for (i = 1; i <= n; i++) {
      split(pairs[i], p, " ")
      if (p[2] == "@known") known[p[1]] = 1; else edge[p[1], p[2]] = 1
    }
    n = split(files, list, "\n")
    for (i = 1; i <= n; i++) {
      exists[list[i]] = 1
      if (!(unit(list[i]) in known)) { print list[i] ": its unit \"" unit(list[i]) "\" is not in the table"; failures++ }
    }
  }
  {
    file = $1; name = $2; target = ""
    split(dirname(file) "/" name "|core/" name "|ui/" name "|ui/forms/" name "|app/" name, candidates, "|")
    for (i = 1; i <= 5; i++) if (candidates[i] in exists) { target = candidates[i]; break }
    if (target == "") next
    from = unit(file); to = unit(target)
    if ((from in known) && !((from, to) in edge)) {
      print file " includes " target ": " from " may not build on " to
      failures++
    }
  }
  END {
    if (failures) { print failures " include(s) or file(s) against the floors"; exit 1 }
    print "every include follows the floors"
  }'
