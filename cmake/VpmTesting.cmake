# vpm_add_test(NAME name SOURCES ... LIBS ... [QT] [ALSO_IN_COMMA_LOCALE])
# Registers one test executable with ctest and fixes its environment so runs are repeatable:
# C locale, offscreen Qt platform, Fusion style, a private HOME/XDG tree per test.
# ALSO_IN_COMMA_LOCALE registers it a second time as name_de_DE, run under LC_ALL=de_DE.UTF-8 (a
# comma-decimal locale, as much of the world uses); VPM_TEST_DECIMAL_POINT tells the test which
# decimal point the locale must give it, so that a run without that locale installed fails.
find_package(GTest REQUIRED)
function(vpm_register_test name executable locale)
  set(home ${CMAKE_BINARY_DIR}/testhome/${name})
  add_test(NAME ${name} COMMAND ${executable})
  set(env "LC_ALL=${locale};LANG=${locale};QT_QPA_PLATFORM=offscreen;QT_STYLE_OVERRIDE=Fusion;HOME=${home};XDG_CONFIG_HOME=${home}/.config;XDG_DATA_HOME=${home}/.local/share;WINEPREFIX=${home}/.wine;VPM_TEST_HOME=${home}")
  if(NOT locale STREQUAL "C")
    string(APPEND env ";VPM_TEST_DECIMAL_POINT=,")
  endif()
  set_tests_properties(${name} PROPERTIES TIMEOUT 600 ENVIRONMENT "${env}")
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
