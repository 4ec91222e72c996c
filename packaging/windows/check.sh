#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows build in BUILD_DIR, checked (the test command's windows step):
#   packaging/windows/check.sh BUILD_DIR
# its tests under wine offscreen, then the window tests with Qt's windows
# platform on Xvfb and the program driven there with real X keys, the
# installer (NSIS) and the ZIP archive, and the installer's round trip under
# wine (round_trip.sh).
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
dir=$1
jobs=$(nproc)
cd "$dir"
ctest --output-on-failure --no-tests=error -j"$jobs" -L offscreen
ctest --output-on-failure --no-tests=error -j"$jobs" -L windows
rm -f Steuerlupe-*-win64* && cpack -G NSIS && cpack -G ZIP
"$here/round_trip.sh" "$dir"/Steuerlupe-*-win64-setup.exe
