#!/usr/bin/env bash
# Sets up and builds Steuerlupe with its tests when needed, then runs the whole
# suite in steps, each in its own build directory:
#   format      every C++ file as .clang-format lays it out (clang-format --dry-run --Werror)
#   unit        every test offscreen, the window tests once more under Xvfb, bare and
#               under the openbox window manager, the whole program driven with
#               real X input (build/)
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
#   arm64       the program and its tests cross-built for arm64, the tests run
#               offscreen under qemu-user-static, and the arm64 Debian package (build-arm64/)
#   windows     the program and its tests cross-built for 64-bit Windows with MinGW-w64
#               against a prepared Qt (../shared/qt-6.4.2-mingw64.tar.xz, or the unpacked
#               Qt that STEUERLUPE_MINGW_QT names), the tests under wine offscreen, the
#               window tests once more with Qt's windows platform on Xvfb, the installer
#               and the ZIP archive, and the installer's round trip under wine (build-windows/)
# Every step runs even when an earlier one failed; the last line counts the
# steps, and the script exits non-zero when any of them failed.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
jobs=$(nproc)

"$root/scripts/setup.sh" "$root/build" xvfb xauth xdotool xclip x11-utils openbox weston qt6-wayland xwayland \
  desktop-file-utils appstream clang libclang-rt-14-dev clang-format \
  g++-aarch64-linux-gnu qemu-user-static qt6-base-dev:arm64 libmpfr-dev:arm64 \
  ninja-build g++-mingw-w64-x86-64-posix mingw-w64-tools wine wine64 nsis qt6-translations-l10n fonts-liberation python3

# Configures a build directory once; later runs only build what changed.
configure() {
  local dir=$1
  shift
  [ -f "$dir/CMakeCache.txt" ] || cmake -S "$root" -B "$dir" "$@"
}

unit() {
  cd "$root/build" && ctest --output-on-failure -j"$jobs" -LE wayland
}

# Each Wayland test starts a weston of its own (tests/wayland/with_weston.sh):
# a private runtime folder, its own socket, stopped by PID at the end.
wayland() {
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

arm64() {
  local dir="$root/build-arm64"
  configure "$dir" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/aarch64-linux-gnu.toolchain.cmake" \
    -DCMAKE_PREFIX_PATH=/usr/lib/aarch64-linux-gnu/cmake -DCMAKE_BUILD_TYPE=Release || return 1
  cmake --build "$dir" -j"$jobs" || return 1
  # The offscreen tests under the emulator; the Xvfb runs stay with the unit step.
  (cd "$dir" && ctest --output-on-failure -j"$jobs" -L unit) || return 1
  (cd "$dir" && cpack -G DEB) || return 1
  dpkg-deb -f "$dir"/steuerlupe_*_arm64.deb Architecture | grep -qx arm64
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

format() {
  cd "$root" || return 1
  local files
  if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    mapfile -t files < <(git ls-files '*.cpp' '*.h')
  else
    mapfile -t files < <(find app controls platform tests fuzz bench tools \( -name '*.cpp' -o -name '*.h' \) | sort)
  fi
  clang-format --dry-run --Werror "${files[@]}" && echo "${#files[@]} files laid out as .clang-format says"
}

passed=()
failed=()
for step in format unit wayland unit_soft sanitizers fuzz arm64 windows; do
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
