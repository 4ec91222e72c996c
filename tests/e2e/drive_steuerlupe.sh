#!/usr/bin/env bash
# Drives the built program as a user would, with real X input under Xvfb:
# Tab, typing, the quick-rate buttons, "Neu", Alt+I and Esc for the about box,
# Alt+B to quit. What the user sees is read back through the X clipboard: each
# result field is selected and copied (Ctrl+A, Ctrl+C), as a user copies a
# result. Usage: drive_steuerlupe.sh <path-to-steuerlupe>   (needs $DISPLAY)
set -uo pipefail

program=$1
failures=0
passes=0

export QT_QPA_PLATFORM=xcb
XDG_RUNTIME_DIR=$(mktemp -d)
export XDG_RUNTIME_DIR
trap 'rm -rf "$XDG_RUNTIME_DIR"' EXIT

# A German locale, so that the results show a decimal comma.
LANG=de_DE.UTF-8 LC_ALL= LC_NUMERIC= "$program" &
pid=$!

window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Steuerlupe - Rechner zur Mehrwertsteuer' | head -n 1)
if [ -z "$window" ]; then
  echo "FAIL: the main window did not appear"
  kill "$pid" 2>/dev/null
  exit 1
fi
activate_main() {
  xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
  sleep 0.3
}
activate_main

# Tab order: 0 price, 1 Neu, 2 current rate, 3 VAT, 4 net, 5 new rate,
# 6 new price, 7 rise in euros, 8 rise in per cent, 9..14 the buttons 17..22.
position=-1
go_to() {
  local steps=$(( ($1 - position + 15) % 15 ))
  ((steps)) && xdotool key --delay 40 $(printf 'Tab %.0s' $(seq "$steps"))
  position=$1
}
press() { xdotool key --delay 30 "$@"; sleep 0.15; }
type_into() { go_to "$1"; press ctrl+a; xdotool type --delay 30 "$2"; sleep 0.15; }
# Leaves the copied text in $field_text (no subshell: go_to keeps its position).
read_field() {
  go_to "$1"
  sleep 0.1
  printf 'nothing copied' | xclip -selection clipboard
  press ctrl+a ctrl+c
  local copied="nothing copied"
  for _ in $(seq 40); do
    copied=$(xclip -selection clipboard -o 2>/dev/null)
    [ "$copied" != "nothing copied" ] && break
    sleep 0.05
  done
  field_text=$copied
}
expect_results() {
  local label=$1 expected=$2 seen=""
  for field in 3 4 6 7 8; do
    read_field "$field"
    seen+="$field_text;"
  done
  seen=${seen%;}
  if [ "$seen" = "$expected" ]; then
    echo "PASS: $label: $seen"; passes=$((passes + 1))
  else
    echo "FAIL: $label: expected $expected, saw $seen"; failures=$((failures + 1))
  fi
}

expect_results "start values" "20,55;128,45;151,57;2,57;1,72"

type_into 0 "19,99"
type_into 5 "19"
expect_results "typed price and new rate" "2,76;17,23;20,51;0,52;2,59"

go_to 9; press space          # "17"
expect_results "quick rate 17" "2,76;17,23;20,16;0,17;0,86"

go_to 14; press space         # "22"
expect_results "quick rate 22" "2,76;17,23;21,02;1,03;5,17"

go_to 1; press space          # "Neu" empties the price and focuses it
position=0
expect_results "Neu" "0,00;0,00;0,00;0,00;0,00"
read_field 0
read_field 2
read_field 0
price=$field_text
if [ "$price" = "0,00" ]; then
  echo "PASS: the emptied price is rewritten as 0,00 on leaving"; passes=$((passes + 1))
else
  echo "FAIL: the emptied price reads '$price' after leaving"; failures=$((failures + 1))
fi

type_into 0 "149"
go_to 2
press alt+i
info=$(timeout 10 xdotool search --sync --onlyvisible --name '^Info$' | head -n 1)
if [ -n "$info" ]; then
  echo "PASS: Alt+I shows the about box"; passes=$((passes + 1))
  press Escape
  sleep 0.5
  if xdotool search --onlyvisible --name '^Info$' >/dev/null; then
    echo "FAIL: Esc did not close the about box"; failures=$((failures + 1))
  else
    echo "PASS: Esc closes the about box"; passes=$((passes + 1))
  fi
else
  echo "FAIL: Alt+I showed no about box"; failures=$((failures + 1))
fi
# Xvfb has no window manager to give the focus back to the main window.
activate_main
# Nothing was recalculated or lost: the new rate is still 22.
expect_results "after the about box" "20,55;128,45;156,71;7,71;5,17"

press alt+b
for _ in $(seq 50); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$pid" 2>/dev/null; then
  echo "FAIL: Alt+B did not end the program"; failures=$((failures + 1))
  kill "$pid"
else
  wait "$pid"; code=$?
  if [ "$code" -eq 0 ]; then
    echo "PASS: Alt+B ends the program with exit code 0"; passes=$((passes + 1))
  else
    echo "FAIL: exit code $code after Alt+B"; failures=$((failures + 1))
  fi
fi

echo "$passes passed, $failures failed"
[ "$failures" -eq 0 ]
