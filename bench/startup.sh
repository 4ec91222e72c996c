#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Start-up time and resident memory one second later: steuerlupe beside a bare
# Qt Widgets window, median of RUNS runs each (interleaved), on three ways to
# the screen:
#   X11 (Xvfb)             time until the main window is mapped
#   Wayland (weston)       time until the client commits its first frame
#   XWayland (weston)      time until the X window is mapped; what a Wayland
#                          session runs by default
# Medians, so that a run disturbed by other work on the machine weighs little.
# Budgets, on each: time at most BUDGET_RATIO (1.25) × the bare window's, memory
# at most the bare window's + BUDGET_MB (3) MB; the script exits with 1 when
# one is missed. The aim, 1.10 × and + 2 MB, is reported beside them.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${BUILD:-"$root/build"}
runs=${RUNS:-9}
budget_ratio=${BUDGET_RATIO:-1.25}
budget_mb=${BUDGET_MB:-3}
missed=0

"$root/scripts/setup.sh" "$build" xvfb xauth libx11-dev weston qt6-wayland xwayland locales >/dev/null
# The run's own runtime folder: weston's sockets, the timings, a German locale.
work=$(mktemp -d)
display=97
while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do display=$((display + 1)); done
display=:$display
# -noreset: programs come and go; a server that reset after the last one
# left would refuse one that connects meanwhile.
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp -noreset >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true; rm -rf "$work"' EXIT
sleep 1
export XDG_RUNTIME_DIR=$work
# A German desktop, as the program's users have it: Qt's German texts load too.
# shellcheck source=../tests/german_locale.sh
. "$root/tests/german_locale.sh"
german_locale "$work/locale" || { echo "no German locale, and none could be made (package locales)"; exit 1; }
export DISPLAY=$display QT_QPA_PLATFORM=xcb
# (bash itself may not know a locale made above, and would say so)
{
  export LANG=de_DE.UTF-8
  unset LC_ALL LC_MESSAGES LANGUAGE
} 2>/dev/null

# The figures are read and written in the C locale, whatever the programs get.
median() { LC_ALL=C sort -n | LC_ALL=C awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }

# report <heading> <what is timed>, reading "app|bare <ms> <kB>" lines; notes
# a missed budget in $missed.
report() {
  local lines at am bt bm
  lines=$(cat)
  at=$(awk '$1 == "app" { print $2 }' <<<"$lines" | median); am=$(awk '$1 == "app" { print $3 }' <<<"$lines" | median)
  bt=$(awk '$1 == "bare" { print $2 }' <<<"$lines" | median); bm=$(awk '$1 == "bare" { print $3 }' <<<"$lines" | median)
  if [ -z "$at" ] || [ -z "$bt" ]; then
    echo "$1: no timings"
    missed=1
    return
  fi
  LC_ALL=C awk -v at="$at" -v am="$am" -v bt="$bt" -v bm="$bm" -v runs="$runs" -v heading="$1" -v timed="$2" \
    -v ratio="$budget_ratio" -v mb="$budget_mb" 'BEGIN {
    printf "%s\n", heading
    printf "median of %d runs      %-16s resident memory\n", runs, timed
    printf "steuerlupe             %8.1f ms      %8.1f MB\n", at, am / 1024
    printf "bare Qt window         %8.1f ms      %8.1f MB\n", bt, bm / 1024
    printf "ratio / difference     %8.2f ×       %+8.1f MB\n", at / bt, (am - bm) / 1024
    printf "budget (%.2f ×, +%g MB) %s        %s\n", ratio, mb, (at <= ratio * bt ? "met   " : "MISSED"), (am - bm <= mb * 1024 ? "met" : "MISSED")
    printf "aim (1.10 ×, +2 MB)    %s        %s\n\n", (at <= 1.10 * bt ? "met   " : "missed"), (am - bm <= 2048 ? "met" : "missed")
    exit (at <= ratio * bt && am - bm <= mb * 1024) ? 0 : 1
  }' || missed=1
}

for ((i = 0; i < runs; i++)); do
  echo "app $("$build/bench/map_timer" "Steuerlupe" "$build/app/steuerlupe")"
  echo "bare $("$build/bench/map_timer" "Bare window" "$build/bench/bare_window")"
done >"$XDG_RUNTIME_DIR/x11_runs"
report "X11 (Xvfb)" "time to window" <"$XDG_RUNTIME_DIR/x11_runs"

# Under a headless weston of its own, with XWayland started before the first
# timing (map_timer's connection starts it).
export build runs
wayland_runs=$(env -u DISPLAY "$root/tests/wayland/with_weston.sh" --xwayland bash -c '
  for ((i = 0; i < runs; i++)); do
    echo "wayland app $(QT_QPA_PLATFORM=wayland "$build/bench/frame_timer" "$build/app/steuerlupe")"
    echo "wayland bare $(QT_QPA_PLATFORM=wayland "$build/bench/frame_timer" "$build/bench/bare_window")"
    echo "xwayland app $(QT_QPA_PLATFORM=xcb "$build/bench/map_timer" "Steuerlupe" "$build/app/steuerlupe")"
    echo "xwayland bare $(QT_QPA_PLATFORM=xcb "$build/bench/map_timer" "Bare window" "$build/bench/bare_window")"
  done')
report "Wayland (weston, headless, pixman)" "time to frame" < <(sed -n 's/^wayland //p' <<<"$wayland_runs")
report "XWayland (weston, headless, pixman)" "time to window" < <(sed -n 's/^xwayland //p' <<<"$wayland_runs")
exit $missed
