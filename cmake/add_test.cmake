# SPDX-License-Identifier: GPL-3.0-or-later
# steuerlupe_add_test(<name> LABELS <labels...> [ENVIRONMENT <VAR=value...>]
#                     [RUN_SERIAL] [TIMEOUT <seconds>] COMMAND <command...>)
# Every test is registered here: its labels, its environment, and in a
# sanitizer build the sanitizers' run-time options. The labels name the run:
# offscreen (QT_QPA_PLATFORM=offscreen, no display server), xcb (a real X
# server), openbox, wayland, windows (Qt's windows platform under wine), e2e,
# orca, desktop, package, layers (the sources' include direction), fuzz.
function(steuerlupe_add_test name)
  cmake_parse_arguments(T "RUN_SERIAL" "TIMEOUT" "LABELS;ENVIRONMENT;COMMAND" ${ARGN})
  add_test(NAME ${name} COMMAND ${T_COMMAND})
  set_tests_properties(${name} PROPERTIES LABELS "${T_LABELS}")
  set_property(TEST ${name} PROPERTY ENVIRONMENT ${T_ENVIRONMENT} ${STEUERLUPE_SANITIZER_ENV})
  if(T_RUN_SERIAL)
    set_tests_properties(${name} PROPERTIES RUN_SERIAL TRUE)
  endif()
  if(T_TIMEOUT)
    set_tests_properties(${name} PROPERTIES TIMEOUT ${T_TIMEOUT})
  endif()
endfunction()
