#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Counts the instructions a program runs from exec until its event loop is
# idle after the first frame: valgrind's callgrind, every thread, Ir. The
# count does not depend on how busy the machine is, so it can be compared
# between programs and runs. The program is ended once it has used no
# processor time for IDLE_S seconds (1.5; it then waits in its event loop,
# a window on the screen); callgrind writes its counts as the process ends.
# Prints "<all threads> <main thread>".
# Usage: count_start.sh <program> [args...]   (on the display the environment names)
set -euo pipefail
idle_s=${IDLE_S:-1.5}
limit_s=${LIMIT_S:-300}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

# Qt seeds its hash tables at random for every process; a fixed seed makes
# the count the same from run to run.
QT_HASH_SEED=0 valgrind --tool=callgrind --separate-threads=yes --dump-instr=no --dump-line=no \
  --callgrind-out-file="$out/counts" "$@" >"$out/output" 2>&1 &
pid=$!

# The process's processor time so far (user + system), in clock ticks.
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$pid/stat" 2>/dev/null; }

samples=$(awk -v s="$idle_s" 'BEGIN { print int(s * 10 + 0.5) }')
last=-1 still=0 waited=0
while ((still < samples)); do
  sleep 0.1
  waited=$((waited + 1))
  now=$(cpu_ticks) || now=
  if [ -z "$now" ]; then
    echo "count_start.sh: $1 ended before it was idle:" >&2
    sed 's/^/    /' "$out/output" >&2
    exit 1
  fi
  if [ "$now" = "$last" ]; then
    still=$((still + 1))
  else
    still=0 last=$now
  fi
  if ((waited > limit_s * 10)); then
    echo "count_start.sh: $1 was not idle within $limit_s s" >&2
    kill "$pid"
    exit 1
  fi
done
kill -TERM "$pid"
wait "$pid" 2>/dev/null || true

# One file for each thread, the main thread's first: "<file>-01", "-02", ...
total=0 main=
for file in "$out"/counts-*; do
  count=$(sed -n 's/^summary: *\([0-9]*\).*/\1/p' "$file")
  [ -n "$count" ] || { echo "count_start.sh: no count in $file" >&2; exit 1; }
  total=$((total + count))
  [ -n "$main" ] || main=$count
done
[ -n "$main" ] || { echo "count_start.sh: callgrind wrote no counts for $1:" >&2; sed 's/^/    /' "$out/output" >&2; exit 1; }
echo "$total $main"
