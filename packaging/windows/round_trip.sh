#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The installer's round trip under wine, in a new wine prefix of its own:
#   round_trip.sh Steuerlupe-VERSION-win64-setup.exe
# (the name cpack gives it, VERSION from cmake/version.cmake; the uninstall
# entry must show that version);
# /S installs for the user; the installed program starts on an Xvfb display
# with nothing from the build folder (no WINEPATH) and shows its main window;
# the Start menu entry and the uninstaller's registry entry are there; /S on
# the uninstaller then leaves no file, no entry and no registry key behind.
set -euo pipefail
setup=$(realpath "$1")
version=$(basename "$setup" | sed -n 's/^Steuerlupe-\(.*\)-win64-setup\.exe$/\1/p')

work=$(mktemp -d)
cleanup() {
  WINEPREFIX=$work/prefix wineserver -k 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

export WINEPREFIX=$work/prefix WINEDEBUG=-all LC_ALL=C.UTF-8
export WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree=d;mshtml=d"
unset WINEPATH
fail() { echo "round trip: $*" >&2; exit 1; }
[ -n "$version" ] || fail "not an installer's name (Steuerlupe-VERSION-win64-setup.exe): $1"

wineboot -i >/dev/null 2>&1
wineserver -w
user_dir=$(ls -d "$WINEPREFIX"/drive_c/users/*/AppData/Local | grep -v /Public/ | head -1)
folder="$user_dir/Programs/Steuerlupe"
shortcut="$(dirname "$user_dir")/Roaming/Microsoft/Windows/Start Menu/Programs/Steuerlupe.lnk"
key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Steuerlupe'

wine "$setup" /S
wineserver -w
for file in steuerlupe.exe Qt6Core.dll Qt6Gui.dll Qt6Widgets.dll libstdc++-6.dll libgcc_s_seh-1.dll \
  libwinpthread-1.dll platforms/qwindows.dll styles/qwindowsvistastyle.dll translations/qtbase_de.qm \
  Deinstallieren.exe; do
  [ -f "$folder/$file" ] || fail "not installed: $file"
done
echo "installed into $folder: $(cd "$folder" && find . -type f | sort | tr '\n' ' ')"
[ -f "$shortcut" ] || fail "no Start menu entry"
entry=$(wine reg query "$key" 2>/dev/null | tr -d '\r')
for value in "DisplayName.*Steuerlupe" "DisplayVersion.*${version//./\\.}" "Publisher.*Steuerlupe" \
  "DisplayIcon.*steuerlupe\.exe,0" "UninstallString.*Deinstallieren\.exe"; do
  grep -q "$value" <<<"$entry" || fail "uninstall entry lacks $value: $entry"
done
echo "uninstall entry: $(grep -c REG_ <<<"$entry") values"

# The installed program, on an X server of its own (its display number picked
# by the server, so that X servers of other tests may run meanwhile).
show_installed() {
  wine "$folder/steuerlupe.exe" &
  local program=$! window=
  for _ in $(seq 1 120); do
    window=$(xdotool search --name '^Steuerlupe' 2>/dev/null | head -1) && [ -n "$window" ] && break
    sleep 0.5
  done
  if [ -z "$window" ]; then
    echo "round trip: the installed program showed no window" >&2
    kill "$program" 2>/dev/null
    return 1
  fi
  echo "the installed program shows its window: $(xdotool getwindowname "$window")"
  xdotool windowclose "$window" 2>/dev/null || true
  sleep 2
  kill "$program" 2>/dev/null || true
  wineserver -k 2>/dev/null || true
  wineserver -w 2>/dev/null || true
}
export folder
"$(dirname "${BASH_SOURCE[0]}")/../../tests/on_xvfb.sh" 1280x1024x24 \
  bash -c "$(declare -f show_installed) && show_installed" || exit 1

wine "$folder/Deinstallieren.exe" /S
wineserver -w
# The uninstaller runs from a copy in the temporary folder and ends after it.
for _ in $(seq 1 30); do [ -e "$folder" ] || break; sleep 1; done
[ ! -e "$folder" ] || fail "left behind: $(find "$folder" | tr '\n' ' ')"
[ ! -e "$shortcut" ] || fail "the Start menu entry is left"
if wine reg query "$key" >/dev/null 2>&1; then fail "the uninstall key is left"; fi
echo "uninstalled: no file, no Start menu entry, no registry key left"
