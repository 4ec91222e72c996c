#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The main window's client area looks the same as an X11 window and as a
# Wayland client: a picture of it from the X server, then a screenshot of a
# headless weston with the same window, compared pixel for pixel.
# Usage: compare_client_area.sh <steuerlupe> <client_area> <bound>   (needs DISPLAY)
# The pictures stay in ./wayland_pictures/ (x11.png, wayland.png, diff.png).
set -uo pipefail

program=$1
tool=$2
bound=$3
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
out=$PWD/wayland_pictures
rm -rf "$out"
mkdir -p "$out"
title='^Steuerlupe - Rechner zur Mehrwertsteuer'

# Both runs in the same locale, so that both show the same decimal separator.
export LANG=de_DE.UTF-8 LC_ALL=

# X11: no window manager, so the X window is the client area itself (menu
# bar and the layout below it).
XDG_RUNTIME_DIR=$(mktemp -d)
export XDG_RUNTIME_DIR
QT_QPA_PLATFORM=xcb "$program" &
pid=$!
trap 'kill $pid 2>/dev/null; rm -rf "$XDG_RUNTIME_DIR"' EXIT
window=$(timeout 20 xdotool search --sync --onlyvisible --name "$title" | head -n 1)
if [ -z "$window" ]; then
  echo "FAIL: the main window did not appear under X11"
  exit 1
fi
# Painted once two pictures in a row are the same, and not one colour all over.
previous=
painted=
for ((i = 0; i < 50; i++)); do
  sleep 0.2
  QT_QPA_PLATFORM=xcb "$tool" grab "$window" "$out/x11.png"
  case $? in
    0) ;;
    4) previous= && continue ;;
    *) exit 1 ;;
  esac
  sum=$(md5sum <"$out/x11.png")
  [ "$sum" = "$previous" ] && painted=yes && break
  previous=$sum
done
kill "$pid"
wait "$pid" 2>/dev/null
if [ -z "$painted" ]; then
  echo "FAIL: the main window did not settle under X11 in 10 s"
  exit 1
fi

# Wayland: the same window under weston, found in screenshots of the whole
# output until it is there and painted.
export out tool bound program
"$here/with_weston.sh" bash -c '
  QT_QPA_PLATFORM=wayland "$program" &
  pid=$!
  trap "kill $pid 2>/dev/null" EXIT
  shots=$(mktemp -d)
  cd "$shots" || exit 1
  status=3
  echo "the window did not show in 10 s" >"$out/result.txt"
  for ((i = 0; i < 50; i++)); do
    sleep 0.2
    rm -f wayland-screenshot-*.png
    weston-screenshooter >/dev/null 2>&1 || continue
    mv wayland-screenshot-*.png "$out/wayland.png" 2>/dev/null || continue
    "$tool" compare "$out/x11.png" "$out/wayland.png" "$bound" "$out/diff.png" >"$out/result.txt"
    status=$?
    ((status == 3)) || break
  done
  cd / && rm -rf "$shots"
  cat "$out/result.txt"
  exit "$status"
'
status=$?
((status == 0)) && echo "PASS: the client area is the same under X11 and Wayland" ||
  echo "FAIL: the client areas differ (pictures in $out)"
exit "$status"
