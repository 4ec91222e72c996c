#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a command on an X server of its own (Xvfb), as xvfb-run does, except
# that the server picks its display number itself (-displayfd): it takes the
# first number whose socket it can bind, so two runs that start at the same
# moment never share a server (xvfb-run -a looks at the lock files first and
# starts the server afterwards, and two runs can pick the same number). Only
# the holder of the run's cookie may connect. Exits with the command's status.
# Usage: on_xvfb.sh <screen, e.g. 1280x1024x24> <command> [arguments...]
set -u
screen=$1
shift

dir=$(mktemp -d) || exit 1
server=
stop_server() {
  if [ -n "$server" ]; then
    kill "$server" 2>/dev/null
    wait "$server" 2>/dev/null
  fi
  rm -rf "$dir"
}
trap stop_server EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM

# The cookie the server reads at start; the client's entry, with the display
# number, follows once the number is known.
cookie=$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')
( umask 077 && : >"$dir/server" && : >"$dir/client" ) || exit 1
xauth -q -f "$dir/server" add :0 MIT-MAGIC-COOKIE-1 "$cookie" || exit 1

# The server writes its display number to the pipe once it accepts clients.
# -noreset: a server that resets when its last client leaves refuses a client
# that connects meanwhile (openbox failed to start now and then while xprop,
# polling for it, came and went).
mkfifo "$dir/ready" || exit 1
Xvfb -displayfd 3 -screen 0 "$screen" -auth "$dir/server" -nolisten tcp -noreset \
  3>"$dir/ready" >"$dir/log" 2>&1 &
server=$!
read -r number <"$dir/ready"
if [ -z "${number:-}" ]; then
  echo "on_xvfb.sh: Xvfb did not start:" >&2
  cat "$dir/log" >&2
  exit 1
fi

export DISPLAY=":$number" XAUTHORITY="$dir/client"
xauth -q add "$DISPLAY" MIT-MAGIC-COOKIE-1 "$cookie" || exit 1
"$@"
status=$?
stop_server
trap - EXIT
exit "$status"
