#!/usr/bin/env bash
# Sets up and builds Steuerlupe with its tests when needed, then runs the whole
# suite: every test offscreen, the window tests once more under Xvfb.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="$root/build"

"$root/scripts/setup.sh" "$build" xvfb xauth

cd "$build"
ctest --output-on-failure -j"$(nproc)"
