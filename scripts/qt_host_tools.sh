#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds Qt's moc, rcc and uic of one Qt version for this machine, for a
# cross-build whose target Qt is of another version than the system's own Qt
# (Debian 13's Qt 6.8 beside a Qt 6.4.2 for MinGW-w64: Qt 6.8's moc writes
# code that Qt 6.4 cannot compile). Usage:
#   scripts/qt_host_tools.sh VERSION FOLDER
# FOLDER then holds the tools and their CMake files; pass it to the build as
# -DQT_HOST_PATH=FOLDER. A FOLDER that already holds them is used as it is.
# The source is Debian's own qt6-base source package from Debian's archive
# (STEUERLUPE_DEBIAN_MIRROR names another mirror), checked against its
# SHA-256 from that release's source index before anything is unpacked.
# Needs cmake, ninja-build, g++, perl and curl.
set -euo pipefail
version=${1:?usage: qt_host_tools.sh VERSION FOLDER}
folder=${2:?usage: qt_host_tools.sh VERSION FOLDER}
mirror=${STEUERLUPE_DEBIAN_MIRROR:-http://deb.debian.org/debian}
jobs=$(nproc)

# The versions known here: the source's file in the archive and its SHA-256,
# as Debian 12's source index gives them.
case $version in
  6.4.2)
    tarball=qt6-base_6.4.2+dfsg.orig.tar.xz
    sha256=4f14b89a9463a540fd84a6718b8519a2297119b454ef547721015a9e9019ae9e
    ;;
  *)
    echo "qt_host_tools.sh: no source known for Qt $version" >&2
    exit 1
    ;;
esac

built() {
  local tool
  for tool in moc rcc uic; do
    [ -x "$folder/libexec/$tool" ] || return 1
  done
  [ -f "$folder/lib/cmake/Qt6CoreTools/Qt6CoreToolsConfig.cmake" ] \
    && [ -f "$folder/lib/cmake/Qt6WidgetsTools/Qt6WidgetsToolsConfig.cmake" ] \
    && [ "$("$folder/libexec/moc" -v)" = "moc $version" ]
}
built && exit 0

# Only an earlier, unfinished build of this script is cleared away.
if [ -e "$folder" ] && [ -n "$(ls -A "$folder" 2>/dev/null)" ] && [ ! -f "$folder/CMakeCache.txt" ]; then
  echo "qt_host_tools.sh: $folder holds something else; name an empty or new folder" >&2
  exit 1
fi
work="$folder.work"
rm -rf "$folder" "$work"
mkdir -p "$work"
echo "qt_host_tools.sh: building Qt $version's moc, rcc and uic in $folder (once; log: $work/build.log)"
start=$SECONDS
curl -sSf --retry 3 -o "$work/$tarball" "$mirror/pool/main/q/qt6-base/$tarball"
echo "$sha256  $work/$tarball" | sha256sum -c --quiet - || {
  echo "qt_host_tools.sh: $tarball does not have the SHA-256 of Debian's source index" >&2
  exit 1
}
tar -xJf "$work/$tarball" -C "$work"
rm "$work/$tarball"
source_dir=$(echo "$work"/qtbase-everywhere-src-*)

# A build that is its own installation (install prefix = build folder): the
# tools and their CMake files stay where they are built, and only the tools and
# what they link are compiled. Everything a tool does not need is left out.
if ! cmake -S "$source_dir" -B "$folder" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_INSTALL_PREFIX="$folder" \
  -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF \
  -DFEATURE_gui=OFF -DFEATURE_widgets=OFF -DFEATURE_network=OFF -DFEATURE_sql=OFF \
  -DFEATURE_testlib=OFF -DFEATURE_dbus=OFF -DFEATURE_concurrent=OFF -DFEATURE_printsupport=OFF \
  -DFEATURE_xml=OFF -DFEATURE_icu=OFF -DFEATURE_glib=OFF -DFEATURE_zstd=OFF -DFEATURE_pkg_config=OFF \
  -DFEATURE_system_pcre2=OFF -DFEATURE_system_zlib=OFF -DFEATURE_system_doubleconversion=OFF \
  -DFEATURE_system_libb2=OFF >"$work/build.log" 2>&1 \
  || ! ninja -C "$folder" -j"$jobs" moc rcc uic >>"$work/build.log" 2>&1; then
  tail -n 40 "$work/build.log"
  echo "qt_host_tools.sh: the build failed; its log: $work/build.log" >&2
  exit 1
fi
built || {
  echo "qt_host_tools.sh: the build ended without the tools or their CMake files in $folder" >&2
  exit 1
}
# The source is needed no more; the build folder keeps what its CMake files name.
rm -rf "$source_dir"
echo "qt_host_tools.sh: built in $((SECONDS - start)) s"
