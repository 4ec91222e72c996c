#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The program as a Wayland session starts it (desktop entry, run command): no
# QT_QPA_PLATFORM of the user's. With XWayland there it must come up as an X11
# client, with the window rules as X11 hints for the desktop's window manager:
# fixed size, no maximise, the middle of the screen as its place. Without
# XWayland it must come up as a Wayland client all the same.
# Usage: session_choice.sh <steuerlupe>   (needs weston, Xwayland, xdotool, xprop)
set -uo pipefail

program=$(realpath "$1")
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
export program
failures=0
passes=0
check() { # <what> <command...>
  local what=$1
  shift
  if "$@"; then
    echo "PASS: $what"
    passes=$((passes + 1))
  else
    echo "FAIL: $what"
    failures=$((failures + 1))
  fi
}

# With XWayland: an X window on weston's X server, and its hints.
hints=$(env -u QT_QPA_PLATFORM -u DISPLAY XDG_SESSION_TYPE=wayland "$here/with_weston.sh" --xwayland bash -c '
  "$program" 2>/dev/null &
  pid=$!
  trap "kill $pid 2>/dev/null" EXIT
  window=$(timeout 20 xdotool search --sync --onlyvisible --name "^Steuerlupe - Rechner zur Mehrwertsteuer" | head -n 1)
  [ -n "$window" ] || exit 1
  echo "screen $(xwininfo -root | sed -n "s/.*-geometry \([0-9]*x[0-9]*\).*/\1/p")"
  # Give weston'"'"'s window manager a moment to frame the window; the program
  # then centres it once more, frame included.
  sleep 1
  xprop -id "$window" WM_NORMAL_HINTS _MOTIF_WM_HINTS
  # The frame: the window the window manager put the client into.
  parent=$(xwininfo -tree -id "$window" | sed -n "s/.*Parent window id: \(0x[0-9a-f]*\).*/\1/p")
  # Its size, and where the client area sits in it.
  size=$(xwininfo -id "$parent" | awk "/Width:/ {w=\$2} /Height:/ {h=\$2} END {print w \"x\" h}")
  inside=$(xwininfo -id "$window" | awk "/Relative upper-left X/ {x=\$4} /Relative upper-left Y/ {y=\$4} END {print x \"+\" y}")
  echo "frame $size+$inside"
')
status=$?
check "with XWayland the main window is an X11 window" test "$status" -eq 0
echo "$hints" | sed 's/^/    /'

screen=$(sed -n 's/^screen //p' <<<"$hints")
minimum=$(sed -n 's/.*program specified minimum size: \([0-9]*\) by \([0-9]*\).*/\1x\2/p' <<<"$hints")
maximum=$(sed -n 's/.*program specified maximum size: \([0-9]*\) by \([0-9]*\).*/\1x\2/p' <<<"$hints")
place=$(sed -n 's/.*specified location: \([0-9]*\), \([0-9]*\).*/\1 \2/p' <<<"$hints")
check "fixed size: minimum $minimum = maximum $maximum" test -n "$minimum" -a "$minimum" = "$maximum"

# The place asked for is the middle of the screen: before the window manager
# framed the window its client area, afterwards its frame (weston's sets no
# _NET_FRAME_EXTENTS; the frame is the window it put the client into, and the
# client's place in it gives the frame's left and top edges). One pixel either
# way is allowed.
frame=$(sed -n 's/^frame //p' <<<"$hints")
near() { (($1 - $2 >= -1 && $1 - $2 <= 1)); }
centred() {
  local sw=${screen%x*} sh=${screen#*x} w=${minimum%x*} h=${minimum#*x} x=${place% *} y=${place#* }
  [ -n "$screen" ] && [ -n "$place" ] || return 1
  if near "$x" $(((sw - w) / 2)) && near "$y" $(((sh - h) / 2)); then
    return 0
  fi
  [[ $frame =~ ^([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)$ ]] || return 1
  local fw=${BASH_REMATCH[1]} fh=${BASH_REMATCH[2]} left=${BASH_REMATCH[3]} top=${BASH_REMATCH[4]}
  near "$x" $(((sw - fw) / 2 + left)) && near "$y" $(((sh - fh) / 2 + top))
}
check "asks for the middle of the $screen screen: client $place, frame $frame" centred

# Motif hints: flags, functions, decorations. Maximise is bit 4 of the
# functions (MWM_FUNC_MAXIMIZE) and bit 6 of the decorations (MWM_DECOR_MAXIMIZE).
read -r flags functions decorations < <(sed -n 's/.*_MOTIF_WM_HINTS) = \([0-9a-fx]*\), \([0-9a-fx]*\), \([0-9a-fx]*\).*/\1 \2 \3/p' <<<"$hints")
# Bit 0 of either would mean "all" and turn the rest into exceptions.
no_maximise() {
  [ -n "${flags:-}" ] && (((flags & 3) == 3 && (functions & 0x11) == 0 && (decorations & 0x41) == 0))
}
check "the window manager is told: no maximise function, no maximise button" no_maximise

# Without XWayland: a Wayland client with a toplevel window of its own.
# libwayland 1.21 writes the request as "xdg_surface@N.get_toplevel", 1.23 as
# "xdg_surface#N.get_toplevel".
toplevel=$(env -u QT_QPA_PLATFORM -u DISPLAY XDG_SESSION_TYPE=wayland "$here/with_weston.sh" bash -c '
  WAYLAND_DEBUG=1 timeout 5 "$program" 2>&1 | grep -m 1 -oE "xdg_surface[@#][0-9]+\.get_toplevel"
')
check "without XWayland the program is a Wayland client ($toplevel)" test -n "$toplevel"

echo "$passes passed, $failures failed"
((failures == 0))
