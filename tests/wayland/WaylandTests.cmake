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
  add_test(NAME ${name}_wayland COMMAND ${STEUERLUPE_WITH_WESTON} $<TARGET_FILE:${name}>)
  set_tests_properties(${name}_wayland PROPERTIES
                       ENVIRONMENT "QT_QPA_PLATFORM=wayland;QT_IM_MODULE=compose"
                       LABELS "wayland" RUN_SERIAL TRUE)
  set_property(TEST ${name}_wayland APPEND PROPERTY ENVIRONMENT ${STEUERLUPE_SANITIZER_ENV})
endfunction()
