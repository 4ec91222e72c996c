# SPDX-License-Identifier: GPL-3.0-or-later
# Cross-building for 64-bit ARM (arm64) on an x86-64 Debian machine with
# Debian's multiarch packages: g++-aarch64-linux-gnu, qt6-base-dev:arm64 and
# libmpfr-dev:arm64; Qt's moc and uic run from the host. The tests run under
# qemu-user-static. Use with -DCMAKE_PREFIX_PATH=/usr/lib/aarch64-linux-gnu/cmake.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)

set(CMAKE_FIND_ROOT_PATH /usr/lib/aarch64-linux-gnu /usr/aarch64-linux-gnu)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)

set(QT_HOST_PATH /usr)
set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake)

# The emulator finds the arm64 loader and libraries of the multiarch packages
# (libc6:arm64 comes with qt6-base-dev:arm64) in their usual places. With the
# cross compiler's own libc as its prefix (-L /usr/aarch64-linux-gnu) the
# two C libraries meet and QtTest programs hang at their start.
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64-static)
