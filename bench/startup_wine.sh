#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Start-up of the Windows build under wine beside a bare Qt window built the
# same way: the time until wine maps the main window on an Xvfb display
# (bench/map_timer of the Linux build, which watches the X server), median of
# RUNS interleaved runs each, and the ratio. A wineserver kept running for the
# whole measurement leaves wine's own start-up out of neither side.
# Usage: bench/startup_wine.sh [WINDOWS_BUILD] [LINUX_BUILD]
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
windows_build=${1:-"$root/build-windows/build"}
linux_build=${2:-"$root/build"}
runs=${RUNS:-7}
wrapper="$windows_build/run_under_wine.sh"
[ -x "$linux_build/bench/map_timer" ] || { echo "no $linux_build/bench/map_timer: build the Linux tree first" >&2; exit 1; }

display=:$((80 + RANDOM % 9))
# -noreset: programs come and go; a server that reset after the last one
# left would refuse one that connects meanwhile.
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp -noreset >/dev/null 2>&1 &
xvfb=$!
export WINEPREFIX=${STEUERLUPE_WINEPREFIX:-"$windows_build/wineprefix"}
trap 'kill $xvfb 2>/dev/null || true; wineserver -k 2>/dev/null || true' EXIT
sleep 1
export DISPLAY=$display
# A server that stays for the whole measurement; the wrapper makes the
# build's prefix at its first run.
mkdir -p "$WINEPREFIX"
wineserver -p
"$wrapper" cmd /c exit >/dev/null 2>&1 || true

median() { sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }
for ((i = 0; i < runs; i++)); do
  echo "app $("$linux_build/bench/map_timer" "Steuerlupe" "$wrapper" "$windows_build/bin/steuerlupe.exe" -platform windows)"
  echo "bare $("$linux_build/bench/map_timer" "Bare window" "$wrapper" "$windows_build/bin/bare_window.exe" -platform windows)"
done >"$windows_build/startup_wine.txt"
app=$(awk '$1 == "app" { print $2 }' "$windows_build/startup_wine.txt" | median)
bare=$(awk '$1 == "bare" { print $2 }' "$windows_build/startup_wine.txt" | median)
awk -v a="$app" -v b="$bare" -v runs="$runs" 'BEGIN {
  printf "wine, windows platform, Xvfb: median of %d runs, time to the mapped window\n", runs
  printf "steuerlupe.exe   %8.1f ms\nbare_window.exe  %8.1f ms\nratio            %8.2f x\n", a, b, a / b
}'
