#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Sets up and builds Steuerlupe with its tests when needed, then runs the suite
# in steps, each in its own build directory. Usage: scripts/test.sh [STEP...]
# runs the steps named (in the order below), with no step named all of them:
#   format      every C++ file as .clang-format lays it out (clang-format --dry-run --Werror)
#   unit        every test offscreen, the window tests once more under Xvfb, bare and
#               under the openbox window manager, the whole program driven with
#               real X input (build/)
#   screen_reader  the whole program under the real screen reader: Orca with
#               speech-dispatcher and espeak-ng, real X keys, Orca's speech checked (build/)
#   wayland     the window tests once more as Wayland clients of a headless weston,
#               the client area compared with X11's, the session's choice of
#               XWayland (build/)
#   unit_soft   the tests offscreen once more, computing with the software number
#               type instead of the x87 unit (build-soft/)
#   sanitizers  the same tests built with AddressSanitizer, UndefinedBehaviorSanitizer
#               and LeakSanitizer, offscreen (build-asan/)
#   fuzz        the libFuzzer targets of the number conversions, built with clang,
#               a bounded run each, the software number type against the x87 unit
#               among them (build-fuzz/)
#   package     the Debian package from debian/ (dpkg-buildpackage, its tests offscreen),
#               built twice in two folders and compared byte for byte, checked by lintian
#               and hardening-check, and the installed program's smoke test run by
#               autopkgtest (build-deb/)
#   arm64       the program and its tests cross-built for arm64, the tests run
#               offscreen under qemu-user-static (build-arm64/), and the arm64 Debian
#               package from debian/ (dpkg-buildpackage -a arm64, build-deb-arm64/)
#   windows     the program and its tests cross-built for 64-bit Windows with MinGW-w64
#               against a prepared Qt (../shared/qt-6.4.2-mingw64.tar.xz, or the unpacked
#               Qt that STEUERLUPE_MINGW_QT names), the tests under wine offscreen, the
#               window tests once more with Qt's windows platform on Xvfb, the installer
#               and the ZIP archive, and the installer's round trip under wine (build-windows/)
#   debian13    format, unit, screen_reader, wayland and package once more inside a
#               minimal Debian 13 (Qt 6.8), made once and kept in /var/cache/steuerlupe
#               (scripts/debian13.sh; needs root)
# The format step needs no build and comes first; the others build what they
# run. Every step runs even when an earlier one failed; the last line counts the
# steps, and the script exits non-zero when any of them failed.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
jobs=$(nproc)

all_steps=(format unit screen_reader wayland unit_soft sanitizers fuzz package arm64 windows debian13)
steps=()
if (($# == 0)); then
  steps=("${all_steps[@]}")
else
  for name in "$@"; do
    if [[ " ${all_steps[*]} " != *" $name "* ]]; then
      echo "test.sh: no step \"$name\"; the steps are: ${all_steps[*]}" >&2
      exit 2
    fi
  done
  # The named steps in the suite's order, each once.
  for step in "${all_steps[@]}"; do
    [[ " $* " == *" $step "* ]] && steps+=("$step")
  done
fi

# The packages first; the builds follow in the steps that need them.
"$root/scripts/setup.sh" --packages-only xvfb xauth xdotool xclip x11-utils wmctrl openbox weston qt6-wayland xwayland \
  desktop-file-utils appstream qt6-gtk-platformtheme clang libclang-rt-dev clang-format fonts-dejavu-core \
  dpkg-dev debhelper devscripts equivs lintian fakeroot autopkgtest diffoscope-minimal blhc librsvg2-bin \
  orca speech-dispatcher speech-dispatcher-audio-plugins speech-dispatcher-espeak-ng espeak-ng libao4 \
  at-spi2-core dbus procps \
  g++-aarch64-linux-gnu qemu-user-static qt6-base-dev:arm64 libmpfr-dev:arm64 \
  ninja-build g++-mingw-w64-x86-64-posix mingw-w64-tools wine wine64 nsis python3 xz-utils debootstrap

# Configures a build directory once; later runs only build what changed.
configure() {
  local dir=$1
  shift
  [ -f "$dir/CMakeCache.txt" ] || cmake -S "$root" -B "$dir" "$@"
}

# The program and its tests in build/, for the unit and wayland steps.
main_build() {
  configure "$root/build" -DCMAKE_BUILD_TYPE=Release || return 1
  cmake --build "$root/build" -j"$jobs"
}

unit() {
  main_build || return 1
  cd "$root/build" && ctest --output-on-failure -j"$jobs" -LE 'wayland|orca'
}

# The screen reader's run, a step of its own: it needs Orca, speech-dispatcher
# and espeak-ng, and a quiet machine serves it best (Orca drops what floods it).
screen_reader() {
  main_build || return 1
  cd "$root/build" && ctest --output-on-failure --no-tests=error -L orca
}

# Each Wayland test starts a weston of its own (tests/wayland/with_weston.sh):
# a private runtime folder, its own socket, stopped by PID at the end.
wayland() {
  main_build || return 1
  cd "$root/build" && ctest --output-on-failure --no-tests=error -L wayland
}

# Configures another build directory with the options given, builds it and
# runs its offscreen tests: the X and Wayland runs repeat those, so the unit
# and wayland steps' builds are enough for them.
offscreen_build() {
  local dir=$1
  shift
  configure "$dir" "$@" || return 1
  cmake --build "$dir" -j"$jobs" || return 1
  cd "$dir" && ctest --output-on-failure -j"$jobs" -LE 'xcb|wayland'
}

sanitizers() {
  offscreen_build "$root/build-asan" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSTEUERLUPE_SANITIZE=ON
}

fuzz() {
  local dir="$root/build-fuzz"
  # Warnings are the g++ build's gate; clang's own set must not stop the fuzzing.
  configure "$dir" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF \
    -DSTEUERLUPE_FUZZ=ON -DSTEUERLUPE_SANITIZE=ON -DSTEUERLUPE_WERROR=OFF || return 1
  cmake --build "$dir" -j"$jobs" --target fuzz_read fuzz_write fuzz_backends || return 1
  cd "$dir" && ctest --output-on-failure -j"$jobs" -L fuzz
}

unit_soft() {
  offscreen_build "$root/build-soft" -DCMAKE_BUILD_TYPE=Release -DSTEUERLUPE_SOFT_EXTENDED=ON
}

# Installs what debian/control's Build-Depends name, when dpkg-checkbuilddeps
# finds something missing. Optional: the host architecture of a cross build,
# and the build profiles.
build_deps() {
  local arch=${1:-} profiles=${2:-} check=() make=()
  [ -n "$arch" ] && check+=(-a "$arch") && make+=(--host-arch "$arch")
  [ -n "$profiles" ] && check+=(-P "$profiles") && make+=(--build-profiles "$profiles")
  (cd "$root" && dpkg-checkbuilddeps "${check[@]}" 2>/dev/null) && return 0
  local sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  (cd "$(mktemp -d)" && "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive mk-build-deps --install --remove \
    --tool "apt-get -y -qq --no-install-recommends" "${make[@]}" "$root/debian/control")
}

# A copy of the source tree as git sees it (committed and new files, nothing
# ignored, no build folders) in $1.
copy_sources() {
  mkdir -p "$1"
  if git -C "$root" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    (cd "$root" && git ls-files -z --cached --others --exclude-standard \
      | tar --null --ignore-failed-read -T - -cf -) | tar -xf - -C "$1"
  else
    (cd "$root" && tar --exclude='./build*' --exclude='./obj-*' -cf - .) | tar -xf - -C "$1"
  fi
}

# The Debian package, built from a clean copy of the sources; the tests run
# offscreen in dh_auto_test. Built once more in another folder without its
# tests: both must give the same bytes. lintian must find no error and no
# warning, hardening-check every protection in the program, and autopkgtest
# runs debian/tests on the package just built (installing it here).
package() {
  local work="$root/build-deb"
  build_deps || return 1
  rm -rf "$work" && mkdir -p "$work/first" "$work/second" || return 1
  copy_sources "$work/first/steuerlupe" && copy_sources "$work/second/other-folder" || return 1
  (cd "$work/first/steuerlupe" && DEB_BUILD_OPTIONS="parallel=$jobs" dpkg-buildpackage -us -uc) >"$work/first.log" 2>&1 \
    || { tail -n 60 "$work/first.log"; return 1; }
  grep -E 'tests passed' "$work/first.log" || true
  (cd "$work/second/other-folder" && DEB_BUILD_OPTIONS="nocheck parallel=$jobs" dpkg-buildpackage -us -uc -b) \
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

  # autopkgtest exits with 8 when every test is superficial (ours: a smoke
  # test), so the summary decides. The package stays installed only if it was.
  local installed_before=no
  dpkg-query -W -f='${Status}' steuerlupe 2>/dev/null | grep -q 'install ok installed' && installed_before=yes
  local code=0
  autopkgtest --quiet --summary-file="$work/autopkgtest.summary" "$deb" "$work/first/steuerlupe" -- null || code=$?
  cat "$work/autopkgtest.summary"
  if { [ "$code" -ne 0 ] && [ "$code" -ne 8 ]; } || ! grep -q ' PASS' "$work/autopkgtest.summary" \
    || grep -qv ' PASS' "$work/autopkgtest.summary"; then
    echo "autopkgtest: exit code $code"
    status=1
  fi
  if [ "$installed_before" = no ]; then
    local sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    "${sudo[@]}" dpkg --remove steuerlupe >/dev/null
  fi
  return $status
}

arm64() {
  local dir="$root/build-arm64"
  configure "$dir" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/aarch64-linux-gnu.toolchain.cmake" \
    -DCMAKE_PREFIX_PATH=/usr/lib/aarch64-linux-gnu/cmake -DCMAKE_BUILD_TYPE=Release || return 1
  cmake --build "$dir" -j"$jobs" || return 1
  # The offscreen tests under the emulator; the Xvfb runs stay with the unit step.
  (cd "$dir" && ctest --output-on-failure -j"$jobs" -L unit) || return 1
  # The package from debian/, cross-built; its tests are the ones just run.
  local work="$root/build-deb-arm64"
  build_deps arm64 nocheck || return 1
  rm -rf "$work" && copy_sources "$work/steuerlupe" || return 1
  (cd "$work/steuerlupe" && DEB_BUILD_OPTIONS="nocheck parallel=$jobs" dpkg-buildpackage -us -uc -b -a arm64 -Pnocheck) \
    >"$work/build.log" 2>&1 || { tail -n 60 "$work/build.log"; return 1; }
  dpkg-deb -f "$work"/steuerlupe_*_arm64.deb Architecture | grep -qx arm64 \
    && readelf -h "$work/steuerlupe/debian/steuerlupe/usr/bin/steuerlupe" | grep -q 'Machine:.*AArch64'
}

# The Qt for MinGW: STEUERLUPE_MINGW_QT, or the prepared archive unpacked once
# into build-windows/. Prints its folder; fails with the reason when there is none.
mingw_qt() {
  if [ -n "${STEUERLUPE_MINGW_QT:-}" ]; then
    [ -f "$STEUERLUPE_MINGW_QT/lib/cmake/Qt6/Qt6Config.cmake" ] && echo "$STEUERLUPE_MINGW_QT" && return
    echo "STEUERLUPE_MINGW_QT=$STEUERLUPE_MINGW_QT holds no Qt 6 for MinGW" >&2
    return 1
  fi
  local archive="$root/../shared/qt-6.4.2-mingw64.tar.xz" dir="$root/build-windows/qt-6.4.2-mingw64"
  if [ ! -f "$dir/lib/cmake/Qt6/Qt6Config.cmake" ]; then
    [ -f "$archive" ] || { echo "no Qt for MinGW: neither $archive nor STEUERLUPE_MINGW_QT" >&2; return 1; }
    mkdir -p "$root/build-windows" && tar -xJf "$archive" -C "$root/build-windows" || return 1
  fi
  echo "$dir"
}

windows() {
  local qt dir="$root/build-windows/build"
  if ! qt=$(mingw_qt); then
    echo "windows: skipped (no Qt for MinGW-w64 to build against)"
    return 0
  fi
  configure "$dir" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$root/cmake/x86_64-w64-mingw32.toolchain.cmake" \
    -DCMAKE_PREFIX_PATH="$qt" -DCMAKE_BUILD_TYPE=Release || return 1
  cmake --build "$dir" -j"$jobs" || return 1
  # Offscreen under wine; the window tests with the windows platform one at a time on Xvfb.
  (cd "$dir" && ctest --output-on-failure -j"$jobs" -L unit) || return 1
  (cd "$dir" && ctest --output-on-failure -L windows) || return 1
  (cd "$dir" && rm -f Steuerlupe-*-win64* && cpack -G NSIS && cpack -G ZIP) || return 1
  "$root/packaging/windows/round_trip.sh" "$dir"/Steuerlupe-*-win64-setup.exe
}

debian13() {
  "$root/scripts/debian13.sh" format unit screen_reader wayland package
}

format() {
  cd "$root" || return 1
  local files
  if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    mapfile -t files < <(git ls-files '*.cpp' '*.h')
  else
    mapfile -t files < <(find app controls numbers platform tests fuzz bench tools \( -name '*.cpp' -o -name '*.h' \) | sort)
  fi
  clang-format --dry-run --Werror "${files[@]}" && echo "${#files[@]} files laid out as .clang-format says"
}

passed=()
failed=()
for step in "${steps[@]}"; do
  echo "== $step"
  start=$SECONDS
  if ( "$step" ); then
    passed+=("$step")
    echo "== $step passed in $((SECONDS - start)) s"
  else
    failed+=("$step")
    echo "== $step FAILED after $((SECONDS - start)) s"
  fi
done

echo "== test steps: ${#passed[@]} passed, ${#failed[@]} failed${failed[*]:+ (failed: ${failed[*]})}"
((${#failed[@]} == 0))
