#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Draws the application icon's PNG sizes from its scalable picture
# (resources/icons/steuerlupe.svg) with rsvg-convert (package librsvg2-bin).
# Usage: tools/make_icons.sh [output folder] (default: resources/icons)
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-"$root/resources/icons"}
mkdir -p "$out"
for size in 16 24 32 48 64 128 256; do
  rsvg-convert --width="$size" --height="$size" --output="$out/steuerlupe-$size.png" "$root/resources/icons/steuerlupe.svg"
done
