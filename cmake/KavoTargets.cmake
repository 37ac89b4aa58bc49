# kavo_library(name SOURCES ... LIBS ...): one library per folder.
function(kavo_library name)
  cmake_parse_arguments(K "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} STATIC ${K_SOURCES})
  target_link_libraries(${name} PUBLIC ${K_LIBS})
endfunction()

# kavo_test(name SOURCES ... LIBS ... [GUI]): a GoogleTest executable whose cases run under ctest
# with the offscreen platform and a private HOME, so that tests never touch the user's files.
function(kavo_test name)
  cmake_parse_arguments(K "GUI" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${K_SOURCES})
  if(K_GUI)
    target_link_libraries(${name} PRIVATE test_main_gui ${K_LIBS})
  else()
    target_link_libraries(${name} PRIVATE test_main_core ${K_LIBS})
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;KAVO_TEST_TMP=${CMAKE_BINARY_DIR}/test-tmp")
endfunction()
