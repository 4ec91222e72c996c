# SPDX-License-Identifier: GPL-3.0-or-later
# Checks that debian/changelog's newest entry carries the program's version
# (cmake/version.cmake). Run from anywhere:
#   cmake -P cmake/check_changelog_version.cmake
include(${CMAKE_CURRENT_LIST_DIR}/version.cmake)
set(changelog ${CMAKE_CURRENT_LIST_DIR}/../debian/changelog)
file(STRINGS ${changelog} first_line LIMIT_COUNT 1)
if(NOT first_line MATCHES "^steuerlupe \\(([^)]+)\\)")
  message(FATAL_ERROR "debian/changelog: no version in its first line: ${first_line}")
endif()
if(NOT CMAKE_MATCH_1 STREQUAL STEUERLUPE_VERSION_TEXT)
  message(FATAL_ERROR "debian/changelog names version ${CMAKE_MATCH_1}, cmake/version.cmake ${STEUERLUPE_VERSION_TEXT}")
endif()
message(STATUS "debian/changelog and cmake/version.cmake: version ${STEUERLUPE_VERSION_TEXT}")
