#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the built program under the real screen reader, as a blind user meets
# it: Debian's Orca with speech-dispatcher and espeak-ng (sound to libao's null
# driver), a private D-Bus session with its accessibility bus, real X keys
# (xdotool). What Orca says is read from its debug file (the "SPEECH OUTPUT:"
# lines) and compared with a table: every field's whole value on focus, the
# description of a quick-rate button and of "Neu", the new results after a
# quick-rate button, after typing and after pasting a price and after "Neu",
# said without moving the focus, and not said again when leaving the price
# rewrites its text without changing them.
# Every wait is on a condition with a deadline; every process started here, or
# started for this run's D-Bus session, is stopped by its PID.
# Usage: speak_steuerlupe.sh <path-to-steuerlupe>   (needs $DISPLAY, a window manager)
# With STEUERLUPE_KEEP_SPEECH=FILE, Orca's whole debug file is kept there.
set -uo pipefail

program=$1
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=e2e_kit.sh
. "$here/e2e_kit.sh"

# Orca refuses to start beside another Orca of the same user (it looks for one
# by name among the user's processes), and its --replace would end that one.
# So the run gets a PID namespace of its own with its own /proc: a screen
# reader the user runs meanwhile stays out of its sight and untouched, and
# whatever the run starts ends with the namespace. (Its own HOME, D-Bus
# session, speech-dispatcher and settings folder follow below.) Without
# namespaces the run can only go ahead where no other Orca runs; exit code 77
# says it was skipped.
if [ -z "${STEUERLUPE_SPEECH_NAMESPACE:-}" ]; then
  namespace=(--pid --fork --mount-proc --kill-child)
  [ "$(id -u)" -eq 0 ] || namespace=(--user --map-current-user "${namespace[@]}")
  if unshare "${namespace[@]}" true 2>/dev/null; then
    STEUERLUPE_SPEECH_NAMESPACE=1 exec unshare "${namespace[@]}" "$(realpath "${BASH_SOURCE[0]}")" "$@"
  fi
  if pgrep -u "$(id -u)" -x orca >/dev/null; then
    echo "SKIP: another Orca runs for this user (PID $(pgrep -u "$(id -u)" -x orca | tr '\n' ' ')), and no PID" \
      "namespace can be made here (unshare ${namespace[*]}) to run the test's Orca beside it"
    exit 77
  fi
fi

work=$(mktemp -d)
export HOME=$work/home XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data XDG_CACHE_HOME=$work/cache
export XDG_RUNTIME_DIR=$work/runtime
mkdir -p "$HOME" "$XDG_CONFIG_HOME/speech-dispatcher" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$work/orca"
mkdir -m 700 "$XDG_RUNTIME_DIR"
# No sound card here: speech goes through libao to its null driver, or the
# first utterance would hang speech-dispatcher and Orca with it.
printf 'default_driver=null\n' >"$HOME/.libao"
printf 'Include "/etc/speech-dispatcher/speechd.conf"\nAudioOutputMethod "libao"\n' \
  >"$XDG_CONFIG_HOME/speech-dispatcher/speechd.conf"
# German, as the program's users hear it: the program takes its decimal comma
# from LANG, Orca its texts from the C library's message locale. The C library
# must know de_DE.UTF-8 for that (glibc 2.41 ignores LANGUAGE under C.UTF-8,
# and speech-dispatcher will not start in a locale it lacks); where the system
# has not generated it, this run makes one of its own from the locale sources
# (package locales) and points the C library there.
german=(LANG=de_DE.UTF-8 LANGUAGE=de LC_ALL= LC_NUMERIC= LC_MESSAGES=)
# shellcheck source=../german_locale.sh
. "$here/../german_locale.sh"
if ! german_locale "$work/locale"; then
  echo "FAIL: no German locale, and none could be made (package locales)"
  exit 1
fi
export QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
unset SESSION_MANAGER

bus_pid=""
orca_pid=""
program_pid=""
clipboard_pid=""
speech=$work/orca-debug.out

# The processes that D-Bus activation and speech-dispatcher's autospawn started
# for this run: they carry this run's bus address in their environment.
session_pids() {
  local environ pid
  for environ in /proc/[0-9]*/environ; do
    pid=${environ#/proc/}
    pid=${pid%/environ}
    [ "$pid" = "$$" ] && continue
    if { tr '\0' '\n' <"$environ"; } 2>/dev/null | grep -qxF "DBUS_SESSION_BUS_ADDRESS=$DBUS_SESSION_BUS_ADDRESS"; then
      echo "$pid"
    fi
  done
}

stop_pid() {
  local pid=$1
  kill "$pid" 2>/dev/null || return 0
  for _ in $(seq 50); do
    kill -0 "$pid" 2>/dev/null || return 0
    sleep 0.1
  done
  kill -KILL "$pid" 2>/dev/null
}

cleanup() {
  local pid
  for pid in $clipboard_pid $program_pid $orca_pid; do stop_pid "$pid"; done
  if [ -n "$bus_pid" ]; then
    for pid in $(session_pids); do
      [ "$pid" != "$bus_pid" ] && stop_pid "$pid"
    done
    stop_pid "$bus_pid"
  fi
  if ((failures)) && [ -f "$speech" ]; then
    echo "--- everything Orca said:"
    spoken_since 0
  fi
  [ -n "${STEUERLUPE_KEEP_SPEECH:-}" ] && cp "$speech" "$STEUERLUPE_KEEP_SPEECH" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# A session bus of this run only: the accessibility bus it activates must see
# the X display, so it starts after DISPLAY is set.
read -r DBUS_SESSION_BUS_ADDRESS bus_pid < <(dbus-daemon --session --fork --print-address=1 --print-pid=1 | paste -s -d' ')
export DBUS_SESSION_BUS_ADDRESS
if [ -z "$bus_pid" ]; then
  echo "FAIL: no D-Bus session bus"
  exit 1
fi

# Orca writes its debug file through a buffer it never flushes; the wrapper
# opens it line-buffered, so each utterance is in the file when it is spoken.
# It runs under the interpreter that Orca's own command names.
orca=$(command -v orca)
python=$(sed -n '1s/^#! *//p' "$orca")
env "${german[@]}" $python "$here/orca_line_buffered.py" "$orca" "$speech" -u "$work/orca" --debug-file="$speech" \
  >"$work/orca.log" 2>&1 &
orca_pid=$!

# New lines of the speech since a mark (a line count of the debug file).
mark() { wc -l <"$speech" 2>/dev/null || echo 0; }
# A line reads "[time - ]SPEECH OUTPUT: 'text'[ ]{voice}" or without the
# voice; Orca 48 writes the voice as a nested dict ("{'default': {...}}").
spoken_since() {
  tail -n +"$(($1 + 1))" "$speech" 2>/dev/null | sed -nE "s/^.*SPEECH OUTPUT: '//; T; s/' ?\{.*\}\$//; s/'\$//; p"
}

# Waits until Orca has said something matching the extended regular
# expression $2 since mark $1, for at most $3 seconds (default 20). Orca says
# one thing in several utterances: they are matched as one text, each begun
# with "| " ("| 149,00 ausgewählt. | Euro."), and left in $heard.
heard=""
wait_for_speech() {
  local since=$1 pattern=$2 deadline=$((SECONDS + ${3:-20}))
  while ((SECONDS < deadline)); do
    heard=$(spoken_since "$since" | sed 's/^/| /' | paste -s -d' ')
    grep -qE -- "$pattern" <<<"$heard" && return 0
    kill -0 "$orca_pid" 2>/dev/null || break
    sleep 0.1
  done
  heard=$(spoken_since "$since" | sed 's/^/| /' | paste -s -d' ')
  return 1
}

if ! wait_for_speech 0 '.' 60; then
  echo "FAIL: Orca said nothing at start"
  cat "$work/orca.log"
  exit 1
fi
pass "Orca speaks: $heard"

start=$(mark)
env "${german[@]}" BROWSER=/bin/true "$program" &
program_pid=$!
wait_for_main_window 30 "$program_pid" || exit 1
xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"

# At start Orca names the window and tells where to begin.
if wait_for_speech "$start" 'Steuerlupe - Rechner zur Mehrwertsteuererhöhung.*Drücken Sie Tab, um den aktuellen Preis einzugeben' 30; then
  pass "at start Orca names the window and says where to begin: $heard"
else
  fail "at start Orca did not say where to begin; it said: $heard"
fi

# Where Orca itself words a thing differently, by its version: Orca 43 calls a
# button "Druckknopf" and speaks a notification's role and text as one
# utterance; Orca 48 says "Knopf" and speaks them as two.
orca_major=$($python -c 'from orca import orca_platform; print(orca_platform.version)' 2>/dev/null | cut -d. -f1)
if [ -z "$orca_major" ]; then
  echo "FAIL: Orca did not say its version"
  exit 1
fi
if ((orca_major >= 48)); then
  button=Knopf
  notification="Benachrichtigung \| "
else
  button=Druckknopf
  notification="Benachrichtigung "
fi

# One row a step: the keys pressed (or the text typed), then what Orca must
# say afterwards, an extended regular expression over its utterances. The
# wait is on Orca's speech, never a fixed time.
check_speech() {
  local since=$1 pattern=$2 label=$3
  if ! wait_for_speech "$since" "$pattern"; then
    fail "$label: expected /$pattern/, Orca said: $heard"
    return
  fi
  # A message must not be said twice: Orca speaks a notification as it
  # appears, and the same text announced besides would follow it.
  if [[ $pattern == "$notification"* ]]; then
    local message=${pattern#"$notification"} count
    sleep 1.5
    heard=$(spoken_since "$since" | sed 's/^/| /' | paste -s -d' ')
    count=$(grep -oF -- "$message" <<<"$heard" | wc -l)
    if ((count != 1)); then
      fail "$label: said $count times: $heard"
      return
    fi
  fi
  pass "$label: $heard"
}
expect() {
  local since
  since=$(mark)
  # shellcheck disable=SC2086
  xdotool key --delay 60 $1
  check_speech "$since" "$2" "$3"
}
# Presses the keys $1, waits for Orca to say $2, then as long as the program
# takes to show a notification and Orca to speak it: nothing of the results
# may have been said since the keys (silence gives no event to wait for).
expect_no_results() {
  local since
  since=$(mark)
  # shellcheck disable=SC2086
  xdotool key --delay 60 $1
  if ! wait_for_speech "$since" "$2"; then
    fail "$3: expected /$2/, Orca said: $heard"
    return
  fi
  sleep 2
  heard=$(spoken_since "$since" | sed 's/^/| /' | paste -s -d' ')
  if grep -qE -- "Benachrichtigung|neuer Preis [0-9]" <<<"$heard"; then
    fail "$3: the results were said again: $heard"
  else
    pass "$3: $heard"
  fi
}
typed() {
  local since
  since=$(mark)
  xdotool type --delay 80 "$1"
  check_speech "$since" "$2" "$3"
}

# Each field on focus: its label, then its whole value (a value one character
# short, "149,0 ausgewählt", fails), then its unit; what the buttons do.
expect Tab "aktueller Preis: Text\..*\| 149,00 ausgewählt\. \| Euro inklusive Mehrwertsteuer" "price on focus"
expect Tab "Neu $button\. \| Preis löschen" "\"Neu\" on focus"
expect Tab "aktueller Mwst.-Satz: Text\..*\| 16,00 ausgewählt\. \| Prozent" "current rate on focus"
expect Tab "akt. enthaltene Mwst.: nur lesbar Text\..*\| 20,55 ausgewählt\. \| Euro" "contained VAT on focus"
expect Tab "Nettopreis: nur lesbar Text\..*\| 128,45 ausgewählt\. \| Euro ohne Mehrwertsteuer" "net price on focus"
expect Tab "neuer Mwst.-Satz: Text\..*\| 18,00 ausgewählt\. \| Prozent" "new rate on focus"
expect Tab "neuer Preis: nur lesbar Text\..*\| 151,57 ausgewählt\. \| Euro inklusive Mehrwertsteuer" "new price on focus"
expect Tab "Preiserhöhung absolut: nur lesbar Text\..*\| 2,57 ausgewählt\. \| Euro" "rise in euros on focus"
expect Tab "Preiserhöhung prozentual: nur lesbar Text\..*\| 1,72 ausgewählt\. \| Prozent des aktuellen Preises" \
  "rise in per cent on focus"
expect Tab "17 $button\. \| neuen Mwst.-Satz auf 17 % setzen" "the quick-rate button 17 on focus"

# The new results, spoken while the focus stays where it is.
expect space "${notification}neuer Preis 150,28 Euro, Preiserhöhung 1,28 Euro" \
  "results after the quick-rate button 17"
expect "Tab Tab Tab Tab Tab Tab" "aktueller Preis: Text\..*\| 149,00 ausgewählt" "back to the price"
typed 200 "${notification}neuer Preis 201,72 Euro, Preiserhöhung 1,72 Euro" "results after typing the price 200"
# Leaving the price rewrites "200" as "200,00": the results stay, and so does
# what was said of them. The next change is said with its new values.
expect_no_results Tab "Neu $button\. \| Preis löschen" "leaving the price 200 (rewritten as 200,00)"
expect space "${notification}neuer Preis 0,00 Euro, Preiserhöhung 0,00 Euro" "results after \"Neu\""

# A price pasted from the real clipboard into the emptied price field.
printf '19,99' | xclip -quiet -selection clipboard >/dev/null 2>&1 &
clipboard_pid=$!
for _ in $(seq 50); do
  [ "$(xclip -selection clipboard -o 2>/dev/null)" = "19,99" ] && break
  sleep 0.1
done
expect ctrl+v "${notification}neuer Preis 20,16 Euro, Preiserhöhung 0,17 Euro" "results after pasting the price 19,99"
stop_pid "$clipboard_pid"
clipboard_pid=""

finish
