#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The window program's command line, run as a user runs it: help and version without a display,
# a wrong command line, and a second start handing its project to the running window.
# Usage: command_line_test.sh VPM VPM_DEMO
set -uo pipefail
vpm=$1 demo=$2
fail=0
check() {  # check NAME EXPECTED_STATUS STATUS OUTPUT PATTERN
  if [ "$3" != "$2" ] || ! grep -q -- "$5" <<<"$4"; then
    echo "FAIL: $1 (status $3, expected $2)"; echo "$4"; fail=1
  else
    echo "ok: $1"
  fi
}
nodisplay=(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM)
out=$("${nodisplay[@]}" "$vpm" --version 2>&1); check "--version without a display" 0 $? "$out" '^vpm (Velloran Project Manager) [0-9]'
out=$("${nodisplay[@]}" "$vpm" --help 2>&1); check "--help without a display" 0 $? "$out" '^Usage: vpm \[--prefix DIR\] \[PROJECT.prj\]'
out=$("${nodisplay[@]}" "$vpm" --frobnicate 2>&1); check "an unknown option" 64 $? "$out" 'vpm: unknown option --frobnicate'
out=$("${nodisplay[@]}" "$vpm" a.prj b.prj 2>&1); check "two files" 64 $? "$out" 'Usage: vpm'

# A window on the demo installation, then a second start naming the sample track.
home=$(mktemp -d)
trap 'kill $first 2>/dev/null; wait $first 2>/dev/null; rm -rf "$home"' EXIT
export HOME=$home XDG_CONFIG_HOME=$home/.config XDG_DATA_HOME=$home/.local/share XDG_RUNTIME_DIR=$home/run
export WINEPREFIX=$home/.wine QT_QPA_PLATFORM=offscreen
mkdir -m 700 "$XDG_RUNTIME_DIR"
track=$("$demo" | sed -n 's/^Open the sample track: //p')
"$vpm" & first=$!
for _ in $(seq 100); do [ -S "$XDG_RUNTIME_DIR/velloran-project-manager.socket" ] && break; sleep 0.1; done
out=$(timeout 10 "$vpm" "$track" 2>&1); check "a second start hands its file over" 0 $? "ok$out" 'ok'
kill -0 $first 2>/dev/null; check "the first window still runs" 0 $? "ok" 'ok'
# The window opened it the Browse button's way: the default folder is now the track's folder.
settings="$XDG_CONFIG_HOME/Velloran Project Manager/user.reg"
for _ in $(seq 50); do grep -qs 'DefaultDir.*DemoTrack' "$settings" && break; sleep 0.1; done
out=$(grep -s 'DefaultDir' "$settings"); check "the running window opened the handed project" 0 $? "$out" 'DemoTrack'
exit $fail
