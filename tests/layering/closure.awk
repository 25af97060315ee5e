# Reads the table of floors (layers.txt) and prints every allowed pair "FROM TO", closed over the
# table's arrows (each unit may use itself and everything below what it names), then "UNIT @known"
# for every unit the table names.
/^[ \t]*#/ || index($0, ":") == 0 { next }
{
  u = substr($0, 1, index($0, ":") - 1); gsub(/[ \t]/, "", u); known[u] = 1
  n = split(substr($0, index($0, ":") + 1), deps, /[ \t]+/)
  for (i = 1; i <= n; i++) if (deps[i] != "") edge[u, deps[i]] = 1
}
END {
  for (u in known) edge[u, u] = 1
  do {
    changed = 0
    for (a in known) for (b in known) if ((a, b) in edge) for (c in known)
      if (((b, c) in edge) && !((a, c) in edge)) { edge[a, c] = 1; changed = 1 }
  } while (changed)
  for (a in known) for (b in known) if ((a, b) in edge) print a, b
  for (a in known) print a, "@known"
}
