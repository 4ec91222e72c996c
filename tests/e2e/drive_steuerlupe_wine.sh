#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Drives the Windows program under wine as a user would, with real X keys on
# the X display $DISPLAY (wine draws its windows there with Qt's windows
# platform): Tab into the price, type a price, a quick-rate button by Space,
# Alt+B to quit. Results are read back through the X clipboard, as on Linux:
# each result field is selected and copied (Ctrl+A, Ctrl+C).
# The run gets a fresh wine prefix of its own, with a decimal comma in its
# regional settings.
# Usage: drive_steuerlupe_wine.sh <run_under_wine.sh> <path-to-steuerlupe.exe>
set -uo pipefail

wine_run=$1
program=$2
pid=""
# shellcheck source=e2e_kit.sh
. "$(dirname "${BASH_SOURCE[0]}")/e2e_kit.sh"
key_delay=60 pause=0.2 clip_tries=60 quit_tries=100

work=$(mktemp -d)
export STEUERLUPE_WINEPREFIX=$work/prefix
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null
  WINEPREFIX=$STEUERLUPE_WINEPREFIX wineserver -k 2>/dev/null
  WINEPREFIX=$STEUERLUPE_WINEPREFIX wineserver -w 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# The prefix is made, and its regional settings written from the locale,
# before the run that counts (wine rewrites them when a program first starts
# in a locale). Then the decimal symbol is set as in German regional
# settings, whatever Unix locales the machine has.
"$wine_run" cmd /c exit >/dev/null 2>&1
"$wine_run" reg add 'HKCU\Control Panel\International' /v sDecimal /t REG_SZ /d , /f >/dev/null 2>&1
"$wine_run" reg add 'HKCU\Control Panel\International' /v sThousand /t REG_SZ /d . /f >/dev/null 2>&1
WINEPREFIX=$STEUERLUPE_WINEPREFIX wineserver -w

# Wine takes many seconds to start a program.
"$wine_run" "$program" -platform windows &
pid=$!
wait_for_main_window 60 "$pid" || exit 1
pass "the main window appeared ($(xdotool getwindowname "$window"))"
xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
sleep 0.5

expect_results "start values" "20,55;128,45;151,57;2,57;1,72"

type_into 0 "200"
go_to 1
read_field 0
if [ "$field_text" = "200,00" ]; then pass "the typed price reads 200,00 on leaving"; else fail "the typed price reads '$field_text'"; fi
expect_results "price 200 at 16 % to 18 %" "27,59;172,41;203,45;3,45;1,72"

go_to 11; press space         # "19"
read_field 5
if [ "$field_text" = "19,00" ]; then pass "Space on \"19\" sets the new rate 19,00"; else fail "Space on \"19\": new rate '$field_text'"; fi
expect_results "quick rate 19" "27,59;172,41;205,17;5,17;2,59"

# Alt+B ("Beenden") ends the program with exit code 0.
quit_program "under wine"
pid=""

finish
