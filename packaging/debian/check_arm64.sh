#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The arm64 Debian package from the same debian/, cross-built
# (dpkg-buildpackage -a arm64) without its tests, in build-deb-arm64/, compiles
# cached in build-ccache/; then checked to be an arm64 package holding an
# AArch64 program. The test command's arm64 step runs it after the arm64
# tests. Installs the Build-Depends for arm64 that are missing.
#   packaging/debian/check_arm64.sh
set -euo pipefail
# shellcheck source=packaging/debian/common.sh
. "$(dirname "${BASH_SOURCE[0]}")/common.sh"

arm64_package() {
  local work="$root/build-deb-arm64"
  build_deps arm64 nocheck || return 1
  rm -rf "$work" && copy_sources "$work/steuerlupe" || return 1
  (cd "$work/steuerlupe" && DEB_BUILD_OPTIONS="nocheck parallel=$jobs" with_ccache dpkg-buildpackage -us -uc -b -a arm64 -Pnocheck) \
    >"$work/build.log" 2>&1 || { tail -n 60 "$work/build.log"; return 1; }
  dpkg-deb -f "$work"/steuerlupe_*_arm64.deb Architecture | grep -qx arm64 \
    && readelf -h "$work/steuerlupe/debian/steuerlupe/usr/bin/steuerlupe" | grep -q 'Machine:.*AArch64'
}

# Called in a list, as the test command called it: a failed command in it ends
# nothing but what its own line says.
arm64_package || exit $?
