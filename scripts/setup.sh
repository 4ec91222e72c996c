#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages the build needs (only those missing), then
# configures and builds Steuerlupe in Release. Quick when all is in place.
# Usage: scripts/setup.sh [--target T] [build-dir] [extra packages...]
#        scripts/setup.sh --packages-only [extra packages...]
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
target=()
packages_only=false
if [ "${1:-}" = --packages-only ]; then
  packages_only=true
  shift
elif [ "${1:-}" = --target ]; then
  target=(--target "$2")
  shift 2
fi
if ! $packages_only; then
  build=${1:-"$root/build"}
  shift || true
fi

packages=(g++ make cmake python3 qt6-base-dev qt6-translations-l10n libmpfr-dev fonts-liberation fonts-dejavu-core xdg-utils "$@")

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
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

if $packages_only; then
  exit 0
fi
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release
fi
cmake --build "$build" -j"$(nproc)" "${target[@]}"
