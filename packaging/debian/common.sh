# SPDX-License-Identifier: GPL-3.0-or-later
# What the package builds share (sourced by check.sh and check_arm64.sh): the
# checkout, the job count, and the helpers below.
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
jobs=$(nproc)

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
