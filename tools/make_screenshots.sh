#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Takes the README's screenshots of the running program under Xvfb: the main
# window and the about box, written to docs/. Needs a built program, Xvfb,
# xdotool and ImageMagick's import.
# Usage: tools/make_screenshots.sh [path-to-steuerlupe]
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
program=${1:-"$root/build/app/steuerlupe"}

if [ -z "${STEUERLUPE_IN_XVFB:-}" ]; then
  exec env STEUERLUPE_IN_XVFB=1 xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$program"
fi

XDG_RUNTIME_DIR=$(mktemp -d)
export XDG_RUNTIME_DIR QT_QPA_PLATFORM=xcb
LANG=de_DE.UTF-8 LC_ALL= "$program" &
pid=$!
trap 'kill $pid 2>/dev/null || true; rm -rf "$XDG_RUNTIME_DIR"' EXIT

main=$(timeout 20 xdotool search --sync --onlyvisible --name '^Steuerlupe - Rechner' | head -n 1)
xdotool windowfocus --sync "$main"
sleep 0.5
import -window "$main" "$root/docs/screenshot-main.png"

xdotool key alt+i
info=$(timeout 20 xdotool search --sync --onlyvisible --name '^Info$' | head -n 1)
sleep 0.5
import -window "$info" "$root/docs/screenshot-info.png"
xdotool key Escape
echo "wrote docs/screenshot-main.png and docs/screenshot-info.png"
