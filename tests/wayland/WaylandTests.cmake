# SPDX-License-Identifier: GPL-3.0-or-later
# Window tests once more as Wayland clients, each of its own headless weston
# (with_weston.sh), as the xcb runs use an Xvfb of their own. Qt's compose
# input context is the one the xcb runs have: Qt's Wayland text-input context
# needs a seat, which the headless compositor does not have.
find_program(WESTON weston)
find_program(WESTON_SCREENSHOOTER weston-screenshooter)
set(STEUERLUPE_WITH_WESTON ${CMAKE_CURRENT_LIST_DIR}/with_weston.sh)

function(steuerlupe_wayland_test name)
  if(NOT WESTON)
    return()
  endif()
  steuerlupe_add_test(${name}_wayland LABELS wayland ENVIRONMENT QT_QPA_PLATFORM=wayland QT_IM_MODULE=compose
                      RUN_SERIAL COMMAND ${STEUERLUPE_WITH_WESTON} $<TARGET_FILE:${name}>)
endfunction()

# The main window's client area, as the X server shows it and as weston shows
# it, compared pixel for pixel. Both are drawn by Qt's raster engine from the
# same fonts into shared memory, and weston's pixman renderer composites the
# opaque client area unscaled, so not one pixel may differ.
if(WESTON AND WESTON_SCREENSHOOTER AND XVFB_RUN AND XDOTOOL)
  add_executable(client_area ${CMAKE_CURRENT_LIST_DIR}/client_area.cpp)
  target_link_libraries(client_area PRIVATE Qt6::Gui steuerlupe_flags)
  steuerlupe_add_test(wayland_client_area LABELS wayland RUN_SERIAL TIMEOUT 120
                      COMMAND ${STEUERLUPE_ON_XVFB} ${CMAKE_CURRENT_LIST_DIR}/compare_client_area.sh
                              $<TARGET_FILE:steuerlupe> $<TARGET_FILE:client_area> 0)
endif()

# The program started as a Wayland session starts it: through XWayland where
# there is one (with the window rules as X11 hints), natively where not.
find_program(XWAYLAND Xwayland)
if(WESTON AND XWAYLAND AND XDOTOOL AND XPROP)
  steuerlupe_add_test(wayland_session_choice LABELS wayland RUN_SERIAL TIMEOUT 120
                      COMMAND ${CMAKE_CURRENT_LIST_DIR}/session_choice.sh $<TARGET_FILE:steuerlupe>)
endif()
