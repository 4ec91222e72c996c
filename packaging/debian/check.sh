#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package from debian/, checked (the test command's package step):
#   packaging/debian/check.sh
# Built from a clean copy of the sources, the tests offscreen in
# dh_auto_test; built once more in another folder without its tests: both
# must give the same bytes (cmp, diffoscope where they differ). lintian must
# find no error and no warning, hardening-check every protection in the
# program and blhc every hardening flag on every compile and link line;
# autopkgtest runs debian/tests on the package just built (installing it
# here, and removing it again unless it was installed before). Works in
# build-deb/, compiles cached in build-ccache/. Needs the packages the step's
# row in scripts/test.sh names; installs the Build-Depends that are missing.
set -euo pipefail
# shellcheck source=packaging/debian/common.sh
. "$(dirname "${BASH_SOURCE[0]}")/common.sh"

package() {
  local work="$root/build-deb"
  cmake -P "$root/cmake/check_changelog_version.cmake" || return 1
  build_deps || return 1
  rm -rf "$work" && mkdir -p "$work/first" "$work/second" || return 1
  copy_sources "$work/first/steuerlupe" && copy_sources "$work/second/other-folder" || return 1
  # The log starts as a build daemon's does, with the job count: blhc looks
  # twice that many lines past a progress line of CMake's for the compile
  # command it stands for, which parallel jobs may print further down (it
  # looks 10 lines without one, and called a compile 22 lines down hidden).
  (cd "$work/first/steuerlupe" && echo "DEB_BUILD_OPTIONS=parallel=$jobs" \
    && DEB_BUILD_OPTIONS="parallel=$jobs" with_ccache dpkg-buildpackage -us -uc) \
    >"$work/first.log" 2>&1 \
    || { tail -n 60 "$work/first.log"; return 1; }
  grep -E 'tests passed' "$work/first.log" || true
  (cd "$work/second/other-folder" && DEB_BUILD_OPTIONS="nocheck parallel=$jobs" with_ccache dpkg-buildpackage -us -uc -b) \
    >"$work/second.log" 2>&1 || { tail -n 60 "$work/second.log"; return 1; }

  local deb status=0
  for deb in "$work"/first/*.deb "$work"/first/*.ddeb; do
    [ -e "$deb" ] || continue
    if cmp "$deb" "$work/second/$(basename "$deb")"; then
      echo "reproducible: $(basename "$deb") identical in both folders"
    else
      status=1
      command -v diffoscope >/dev/null && diffoscope "$deb" "$work/second/$(basename "$deb")" | head -n 80
    fi
  done

  local changes=("$work"/first/steuerlupe_*.changes)
  lintian --fail-on error,warning --display-info --show-overrides "${changes[0]}" || status=1
  echo "lintian: done (--fail-on error,warning)"

  deb=$(ls "$work"/first/steuerlupe_*_"$(dpkg --print-architecture)".deb)
  dpkg-deb -x "$deb" "$work/installed" || return 1
  # PIE, stack protector, read-only relocations and immediate binding in the
  # program itself. Fortification: hardening-check's own line reports "only
  # unprotected functions" here, because the program's only fortifiable calls
  # (memcpy, memmove, memset) get their sizes at run time, where glibc's
  # checked variants cannot help (its manual calls that a false alarm; with
  # _FORTIFY_SOURCE=3 the same). What can be checked is that the flags reach
  # every compile and link line: blhc reads the build log for that. Control
  # flow protection cannot reach the program on Debian 12 or 13: the C
  # library's start files carry no IBT/SHSTK property (Debian 13 compiles
  # with -fcf-protection, Debian 12 does not even that).
  # Debian 13's hardening-check adds branch protection, an arm64 feature that
  # it reports missing on amd64 too; Debian 12's knows no such check.
  local skip=(--nofortify --nocfprotection)
  local usage
  usage=$(hardening-check --help 2>&1 || true)
  [[ $usage == *--nobranchprotection* ]] && skip+=(--nobranchprotection)
  hardening-check "${skip[@]}" "$work/installed/usr/bin/steuerlupe" || status=1
  blhc --debian --all "$work/first.log" && echo "blhc: every compile and link line carries Debian's hardening flags" \
    || status=1

  # Every test must pass (exit code 0, no test skipped); the summary names
  # them. The package just built is installed first: autopkgtest would leave
  # an installed package of the same version in place and test that one. The
  # package stays installed only if one was.
  local installed_before=no sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  dpkg-query -W -f='${Status}' steuerlupe 2>/dev/null | grep -q 'install ok installed' && installed_before=yes
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 install -y -qq \
    --no-install-recommends --reinstall "$deb" >/dev/null || return 1
  cmp "$work/installed/usr/bin/steuerlupe" /usr/bin/steuerlupe || return 1
  local code=0
  autopkgtest --quiet --summary-file="$work/autopkgtest.summary" "$deb" "$work/first/steuerlupe" -- null || code=$?
  cat "$work/autopkgtest.summary"
  if [ "$code" -ne 0 ] || ! grep -q ' PASS' "$work/autopkgtest.summary" \
    || grep -qv ' PASS' "$work/autopkgtest.summary"; then
    echo "autopkgtest: exit code $code"
    status=1
  fi
  if [ "$installed_before" = no ]; then
    "${sudo[@]}" dpkg --remove steuerlupe >/dev/null
  fi
  return $status
}

# Called in a list, as the test command called it: a failed command in it ends
# nothing but what its own line says.
package || exit $?
