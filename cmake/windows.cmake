# SPDX-License-Identifier: GPL-3.0-or-later
# Building for Windows: with MinGW-w64, cross-built here
# (cmake/x86_64-w64-mingw32.toolchain.cmake) or on Windows itself.
#
# Every program of the build goes into one folder, bin/, with Qt's German
# texts in bin/translations/ as the installed program has them beside it.
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)

# Qt's own folder (the one CMAKE_PREFIX_PATH named), for its DLLs and plugins.
get_filename_component(STEUERLUPE_QT_ROOT "${Qt6_DIR}/../../.." ABSOLUTE)

# Qt's German texts: from the host's Qt translations (Debian's
# qt6-translations-l10n) when cross-building, from the Qt used otherwise.
find_file(STEUERLUPE_QT_GERMAN qtbase_de.qm
          PATHS ${STEUERLUPE_QT_ROOT}/translations /usr/share/qt6/translations
          NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
if(NOT STEUERLUPE_QT_GERMAN)
  message(FATAL_ERROR "qtbase_de.qm not found: install qt6-translations-l10n, or Qt's translations")
endif()
set(STEUERLUPE_STAGED_GERMAN ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/translations/qtbase_de.qm)
add_custom_command(OUTPUT ${STEUERLUPE_STAGED_GERMAN}
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${STEUERLUPE_QT_GERMAN} ${STEUERLUPE_STAGED_GERMAN}
  DEPENDS ${STEUERLUPE_QT_GERMAN}
  COMMENT "Placing Qt's German texts beside the programs")
add_custom_target(qt_german_texts ALL DEPENDS ${STEUERLUPE_STAGED_GERMAN})
