# SPDX-License-Identifier: GPL-3.0-or-later
# The program's version, its one home: the top CMakeLists.txt and
# check_changelog_version.cmake (cmake -P) read it from here.
set(STEUERLUPE_VERSION_TEXT 1.0.2005.07.27)
# CMake's four numbers (the last two joined, 0727) and the release date (2005-07-27).
string(REGEX REPLACE "\\.([0-9]+)$" "\\1" STEUERLUPE_VERSION_NUMBERS ${STEUERLUPE_VERSION_TEXT})
string(REGEX REPLACE "^.*\\.([0-9]+)\\.([0-9]+)\\.([0-9]+)$" "\\1-\\2-\\3" STEUERLUPE_RELEASE_DATE ${STEUERLUPE_VERSION_TEXT})
