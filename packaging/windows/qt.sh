#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Qt for MinGW-w64 that the Windows cross-build uses, and Qt's build tools
# of its version, found or made ready:
#   packaging/windows/qt.sh BUILD_DIR
# prints the CMake options that configure BUILD_DIR for it, one a line. The Qt
# is STEUERLUPE_MINGW_QT, or ../shared/qt-6.4.2-mingw64.tar.xz beside the
# checkout unpacked once into build-windows/. The build tools are the system's
# own when the versions agree (Debian 12), else built once into
# build-windows/ (Debian 13's Qt 6.8 beside the Qt 6.4.2 for MinGW,
# scripts/qt_host_tools.sh). BUILD_DIR, configured with other tools, starts
# anew. Without a Qt for MinGW it exits with 77 and prints why, and on a
# second line what is in reach all the same, if anything.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
dir=$1
mingw_archive="$root/../shared/qt-6.4.2-mingw64.tar.xz"

# Sets qt to the Qt's folder, or qt_missing to the reason there is none and fails.
mingw_qt() {
  if [ -n "${STEUERLUPE_MINGW_QT:-}" ]; then
    qt=$STEUERLUPE_MINGW_QT
    [ -f "$qt/lib/cmake/Qt6/Qt6Config.cmake" ] && return 0
    qt_missing="STEUERLUPE_MINGW_QT=$qt holds no Qt 6 for MinGW"
    return 1
  fi
  qt="$root/build-windows/qt-6.4.2-mingw64"
  [ -f "$qt/lib/cmake/Qt6/Qt6Config.cmake" ] && return 0
  if [ ! -f "$mingw_archive" ]; then
    qt_missing="no Qt for MinGW-w64: neither $mingw_archive nor STEUERLUPE_MINGW_QT"
    return 1
  fi
  mkdir -p "$root/build-windows" && tar -xJf "$mingw_archive" -C "$root/build-windows" \
    && [ -f "$qt/lib/cmake/Qt6/Qt6Config.cmake" ] && return 0
  qt_missing="$mingw_archive does not unpack to a Qt 6 for MinGW in $qt"
  return 1
}

# Sets host_qt to the -D option that names Qt's build tools, if one is needed.
qt_version_of() { sed -n 's/^set(PACKAGE_VERSION "\(.*\)")$/\1/p' "$1"; }
mingw_host_tools() {
  local wanted have host_path="" cached
  wanted=$(qt_version_of "$qt/lib/cmake/Qt6/Qt6ConfigVersionImpl.cmake")
  have=$(qt_version_of /usr/lib/x86_64-linux-gnu/cmake/Qt6CoreTools/Qt6CoreToolsConfigVersionImpl.cmake)
  host_qt=()
  [ -n "$wanted" ] || { echo "the version of the Qt for MinGW in $qt is not to be found" >&2; return 1; }
  if [ "$wanted" != "$have" ]; then
    echo "the system's Qt build tools are $have's, the Qt for MinGW is $wanted" >&2
    host_path="$root/build-windows/qt-$wanted-host"
    "$root/scripts/qt_host_tools.sh" "$wanted" "$host_path" >&2 || return 1
    host_qt=(-DQT_HOST_PATH="$host_path")
  fi
  cached=$(sed -n 's/^QT_HOST_PATH:[A-Z]*=//p' "$dir/CMakeCache.txt" 2>/dev/null || true)
  [ "$cached" = "$host_path" ] || rm -rf "$dir"
}

qt=""
qt_missing=""
host_qt=()
if ! mingw_qt; then
  echo "$qt_missing"
  [ -f "$mingw_archive" ] && echo "$mingw_archive is there"
  exit 77
fi
mingw_host_tools || exit 1
printf '%s\n' -DCMAKE_TOOLCHAIN_FILE="$root/cmake/x86_64-w64-mingw32.toolchain.cmake" -DCMAKE_PREFIX_PATH="$qt" \
  "${host_qt[@]}"
