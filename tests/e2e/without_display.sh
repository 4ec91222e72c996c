#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The program started where no window system answers: no DISPLAY at all, a
# DISPLAY that names no X server, a WAYLAND_DISPLAY that names no socket. Each
# time it must say in one line, in the locale's language, that it needs a
# graphical desktop and which display it tried, and end with status 1: no
# abort, no core dump, no advice to reinstall.
# Usage: without_display.sh <program>
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/e2e_kit.sh"
program=$1
runtime=$(mktemp -d)
trap 'rm -rf "$runtime"' EXIT
chmod 700 "$runtime"

# An X display number with no server behind it, far from the numbers that the
# other tests' X servers take (the lowest free ones), which may start meanwhile.
free_display=$((4100 + $$ % 800))
while [ -e "/tmp/.X11-unix/X$free_display" ] || [ -e "/tmp/.X$free_display-lock" ]; do
  free_display=$((free_display + 1))
done

# check <name> <language> <expected text> <env arguments...>
# The expected text is a pattern: * stands for any text.
check() {
  local name=$1 language=$2 expected=$3
  shift 3
  local output status lines
  output=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u XDG_SESSION_TYPE -u LC_ALL -u LC_MESSAGES \
    -u LANGUAGE XDG_RUNTIME_DIR="$runtime" LANG="$language" "$@" "$program" 2>&1 >/dev/null </dev/null)
  status=$?
  lines=$(printf '%s\n' "$output" | grep -c .)
  if [ "$status" -eq 1 ] && [ "$lines" -eq 1 ] && [[ "$output" == $expected ]] \
    && [[ "$output" != *[Rr]einstall* ]]; then
    pass "$name: $output"
  else
    fail "$name: status $status, $lines lines:"
    printf '%s\n' "$output" | sed 's/^/    /'
    echo "    expected status 1 and one line: $expected"
  fi
}

check "no DISPLAY, German" de_DE.UTF-8 \
  "Steuerlupe braucht eine grafische Oberfläche: keine X11-Anzeige angegeben (DISPLAY ist nicht gesetzt)."
check "no DISPLAY, English" C.UTF-8 \
  "Steuerlupe needs a graphical desktop: no X11 display given (DISPLAY is not set)."
check "DISPLAY without a server, German" de_DE.UTF-8 \
  "Steuerlupe braucht eine grafische Oberfläche: X11-Anzeige „:$free_display“ nicht erreichbar." \
  DISPLAY=":$free_display"
check "DISPLAY without a server, English" en_GB.UTF-8 \
  "Steuerlupe needs a graphical desktop: cannot connect to the X11 display \":$free_display\"." \
  DISPLAY=":$free_display"
# The Wayland cases need Qt's Wayland platform plugin (Debian's qt6-wayland).
# Where it is not installed Qt says so in its own words and aborts, which the
# program leaves as it is: that is no missing display.
wayland_plugin=$(ulimit -c 0; env -u DISPLAY QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY=steuerlupe-nowhere \
  XDG_RUNTIME_DIR="$runtime" "$program" 2>&1 >/dev/null </dev/null)
if [[ $wayland_plugin == *'Could not find the Qt platform plugin "wayland"'* ]]; then
  echo "SKIP: the three Wayland cases: Qt's Wayland platform plugin is not installed (qt6-wayland)"
  printf '%s\n' "$wayland_plugin" | sed 's/^/    /'
  finish
  exit
fi
# Qt tries the Wayland display named and then X11; either may come first.
check "WAYLAND_DISPLAY without a socket, German" de_AT.UTF-8 \
  "Steuerlupe braucht eine grafische Oberfläche: *Wayland-Anzeige „steuerlupe-nowhere“ nicht erreichbar*" \
  WAYLAND_DISPLAY=steuerlupe-nowhere
check "Wayland chosen, no socket, English" C.UTF-8 \
  "Steuerlupe needs a graphical desktop: cannot connect to the Wayland display \"steuerlupe-nowhere\"." \
  WAYLAND_DISPLAY=steuerlupe-nowhere QT_QPA_PLATFORM=wayland
check "Wayland session choosing XWayland, neither there" de_DE.UTF-8 \
  "Steuerlupe braucht eine grafische Oberfläche: X11-Anzeige „:$free_display“ nicht erreichbar; Wayland-Anzeige „steuerlupe-nowhere“ nicht erreichbar." \
  WAYLAND_DISPLAY=steuerlupe-nowhere DISPLAY=":$free_display"

finish
