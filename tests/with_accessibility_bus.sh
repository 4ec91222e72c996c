#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a command with the desktop's accessibility bus up, as a screen reader
# finds it, so that Qt's AT-SPI bridge turns on. Run it inside a D-Bus session
# of its own (dbus-run-session), which ends the bus and what it started.
# Usage: with_accessibility_bus.sh <command> [args...]
set -uo pipefail
if ! dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null; then
  echo "no accessibility bus (package at-spi2-core)" >&2
  exit 1
fi
export STEUERLUPE_ACCESSIBILITY_BUS=1 QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
exec "$@"
