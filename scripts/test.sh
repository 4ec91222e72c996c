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

# The layout of the C++ files, and the layers: every include of ours points
# down (cmake/check_include_direction.cmake; CTest runs it too, as the test
# include_direction).
step format "the layout of every C++ file against .clang-format, with clang-format 19 on both releases (--dry-run --Werror), and every include of ours pointing down the layers, nothing built" \
  "clang-format-19 cmake"
format() {
  cd "$root" || return 1
  local files
  if command -v git >/dev/null && git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    mapfile -t files < <(git ls-files '*.cpp' '*.h')
  else
    mapfile -t files < <(find app controls desktop numbers platform tests fuzz bench tools \( -name '*.cpp' -o -name '*.h' \) | sort)
  fi
  # One formatter for Debian 12 and 13: versions lay the same file out differently.
  clang-format-19 --version
  clang-format-19 --dry-run --Werror "${files[@]}" && echo "${#files[@]} files laid out as .clang-format says" \
    || return 1
  cmake -P "$root/cmake/check_include_direction.cmake"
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

# Start-up beside two floors (bench/startup.sh): the program's own windows in
# stock Qt (the same content) and a bare Qt window of the same size, on X11
# (Xvfb), as a Wayland client of weston and through XWayland. The gate counts
# instructions from exec until the event loop is idle after the first frame
# (callgrind, every thread), which load does not move: at most 1.03 x the same
# content's, on X11 and Wayland; and the program's own resident memory
# (anonymous: heap, stacks, written data), at most the same content's + 0.5 MB.
# Wall time and all of the resident memory are reported beside them, not
# gated. Alone: the
# wall times want a quiet machine, though the gates do not.
step startup "start-up instructions (callgrind), time and memory beside the same windows in stock Qt and a bare Qt window, on X11, Wayland and XWayland; gated on instructions and memory against the same content (build/)" \
  "$build xvfb xauth libx11-dev weston qt6-wayland xwayland locales valgrind" alone
startup() {
  configure "$root/build" -DCMAKE_BUILD_TYPE=Release \
    && cmake --build "$root/build" -j"$jobs" --target steuerlupe same_content bare_window map_timer frame_timer \
    || return 1
  BUILD="$root/build" "$root/bench/startup.sh"
}

# The program and its tests cross-built for 64-bit Windows (see the README's
# "Windows"): the tests under wine offscreen, the window tests once more with
# Qt's windows platform on Xvfb and the program driven there with real X keys,
# the installer (NSIS) and the ZIP archive, and the installer's round trip
# under wine (packaging/windows/check.sh). Without a Qt for MinGW-w64 the step
# skips. It runs beside the
# steps after it: wine's start and its waits for windows take most of its
# time, and the builds and tests beside use the processors meanwhile.
step windows "the program and its tests cross-built for 64-bit Windows, the tests under wine, the window tests with Qt's windows platform on Xvfb, installer and ZIP, the installer's round trip (build-windows/)" \
  "$build g++-mingw-w64-x86-64-posix mingw-w64-tools wine wine64 nsis python3 xz-utils xvfb xauth xdotool xclip x11-utils openbox curl perl" beside
# The Windows build in $1, or a skip without a Qt for MinGW
# (packaging/windows/qt.sh finds it and Qt's build tools of its version).
windows_build() {
  local dir=$1 found status=0 options
  found=$("$root/packaging/windows/qt.sh" "$dir") || status=$?
  ((status == 77)) && skip "$(sed -n 1p <<<"$found")" "$(sed -n 2p <<<"$found")"
  ((status == 0)) || return 1
  mapfile -t options <<<"$found"
  build_in "$dir" "${options[@]}" -DCMAKE_BUILD_TYPE=Release
}
windows() {
  windows_build "$root/build-windows/build" && "$root/packaging/windows/check.sh" "$root/build-windows/build"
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

# The Debian package (packaging/debian/check.sh), built from a clean copy of
# the sources with its tests, and once more in another folder without: both
# must give the same bytes; lintian, hardening-check, blhc and autopkgtest.
step package "the Debian package from debian/ (its tests offscreen), built twice in two folders and compared byte for byte, lintian, hardening-check, blhc, autopkgtest (build-deb/, compiles cached in build-ccache/)" \
  "$build dpkg-dev debhelper devscripts equivs lintian fakeroot autopkgtest diffoscope-minimal blhc ccache"
package() {
  "$root/packaging/debian/check.sh"
}

# The program and its tests cross-built for arm64, the offscreen tests run
# under qemu-user-static, and the arm64 Debian package from the same debian/
# (packaging/debian/check_arm64.sh). The emulator cannot start child processes (it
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
  "$root/packaging/debian/check_arm64.sh"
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

# Format, unit, screen_reader, wayland, startup and package once more inside a minimal
# Debian 13 ("trixie": Qt 6.8, GCC 14, Orca 48, weston 14), made once with
# debootstrap from Debian's archive and kept outside the checkout
# (scripts/debian13.sh, /var/cache/steuerlupe/trixie), in a mount and PID
# namespace of its own that takes every mount and process with it. It needs
# root (debootstrap, chroot, mounts).
step debian13 "format, unit, screen_reader, wayland, startup and package once more inside a minimal Debian 13 (Qt 6.8), made with debootstrap and kept in /var/cache/steuerlupe" \
  "debootstrap debian-archive-keyring util-linux" alone
debian13() {
  if [ "$(id -u)" -ne 0 ]; then
    skip "making and entering a Debian 13 system needs root"
  fi
  "$root/scripts/debian13.sh" format unit screen_reader wayland startup package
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
