#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the working tree and runs the whole test suite (scripts/test.sh) in a clean Debian
# system made with `debootstrap --variant=minbase` from Debian's archive, and with --deb installs
# a built package into a fresh copy of the bare system and runs it there. Needs root.
#
#   scripts/test-in-chroot.sh [--suite trixie] [--no-tests] [--deb path/to/package.deb]
#
# The bare system (<suite>-base) and the one with the build's dependencies (<suite>-build) are
# kept in VPM_CHROOT_CACHE (/var/cache/vpm-ci) between runs; the bare one is made again when it
# is older than a week, so that the archive's updates come in. VPM_DEBIAN_MIRROR names the
# archive (the one apt uses here by default). VPM_APT_IGNORE_VALID_UNTIL=1 lets apt in the chroots
# take an archive snapshot whose Release file is past its Valid-Until date (unstable's expires
# within a week); leave it unset against the live archive.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
suite=trixie
deb=""
tests=1
while [ $# -gt 0 ]; do
  case "$1" in
    --suite) suite=$2; shift 2 ;;
    --deb) deb=$(readlink -f "$2"); shift 2 ;;
    --no-tests) tests=0; shift ;;
    *) echo "usage: $0 [--suite NAME] [--no-tests] [--deb FILE]" >&2; exit 2 ;;
  esac
done
[ "$(id -u)" -eq 0 ] || { echo "test-in-chroot.sh needs root (debootstrap, chroot, mount)" >&2; exit 1; }
cache=${VPM_CHROOT_CACHE:-/var/cache/vpm-ci}
mirror=${VPM_DEBIAN_MIRROR:-http://deb.debian.org/debian}
base=$cache/$suite-base
build=$cache/$suite-build
mkdir -p "$cache"

if ! command -v debootstrap >/dev/null; then
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends debootstrap
fi

mounts=()
unmount_all() {
  local i
  for ((i = ${#mounts[@]} - 1; i >= 0; i--)); do
    umount "${mounts[$i]}" 2>/dev/null || umount -l "${mounts[$i]}" || true
  done
  mounts=()
}
trap unmount_all EXIT

# What a program in the system needs from the kernel: /proc, the devices, its own /dev/shm.
mount_into() {
  local dir=$1
  mount -t proc proc "$dir/proc" && mounts+=("$dir/proc")
  mount --bind /dev "$dir/dev" && mounts+=("$dir/dev")
  mount -t devpts -o newinstance,ptmxmode=0666 devpts "$dir/dev/pts" && mounts+=("$dir/dev/pts")
  mount -t tmpfs -o mode=1777 tmpfs "$dir/dev/shm" && mounts+=("$dir/dev/shm")
  cp -L /etc/resolv.conf "$dir/etc/resolv.conf"
  if [ "${VPM_APT_IGNORE_VALID_UNTIL:-0}" = 1 ]; then
    echo 'Acquire::Check-Valid-Until "false";' >"$dir/etc/apt/apt.conf.d/99vpm-snapshot"
  else
    rm -f "$dir/etc/apt/apt.conf.d/99vpm-snapshot"
  fi
}

# Removes a system folder, never while anything is mounted below it (that would reach the host's
# own /dev).
remove_tree() {
  local dir
  dir=$(readlink -m "$1")
  if awk -v d="$dir/" 'index($2 "/", d) == 1 { found = 1 } END { exit !found }' /proc/mounts; then
    echo "something is still mounted below $dir; not removing it" >&2
    exit 1
  fi
  rm -rf --one-file-system "$dir"
}

in_chroot() {
  local dir=$1
  shift
  chroot "$dir" /usr/bin/env -i PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    HOME=/root LANG=C.UTF-8 TERM=dumb DEBIAN_FRONTEND=noninteractive "$@"
}

fresh() { [ -f "$1/.vpm-complete" ] && [ -z "$(find "$1/.vpm-complete" -mtime +7)" ]; }

if ! fresh "$base"; then
  echo "== debootstrap $suite from $mirror"
  remove_tree "$base.new"
  debootstrap --variant=minbase "$suite" "$base.new" "$mirror" >"$cache/$suite-debootstrap.log" 2>&1 ||
    { tail -20 "$cache/$suite-debootstrap.log" >&2; exit 1; }
  touch "$base.new/.vpm-complete"
  remove_tree "$base"
  remove_tree "$build"
  mv "$base.new" "$base"
fi

if [ "$tests" = 1 ]; then
  if [ ! -f "$build/.vpm-complete" ]; then
    remove_tree "$build"
    cp -a "$base" "$build.new"
    mv "$build.new" "$build"
    rm "$build/.vpm-complete"
  fi
  echo "== the working tree into $build/src"
  remove_tree "$build/src"
  mkdir "$build/src"
  git -C "$root" ls-files -z --cached --others --exclude-standard |
    tar -C "$root" --null --ignore-failed-read -T - -cf - | tar -C "$build/src" -xf -
  mount_into "$build"
  echo "== dependencies"
  in_chroot "$build" bash -c 'apt-get update -qq && apt-get install -y -qq --no-install-recommends ccache git >/dev/null &&
    bash /src/scripts/install-deps.sh'
  touch "$build/.vpm-complete"
  echo "== scripts/test.sh in $suite ($(in_chroot "$build" cat /etc/debian_version))"
  # The compiler cache lives in the kept system, so a later run rebuilds only what changed.
  in_chroot "$build" env CI="${CI:-}" CCACHE_DIR=/var/cache/ccache CMAKE_CXX_COMPILER_LAUNCHER=ccache \
    bash -c 'cd /src && bash scripts/test.sh'
  unmount_all
fi

if [ -n "$deb" ]; then
  echo "== $(basename "$deb") installed into a bare $suite and run"
  work=$(mktemp -d "$cache/$suite-package.XXXXXX")
  cp -a "$base/." "$work/"
  cp "$deb" "$work/tmp/package.deb"
  mount_into "$work"
  in_chroot "$work" bash -euo pipefail -c '
    apt-get update -qq
    apt-get install -y -qq /tmp/package.deb >/dev/null
    env -u DISPLAY vpm --version
    export HOME=/tmp/home XDG_CONFIG_HOME=/tmp/home/.config XDG_DATA_HOME=/tmp/home/.local/share
    mkdir -p "$HOME"
    track=$(vpm-demo | sed -n "s/^Open the sample track: //p")
    [ -n "$track" ]
    vpm process "$track" --no-textures | grep -qx "VPM Processing Complete!"
    echo "vpm-demo and vpm process ran"'
  unmount_all
  remove_tree "$work"
fi
