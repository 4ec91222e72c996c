#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Start-up of the Windows build under wine beside a bare Qt window built the
# same way: the time until wine maps the main window on an X server of its own
# (bench/map_timer of the Linux build, which watches the X server), median of
# RUNS interleaved runs each (7 by default), and the ratio. A wineserver kept
# running for the whole measurement leaves wine's own start-up out of neither
# side. Exits with 1 when the ratio is over BUDGET_RATIO (1.2); the aim, 1.10 ×,
# is reported beside it.
# Usage: bench/startup_wine.sh [WINDOWS_BUILD] [LINUX_BUILD]
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
windows_build=$(cd "${1:-"$root/build-windows/build"}" && pwd)
linux_build=$(cd "${2:-"$root/build"}" && pwd)
export runs=${RUNS:-7} budget_ratio=${BUDGET_RATIO:-1.2}
export wrapper="$windows_build/run_under_wine.sh" windows_build linux_build
[ -x "$linux_build/bench/map_timer" ] || { echo "no $linux_build/bench/map_timer: build the Linux tree first" >&2; exit 1; }
[ -x "$wrapper" ] || { echo "no $wrapper: build the Windows tree first" >&2; exit 1; }
export WINEPREFIX=${STEUERLUPE_WINEPREFIX:-"$windows_build/wineprefix"}

# On an X server of its own, ready before the first program starts.
"$root/tests/on_xvfb.sh" 1280x1024x24 bash -c '
  set -euo pipefail
  # The wrapper makes the build'"'"'s prefix at its first run, and waits for
  # a wine session of another display to end; then one server stays for the
  # whole measurement.
  "$wrapper" cmd /c exit >/dev/null 2>&1 || true
  wineserver -w
  wineserver -p
  trap "wineserver -k 2>/dev/null || true" EXIT
  "$wrapper" cmd /c exit >/dev/null 2>&1 || true
  for ((i = 0; i < runs; i++)); do
    echo "app $("$linux_build/bench/map_timer" "Steuerlupe" "$wrapper" "$windows_build/bin/steuerlupe.exe" -platform windows)"
    echo "bare $("$linux_build/bench/map_timer" "Bare window" "$wrapper" "$windows_build/bin/bare_window.exe" -platform windows)"
  done >"$windows_build/startup_wine.txt"'

median() { LC_ALL=C sort -n | LC_ALL=C awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }
app=$(awk '$1 == "app" { print $2 }' "$windows_build/startup_wine.txt" | median)
bare=$(awk '$1 == "bare" { print $2 }' "$windows_build/startup_wine.txt" | median)
if [ -z "$app" ] || [ -z "$bare" ]; then
  echo "wine: no timings (see $windows_build/startup_wine.txt)"
  exit 1
fi
LC_ALL=C awk -v a="$app" -v b="$bare" -v runs="$runs" -v ratio="$budget_ratio" 'BEGIN {
  printf "wine, windows platform, Xvfb: median of %d runs, time to the mapped window\n", runs
  printf "steuerlupe.exe   %8.1f ms\nbare_window.exe  %8.1f ms\nratio            %8.2f ×\n", a, b, a / b
  printf "budget (%.2f ×)   %s\n", ratio, (a <= ratio * b ? "met" : "MISSED")
  printf "aim (1.10 ×)     %s\n", (a <= 1.10 * b ? "met" : "missed")
  exit (a <= ratio * b) ? 0 : 1
}'
