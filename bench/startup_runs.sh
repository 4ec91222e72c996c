#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The start-up runs behind bench/startup.sh, on the display the environment
# names: steuerlupe, the same windows in stock Qt and a bare Qt window, in
# turn, so that whatever else the machine does meets all three alike.
# Usage: startup_runs.sh <build> x11|wayland
#   x11      on DISPLAY: instructions, then time to the mapped window and memory
#   wayland  on WAYLAND_DISPLAY: instructions, then time to the first frame and
#            memory as a Wayland client; and, on DISPLAY (the compositor's
#            XWayland), time and memory as an X11 client
# Prints one line a run, read by bench/startup.sh:
#   count <way> <program> <instructions, all threads> <main thread>
#   time <way> <program> <ms> <resident kB> <own resident kB>
# COUNT_RUNS (3) runs are counted, RUNS (7) timed.
set -euo pipefail
bench=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
build=$1 mode=$2
count_runs=${COUNT_RUNS:-3}
runs=${RUNS:-7}
programs=(steuerlupe same_content bare_window)
declare -A path=([steuerlupe]="$build/app/steuerlupe" [same_content]="$build/bench/same_content"
  [bare_window]="$build/bench/bare_window")
# The title map_timer waits for: the floor of the same content has the program's.
declare -A title=([steuerlupe]="Steuerlupe" [same_content]="Steuerlupe" [bare_window]="Bare window")

case $mode in
  x11) export QT_QPA_PLATFORM=xcb way=x11 ;;
  wayland) export QT_QPA_PLATFORM=wayland way=wayland ;;
  *) echo "usage: $0 <build> x11|wayland" >&2; exit 2 ;;
esac

for ((i = 0; i < count_runs; i++)); do
  for program in "${programs[@]}"; do
    echo "count $way $program $("$bench/count_start.sh" "${path[$program]}")"
  done
done

for ((i = 0; i < runs; i++)); do
  for program in "${programs[@]}"; do
    if [ "$mode" = x11 ]; then
      echo "time x11 $program $("$build/bench/map_timer" "${title[$program]}" "${path[$program]}")"
    else
      echo "time wayland $program $("$build/bench/frame_timer" "${path[$program]}")"
      echo "time xwayland $program $(QT_QPA_PLATFORM=xcb "$build/bench/map_timer" "${title[$program]}" "${path[$program]}")"
    fi
  done
done
