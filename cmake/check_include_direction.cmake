# SPDX-License-Identifier: GPL-3.0-or-later
# Checks that every include of our own points down the layers, never up:
# numbers includes no other folder of ours, platform only numbers, controls
# platform and numbers, desktop platform and numbers, app any of them. Every
# library exports the project root as its include folder, so an upward include
# of a header that needs nothing linked would otherwise compile unnoticed.
# Reads the C++ files and the window descriptions' promoted headers. Run from
# anywhere (SOURCE_DIR names another tree):
#   cmake -P cmake/check_include_direction.cmake
cmake_minimum_required(VERSION 3.21)
if(NOT SOURCE_DIR)
  get_filename_component(SOURCE_DIR ${CMAKE_CURRENT_LIST_DIR}/.. ABSOLUTE)
endif()
set(ours app controls desktop platform numbers)
set(below_numbers numbers)
set(below_platform platform numbers)
set(below_controls controls platform numbers)
set(below_desktop desktop platform numbers)
set(below_app app controls desktop platform numbers)

set(upward "")
set(read 0)
foreach(layer IN LISTS ours)
  file(GLOB_RECURSE files RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/${layer}/*.h ${SOURCE_DIR}/${layer}/*.cpp
       ${SOURCE_DIR}/${layer}/*.ui)
  foreach(file IN LISTS files)
    math(EXPR read "${read} + 1")
    file(STRINGS ${SOURCE_DIR}/${file} lines REGEX "^[ \t]*(#[ \t]*include|<header>)")
    foreach(line IN LISTS lines)
      if(NOT line MATCHES "^[ \t]*(#[ \t]*include[ \t]*[\"<]|<header>)([A-Za-z_]+)/")
        continue()
      endif()
      set(folder ${CMAKE_MATCH_2})
      if(folder IN_LIST ours AND NOT folder IN_LIST below_${layer})
        string(STRIP "${line}" line)
        string(APPEND upward "\n  ${file}: ${line} (${layer} is beneath ${folder})")
      endif()
    endforeach()
  endforeach()
endforeach()
if(read EQUAL 0)
  message(FATAL_ERROR "no source files found below ${SOURCE_DIR}")
endif()
if(upward)
  message(FATAL_ERROR "includes that point up a layer:${upward}")
endif()
message(STATUS "${read} files of app, controls, desktop, platform and numbers: every include of ours points down")
