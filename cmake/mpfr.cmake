# SPDX-License-Identifier: GPL-3.0-or-later
# GNU MPFR for the target: MPFR_FOUND, MPFR_LIBRARY (a path, or the plain name
# "mpfr" when only the compiler's own search finds it) and MPFR_INCLUDE_DIR
# (empty then). A missing MPFR stops the configuration unless MPFR_OPTIONAL.
#
# find_library searches the target's multiarch directories (for a cross build
# those of CMAKE_LIBRARY_ARCHITECTURE, which CMake learns from the compiler);
# for a toolchain whose root path hides them, a link check asks whether the
# compiler finds the library by itself.
set(MPFR_FOUND ON)
find_path(MPFR_INCLUDE_DIR mpfr.h)
find_library(MPFR_LIBRARY mpfr)
if(NOT MPFR_INCLUDE_DIR OR NOT MPFR_LIBRARY)
  include(CheckCXXSourceCompiles)
  set(CMAKE_REQUIRED_LIBRARIES mpfr)
  check_cxx_source_compiles([=[
#include <mpfr.h>
int main() { return mpfr_get_emin() < 0 ? 0 : 1; }
]=] STEUERLUPE_COMPILER_FINDS_MPFR)
  unset(CMAKE_REQUIRED_LIBRARIES)
  if(STEUERLUPE_COMPILER_FINDS_MPFR)
    set(MPFR_INCLUDE_DIR "")
    set(MPFR_LIBRARY mpfr)
  elseif(MPFR_OPTIONAL)
    message(STATUS "GNU MPFR not found: the software extended type is not built for comparison")
    set(MPFR_FOUND OFF)
  else()
    message(FATAL_ERROR "The software extended type needs GNU MPFR for the target (Debian: libmpfr-dev, "
                        "libmpfr-dev:arm64 for an arm64 build)")
  endif()
endif()
