#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Drives the built program as a user would, with real X input under Xvfb (and
# a window manager, when one runs): Tab, typing, Delete and Shift+Delete, the
# quick-rate buttons by Space and Enter, "Neu", the context menu, a cell
# pasted from the clipboard with its line break (Ctrl+V, the context menu, the
# middle button), the web link through the real xdg-open, a full-screen
# request, Alt+I and Esc for the about box, Alt+B to quit. What the user sees
# is read back through the X clipboard: each result field is selected and
# copied (Ctrl+A, Ctrl+C), as a user copies a result. With the desktop entry
# given, its StartupWMClass is checked against the window's WM_CLASS.
# Usage: drive_steuerlupe.sh <path-to-steuerlupe> [desktop-entry]   (needs $DISPLAY)
set -uo pipefail

program=$1
desktop_entry=${2:-}
address='http://www.steuerlupe.example/?srcid=steuerlupe'
# shellcheck source=e2e_kit.sh
. "$(dirname "${BASH_SOURCE[0]}")/e2e_kit.sh"
key_delay=40 pause=0.15 clip_tries=40 quit_tries=50

export QT_QPA_PLATFORM=xcb
work=$(mktemp -d)
XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
export XDG_RUNTIME_DIR
trap 'rm -rf "$work"' EXIT

# The browser that xdg-open starts: it notes the address and ends at once.
cat >"$work/browser" <<SCRIPT
#!/bin/sh
printf '%s\n' "\$1" >>"$work/browser.log"
SCRIPT
chmod +x "$work/browser"

# Starts the program in a German locale (decimal comma, German context
# menus) with the environment given, and waits for its main window.
start_program() {
  env LANG=de_DE.UTF-8 LC_ALL= LC_NUMERIC= LC_MESSAGES= LANGUAGE= "$@" "$program" &
  pid=$!
  if ! wait_for_main_window 20 "$pid"; then
    kill "$pid" 2>/dev/null
    exit 1
  fi
}

# Under a window manager: the outer frame (title bar included, as
# _NET_FRAME_EXTENTS gives it) stands in the middle of the work area within
# one pixel, once the program has placed it.
check_centred() {
  local label=$1 id=$2 seen="" extents left right top bottom info ax ay w h
  if ! xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'; then
    return
  fi
  local work_x work_y work_w work_h
  read -r work_x work_y work_w work_h < <(xprop -root _NET_WORKAREA | sed 's/.*= //; s/, */ /g' | cut -d' ' -f1-4)
  for _ in $(seq 50); do
    extents=$(xprop -id "$id" _NET_FRAME_EXTENTS | sed -n 's/.*= //p' | tr -d ',')
    if [ -n "$extents" ]; then
      read -r left right top bottom <<<"$extents"
      info=$(xwininfo -id "$id")
      ax=$(awk '/Absolute upper-left X/ {print $4}' <<<"$info")
      ay=$(awk '/Absolute upper-left Y/ {print $4}' <<<"$info")
      w=$(awk '/Width:/ {print $2}' <<<"$info")
      h=$(awk '/Height:/ {print $2}' <<<"$info")
      local ox=$((ax - left)) oy=$((ay - top)) ow=$((w + left + right)) oh=$((h + top + bottom))
      local dx=$((ox - work_x - (work_w - ow) / 2)) dy=$((oy - work_y - (work_h - oh) / 2))
      seen="outer $ox,$oy ${ow}x$oh, off the middle by $dx,$dy"
      if ((dx >= -1 && dx <= 1 && dy >= -1 && dy <= 1)); then
        pass "$label: the outer frame is centred ($seen)"
        return
      fi
    fi
    sleep 0.1
  done
  fail "$label: the outer frame is not centred (${seen:-no frame extents})"
}

start_program BROWSER="$work/browser"
activate_main() {
  xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
  sleep 0.3
}
activate_main

check_centred "main window" "$window"

# A dock finds the desktop entry of a running window by its WM_CLASS.
if [ -n "$desktop_entry" ]; then
  wm_class=$(xprop -id "$window" WM_CLASS | sed -n 's/.*= //p')
  startup_class=$(sed -n 's/^StartupWMClass=//p' "$desktop_entry")
  if [ -n "$startup_class" ] && [[ $wm_class == *"\"$startup_class\""* ]]; then
    pass "StartupWMClass=$startup_class names the window's WM_CLASS ($wm_class)"
  else
    fail "StartupWMClass '$startup_class' is not part of WM_CLASS $wm_class"
  fi
fi
if xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'; then
  actions=$(xprop -id "$window" _NET_WM_ALLOWED_ACTIONS)
  if [[ $actions == *_NET_WM_ACTION_MINIMIZE* && $actions != *MAXIMIZE* && $actions != *_NET_WM_ACTION_RESIZE* ]]; then
    pass "the window manager allows minimising, but neither maximising nor resizing"
  else
    fail "allowed actions: $actions"
  fi
fi

expect_results "start values" "20,55;128,45;151,57;2,57;1,72"

# Delete removes the character after the cursor; Shift+Delete cuts.
type_into 0 "1234"
press Home Delete
read_field 0
if [ "$field_text" = "234" ]; then pass "Delete in the price field: 234"; else fail "Delete in the price field left '$field_text'"; fi
printf 'nothing cut' | xclip -selection clipboard
press ctrl+a shift+Delete
cut=$(xclip -selection clipboard -o 2>/dev/null)
if [ "$cut" = "234" ]; then pass "Shift+Delete cuts the price"; else fail "Shift+Delete put '$cut' on the clipboard"; fi
expect_results "price cut away" "0,00;0,00;0,00;0,00;0,00"

type_into 0 "19,99"
type_into 5 "19"
expect_results "typed price and new rate" "2,76;17,23;20,51;0,52;2,59"

# A cell copied from a spreadsheet comes with a line break: the field keeps
# the first line, by Ctrl+V, by the context menu's "Einfügen" and by the
# middle button (X11's selection).
paste_check() {
  local label=$1
  read_field 0
  if [ "$field_text" = "19,99" ]; then pass "$label: the price reads 19,99"; else fail "$label: the price reads '$field_text'"; fi
  expect_results "$label" "2,76;17,23;20,51;0,52;2,59"
}
type_into 0 "1"
printf '19,99\n' | xclip -selection clipboard
press ctrl+a ctrl+v
paste_check "\"19,99\\n\" pasted by Ctrl+V"
type_into 0 "1"
printf '19,99\r\n' | xclip -selection clipboard
press ctrl+a
click_on price_field 3
press udiaeresis              # "Einf&ügen"
paste_check "\"19,99\\r\\n\" pasted by the context menu"
type_into 0 "1"
press BackSpace
printf '19,99\n' | xclip -selection primary
click_on price_field 2
paste_check "\"19,99\\n\" pasted by the middle button"

go_to 9; press space          # "17"
expect_results "quick rate 17" "2,76;17,23;20,16;0,17;0,86"

go_to 14; press space         # "22"
expect_results "quick rate 22" "2,76;17,23;21,02;1,03;5,17"

go_to 11; press Return        # "19", by Enter
read_field 5
if [ "$field_text" = "19,00" ]; then pass "Return on the focused \"19\" sets the new rate 19,00"; else fail "Return on \"19\": new rate '$field_text'"; fi
go_to 14; press KP_Enter      # "22", by the keypad's Enter
expect_results "keypad Enter on 22" "2,76;17,23;21,02;1,03;5,17"

# The context menu speaks German: "Kopieren" (k) copies the selected price.
go_to 0
press ctrl+a
printf 'nothing copied' | xclip -selection clipboard
click_on price_field 3
press k
copied=$(xclip -selection clipboard -o 2>/dev/null)
if [ "$copied" = "19,99" ]; then pass "the context menu's \"Kopieren\" copies the price"; else fail "context menu and k copied '$copied'"; fi

go_to 1; press space          # "Neu" empties the price and focuses it
position=0
expect_results "Neu" "0,00;0,00;0,00;0,00;0,00"
read_field 0
read_field 2
read_field 0
price=$field_text
if [ "$price" = "0,00" ]; then
  pass "the emptied price is rewritten as 0,00 on leaving"
else
  fail "the emptied price reads '$price' after leaving"
fi

# The web link through the real xdg-open: the browser is started once with
# the address, and no error dialog comes up.
click_on web_link
for _ in $(seq 50); do
  [ -s "$work/browser.log" ] && break
  sleep 0.1
done
sleep 1
if [ "$(cat "$work/browser.log" 2>/dev/null)" = "$address" ]; then
  pass "the link starts the browser once with $address"
else
  fail "the browser was started with: $(tr '\n' ' ' <"$work/browser.log" 2>/dev/null)"
fi
if xdotool search --onlyvisible --name '^Fehler$' >/dev/null; then
  fail "an error dialog came up although the browser started"
  press Return
else
  pass "no error dialog when the browser starts"
fi

# A full-screen request (openbox grants it to any window) is taken back: the
# window keeps its place and size.
if xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id' && command -v wmctrl >/dev/null; then
  before=$(xwininfo -id "$window" | awk '/Absolute upper-left|Width:|Height:/ {printf "%s ", $NF}')
  xprop -spy -id "$window" _NET_WM_STATE >"$work/states" 2>/dev/null &
  spy=$!
  sleep 0.2
  wmctrl -i -r "$window" -b add,fullscreen
  granted=no
  for _ in $(seq 50); do
    grep -q FULLSCREEN "$work/states" && granted=yes
    [ "$granted" = yes ] && ! tail -n 1 "$work/states" | grep -q FULLSCREEN && break
    sleep 0.1
  done
  kill "$spy" 2>/dev/null
  wait "$spy" 2>/dev/null
  sleep 0.3
  after=$(xwininfo -id "$window" | awk '/Absolute upper-left|Width:|Height:/ {printf "%s ", $NF}')
  state=$(xprop -id "$window" _NET_WM_STATE)
  if [[ $state != *FULLSCREEN* && "$after" = "$before" ]]; then
    pass "a full-screen request is taken back (granted by the window manager: $granted; x y w h: $after)"
  else
    fail "after a full-screen request: $state; x y w h before $before, after $after"
  fi
  activate_main
fi

type_into 0 "149"
go_to 2
press alt+i
info=$(timeout 10 xdotool search --sync --onlyvisible --name '^Info$' | head -n 1)
if [ -n "$info" ]; then
  pass "Alt+I shows the about box"
  check_centred "about box" "$info"
  press Escape
  sleep 0.5
  if xdotool search --onlyvisible --name '^Info$' >/dev/null; then
    fail "Esc did not close the about box"
  else
    pass "Esc closes the about box"
  fi
else
  fail "Alt+I showed no about box"
fi
# Xvfb has no window manager to give the focus back to the main window.
activate_main
# Nothing was recalculated or lost: the new rate is still 22.
expect_results "after the about box" "20,55;128,45;156,71;7,71;5,17"

quit_program "first run"

# A second run with no way to open the address: xdg-open finds nothing
# (BROWSER=/bin/false) and the program says so in its error dialog.
start_program BROWSER=/bin/false
activate_main
click_on web_link
dialog=$(timeout 10 xdotool search --sync --onlyvisible --name '^Fehler$' | head -n 1)
if [ -n "$dialog" ]; then
  pass "with BROWSER=/bin/false the link brings up the error dialog"
  check_centred "error dialog" "$dialog"
  xdotool windowactivate --sync "$dialog" 2>/dev/null || true
  press Return
  sleep 0.5
  if xdotool search --onlyvisible --name '^Fehler$' >/dev/null; then fail "Return did not close the error dialog"; else pass "Return closes the error dialog"; fi
else
  fail "with BROWSER=/bin/false no error dialog came up"
fi
activate_main
quit_program "second run"

finish
