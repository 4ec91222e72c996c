# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows build's tests. CTest runs every QtTest program under the
# cross-compiling emulator (cmake/windows.cmake: wine, offscreen platform);
# the window tests run once more with Qt's real windows platform, wine drawing
# the windows on an Xvfb display of their own.

# The window tests that run once more with the windows platform: the ones
# about what differs on Windows (typing and the decimal symbol, the shell's
# opener, the application object and its German texts). Each of them takes
# minutes under wine; the rest run offscreen only.
set(STEUERLUPE_WINDOWS_PLATFORM_TESTS tst_numed tst_desktopopener tst_application)

# steuerlupe_wine_test(<test> <is a window test>): settings of the offscreen
# run under wine, and the windows platform run where it is chosen.
function(steuerlupe_wine_test name window)
  set_tests_properties(${name} PROPERTIES TIMEOUT 300)
  if(window AND name IN_LIST STEUERLUPE_WINDOWS_PLATFORM_TESTS)
    steuerlupe_windows_platform_test(${name})
  endif()
endfunction()

# steuerlupe_windows_platform_test(<test>)
function(steuerlupe_windows_platform_test name)
  if(NOT STEUERLUPE_WINE_RUN OR NOT XVFB_RUN)
    return()
  endif()
  add_test(NAME ${name}_windows
           COMMAND ${XVFB_RUN} -a -s "-screen 0 1280x1024x24" ${STEUERLUPE_WINE_RUN} $<TARGET_FILE:${name}>
                   -platform windows)
  set_tests_properties(${name}_windows PROPERTIES LABELS "windows" RUN_SERIAL TRUE TIMEOUT 300)
endfunction()

# The whole program under wine, driven with real X keys (defined in
# tests/CMakeLists.txt, where the e2e tools are looked up).
function(steuerlupe_windows_e2e_test)
  if(NOT STEUERLUPE_WINE_RUN OR NOT XVFB_RUN OR NOT XDOTOOL OR NOT XCLIP OR NOT OPENBOX OR NOT XPROP)
    return()
  endif()
  add_test(NAME e2e_steuerlupe_windows
           COMMAND ${XVFB_RUN} -a -s "-screen 0 1280x1024x24"
                   ${CMAKE_CURRENT_SOURCE_DIR}/with_window_manager.sh
                   ${CMAKE_CURRENT_SOURCE_DIR}/e2e/drive_steuerlupe_wine.sh ${STEUERLUPE_WINE_RUN}
                   $<TARGET_FILE:steuerlupe>)
  set_tests_properties(e2e_steuerlupe_windows PROPERTIES LABELS "windows;e2e" RUN_SERIAL TRUE TIMEOUT 300)
endfunction()

# The decimal symbol of the regional settings and the system's notice of its
# change, with a helper that writes the setting and broadcasts the notice
# from another process.
add_executable(announce_regional_settings ${CMAKE_CURRENT_LIST_DIR}/announce_regional_settings.cpp)
target_link_libraries(announce_regional_settings PRIVATE steuerlupe_flags)
