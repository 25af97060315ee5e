#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Renders the application icon desktop/icons/org.velloran.ProjectManager.svg into the PNG sizes the hicolor theme and the
# window icon use (desktop/icons/<size>/org.velloran.ProjectManager.png). Run after changing the SVG; needs rsvg-convert
# (Debian: librsvg2-bin).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
svg="$root/desktop/icons/org.velloran.ProjectManager.svg"
for size in 16 22 24 32 48 64 128 256; do
  mkdir -p "$root/desktop/icons/$size"
  rsvg-convert -w "$size" -h "$size" "$svg" -o "$root/desktop/icons/$size/org.velloran.ProjectManager.png"
done
