#!/usr/bin/env bash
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
#   arm64       the program and its tests cross-built for arm64, the tests run
#               offscreen under qemu-user-static, and the arm64 Debian package (build-arm64/)
# The format step needs no build and comes first; the others build what they
# run. Every step runs even when an earlier one failed; the last line counts
# the steps, and the script exits non-zero when any of them failed.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
jobs=$(nproc)

all_steps=(format unit screen_reader wayland unit_soft sanitizers fuzz arm64)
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
  desktop-file-utils appstream qt6-gtk-platformtheme clang libclang-rt-14-dev clang-format \
  orca speech-dispatcher speech-dispatcher-audio-plugins speech-dispatcher-espeak-ng espeak-ng libao4 \
  at-spi2-core dbus procps \
  g++-aarch64-linux-gnu qemu-user-static qt6-base-dev:arm64 libmpfr-dev:arm64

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
