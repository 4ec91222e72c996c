#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Start-up of steuerlupe beside two floors (bench/startup_runs.sh runs them):
#   same content  the program's own windows in stock Qt (bench/same_content):
#                 what Qt needs to show what the program shows
#   bare window   a Qt window of the same size with a menu bar, three line
#                 edits and a label (bench/bare_window)
# on three ways to the screen: X11 (Xvfb), a Wayland client of weston, and
# XWayland (weston's X server, what a Wayland session runs by default).
#
# The gate counts what load cannot move: instructions from exec until the
# event loop is idle after the first frame (callgrind, every thread), median
# of COUNT_RUNS (3) runs, on X11 and as a Wayland client, at most COUNT_RATIO
# (1.03) × the same content's. The program's own resident memory (RssAnon:
# heap, stacks, written data) one second after the window appears, median of
# RUNS (7) runs, at most the same content's + BUDGET_MB (0.5) MB on each way.
# All of the resident memory is reported beside it: the part that is pages of
# files (libraries, fonts, the program file), which every process mapping them
# shares, moves by ±0.15 MB from run to run of one binary with what the
# kernel maps around each page read. Wall time is reported and not gated: it
# moves by ±10 % between runs of one binary, and by more on a busy machine.
# The bare window's figures are reported too. Exits with 1 when a gate is
# missed.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$(cd "${BUILD:-"$root/build"}" && pwd)
count_ratio=${COUNT_RATIO:-1.03}
budget_mb=${BUDGET_MB:-0.5}
export COUNT_RUNS=${COUNT_RUNS:-3} RUNS=${RUNS:-7}

for program in app/steuerlupe bench/same_content bench/bare_window bench/map_timer bench/frame_timer; do
  [ -x "$build/$program" ] || { echo "no $build/$program: build the tree first" >&2; exit 1; }
done
command -v valgrind >/dev/null || { echo "valgrind is not installed" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -m 700 "$work/runtime"
# A German desktop, as the program's users have it: Qt's German texts load too.
# shellcheck source=../tests/german_locale.sh
. "$root/tests/german_locale.sh"
german_locale "$work/locale" || { echo "no German locale, and none could be made (package locales)"; exit 1; }
# (bash itself may not know a locale made above, and would say so)
{
  export LANG=de_DE.UTF-8
  unset LC_ALL LC_MESSAGES LANGUAGE
} 2>/dev/null

XDG_RUNTIME_DIR="$work/runtime" "$root/tests/on_xvfb.sh" 1280x1024x24 "$root/bench/startup_runs.sh" "$build" x11 \
  >"$work/runs"
# XWayland starts with the first X client: the first XWayland run waits for it.
env -u DISPLAY "$root/tests/wayland/with_weston.sh" --xwayland "$root/bench/startup_runs.sh" "$build" wayland \
  >>"$work/runs"

LC_ALL=C awk -v count_ratio="$count_ratio" -v budget_mb="$budget_mb" -v count_runs="$COUNT_RUNS" -v runs="$RUNS" '
  # Pads to a width in characters: "×" takes two bytes.
  function pad(text, width,    shown) {
    shown = text; gsub(/×/, "x", shown)
    return text sprintf("%" (width - length(shown) > 0 ? width - length(shown) : 0) "s", "")
  }
  function median(list,    n, a, i, j, t) {
    n = split(list, a, " ")
    for (i = 2; i <= n; i++)
      for (j = i; j > 1 && a[j - 1] + 0 > a[j] + 0; j--) { t = a[j]; a[j] = a[j - 1]; a[j - 1] = t }
    return n ? a[int((n + 1) / 2)] : ""
  }
  $1 == "count" { all[$2 "," $3] = all[$2 "," $3] " " $4; main[$2 "," $3] = main[$2 "," $3] " " $5 }
  $1 == "time" {
    ms[$2 "," $3] = ms[$2 "," $3] " " $4; kb[$2 "," $3] = kb[$2 "," $3] " " $5; own[$2 "," $3] = own[$2 "," $3] " " $6
  }
  END {
    split("x11 wayland xwayland", ways, " ")
    heading["x11"] = "X11 (Xvfb): time to the mapped window"
    heading["wayland"] = "Wayland client (weston, headless, pixman): time to the first frame"
    heading["xwayland"] = "XWayland (weston): time to the mapped window"
    split("steuerlupe same_content bare_window", programs, " ")
    name["steuerlupe"] = "steuerlupe"; name["same_content"] = "same content, stock Qt"; name["bare_window"] = "bare Qt window"
    missed = 0
    for (w = 1; w <= 3; w++) {
      way = ways[w]
      counted = (way != "xwayland")
      printf "%s\n", heading[way]
      printf "%-26s %s %10s %12s %12s\n", "", pad(counted ? "instructions (main thread)" : "", 28), "time", "memory",
             "own memory"
      for (p = 1; p <= 3; p++) {
        key = way "," programs[p]
        I[p] = median(all[key]); M[p] = median(main[key]); T[p] = median(ms[key]); K[p] = median(kb[key])
        O[p] = median(own[key])
        if (T[p] == "" || (counted && I[p] == "")) { printf "%s: no figures for %s\n", heading[way], programs[p]; missed = 1; continue }
        printf "%-26s %s %7.1f ms %9.1f MB %9.1f MB\n", name[programs[p]],
               pad(counted ? sprintf("%7.1f M (%.1f M)", I[p] / 1e6, M[p] / 1e6) : "", 28), T[p], K[p] / 1024, O[p] / 1024
      }
      if (T[1] == "" || T[2] == "" || T[3] == "") { print ""; continue }
      for (f = 2; f <= 3; f++)
        printf "%-26s %s %7.2f ×  %+9.2f MB %+9.2f MB\n", "steuerlupe / " (f == 2 ? "same content" : "bare window"),
               pad(counted ? sprintf("%7.3f × (%.3f ×)", I[1] / I[f], M[1] / M[f]) : "", 28), T[1] / T[f],
               (K[1] - K[f]) / 1024, (O[1] - O[f]) / 1024
      ok_memory = O[1] != "" && O[2] != "" && (O[1] - O[2]) <= budget_mb * 1024
      line = sprintf("gate: own memory <= same content + %g MB %s", budget_mb, ok_memory ? "met" : "MISSED")
      if (counted) {
        ok_count = I[1] <= count_ratio * I[2]
        line = sprintf("gate: instructions <= %.2f × same content %s; ", count_ratio, ok_count ? "met" : "MISSED") \
               substr(line, 7)
        if (!ok_count) missed = 1
      }
      if (!ok_memory) missed = 1
      printf "%s\n\n", line
    }
    printf "instructions: median of %d runs; time and memory: median of %d runs\n", count_runs, runs
    exit missed
  }' "$work/runs"
