#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs Steuerlupe's test suite in steps, each building what it runs in a build
# folder of its own. Usage:
#   scripts/test.sh [STEP...]   the steps named (in the table's order), with none named all of them
#   scripts/test.sh --list      each step with one line of what it checks
# Each step first installs the Debian packages of its own row (the missing ones
# only), then ends passed, failed, or skipped with the reason why it cannot run
# here. Every step runs even when an earlier one failed. The last line counts
# them, "N passed, N failed, N skipped"; the script exits non-zero when a step
# failed. Under CI (CI=true) a step that skips although what it needs is in
# reach fails instead.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
jobs=$(nproc)
# What every step that builds the program needs (scripts/setup.sh keeps the list).
build=$("$root/scripts/setup.sh" --build-packages)

# The step table. A step is one row, `step NAME "what it checks" "its
# packages" [alone|beside]`, and the shell function NAME right below it, which
# runs it. Steps start in the order of the rows, one after the other, except:
# - beside: the step runs in the background, beside the rows after it, until
#   a step that runs alone or the end (its output follows when it has ended);
# - alone: the step waits for the steps running beside, and nothing runs
#   beside it (the steps that time things or need a quiet machine).
all_steps=()
declare -A step_about=() step_packages=() step_runs=()
step() {
  all_steps+=("$1")
  step_about[$1]=$2
  step_packages[$1]=$3
  step_runs[$1]=${4:-}
}

# Ends the running step as skipped, saying why. Under CI the skip fails the
# step when what the step needs is in reach: $2 says what is there.
skip() {
  local reason=$1 in_reach=${2:-}
  if [ "${CI:-}" = true ] && [ -n "$in_reach" ]; then
    echo "skipped, which fails under CI: $reason, although $in_reach"
    exit 1
  fi
  echo "skipped: $reason"
  : >"$skip_mark"
  exit 0
}

# Configures a build folder with the options given (a Ninja build) when it is
# new. An existing one keeps its options, and is configured again all the
# same: that is quick when nothing changed, and finds the tools that another
# step's packages brought since the last run.
configure() {
  local dir=$1
  shift
  local options=(-G Ninja "$@")
  [ -f "$dir/CMakeCache.txt" ] && options=()
  mkdir -p "$dir" || return 1
  cmake -S "$root" -B "$dir" "${options[@]}" >"$dir/configure.log" 2>&1 || { cat "$dir/configure.log"; return 1; }
}
build_in() {
  local dir=$1
  shift
  configure "$dir" "$@" && cmake --build "$dir" -j"$jobs"
}

# ---------------------------------------------------------------------------

step format "the layout of every C++ file against .clang-format, with clang-format 19 on both releases (--dry-run --Werror), nothing built" \
  "clang-format-19"
format() {
  cd "$root" || return 1
  local files
  if command -v git >/dev/null && git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    mapfile -t files < <(git ls-files '*.cpp' '*.h')
  else
    mapfile -t files < <(find app controls numbers platform tests fuzz bench tools \( -name '*.cpp' -o -name '*.h' \) | sort)
  fi
  # One formatter for Debian 12 and 13: versions lay the same file out differently.
  clang-format-19 --version
  clang-format-19 --dry-run --Werror "${files[@]}" && echo "${#files[@]} files laid out as .clang-format says"
}

# CTest in build/: every QtTest program headless (QT_QPA_PLATFORM=offscreen),
# the window tests twice more under a real X server (Xvfb), bare and under the
# openbox window manager; the whole program driven with real X input under
# openbox (xdotool, results read back through the clipboard, a cell with its
# line break pasted through the real X clipboard and selection, a full-screen
# request through wmctrl, the web link through the real xdg-open); the
# contrast of every text measured from the windows' pixels under GNOME's dark
# theme (QT_QPA_PLATFORMTHEME=gtk3, GTK_THEME=Adwaita:dark); the desktop entry
# and the AppStream metadata through their validators.
step unit "every test offscreen, the window tests under Xvfb bare and under openbox, the program driven with real X input, dark-theme contrast, desktop entry and metadata validated (build/)" \
  "$build xvfb xauth xdotool xclip x11-utils wmctrl openbox qt6-gtk-platformtheme qt6-wayland desktop-file-utils appstream librsvg2-bin dbus at-spi2-core"
unit() {
  build_in "$root/build" -DCMAKE_BUILD_TYPE=Release || return 1
  # Twice as many tests as processors at a time: the window tests mostly wait
  # (for their X server, window manager, timers), and each has an X server of
  # its own. The longest, the end-to-end run, starts first.
  cd "$root/build" && ctest --output-on-failure -j$((2 * jobs)) -LE 'wayland|orca'
}

# The whole program under Debian's Orca with speech-dispatcher and espeak-ng
# (sound to libao's null driver), in a D-Bus session and PID namespace of its
# own under Xvfb and openbox, driven with real X keys
# (tests/e2e/speak_steuerlupe.sh); a screen reader the user runs meanwhile is
# left alone. What Orca says, from its debug file, is checked against a table:
# every field's whole value, label and unit on focus, what "Neu" and a
# quick-rate button do, where to begin at start, and the new results after a
# quick-rate button, a typed price, a pasted price and "Neu". A step of its
# own: a quiet machine serves it best (Orca drops what floods it). The
# package locales holds the sources from which the test makes a German locale
# where the system has generated none (glibc 2.41 ignores LANGUAGE under
# C.UTF-8, and Orca would speak English).
step screen_reader "the whole program under Orca (speech-dispatcher, espeak-ng), real X keys, what Orca says checked against a table, beside the user's own Orca (build/)" \
  "$build xvfb xauth xdotool xclip x11-utils openbox orca speech-dispatcher speech-dispatcher-audio-plugins speech-dispatcher-espeak-ng espeak-ng libao4 at-spi2-core dbus procps locales" alone
screen_reader() {
  # The program alone: the test drives it, no test program is needed.
  configure "$root/build" -DCMAKE_BUILD_TYPE=Release && cmake --build "$root/build" -j"$jobs" --target steuerlupe \
    || return 1
  cd "$root/build" || return 1
  ctest --output-on-failure --no-tests=error -L orca | tee screen_reader.log
  local status=${PIPESTATUS[0]}
  # The test exits with 77 when it cannot run here, which CTest counts apart.
  if grep -q '\*\*\*Skipped' screen_reader.log; then
    skip "$(grep -h -m1 '^SKIP: ' Testing/Temporary/LastTest*.log | sed 's/^SKIP: //')"
  fi
  return "$status"
}

# The window tests once more as Wayland clients (QT_QPA_PLATFORM=wayland),
# each with a headless weston of its own (tests/wayland/with_weston.sh:
# private XDG_RUNTIME_DIR, its own socket, stopped by its PID at the end); the
# main window's client area in a weston screenshot compared pixel for pixel
# with the same window under Xvfb (the pictures stay in
# build/tests/wayland_pictures/); the program started as a Wayland session
# starts it, under weston with XWayland (an X11 window with the fixed size, no
# maximise and the middle of the screen as hints) and without (a Wayland
# client). Tests that need what a Wayland client cannot have there (an active
# window, which needs an input seat, its own position, the clipboard) skip
# with the reason.
step wayland "the window tests as Wayland clients of a headless weston, the client area compared with X11's pixel for pixel, the session's choice of XWayland (build/)" \
  "$build weston qt6-wayland xwayland xvfb xauth xdotool x11-utils"
wayland() {
  build_in "$root/build" -DCMAKE_BUILD_TYPE=Release || return 1
  cd "$root/build" && ctest --output-on-failure --no-tests=error -L wayland
}

# Start-up beside a bare Qt window of the same size (bench/startup.sh): time
# until the window is mapped under Xvfb and through XWayland, until the first
# frame as a Wayland client of weston, and the resident memory one second
# later, medians of interleaved runs so that other work on the machine weighs
# little. The step fails over budget twice in a row (1.25 x the bare window's
# time, + 3 MB); the aim, 1.10 x and + 2 MB, is reported beside it.
step startup "start-up time and memory beside a bare Qt window on X11, XWayland and Wayland, failing over budget (build/)" \
  "$build xvfb xauth libx11-dev weston qt6-wayland xwayland locales" alone
startup() {
  build_in "$root/build" -DCMAKE_BUILD_TYPE=Release || return 1
  BUILD="$root/build" RUNS=15 "$root/bench/startup.sh" && return 0
  # Quiet runs of the same build have given 1.10 to 1.23 x on X11 and 1.08 to
  # 1.21 x as a Wayland client: a measurement over budget is taken once more
  # before the step fails.
  echo "startup: over budget once; measuring once more"
  BUILD="$root/build" RUNS=15 "$root/bench/startup.sh"
}

# The Qt for MinGW: STEUERLUPE_MINGW_QT, or the prepared archive unpacked once
# into build-windows/. Sets qt to its folder, or qt_missing to the reason
# there is none and fails.
mingw_archive="$root/../shared/qt-6.4.2-mingw64.tar.xz"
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

# Qt's build tools of the MinGW Qt's version: the system's own when the
# versions agree (Debian 12), else built once into build-windows/ (Debian 13's
# Qt 6.8 beside the Qt 6.4.2 for MinGW). Sets host_qt to the -D option that
# names them, if one is needed. The build folder $1, configured with other
# tools, starts anew.
qt_version_of() { sed -n 's/^set(PACKAGE_VERSION "\(.*\)")$/\1/p' "$1"; }
mingw_host_tools() {
  local dir=$1 wanted have host_path="" cached
  wanted=$(qt_version_of "$qt/lib/cmake/Qt6/Qt6ConfigVersionImpl.cmake")
  have=$(qt_version_of /usr/lib/x86_64-linux-gnu/cmake/Qt6CoreTools/Qt6CoreToolsConfigVersionImpl.cmake)
  host_qt=()
  [ -n "$wanted" ] || { echo "the version of the Qt for MinGW in $qt is not to be found"; return 1; }
  if [ "$wanted" != "$have" ]; then
    echo "the system's Qt build tools are $have's, the Qt for MinGW is $wanted"
    host_path="$root/build-windows/qt-$wanted-host"
    "$root/scripts/qt_host_tools.sh" "$wanted" "$host_path" || return 1
    host_qt=(-DQT_HOST_PATH="$host_path")
  fi
  cached=$(sed -n 's/^QT_HOST_PATH:[A-Z]*=//p' "$dir/CMakeCache.txt" 2>/dev/null || true)
  [ "$cached" = "$host_path" ] || rm -rf "$dir"
}

# The program and its tests cross-built for 64-bit Windows (see the README's
# "Windows"): the tests under wine offscreen, the window tests once more with
# Qt's windows platform on Xvfb and the program driven there with real X keys,
# the installer (NSIS) and the ZIP archive, and the installer's round trip
# under wine. Without a Qt for MinGW-w64 the step skips. It runs beside the
# steps after it: wine's start and its waits for windows take most of its
# time, and the builds and tests beside use the processors meanwhile.
step windows "the program and its tests cross-built for 64-bit Windows, the tests under wine, the window tests with Qt's windows platform on Xvfb, installer and ZIP, the installer's round trip (build-windows/)" \
  "$build g++-mingw-w64-x86-64-posix mingw-w64-tools wine wine64 nsis python3 xz-utils xvfb xauth xdotool xclip x11-utils openbox curl perl" beside
# The Windows build in $1, or a skip without a Qt for MinGW.
windows_build() {
  local dir=$1 qt qt_missing host_qt
  if ! mingw_qt; then
    [ -f "$mingw_archive" ] && skip "$qt_missing" "$mingw_archive is there"
    skip "$qt_missing"
  fi
  mingw_host_tools "$dir" || return 1
  build_in "$dir" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/x86_64-w64-mingw32.toolchain.cmake" \
    -DCMAKE_PREFIX_PATH="$qt" "${host_qt[@]}" -DCMAKE_BUILD_TYPE=Release
}
windows() {
  local dir="$root/build-windows/build"
  windows_build "$dir" || return 1
  # Offscreen under wine, then the window tests with the windows platform.
  (cd "$dir" && ctest --output-on-failure --no-tests=error -j"$jobs" -L offscreen) || return 1
  (cd "$dir" && ctest --output-on-failure --no-tests=error -j"$jobs" -L windows) || return 1
  (cd "$dir" && rm -f Steuerlupe-*-win64* && cpack -G NSIS && cpack -G ZIP) || return 1
  "$root/packaging/windows/round_trip.sh" "$dir"/Steuerlupe-*-win64-setup.exe
}

# Another build folder with the options given, built, and its offscreen tests
# run: the X and Wayland runs repeat those, so the unit and wayland steps'
# builds are enough for them.
offscreen_build() {
  local dir=$1
  shift
  build_in "$dir" "$@" || return 1
  cd "$dir" && ctest --output-on-failure --no-tests=error -j"$jobs" -LE 'xcb|wayland'
}

step unit_soft "the tests offscreen once more, computing with the software number type instead of the x87 unit (build-soft/)" \
  "$build"
unit_soft() {
  offscreen_build "$root/build-soft" -DCMAKE_BUILD_TYPE=Release -DSTEUERLUPE_SOFT_EXTENDED=ON
}

step sanitizers "the tests offscreen, built with AddressSanitizer, UndefinedBehaviorSanitizer and LeakSanitizer (build-asan/)" \
  "$build"
sanitizers() {
  offscreen_build "$root/build-asan" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSTEUERLUPE_SANITIZE=ON
}

# The libFuzzer targets (sources and corpus in fuzz/), 30 seconds each, in
# parallel: the number conversions against a plain reference, and
# fuzz_backends, the software number type against the x87 unit on any 80-bit
# patterns, texts, widths and decimal counts. Warnings are the g++ build's
# gate; clang's own set must not stop the fuzzing.
step fuzz "the libFuzzer targets, built with clang, a bounded run each: the number conversions, the software number type against the x87 unit (build-fuzz/)" \
  "$build clang libclang-rt-dev"
fuzz() {
  local dir="$root/build-fuzz"
  configure "$dir" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF \
    -DSTEUERLUPE_FUZZ=ON -DSTEUERLUPE_SANITIZE=ON -DSTEUERLUPE_WERROR=OFF || return 1
  cmake --build "$dir" -j"$jobs" --target fuzz_read fuzz_write fuzz_backends || return 1
  cd "$dir" && ctest --output-on-failure --no-tests=error -j"$jobs" -L fuzz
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
    --tool "apt-get -o DPkg::Lock::Timeout=600 -y -qq --no-install-recommends" "${make[@]}" "$root/debian/control")
}

# Runs a package build (the command given) with its compiles through ccache,
# in a cache of its own (build-ccache/): a second run compiles only what
# changed. Two folders never share an entry, their paths being on every
# compile line, so comparing two folders' packages still compares two builds.
with_ccache() {
  env CCACHE_DIR="$root/build-ccache" CMAKE_CXX_COMPILER_LAUNCHER=ccache "$@"
}

# A copy of the source tree as git sees it (committed and new files, nothing
# ignored, no build folders) in $1.
copy_sources() {
  mkdir -p "$1"
  if command -v git >/dev/null && git -C "$root" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    (cd "$root" && git ls-files -z --cached --others --exclude-standard \
      | tar --null --ignore-failed-read -T - -cf -) | tar -xf - -C "$1"
  else
    (cd "$root" && tar --exclude='./build*' --exclude='./obj-*' -cf - .) | tar -xf - -C "$1"
  fi
}

# The Debian package, built from a clean copy of the sources, the tests
# offscreen in dh_auto_test; built once more in another folder without its
# tests: both must give the same bytes (cmp, diffoscope where they differ).
# lintian must find no error and no warning, hardening-check every protection
# in the program and blhc every hardening flag on every compile and link line;
# autopkgtest runs debian/tests on the package just built (installing it here).
step package "the Debian package from debian/ (its tests offscreen), built twice in two folders and compared byte for byte, lintian, hardening-check, blhc, autopkgtest (build-deb/, compiles cached in build-ccache/)" \
  "$build dpkg-dev debhelper devscripts equivs lintian fakeroot autopkgtest diffoscope-minimal blhc ccache"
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
  # them. The package stays installed only if it was.
  local installed_before=no
  dpkg-query -W -f='${Status}' steuerlupe 2>/dev/null | grep -q 'install ok installed' && installed_before=yes
  local code=0
  autopkgtest --quiet --summary-file="$work/autopkgtest.summary" "$deb" "$work/first/steuerlupe" -- null || code=$?
  cat "$work/autopkgtest.summary"
  if [ "$code" -ne 0 ] || ! grep -q ' PASS' "$work/autopkgtest.summary" \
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

# The program and its tests cross-built for arm64, the offscreen tests run
# under qemu-user-static, and the arm64 Debian package from the same debian/
# (dpkg-buildpackage -a arm64). The emulator cannot start child processes (it
# refuses the clone QProcess asks for), so the tests of the web link's
# launches skip there, saying so.
step arm64 "the program and its tests cross-built for arm64, the tests offscreen under qemu-user-static, the arm64 Debian package (build-arm64/, build-deb-arm64/, build-ccache/)" \
  "$build g++-aarch64-linux-gnu qemu-user-static qt6-base-dev:arm64 libmpfr-dev:arm64 dpkg-dev debhelper devscripts equivs fakeroot ccache"
arm64() {
  local dir="$root/build-arm64"
  build_in "$dir" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/aarch64-linux-gnu.toolchain.cmake" \
    -DCMAKE_PREFIX_PATH=/usr/lib/aarch64-linux-gnu/cmake -DCMAKE_BUILD_TYPE=Release || return 1
  # The offscreen tests under the emulator; the Xvfb runs stay with the unit step.
  (cd "$dir" && ctest --output-on-failure --no-tests=error -j"$jobs" -L offscreen) || return 1
  # The package from debian/, cross-built; its tests are the ones just run.
  local work="$root/build-deb-arm64"
  build_deps arm64 nocheck || return 1
  rm -rf "$work" && copy_sources "$work/steuerlupe" || return 1
  (cd "$work/steuerlupe" && DEB_BUILD_OPTIONS="nocheck parallel=$jobs" with_ccache dpkg-buildpackage -us -uc -b -a arm64 -Pnocheck) \
    >"$work/build.log" 2>&1 || { tail -n 60 "$work/build.log"; return 1; }
  dpkg-deb -f "$work"/steuerlupe_*_arm64.deb Architecture | grep -qx arm64 \
    && readelf -h "$work/steuerlupe/debian/steuerlupe/usr/bin/steuerlupe" | grep -q 'Machine:.*AArch64'
}

# The Windows build's start-up under wine (bench/startup_wine.sh): the time
# until wine maps the main window on Xvfb beside a bare Qt window built the
# same way, median of interleaved runs with one wineserver kept for all of
# them. It fails over budget twice in a row (1.2 x the bare window's time);
# the aim, 1.10 x, is reported beside it. Alone, after the windows step has
# built what it runs: wine's start is timed.
step startup_windows "the Windows build's start-up under wine beside a bare Qt window built the same way, failing over budget (build-windows/, build/)" \
  "$build g++-mingw-w64-x86-64-posix mingw-w64-tools wine wine64 python3 xz-utils xvfb xauth libx11-dev curl perl" alone
startup_windows() {
  local dir="$root/build-windows/build"
  windows_build "$dir" || return 1
  # The Linux tree's X11 timer watches the X server that wine draws on.
  configure "$root/build" -DCMAKE_BUILD_TYPE=Release && cmake --build "$root/build" -j"$jobs" --target map_timer \
    || return 1
  RUNS=9 "$root/bench/startup_wine.sh" "$dir" "$root/build" && return 0
  echo "startup_windows: over budget once; measuring once more"
  RUNS=9 "$root/bench/startup_wine.sh" "$dir" "$root/build"
}

# Format, unit, screen_reader, wayland and package once more inside a minimal
# Debian 13 ("trixie": Qt 6.8, GCC 14, Orca 48, weston 14), made once with
# debootstrap from Debian's archive and kept outside the checkout
# (scripts/debian13.sh, /var/cache/steuerlupe/trixie), in a mount and PID
# namespace of its own that takes every mount and process with it. It needs
# root (debootstrap, chroot, mounts).
step debian13 "format, unit, screen_reader, wayland and package once more inside a minimal Debian 13 (Qt 6.8), made with debootstrap and kept in /var/cache/steuerlupe" \
  "debootstrap debian-archive-keyring util-linux" alone
debian13() {
  if [ "$(id -u)" -ne 0 ]; then
    skip "making and entering a Debian 13 system needs root"
  fi
  "$root/scripts/debian13.sh" format unit screen_reader wayland package
}

# ---------------------------------------------------------------------------

if [ "${1:-}" = --list ]; then
  for name in "${all_steps[@]}"; do
    case ${step_runs[$name]} in
      alone) runs=" [alone]" ;;
      beside) runs=" [beside the next steps]" ;;
      *) runs="" ;;
    esac
    printf '%-16s %s%s\n' "$name" "${step_about[$name]}" "$runs"
  done
  exit 0
fi

steps=()
for name in "$@"; do
  if [ -z "${step_about[$name]+set}" ]; then
    echo "test.sh: no step \"$name\"; the steps are: ${all_steps[*]} (--list says what each checks)" >&2
    exit 2
  fi
done
# The named steps in the table's order, each once.
for name in "${all_steps[@]}"; do
  if (($# == 0)) || [[ " $* " == *" $name "* ]]; then
    steps+=("$name")
  fi
done

# The packages of the steps to run, in one installation (one apt run is much
# quicker than one a step). When that fails, each step tries its own and
# fails alone when they cannot be installed.
wanted=()
for name in "${steps[@]}"; do
  read -ra row <<<"${step_packages[$name]}"
  wanted+=("${row[@]}")
done
mapfile -t wanted < <(printf '%s\n' "${wanted[@]}" | awk 'NF && !seen[$0]++')
each_step_installs=false
if ((${#wanted[@]})) && ! "$root/scripts/setup.sh" --install "${wanted[@]}"; then
  echo "test.sh: the packages of the steps could not be installed together; each step tries its own"
  each_step_installs=true
fi

logs=$(mktemp -d)
beside=()
# A step running beside has a process group of its own: should the script end
# before it, the step ends with it, its builds and tests included.
trap 'for name in "${beside[@]}"; do kill -- "-${step_pid[$name]}" 2>/dev/null; done; wait; rm -rf "$logs"' EXIT
passed=()
failed=()
skipped=()
declare -A step_start=() step_pid=()

# Runs step $1 with its output to the terminal and to its log, which is kept
# to repeat the end of a failed step below the count, where a log cut to its
# last lines still shows why. Its status goes to $logs/$1.status.
run_step() {
  local name=$1 status=0
  read -ra row <<<"${step_packages[$name]}"
  if $each_step_installs && ! "$root/scripts/setup.sh" --install "${row[@]}"; then
    echo "== $name: its packages could not be installed (${row[*]})"
    echo 1 >"$logs/$name.status"
    return
  fi
  (skip_mark="$logs/$name.skipped" && "$name") 2>&1 | tee "$logs/$name.log" || status=${PIPESTATUS[0]}
  echo "$status" >"$logs/$name.status"
  echo "$SECONDS" >"$logs/$name.ended"
}

# Counts the ended step $1 as passed, failed or skipped.
count_step() {
  local name=$1 status took
  status=$(cat "$logs/$name.status" 2>/dev/null || echo 1)
  took=$(($(cat "$logs/$name.ended" 2>/dev/null || echo "$SECONDS") - step_start[$name]))
  if ((status == 0)) && [ -e "$logs/$name.skipped" ]; then
    skipped+=("$name")
    echo "== $name skipped after $took s"
  elif ((status == 0)); then
    passed+=("$name")
    echo "== $name passed in $took s"
  else
    failed+=("$name")
    echo "== $name FAILED after $took s"
  fi
}

# Waits for the steps running beside, then shows the output of each and counts it.
end_beside() {
  local name
  for name in "${beside[@]}"; do
    wait "${step_pid[$name]}" || true
    echo "== $name, which ran beside the steps above, said:"
    cat "$logs/$name.log"
    count_step "$name"
  done
  beside=()
}

for name in "${steps[@]}"; do
  if [ "${step_runs[$name]}" = alone ]; then
    end_beside
  fi
  echo "== $name: ${step_about[$name]}"
  step_start[$name]=$SECONDS
  if [ "${step_runs[$name]}" = beside ]; then
    echo "== $name runs beside the next steps; its output follows when it has ended"
    set -m
    run_step "$name" </dev/null >/dev/null 2>&1 &
    step_pid[$name]=$!
    set +m
    beside+=("$name")
    continue
  fi
  run_step "$name"
  count_step "$name"
done
end_beside

for name in "${failed[@]}"; do
  [ -s "$logs/$name.log" ] || continue
  echo "== the last lines of the failed step $name:"
  tail -n 80 "$logs/$name.log"
done
((${#failed[@]} == 0)) || echo "== failed: ${failed[*]}"
((${#skipped[@]} == 0)) || echo "== skipped: ${skipped[*]}"
echo "${#passed[@]} passed, ${#failed[@]} failed, ${#skipped[@]} skipped"
((${#failed[@]} == 0))
