#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a command as a Wayland client of its own headless weston, as on_xvfb.sh
# does for X: a private runtime folder (mode 700), a socket name of its own,
# the compositor stopped by its PID when the command ends, also on failure.
# The command's exit status is returned.
# Usage: with_weston.sh [--xwayland] [--size WxH] <command> [args...]
# In the command: WAYLAND_DISPLAY and XDG_RUNTIME_DIR; WESTON_LOG names the
# compositor's log; with --xwayland also DISPLAY (weston's X server, started
# on the first X client).
set -uo pipefail

modules=()
width=1280 height=1024
while (($#)); do
  case $1 in
    --xwayland) modules=(--xwayland); shift ;;
    --size) width=${2%x*} height=${2#*x}; shift 2 ;;
    *) break ;;
  esac
done
(($#)) || { echo "usage: $0 [--xwayland] [--size WxH] <command> [args...]" >&2; exit 2; }

XDG_RUNTIME_DIR=$(mktemp -d "${TMPDIR:-/tmp}/weston-run.XXXXXX")
chmod 700 "$XDG_RUNTIME_DIR"
export XDG_RUNTIME_DIR
socket=weston-$$
WESTON_LOG=$XDG_RUNTIME_DIR/weston.log
export WESTON_LOG

# weston's X server listens in /tmp/.X11-unix but, unlike Xvfb, does not make
# that folder; on a fresh system (a minimal Debian 13, no X server run yet)
# it is missing, and weston then starts no X server at all.
if ((${#modules[@]})) && [ ! -d /tmp/.X11-unix ]; then
  mkdir -m 1777 /tmp/.X11-unix 2>/dev/null || [ -d /tmp/.X11-unix ] || {
    echo "/tmp/.X11-unix is missing and cannot be made here; XWayland needs it" >&2
    exit 1
  }
fi

# --debug opens the screenshot protocol; the pixman renderer needs no GPU.
weston --backend=headless-backend.so --use-pixman --socket="$socket" \
  --width="$width" --height="$height" --idle-time=0 --debug "${modules[@]}" \
  >"$WESTON_LOG" 2>&1 &
weston_pid=$!
# Should this script itself be killed outright (a test timeout), a watchdog
# stops the command and the compositor and removes the folder all the same.
runtime=$XDG_RUNTIME_DIR
(
  while kill -0 $$ 2>/dev/null; do sleep 1; done
  [ -f "$runtime/command.pid" ] && kill "$(cat "$runtime/command.pid")"
  kill "$weston_pid"
  rm -rf "$runtime"
) >/dev/null 2>&1 </dev/null &
watchdog=$!
stop() {
  kill "$watchdog" 2>/dev/null
  [ -n "${command_pid:-}" ] && kill "$command_pid" 2>/dev/null
  kill "$weston_pid" 2>/dev/null && wait "$weston_pid" 2>/dev/null
  rm -rf "$XDG_RUNTIME_DIR"
}
trap stop EXIT
trap 'exit 130' INT TERM

# Ready once the socket is there and, with X, the X display is announced.
for ((i = 0; i < 200; i++)); do
  if ! kill -0 "$weston_pid" 2>/dev/null; then
    echo "weston ended before it was ready:" >&2
    cat "$WESTON_LOG" >&2
    exit 1
  fi
  if [ -S "$XDG_RUNTIME_DIR/$socket" ]; then
    if ((${#modules[@]} == 0)); then
      break
    fi
    display=$(sed -n 's/.*xserver listening on display \(:[0-9]*\).*/\1/p' "$WESTON_LOG" | head -n 1)
    if [ -n "$display" ]; then
      export DISPLAY=$display
      break
    fi
  fi
  sleep 0.05
done
if [ ! -S "$XDG_RUNTIME_DIR/$socket" ] || { ((${#modules[@]})) && [ -z "${DISPLAY:-}" ]; }; then
  echo "weston did not get ready in 10 s:" >&2
  cat "$WESTON_LOG" >&2
  exit 1
fi
export WAYLAND_DISPLAY=$socket
# Without XWayland the session has no X server at all.
((${#modules[@]})) || unset DISPLAY

# In the background, so that the watchdog can end it too.
"$@" &
command_pid=$!
echo "$command_pid" >"$XDG_RUNTIME_DIR/command.pid"
wait "$command_pid"
