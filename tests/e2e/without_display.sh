#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The program started where no window system answers: no DISPLAY at all, a
# DISPLAY that names no X server, a WAYLAND_DISPLAY that names no socket, the
# platform chosen by the environment or the command line, Qt's own log of its
# platform plugins switched off. Each time it must say in one line, in the
# locale's language, that it needs a graphical desktop and which display it
# tried, and end with status 1: no abort, no core dump, no advice to
# reinstall. Where no platform asked for can start at all (none installed
# under that name, or a plugin that cannot be loaded), Qt's own words and end
# stay.
# Usage: without_display.sh <program> [<Qt's X11 platform plugin>]
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/e2e_kit.sh"
program=$1
xcb_plugin=${2:-}
runtime=$(mktemp -d)
trap 'rm -rf "$runtime"' EXIT
chmod 700 "$runtime"

# An X display number with no server behind it, far from the numbers that the
# other tests' X servers take (the lowest free ones), which may start meanwhile.
free_display=$((4100 + $$ % 800))
while [ -e "/tmp/.X11-unix/X$free_display" ] || [ -e "/tmp/.X$free_display-lock" ]; do
  free_display=$((free_display + 1))
done

# run <language> [VARIABLE=value...] [-- <program> <arguments...>]
# Starts the program (or the one named after --) in an environment without a
# window system but for the variables given; leaves what it wrote on standard
# error in $output and its exit status in $status. No core file is written;
# a program that starts after all is stopped after 30 s (status 124).
run() {
  local language=$1
  shift
  local variables=() command=("$program")
  while [ $# -gt 0 ] && [ "$1" != -- ]; do
    variables+=("$1")
    shift
  done
  [ $# -gt 0 ] && shift && command=("$@")
  output=$(ulimit -c 0; timeout 30 env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u XDG_SESSION_TYPE -u LC_ALL \
    -u LC_MESSAGES -u LANGUAGE -u QT_LOGGING_RULES -u QT_QPA_PLATFORM_PLUGIN_PATH XDG_RUNTIME_DIR="$runtime" \
    LANG="$language" "${variables[@]}" "${command[@]}" 2>&1 >/dev/null </dev/null)
  status=$?
}

# check <name> <language> <expected text> [run's variables and -- command]
# The expected text is a pattern: * stands for any text.
check() {
  local name=$1 language=$2 expected=$3
  shift 3
  local output status lines
  run "$language" "$@"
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

# check_qt_end <name> <Qt's words, a pattern> [run's variables and -- command]
# Qt's own fatal end, unchanged: its words and the abort (status 134).
check_qt_end() {
  local name=$1 expected=$2
  shift 2
  local output status
  run C.UTF-8 "$@"
  if [ "$status" -eq 134 ] && [[ "$output" == $expected ]] && [[ "$output" != *Steuerlupe* ]]; then
    pass "$name: Qt's end, status $status"
  else
    fail "$name: status $status:"
    printf '%s\n' "$output" | sed 's/^/    /'
    echo "    expected status 134 and Qt's words: $expected"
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
check "X11 chosen, DISPLAY without a server" de_DE.UTF-8 \
  "Steuerlupe braucht eine grafische Oberfläche: X11-Anzeige „:$free_display“ nicht erreichbar." \
  DISPLAY=":$free_display" QT_QPA_PLATFORM=xcb
check "X11 chosen on the command line, no DISPLAY" C.UTF-8 \
  "Steuerlupe needs a graphical desktop: no X11 display given (DISPLAY is not set)." \
  QT_QPA_PLATFORM=offscreen -- "$program" -platform xcb
# What Qt says of its platform plugins may be switched off; the end is the same.
check "Qt's platform log switched off" de_DE.UTF-8 \
  "Steuerlupe braucht eine grafische Oberfläche: X11-Anzeige „:$free_display“ nicht erreichbar." \
  DISPLAY=":$free_display" QT_LOGGING_RULES='qt.qpa.*=false'
check "an unknown platform before X11" C.UTF-8 \
  "Steuerlupe needs a graphical desktop: cannot connect to the X11 display \":$free_display\"." \
  DISPLAY=":$free_display" QT_QPA_PLATFORM='steuerlupe-nowhere;xcb'
check_qt_end "a platform that is not installed" \
  '*Could not find the Qt platform plugin "steuerlupe-nowhere"*This application failed to start*' \
  DISPLAY=":$free_display" QT_QPA_PLATFORM=steuerlupe-nowhere
# Qt's X11 plugin where it cannot be loaded: a copy that needs a library that
# does not exist, the only platform plugin of a copy of the program (qt.conf
# beside it names the plugin folder). Qt found it, so it says "even though it
# was found"; no display was tried.
if [ -n "$xcb_plugin" ] && [ -f "$xcb_plugin" ]; then
  broken=$runtime/broken
  mkdir -p "$broken/plugins/platforms"
  cp "$program" "$broken/steuerlupe"
  printf '[Paths]\nPlugins = plugins\n' >"$broken/qt.conf"
  broken_plugin=$broken/plugins/platforms/$(basename "$xcb_plugin")
  sed 's/libQt6XcbQpa\.so\.6/libQt6XcbQpZ.so.6/' "$xcb_plugin" >"$broken_plugin"
fi
if [ -z "$xcb_plugin" ] || [ ! -f "$xcb_plugin" ]; then
  echo "SKIP: X11 plugin that cannot be loaded: no path of Qt's X11 platform plugin given"
elif cmp -s "$xcb_plugin" "$broken_plugin"; then
  echo "SKIP: X11 plugin that cannot be loaded: $xcb_plugin needs no libQt6XcbQpa.so.6 to take away"
else
  check_qt_end "X11 plugin that cannot be loaded" \
    '*Could not load the Qt platform plugin "xcb"*This application failed to start*' \
    DISPLAY=":$free_display" -- "$broken/steuerlupe"
fi
# The Wayland cases need Qt's Wayland platform plugin (Debian's qt6-wayland).
# Where it is not installed Qt says so in its own words and aborts, which the
# program leaves as it is: that is no missing display.
wayland_plugin=$(ulimit -c 0; env -u DISPLAY QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY=steuerlupe-nowhere \
  XDG_RUNTIME_DIR="$runtime" "$program" 2>&1 >/dev/null </dev/null)
if [[ $wayland_plugin == *'Could not find the Qt platform plugin "wayland"'* ]]; then
  echo "SKIP: the Wayland cases: Qt's Wayland platform plugin is not installed (qt6-wayland)"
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
# The command line wins over the environment and over the program's own choice.
check "Wayland chosen on the command line, no socket" de_DE.UTF-8 \
  "Steuerlupe braucht eine grafische Oberfläche: Wayland-Anzeige „steuerlupe-nowhere“ nicht erreichbar." \
  WAYLAND_DISPLAY=steuerlupe-nowhere DISPLAY=":$free_display" QT_QPA_PLATFORM=xcb \
  -- "$program" --platform wayland
check "Wayland session choosing XWayland, neither there" de_DE.UTF-8 \
  "Steuerlupe braucht eine grafische Oberfläche: X11-Anzeige „:$free_display“ nicht erreichbar; Wayland-Anzeige „steuerlupe-nowhere“ nicht erreichbar." \
  WAYLAND_DISPLAY=steuerlupe-nowhere DISPLAY=":$free_display"

finish
