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
    TEST_PREFIX "${name}."
    DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;KAVO_TEST_TMP=${CMAKE_BINARY_DIR}/test-tmp")
endfunction()

# kavo_folder_library(name LIBS ...): the folder's library from every .cpp/.h in it (new files are
# picked up without editing this list). Does nothing while the folder has no sources yet.
function(kavo_folder_library name)
  cmake_parse_arguments(K "" "" "LIBS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  file(GLOB hdrs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  if(NOT srcs)
    return()
  endif()
  kavo_library(${name} SOURCES ${srcs} ${hdrs} LIBS ${K_LIBS})
endfunction()

# kavo_folder_tests(prefix LIBS ... [GUI]): one test executable per *Test.cpp of the folder, named
# prefix_<file>; helper sources of the folder (*.cpp not ending in Test.cpp) are compiled once into
# a support library that every one of them links.
function(kavo_folder_tests prefix)
  cmake_parse_arguments(K "GUI" "" "LIBS" ${ARGN})
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*Test.cpp)
  file(GLOB all CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  file(GLOB hdrs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  set(helpers ${all})
  if(tests)
    list(REMOVE_ITEM helpers ${tests})
  endif()
  set(libs ${K_LIBS})
  if(helpers)
    add_library(${prefix}_test_support STATIC ${helpers} ${hdrs})
    if(K_GUI)
      target_link_libraries(${prefix}_test_support PUBLIC ${K_LIBS} GTest::gtest Qt6::Widgets Qt6::Test)
    else()
      target_link_libraries(${prefix}_test_support PUBLIC ${K_LIBS} GTest::gtest Qt6::Core)
    endif()
    list(APPEND libs ${prefix}_test_support)
  endif()
  foreach(t ${tests})
    get_filename_component(base ${t} NAME_WE)
    if(K_GUI)
      kavo_test(${prefix}_${base} SOURCES ${t} LIBS ${libs} GUI)
    else()
      kavo_test(${prefix}_${base} SOURCES ${t} LIBS ${libs})
    endif()
  endforeach()
endfunction()
