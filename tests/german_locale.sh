# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced. german_locale FOLDER makes sure the C library knows de_DE.UTF-8, the
# locale of the program's users: where the system has not generated it, one is
# made from the locale sources (package locales) in FOLDER, and LOCPATH points
# the C library there. Returns 1, with localedef's words, when none can be made.
german_locale() {
  locale -a 2>/dev/null | grep -qixE 'de_DE\.utf-?8' && return 0
  mkdir -p "$1" || return 1
  if ! localedef -i de_DE -f UTF-8 "$1/de_DE.UTF-8" >"$1/localedef.log" 2>&1; then
    cat "$1/localedef.log"
    return 1
  fi
  export LOCPATH=$1
}
