# kavo_test_suites(target PREFIX prefix CASE_TIMEOUT seconds [LONG_SUITES suite...]
#                  [LONG_TIMEOUT seconds] LABELS label... ENVIRONMENT NAME=value): one ctest test
# per GoogleTest suite of the program, named <prefix><suite>, found when ctest starts (after the
# program was built) by TestSuitesAdd.cmake, and again only when the program changed.
set(KAVO_TEST_SUITES_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/TestSuitesAdd.cmake)
function(kavo_test_suites target)
  cmake_parse_arguments(K "" "PREFIX;CASE_TIMEOUT;LONG_TIMEOUT;ENVIRONMENT" "LONG_SUITES;LABELS"
                        ${ARGN})
  set(base ${CMAKE_CURRENT_BINARY_DIR}/${target})
  set(ctest_file ${base}_suites.cmake)
  set(include_file ${base}_suites_include.cmake)
  set(cases_file ${base}_cases.txt)
  file(GENERATE OUTPUT ${include_file} CONTENT
"if(EXISTS [==[$<TARGET_FILE:${target}>]==])
  if(NOT EXISTS [==[${ctest_file}]==] OR
     NOT [==[${ctest_file}]==] IS_NEWER_THAN [==[$<TARGET_FILE:${target}>]==] OR
     NOT [==[${ctest_file}]==] IS_NEWER_THAN \"\${CMAKE_CURRENT_LIST_FILE}\")
    include([==[${KAVO_TEST_SUITES_SCRIPT}]==])
    kavo_add_suites(EXECUTABLE [==[$<TARGET_FILE:${target}>]==] CTEST_FILE [==[${ctest_file}]==]
                    CASES_FILE [==[${cases_file}]==] GATE [==[$<TARGET_FILE:suite_gate>]==]
                    PREFIX [==[${K_PREFIX}]==] CASE_TIMEOUT ${K_CASE_TIMEOUT}
                    LONG_TIMEOUT ${K_LONG_TIMEOUT} LONG_SUITES ${K_LONG_SUITES}
                    LABELS ${K_LABELS} ENVIRONMENT [==[${K_ENVIRONMENT}]==])
  endif()
  include([==[${ctest_file}]==])
else()
  add_test(${target}_NOT_BUILT ${target}_NOT_BUILT)
endif()
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include_file})
endfunction()
