# SPDX-License-Identifier: GPL-3.0-or-later
# The forms' control names and design-time state, generated from ui/forms/*.ui at configure time
# (see FormControlsGenerator.cmake). CMake configures again whenever a .ui file or the generator
# changes, and only headers whose text changed are rewritten. Needs no Qt: the core builds
# without it. Code includes "controls/<Form>.h" and "controls/FormDesigns.h" through the
# vpm_controls target.
include(${CMAKE_CURRENT_LIST_DIR}/FormControlsGenerator.cmake)

file(GLOB VPM_FORM_UI_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/ui/forms/*.ui)
list(SORT VPM_FORM_UI_FILES)
# Window timers the forms create in code: form:name:interval in ms (frmRunMakeCmp.cpp).
set(VPM_FORM_TIMERS frmRunMakeCmp:Timer1:1000 frmRunMakeCmp:Timer2:45000)
set(VPM_CONTROLS_DIR ${CMAKE_BINARY_DIR}/generated)
vpm_generate_form_controls(${VPM_CONTROLS_DIR} UI_FILES ${VPM_FORM_UI_FILES} TIMERS ${VPM_FORM_TIMERS})
set_property(DIRECTORY ${CMAKE_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             ${VPM_FORM_UI_FILES} ${CMAKE_CURRENT_LIST_DIR}/FormControlsGenerator.cmake)

add_library(vpm_controls INTERFACE)
target_include_directories(vpm_controls INTERFACE ${VPM_CONTROLS_DIR})

# The generator on forms made to trip it: each must stop with the reason named.
if(BUILD_TESTING)
  set(fixtures ${CMAKE_SOURCE_DIR}/tests/data/formcontrols)
  foreach(case "duplicate_name|two widgets are named lblTwice" "layout|layouts are not supported"
               "incomplete_table|lbl11 is missing from the table" "non_ascii|non-ASCII text"
               "bad_index|comboChoice's currentIndex has no item")
    string(REPLACE "|" ";" case "${case}")
    list(GET case 0 fixture)
    list(GET case 1 reason)
    string(REPLACE " " "[ \n]+" reason "${reason}")  # CMake wraps long messages
    add_test(NAME formcontrols_generator_refuses_${fixture}
             COMMAND ${CMAKE_COMMAND} -DOUT_DIR=${CMAKE_BINARY_DIR}/testhome/formcontrols_${fixture}
                     -DUI_FILES=${fixtures}/${fixture}.ui -P ${CMAKE_CURRENT_LIST_DIR}/FormControlsGenerator.cmake)
    set_tests_properties(formcontrols_generator_refuses_${fixture} PROPERTIES PASS_REGULAR_EXPRESSION "${reason}")
  endforeach()
endif()
