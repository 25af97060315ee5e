#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The floors hold at link time too: every symbol of the program's namespace that a floor's
# library needs must be defined in that floor or in one it may use (tests/layering/layers.txt).
# This catches what the include check cannot: a function declared on one floor and defined above.
#   check_links.sh TABLE UNIT=LIBRARY...
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
table=$1
shift
allowed=$(awk -f "$here/closure.awk" "$table")

# "unit D symbol" for every definition and "unit U symbol" for every need, mangled names of vpm.
symbols=$(for pair in "$@"; do
  unit=${pair%%=*}
  lib=${pair#*=}
  nm --defined-only "$lib" | awk -v u="$unit" 'NF == 3 && $3 ~ /3vpm/ && $2 !~ /^[Uu]$/ { print u, "D", $3 }'
  nm -u "$lib" | awk -v u="$unit" '$NF ~ /3vpm/ { print u, "U", $NF }'
done | sort -u)

report=$(printf '%s\n' "$symbols" | awk -v allowed="$allowed" '
  BEGIN {
    n = split(allowed, pairs, "\n")
    for (i = 1; i <= n; i++) { split(pairs[i], p, " "); if (p[2] != "@known") edge[p[1], p[2]] = 1 }
  }
  $2 == "D" { definers[$3] = definers[$3] " " $1; next }
  $2 == "U" { need[++count] = $1 " " $3 }
  END {
    for (i = 1; i <= count; i++) {
      split(need[i], q, " "); unit = q[1]; sym = q[2]
      if (!(sym in definers)) continue
      n = split(definers[sym], ds, " "); ok = 0
      for (j = 1; j <= n; j++) if ((unit, ds[j]) in edge) ok = 1
      if (!ok) print unit, sym, definers[sym]
    }
  }')

if [ -n "$report" ]; then
  while read -r unit sym definers; do
    echo "$unit needs $(c++filt "$sym"), defined only in: $definers"
  done <<< "$report"
  echo "$(wc -l <<< "$report") symbol(s) against the floors"
  exit 1
fi
echo "every library links only to its own floor and those below"
