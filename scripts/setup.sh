#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages the build needs (only those missing), then
# configures and builds Steuerlupe in Release. Quick when all is in place.
# Usage: scripts/setup.sh [--target T] [build-dir] [extra packages...]
#        scripts/setup.sh --install [packages...]   installs those named (the missing ones), nothing else
#        scripts/setup.sh --build-packages          prints the packages the build needs
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# What building the program and its tests needs, among it the fonts the tests
# measure: fonts-liberation for Arial's metrics, fonts-dejavu-core for Qt's
# default font as desktops have it.
build_packages=(g++ make ninja-build cmake python3 qt6-base-dev qt6-translations-l10n libmpfr-dev fonts-liberation
  fonts-dejavu-core xdg-utils)
target=()
packages_only=false
case "${1:-}" in
  --build-packages)
    echo "${build_packages[*]}"
    exit 0
    ;;
  --install)
    packages_only=true
    build_packages=()
    shift
    ;;
  --target)
    target=(--target "$2")
    shift 2
    ;;
esac
if ! $packages_only; then
  build=${1:-"$root/build"}
  shift || true
fi

packages=("${build_packages[@]}" "$@")

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
if ((${#missing[@]})); then
  echo "Installing missing packages: ${missing[*]}"
  sudo=()
  if [ "$(id -u)" -ne 0 ]; then
    command -v sudo >/dev/null || { echo "Run as root or install sudo to install: ${missing[*]}" >&2; exit 1; }
    sudo=(sudo)
  fi
  # Packages of another architecture (name:arch) need that architecture enabled.
  for p in "${missing[@]}"; do
    arch=${p##*:}
    if [ "$arch" != "$p" ] && [ "$arch" != "$(dpkg --print-architecture)" ] \
      && ! dpkg --print-foreign-architectures | grep -qx "$arch"; then
      "${sudo[@]}" dpkg --add-architecture "$arch"
    fi
  done
  # Another apt run (an unattended upgrade) is waited for rather than failed on.
  apt=(env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600)
  "${sudo[@]}" "${apt[@]}" update -qq
  "${sudo[@]}" "${apt[@]}" install -y -qq --no-install-recommends "${missing[@]}"
fi

if $packages_only; then
  exit 0
fi
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release
fi
cmake --build "$build" -j"$(nproc)" "${target[@]}"
