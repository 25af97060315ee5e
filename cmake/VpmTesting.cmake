# vpm_add_test(NAME name SOURCES ... LIBS ... [QT])
# Registers one test executable with ctest and fixes its environment so runs are repeatable:
# C locale, offscreen Qt platform, Fusion style, a private HOME/XDG tree per test.
find_package(GTest REQUIRED)
function(vpm_add_test)
  cmake_parse_arguments(T "QT" "NAME" "SOURCES;LIBS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  vpm_warnings(${T_NAME})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} vpm_testsupport GTest::gtest GTest::gmock)
  if(NOT T_QT)
    target_link_libraries(${T_NAME} PRIVATE GTest::gtest_main)
  endif()
  set(home ${CMAKE_BINARY_DIR}/testhome/${T_NAME})
  add_test(NAME ${T_NAME} COMMAND ${T_NAME})
  set_tests_properties(${T_NAME} PROPERTIES
    TIMEOUT 600
    ENVIRONMENT "LC_ALL=C;LANG=C;QT_QPA_PLATFORM=offscreen;QT_STYLE_OVERRIDE=Fusion;HOME=${home};XDG_CONFIG_HOME=${home}/.config;XDG_DATA_HOME=${home}/.local/share;WINEPREFIX=${home}/.wine;VPM_TEST_HOME=${home}")
endfunction()
