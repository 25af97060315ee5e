#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The separate executables run as a user runs them: vpm-demo's help changes nothing, and a file
# size limit (ulimit -f) gives a reported write error with the files whole, never a process
# killed by SIGXFSZ.
# Usage: tools_test.sh VPM VPM_INI VPM_DEMO
set -uo pipefail
vpm=$1 ini=$2 demo=$3
fail=0
check() {  # check NAME EXPECTED_STATUS STATUS OUTPUT PATTERN
  if [ "$3" != "$2" ] || ! grep -q -- "$5" <<<"$4"; then
    echo "FAIL: $1 (status $3, expected $2)"; echo "$4"; fail=1
  else
    echo "ok: $1"
  fi
}
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export HOME=$home/home XDG_CONFIG_HOME=$home/home/.config XDG_DATA_HOME=$home/home/.local/share
export WINEPREFIX=$home/home/.wine LC_ALL=C LANG=C
mkdir "$HOME"

out=$("$demo" --help 2>&1); check "vpm-demo --help" 0 $? "$out" '^Usage: vpm-demo'
out=$(find "$HOME" -mindepth 1); check "vpm-demo --help prepares nothing" 0 $? "none$out" '^none$'
out=$("$demo" --frobnicate 2>&1); check "vpm-demo with an unknown argument" 64 $? "$out" 'vpm-demo: unexpected argument --frobnicate'
out=$(find "$HOME" -mindepth 1); check "an unknown argument prepares nothing" 0 $? "none$out" '^none$'

# vpm-ini rewriting a 40 KB file under a 16 KB limit (bash counts -f in 1024-byte blocks).
big=$home/big.ini
{ printf '[S]\r\nk=1\r\n'; for i in $(seq 400); do printf 'key%03d=%090d\r\n' "$i" 0; done; } >"$big"
before=$(md5sum <"$big")
for engine in profile store; do
  out=$( (ulimit -f 16; "$ini" --engine $engine set "$big" S k 2) 2>&1); status=$?
  check "vpm-ini ($engine) past the file size limit reports the write error" 1 $status "$out" 'vpm-ini\|error'
  after=$(md5sum <"$big"); check "vpm-ini ($engine) leaves the file whole" 0 0 "$after" "$before"
done
out=$(ls -A "$home" | grep -v '^home$\|^big.ini$'); check "no temporary is left beside the file" 0 0 "none$out" '^none$'

# A processing run of the demo track under a limit smaller than its SCN file.
track=$("$demo" | sed -n 's/^Open the sample track: //p')
folder=$(dirname "$track")
sums() { (cd "$folder" && md5sum -- *.scn *.ini *.prj); }
before=$(sums)
out=$( (ulimit -f 2; "$vpm" process "$track" --fog 10,20,30) 2>&1); status=$?
check "vpm process past the file size limit fails with a message" 1 $status "$out" 'rror'
after=$(sums); check "vpm process leaves the project files whole" 0 0 "$after" "$before"
exit $fail
