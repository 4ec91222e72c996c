#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs test steps inside a minimal Debian 13 ("trixie": Qt 6.8, GCC 14, Orca 48,
# weston 14), as someone who builds the program there meets it. As root:
#   scripts/debian13.sh [STEP...]   (no step named: format unit screen_reader wayland startup package)
# The steps are scripts/test.sh's, run by that script inside; its exit status
# is this script's.
# The system is made once with debootstrap (minbase) from Debian's archive and
# kept outside the checkout, in STEUERLUPE_DEBIAN13_DIR (default
# /var/cache/steuerlupe/trixie). Later runs reuse it with the packages the steps
# installed there and the build folders of the run before, so they build only
# what changed; the sources themselves are copied in anew on every run (what
# git sees: committed and new files, nothing ignored).
# The folder beside the checkout (../shared, with the Qt for MinGW of the
# windows step) is beside it inside too, read-only.
# The steps run in a private mount and PID namespace: the mounts they need and
# every process they start end with them, also when a test fails or hangs, and
# when this script is stopped.
# STEUERLUPE_DEBIAN_MIRROR names another mirror of Debian's archive
# (default http://deb.debian.org/debian).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cache=${STEUERLUPE_DEBIAN13_DIR:-/var/cache/steuerlupe/trixie}
mirror=${STEUERLUPE_DEBIAN_MIRROR:-http://deb.debian.org/debian}
system="$cache/root"
src=/src/steuerlupe
shared=""
[ -d "$root/../shared" ] && shared=$(cd "$root/../shared" && pwd)

steps=("$@")
((${#steps[@]})) || steps=(format unit screen_reader wayland startup package)
if [[ " ${steps[*]} " == *" debian13 "* ]]; then
  echo "debian13.sh: the debian13 step cannot run inside itself" >&2
  exit 2
fi
if [ "$(id -u)" -ne 0 ]; then
  echo "debian13.sh: run as root (debootstrap, chroot and mounts need it)" >&2
  exit 2
fi
if ! command -v debootstrap >/dev/null; then
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends debootstrap debian-archive-keyring
fi

mkdir -p "$cache"
# One run at a time uses the system.
exec 9>"$cache/lock"
if ! flock -n 9; then
  echo "debian13.sh: waiting for another run to finish with $cache"
  flock 9
fi

# The system, made once. debootstrap mounts /proc and /sys into the new system
# while it runs: in a namespace of its own those go with it, even when it
# fails. Only a complete system takes the final name.
if [ ! -f "$system/.steuerlupe-complete" ]; then
  if [ -e "$system" ]; then
    echo "debian13.sh: $system is there but was never completed; remove it and run again" >&2
    exit 1
  fi
  rm -rf "$cache/trixie.new"
  echo "debian13.sh: making a minimal Debian 13 in $system (debootstrap, $mirror)"
  start=$SECONDS
  if ! unshare --mount --pid --kill-child --propagation private \
    debootstrap --variant=minbase trixie "$cache/trixie.new" "$mirror" >"$cache/debootstrap.log" 2>&1; then
    tail -n 30 "$cache/debootstrap.log"
    echo "debian13.sh: debootstrap failed; its log: $cache/debootstrap.log" >&2
    exit 1
  fi
  # Packages installed into a chroot start no services.
  printf '#!/bin/sh\nexit 101\n' >"$cache/trixie.new/usr/sbin/policy-rc.d"
  chmod 755 "$cache/trixie.new/usr/sbin/policy-rc.d"
  touch "$cache/trixie.new/.steuerlupe-complete"
  mv "$cache/trixie.new" "$system"
  echo "debian13.sh: made in $((SECONDS - start)) s"
fi

# A system for tests alone, as build chroots are: dpkg need not wait for each
# file it unpacks to reach the disk (a crash would mean making it anew), and
# man-db rebuilds no index of manual pages after every installation.
echo force-unsafe-io >"$system/etc/dpkg/dpkg.cfg.d/steuerlupe-unsafe-io"
rm -f "$system/var/lib/man-db/auto-update"

# The sources anew, the build folders kept: what did not change keeps its
# time, what changed gets a new one (also a file put back to an older
# version), so make builds exactly what changed.
stage="$cache/sources"
rm -rf "$stage" && mkdir -p "$stage" "$system$src"
if git -C "$root" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  (cd "$root" && git ls-files -z --cached --others --exclude-standard \
    | tar --null --ignore-failed-read -T - -cf -) | tar -xf - -C "$stage"
else
  (cd "$root" && tar --exclude='./build*' --exclude='./obj-*' -cf - .) | tar -xf - -C "$stage"
fi
(cd "$system$src" && find . -path './build*' -prune -o -path './obj-*' -prune -o ! -type d -print0) \
  | while IFS= read -r -d '' file; do
    [ -e "$stage/$file" ] || [ -L "$stage/$file" ] || rm -f "$system$src/$file"
  done
(cd "$stage" && find . ! -type d -print0) | while IFS= read -r -d '' file; do
  target="$system$src/$file"
  if [ -L "$stage/$file" ] || [ -L "$target" ] || ! cmp -s "$stage/$file" "$target" \
    || [ "$(stat -c %a "$stage/$file")" != "$(stat -c %a "$target")" ]; then
    mkdir -p "$(dirname "$target")"
    rm -f "$target"
    cp -P --preserve=mode "$stage/$file" "$target"
  fi
done
rm -rf "$stage"
cp /etc/resolv.conf "$system/etc/resolv.conf"

# PID 1 of the new namespace: mounts what the steps need (all of it private to
# the namespace), runs them in the system and hands back their status. When
# it ends, the kernel ends every process left in the namespace, and the mounts
# go with the namespace.
# shellcheck disable=SC2016 # expanded by the inner shell
inside='
system=$1 src=$2 shared=$3
shift 3
mount -t proc proc "$system/proc"
mount --rbind /sys "$system/sys"
mount --rbind /dev "$system/dev"
# The /tmp of the machine: an X server listens on an abstract socket too,
# and those belong to the network namespace of the machine (one of our own
# would cut the archive off), so an X server started inside must see the
# sockets and lock files of the X servers outside to pick a number of its own.
mount --bind /tmp "$system/tmp"
mount -t tmpfs -o mode=755 tmpfs "$system/run"
# What lies beside the checkout for its steps (the Qt for MinGW of the
# windows step), read-only beside it inside too.
if [ -n "$shared" ]; then
  mkdir -p "$system$src/../shared"
  mount --bind "$shared" "$system$src/../shared" && mount -o remount,bind,ro "$system$src/../shared"
fi
mkdir -p "$system/run/lock" "$system/run/user"
chmod 1777 "$system/run/lock"
code=0
env -i PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 \
  TERM="${TERM:-dumb}" DEBIAN_FRONTEND=noninteractive \
  chroot "$system" /bin/bash -c "echo man-db man-db/auto-update boolean false | debconf-set-selections && dpkg --configure -a && cd \"$src\" && ./scripts/test.sh \"\$@\"" test.sh "$@" \
  || code=$?
exit $code
'
echo "debian13.sh: running scripts/test.sh ${steps[*]} in $system"
# unshare itself ignores SIGINT and SIGTERM while its child runs; stopped
# by either, this script ends it, and with it the namespace.
unshare --mount --pid --kill-child --propagation private \
  /bin/bash -c "$inside" debian13 "$system" "$src" "$shared" "${steps[@]}" &
namespace=$!
trap 'kill -KILL "$namespace" 2>/dev/null; exit 130' INT TERM
code=0
wait "$namespace" || code=$?
trap - INT TERM
echo "debian13.sh: scripts/test.sh ${steps[*]} in Debian 13 exited with $code"
exit $code
