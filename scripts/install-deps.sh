#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages the build, the tests and the program need, when any is missing.
set -euo pipefail
packages=(g++ cmake make pkg-config qt6-base-dev qt6-base-dev-tools libgl-dev libgtest-dev libgmock-dev
          libbenchmark-dev xdg-utils fontconfig fonts-dejavu-core fonts-urw-base35 locales)
# The same names on Debian 12 and 13, Debian unstable and Ubuntu 24.04 (libclang-rt-dev follows
# the distribution's default clang).
[ "${VPM_WITH_FUZZ:-0}" = 1 ] && packages+=(clang libclang-rt-dev)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The tests also run under comma-decimal locales (numbers must not follow the user's locale).
wanted_locales=(de_DE.UTF-8 fr_FR.UTF-8)
generate=()
for l in "${wanted_locales[@]}"; do
  # `locale -a` lists de_DE.UTF-8 as de_DE.utf8.
  locale -a 2>/dev/null | grep -qix "${l%%.*}.utf-\?8" || generate+=("$l")
done
if [ ${#generate[@]} -gt 0 ]; then
  echo "Generating locales: ${generate[*]}"
  for l in "${generate[@]}"; do
    $sudo sed -i "s/^# *\(${l} UTF-8\)/\1/" /etc/locale.gen
    grep -q "^${l} UTF-8" /etc/locale.gen || echo "${l} UTF-8" | $sudo tee -a /etc/locale.gen >/dev/null
  done
  $sudo locale-gen
fi
