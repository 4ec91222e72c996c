#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a command on the X display $DISPLAY under a real window manager
# (openbox), as on a desktop: windows get frames and title bars, and the
# window manager activates and places them. Exits with the command's status.
# Usage: with_window_manager.sh <command> [arguments...]
set -uo pipefail

log=$(mktemp)
openbox --sm-disable --config-file /etc/xdg/openbox/rc.xml >"$log" 2>&1 &
wm=$!
trap 'kill "$wm" 2>/dev/null; wait "$wm" 2>/dev/null; rm -f "$log"' EXIT

# The window manager is ready once it announces itself on the root window.
for _ in $(seq 100); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.1
done
if ! xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then
  echo "with_window_manager.sh: openbox did not start on $DISPLAY" >&2
  cat "$log" >&2
  # What may explain it: the X servers running, their lock files and sockets.
  {
    echo "X servers:"
    ps -eo pid,etime,args | grep -E '[X]vfb|[X]wayland' || echo "  none"
    ls -la /tmp/.X11-unix/ /tmp/.X*-lock 2>&1
  } | sed 's/^/  /' >&2
  exit 1
fi

export STEUERLUPE_WINDOW_MANAGER=openbox
"$@"
