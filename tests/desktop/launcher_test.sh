#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The `vpm` command as a user runs it: it does not load Qt, answers what needs no window itself
# (as the window program would), and hands every other command line unchanged to the window
# program in its own folder, found through a link to the command but never on PATH or in the
# working folder.
# Usage: launcher_test.sh VPM VPM_WINDOW READELF
set -uo pipefail
vpm=$(realpath "$1") window=$(realpath "$2") readelf=$3
fail=0
check() {  # check NAME EXPECTED ACTUAL
  if [ "$3" != "$2" ]; then
    echo "FAIL: $1"; echo "expected: $2"; echo "actual:   $3"; fail=1
  else
    echo "ok: $1"
  fi
}
needed() { "$readelf" -d "$1" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'; }

# The window program needs Qt, so the look at the command's libraries can see it.
check "the window program is seen to need Qt" yes "$(needed "$window" | grep -q '^libQt6' && echo yes)"
check "the command needs no Qt library" "" "$(needed "$vpm" | grep -i 'qt')"

home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export HOME=$home/home XDG_CONFIG_HOME=$home/home/.config XDG_DATA_HOME=$home/home/.local/share
export WINEPREFIX=$home/home/.wine LC_ALL=C LANG=C
mkdir -p "$HOME" "$home/prog" "$home/bin" "$home/path" "$home/work"
cp "$vpm" "$home/prog/vpm"
ln -s ../prog/vpm "$home/bin/vpm"
# A stand-in window program: says what it was given, one argument a line, and ends with 7.
standin() { printf '#!/bin/sh\necho "%s" >>"%s/started"\nfor a in "$@"; do printf "[%%s]\\n" "$a"; done\nexit 7\n' "$1" "$home" >"$2"; chmod +x "$2"; }
standin beside "$home/prog/vpm-window"

# What needs no window: the same bytes and status as the window program itself, and nothing started.
nodisplay=(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM)
for args in "--version" "--help" "--frobnicate" "a.prj b.prj" "process --help" "process" "process --fog 1,2"; do
  # shellcheck disable=SC2086
  got=$(cd "$home/work" && "${nodisplay[@]}" "$home/bin/vpm" $args 2>&1; echo "status $?")
  # shellcheck disable=SC2086
  want=$(cd "$home/work" && "${nodisplay[@]}" "$window" $args 2>&1; echo "status $?")
  check "vpm $args answers as the window program does" "$want" "$got"
done
check "none of these started the window program" "" "$(cat "$home/started" 2>/dev/null)"

# Everything else goes to the window program beside the command, arguments unchanged, and its
# exit status is the command's.
got=$(cd "$home/work" && "$home/bin/vpm" "My Track.prj" -platform offscreen --prefix "$home/p q"; echo "status $?")
check "a project and options are handed over unchanged" "$(printf '[My Track.prj]\n[-platform]\n[offscreen]\n[--prefix]\n[%s/p q]\nstatus 7' "$home")" "$got"
got=$(cd "$home/work" && "$home/bin/vpm"; echo "status $?")
check "no arguments start the window program" "status 7" "$got"
check "both started the one beside the command" "$(printf 'beside\nbeside')" "$(cat "$home/started")"

# Without the window program beside it: a clear error, never one from PATH or the working folder.
rm "$home/prog/vpm-window" "$home/started"
standin path "$home/path/vpm-window"
standin workfolder "$home/work/vpm-window"
got=$(cd "$home/work" && PATH="$home/path:$PATH" "$home/bin/vpm" 2>&1; echo "status $?")
check "a missing window program is said, with status 127" \
  "$(printf 'vpm: cannot start the window program %s/prog/vpm-window: No such file or directory\nstatus 127' "$home")" "$got"
check "no program of that name elsewhere was started" "" "$(cat "$home/started" 2>/dev/null)"
exit $fail
