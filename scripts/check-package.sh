#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package as a distribution would (its own build folder build-package/, no
# tests, warnings not errors, Debian's hardening flags), checks it with lintian (any error
# fails), installs it into this machine, checks the installed program and desktop files as a
# user's machine would use them, and removes the package again. Prints the package's path last.
# Needs root (or sudo); CI runs it after the tests.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
bash "$root/scripts/install-deps.sh"
tools=(dpkg-dev desktop-file-utils appstream libglib2.0-bin shared-mime-info man-db lintian)
missing=()
for p in "${tools[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
dir="$root/build-package"
# Debian's flags with every hardening feature (fortify, stack protector, full RELRO with bindnow,
# PIE); CMake takes no CPPFLAGS, so they join the compiler's flags.
eval "$(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --export=sh)"
cmake -S "$root" -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF -DVPM_WERROR=OFF \
  -DCMAKE_CXX_FLAGS="$CPPFLAGS $CXXFLAGS" -DCMAKE_EXE_LINKER_FLAGS="$LDFLAGS" >&2
cmake --build "$dir" -j "$(nproc)" >&2
rm -f "$dir"/velloran-project-manager_*.deb
(cd "$dir" && cpack -G DEB >&2)
deb=$(ls "$dir"/velloran-project-manager_*.deb)
echo "== package: $deb"
dpkg-deb --field "$deb"
echo "== lintian"
lintian --fail-on error --display-info --info "$deb"

$sudo dpkg -r velloran-project-manager >/dev/null 2>&1 || true
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "$deb"
work=$(mktemp -d)
cleanup() {
  rm -rf "$work"
  DEBIAN_FRONTEND=noninteractive $sudo apt-get remove -y -qq velloran-project-manager >/dev/null || true
}
trap cleanup EXIT

echo "== installed layout"
test "$(readlink -f /usr/bin/vpm)" = /usr/lib/velloran-project-manager/vpm
test -x /usr/lib/velloran-project-manager/vpm-window
test -f /usr/lib/velloran-project-manager/vpm_Help.html
test -x /usr/bin/vpm-ini
test -x /usr/bin/vpm-demo
test -f /usr/share/icons/hicolor/scalable/apps/org.velloran.ProjectManager.svg
test -f /usr/share/icons/hicolor/48x48/apps/org.velloran.ProjectManager.png
man -w vpm vpm-ini vpm-demo
echo "== vpm --version without a display"
env -u DISPLAY -u WAYLAND_DISPLAY vpm --version
echo "== the command does not load Qt; the window program it starts does"
if ldd /usr/lib/velloran-project-manager/vpm | grep -i qt; then exit 1; fi
ldd /usr/lib/velloran-project-manager/vpm-window | grep libQt6Widgets >/dev/null
echo "== desktop entry and metainfo"
desktop-file-validate /usr/share/applications/org.velloran.ProjectManager.desktop
appstreamcli validate --no-net /usr/share/metainfo/org.velloran.ProjectManager.metainfo.xml

echo "== a demo track processed by the installed program"
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_DATA_HOME=$work/home/.local/share WINEPREFIX=$work/home/.wine
mkdir -p "$HOME"
track=$(vpm-demo | sed -n 's/^Open the sample track: //p')
[ -n "$track" ]
vpm process "$track" --no-textures | grep -qx 'VPM Processing Complete!'

echo "== the project file type"
prj=$(find "$XDG_DATA_HOME" -name '*.prj' | head -1)
printf 'PROJCS["WGS_1984_UTM_Zone_33N",GEOGCS["GCS_WGS_1984"]]\n' >"$work/projection.prj"
type_of() { gio info -a standard::content-type "$1" | sed -n 's/.*standard::content-type: //p'; }
test "$(type_of "$prj")" = application/x-velloran-project
test "$(type_of "$work/projection.prj")" != application/x-velloran-project
grep -q 'org.velloran.ProjectManager.desktop' /usr/share/applications/mimeinfo.cache

cleanup
trap - EXIT
test ! -e /usr/bin/vpm
echo "== package installed, checked and removed"
echo "$deb"
