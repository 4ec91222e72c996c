# SPDX-License-Identifier: GPL-3.0-or-later
# What the end-to-end scripts share (sourced at their start): the count of
# passed and failed checks and its summary line, waiting for the main window,
# and real X keys and clicks for the main window. Besides the build's own runs,
# the package's test (debian/tests/compute) drives the installed program with it.

# Every check ends in pass or fail; finish prints the summary line and gives
# the script's exit status.
passes=0
failures=0
pass() { echo "PASS: $*"; passes=$((passes + 1)); }
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
finish() {
  echo "$passes passed, $failures failed"
  [ "$failures" -eq 0 ]
}

# Waits up to $1 seconds for the main window of the program whose PID is $2,
# and leaves its X window id in $window; says why and returns 1 when it did
# not appear (or the program ended first).
wait_for_main_window() {
  local seconds=$1 program_pid=$2
  window=""
  for _ in $(seq $((seconds * 10))); do
    window=$(xdotool search --onlyvisible --name '^Steuerlupe - Rechner zur Mehrwertsteuer' 2>/dev/null | head -n 1)
    [ -n "$window" ] && return 0
    kill -0 "$program_pid" 2>/dev/null || break
    sleep 0.1
  done
  echo "FAIL: the main window did not appear within $seconds s"
  return 1
}

# Real X keys for the main window. The caller sets key_delay (ms between
# keys), pause (s after a key or a typed text), clip_tries (clipboard polls of
# 50 ms) and quit_tries (waits of 100 ms for the program to end), and holds
# the program's PID in $pid.
#
# Tab order: 0 price, 1 Neu, 2 current rate, 3 VAT, 4 net, 5 new rate,
# 6 new price, 7 rise in euros, 8 rise in per cent, 9..14 the buttons 17..22.
# The window opens with nothing of the tab chain focused: the first Tab goes
# to the price.
position=-1
go_to() {
  local steps=$((($1 - position + 15) % 15))
  ((steps)) && xdotool key --delay "$key_delay" $(printf 'Tab %.0s' $(seq "$steps"))
  position=$1
}
press() { xdotool key --delay "$key_delay" "$@"; sleep "$pause"; }
type_into() { go_to "$1"; press ctrl+a; xdotool type --delay "$key_delay" "$2"; sleep "$pause"; }
# Leaves the copied text in $field_text (no subshell: go_to keeps its position).
read_field() {
  go_to "$1"
  sleep 0.1
  printf 'nothing copied' | xclip -selection clipboard
  press ctrl+a ctrl+c
  local copied="nothing copied"
  for _ in $(seq "$clip_tries"); do
    copied=$(xclip -selection clipboard -o 2>/dev/null)
    [ "$copied" != "nothing copied" ] && break
    sleep 0.05
  done
  field_text=$copied
}
# The five results (VAT, net, new price, rise in euros, in per cent), ";"-joined.
expect_results() {
  local label=$1 expected=$2 seen=""
  for field in 3 4 6 7 8; do
    read_field "$field"
    seen+="$field_text;"
  done
  seen=${seen%;}
  if [ "$seen" = "$expected" ]; then pass "$label: $seen"; else fail "$label: expected $expected, saw $seen"; fi
}

# What the clicks aim at, as points of the main window's central widget
# (below the menu bar, whose height the theme decides).
declare -A click_target=(
  [price_field]="240 53" # inside the price field (AktPreisEdit)
  [web_link]="352 475"   # on the web site's link (Label19)
)
# The central widget's fixed height (app/haupt.cpp): the window's height less
# it is the menu bar's.
central_height=503
# Clicks a target of the main window; $2 is the mouse button (1 unless given).
click_on() {
  local info x y height dx dy
  read -r dx dy <<<"${click_target[$1]}"
  info=$(xwininfo -id "$window")
  x=$(awk '/Absolute upper-left X/ {print $4}' <<<"$info")
  y=$(awk '/Absolute upper-left Y/ {print $4}' <<<"$info")
  height=$(awk '/Height:/ {print $2}' <<<"$info")
  xdotool mousemove $((x + dx)) $((y + height - central_height + dy)) click "${2:-1}"
  sleep 0.2
}

# Alt+B ("Beenden") ends the program with exit code 0; $1 names the run.
quit_program() {
  press alt+b
  for _ in $(seq "$quit_tries"); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$pid" 2>/dev/null; then
    fail "Alt+B did not end the program ($1)"
    kill "$pid"
  else
    wait "$pid"
    local code=$?
    if [ "$code" -eq 0 ]; then pass "Alt+B ends the program with exit code 0 ($1)"; else fail "exit code $code after Alt+B ($1)"; fi
  fi
}
