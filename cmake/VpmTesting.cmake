# SPDX-License-Identifier: GPL-3.0-or-later
# vpm_add_test(NAME name SOURCES ... LIBS ... [QT] [ALSO_IN_COMMA_LOCALE])
# Registers one test executable's cases with ctest (`ctest -N` lists them as name.Suite.Case; `ctest
# -R name` runs one executable's) and fixes their environment so runs are repeatable: C locale,
# offscreen Qt platform, Fusion style, a private HOME/XDG tree per executable, shared by its cases,
# which therefore run one at a time.
# ALSO_IN_COMMA_LOCALE registers it a second time as name_de_DE, run under LC_ALL=de_DE.UTF-8 (a
# comma-decimal locale, as much of the world uses); VPM_TEST_DECIMAL_POINT tells the test which
# decimal point the locale must give it, so that a run without that locale installed fails.
find_package(GTest REQUIRED)
include(GoogleTest)
function(vpm_register_test name executable locale)
  set(home ${CMAKE_BINARY_DIR}/testhome/${name})
  set(env "LC_ALL=${locale};LANG=${locale};QT_QPA_PLATFORM=offscreen;QT_STYLE_OVERRIDE=Fusion;HOME=${home};XDG_CONFIG_HOME=${home}/.config;XDG_DATA_HOME=${home}/.local/share;WINEPREFIX=${home}/.wine;VPM_TEST_HOME=${home}")
  if(NOT locale STREQUAL "C")
    string(APPEND env ";VPM_TEST_DECIMAL_POINT=,")
  endif()
  gtest_discover_tests(${executable} TEST_PREFIX "${name}." TEST_LIST ${name}_CASES DISCOVERY_TIMEOUT 60)
  # The cases' properties are set by a file ctest reads after the discovered cases (the
  # discovery's own PROPERTIES would split the environment's list, and would change only when
  # the executable is built again).
  set(script ${CMAKE_CURRENT_BINARY_DIR}/${name}_properties.cmake)
  file(WRITE ${script} "set_tests_properties(\${${name}_CASES} PROPERTIES TIMEOUT ${DART_TESTING_TIMEOUT} "
                       "RESOURCE_LOCK ${name} ENVIRONMENT \"${env}\")\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${script})
endfunction()

function(vpm_add_test)
  cmake_parse_arguments(T "QT;ALSO_IN_COMMA_LOCALE" "NAME" "SOURCES;LIBS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  vpm_warnings(${T_NAME})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} vpm_testsupport GTest::gtest GTest::gmock)
  if(NOT T_QT)
    target_link_libraries(${T_NAME} PRIVATE GTest::gtest_main)
  endif()
  vpm_register_test(${T_NAME} ${T_NAME} C)
  if(T_ALSO_IN_COMMA_LOCALE)
    vpm_register_test(${T_NAME}_de_DE ${T_NAME} de_DE.UTF-8)
  endif()
endfunction()
