#!/usr/bin/env bash
# Time from start until the main window is mapped, and resident memory one
# second later: steuerlupe beside a bare Qt Widgets window, under Xvfb, median
# of RUNS runs each (interleaved). Budgets: time at most 1.2 × the bare
# window's, memory at most the bare window's + 3 MB.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${BUILD:-"$root/build"}
runs=${RUNS:-9}

"$root/scripts/setup.sh" "$build" xvfb xauth libx11-dev >/dev/null
display=:97
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true; rm -rf "${XDG_RUNTIME_DIR:-/nonexistent}"' EXIT
sleep 1
export DISPLAY=$display QT_QPA_PLATFORM=xcb
XDG_RUNTIME_DIR=$(mktemp -d); export XDG_RUNTIME_DIR

median() { sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }

app_t=() app_m=() bare_t=() bare_m=()
for ((i = 0; i < runs; i++)); do
  read -r t m < <("$build/bench/map_timer" "Steuerlupe" "$build/app/steuerlupe")
  app_t+=("$t"); app_m+=("$m")
  read -r t m < <("$build/bench/map_timer" "Bare window" "$build/bench/bare_window")
  bare_t+=("$t"); bare_m+=("$m")
done

at=$(printf '%s\n' "${app_t[@]}" | median); am=$(printf '%s\n' "${app_m[@]}" | median)
bt=$(printf '%s\n' "${bare_t[@]}" | median); bm=$(printf '%s\n' "${bare_m[@]}" | median)
awk -v at="$at" -v am="$am" -v bt="$bt" -v bm="$bm" -v runs="$runs" 'BEGIN {
  printf "median of %d runs      time to window   resident memory\n", runs
  printf "steuerlupe             %8.1f ms      %8.1f MB\n", at, am / 1024
  printf "bare Qt window         %8.1f ms      %8.1f MB\n", bt, bm / 1024
  printf "ratio / difference     %8.2f ×       %+8.1f MB\n", at / bt, (am - bm) / 1024
  printf "budget (1.2 ×, +3 MB)  %s        %s\n", (at <= 1.2 * bt ? "met   " : "MISSED"), (am - bm <= 3072 ? "met" : "MISSED")
}'
