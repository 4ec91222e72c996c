# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows build's tests. Cross-built, CTest runs every QtTest program
# under wine (run_under_wine.sh below, offscreen platform); the window tests
# run once more with Qt's real windows platform, wine drawing the windows on an
# Xvfb display of their own.

# Cross-built, the tests and the program run under wine: a private prefix in
# the build folder, Qt's DLLs through WINEPATH, the offscreen platform unless
# the command line names another, QtTest's results through a file. The
# runner is the cross-compiling emulator of every test program made below.
if(CMAKE_CROSSCOMPILING)
  find_program(WINE wine)
  if(WINE)
    set(STEUERLUPE_WINEPREFIX ${CMAKE_BINARY_DIR}/wineprefix)
    # Qt's offscreen platform on Windows reads font files from one folder and
    # knows no font aliases: with Liberation Sans alone there, Arial resolves
    # to its metric twin, as fontconfig has it on Linux.
    set(STEUERLUPE_WINE_FONTS ${CMAKE_BINARY_DIR}/fonts)
    file(GLOB liberation_sans /usr/share/fonts/truetype/liberation/LiberationSans-*.ttf)
    if(NOT liberation_sans)
      message(FATAL_ERROR "Liberation Sans not found: install fonts-liberation")
    endif()
    file(COPY ${liberation_sans} DESTINATION ${STEUERLUPE_WINE_FONTS})
    configure_file(${CMAKE_CURRENT_LIST_DIR}/run_under_wine.sh.in ${CMAKE_BINARY_DIR}/run_under_wine.sh @ONLY
                   FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
    set(STEUERLUPE_WINE_RUN ${CMAKE_BINARY_DIR}/run_under_wine.sh)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${STEUERLUPE_WINE_RUN})
  endif()
endif()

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
  steuerlupe_add_test(${name}_windows LABELS windows RUN_SERIAL TIMEOUT 300
                      COMMAND ${STEUERLUPE_ON_XVFB} ${STEUERLUPE_WINE_RUN} $<TARGET_FILE:${name}> -platform windows)
endfunction()

# The whole program under wine, driven with real X keys.
function(steuerlupe_windows_e2e_test)
  if(NOT STEUERLUPE_WINE_RUN OR NOT XVFB_RUN OR NOT XDOTOOL OR NOT XCLIP OR NOT OPENBOX OR NOT XPROP)
    return()
  endif()
  steuerlupe_add_test(e2e_steuerlupe_windows LABELS windows e2e RUN_SERIAL TIMEOUT 300
                      COMMAND ${STEUERLUPE_ON_XVFB} ${CMAKE_CURRENT_SOURCE_DIR}/with_window_manager.sh
                              ${CMAKE_CURRENT_SOURCE_DIR}/e2e/drive_steuerlupe_wine.sh ${STEUERLUPE_WINE_RUN}
                              $<TARGET_FILE:steuerlupe>)
endfunction()

# The decimal symbol of the regional settings and the system's notice of its
# change, with a helper that writes the setting and broadcasts the notice
# from another process.
add_executable(announce_regional_settings ${CMAKE_CURRENT_LIST_DIR}/announce_regional_settings.cpp)
target_link_libraries(announce_regional_settings PRIVATE steuerlupe_flags)
