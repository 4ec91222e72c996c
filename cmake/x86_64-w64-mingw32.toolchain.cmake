# SPDX-License-Identifier: GPL-3.0-or-later
# Cross-building for 64-bit Windows on a Debian machine with Debian's MinGW-w64
# compilers (g++-mingw-w64-x86-64-posix: posix threads, which Qt needs) and a
# Qt built for MinGW-w64. Use with -DCMAKE_PREFIX_PATH=<that Qt>. Qt's moc,
# uic and rcc run on the host and must be of the same Qt version as the
# target's: the host's Qt 6 (qt6-base-dev) by default, or the Qt named by
# -DQT_HOST_PATH=<folder> (its CMake files in <folder>/lib/cmake). The tests
# run under wine (tests/windows/WindowsTests.cmake sets the emulator).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(mingw_triplet x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${mingw_triplet}-gcc-posix)
set(CMAKE_CXX_COMPILER ${mingw_triplet}-g++-posix)
set(CMAKE_RC_COMPILER ${mingw_triplet}-windres)

# The compilers' own prefix, and the Qt named by CMAKE_PREFIX_PATH.
set(CMAKE_FIND_ROOT_PATH /usr/${mingw_triplet} ${CMAKE_PREFIX_PATH})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

if(NOT QT_HOST_PATH)
  set(QT_HOST_PATH /usr)
  set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake)
elseif(NOT QT_HOST_PATH_CMAKE_DIR)
  set(QT_HOST_PATH_CMAKE_DIR ${QT_HOST_PATH}/lib/cmake)
endif()
