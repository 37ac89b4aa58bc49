# Read by ctest before it runs the tests (TestSuites.cmake): lists the cases of a GoogleTest
# program and writes one ctest test per suite into a file that ctest then reads. Each test runs the
# suite's cases in one process (--gtest_filter=<suite>.*): a process of its own per case paid the
# program's start, its fonts and its first window again for every case, a third of what the
# tests cost on a small machine. The program's watchdog (tests/support/CaseWatchdog.h) ends a case
# that hangs, naming it: one that uses no processor time for KAVO_CASE_IDLE seconds, one that uses
# more than KAVO_CASE_TIMEOUT seconds of it (CASE_TIMEOUT, or LONG_TIMEOUT for the LONG_SUITES),
# and, last, one that runs past KAVO_CASE_WALL seconds of wall time, fifteen times its processor
# time: a machine loaded many times over reaches none of them. ctest's timeout for the whole suite
# is the sum of its cases' wall limits, so that it never ends a suite whose cases the watchdog
# lets run; it is there for a watchdog that cannot stop its case. The suite runs through its gate
# (tests/gate/SuiteGate.cpp), which passes it only when every case listed here ran and passed, so
# that a case ending the process with status 0 cannot hide the cases after it; the gate reads the
# cases from CASES_FILE. A program that lists no case stops ctest, named, where it would otherwise
# add no test and pass unseen.
cmake_policy(VERSION 3.25)
function(kavo_add_suites)
  cmake_parse_arguments(
    K "" "EXECUTABLE;CTEST_FILE;CASES_FILE;GATE;PREFIX;CASE_TIMEOUT;LONG_TIMEOUT;ENVIRONMENT"
    "LONG_SUITES;LABELS" ${ARGN})
  execute_process(COMMAND ${K_EXECUTABLE} --gtest_list_tests OUTPUT_VARIABLE listed
                  RESULT_VARIABLE result ERROR_VARIABLE errors TIMEOUT 120)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${K_EXECUTABLE} --gtest_list_tests failed (${result}):\n${errors}")
  endif()

  # "Suite." or "Prefix/Suite.  # TypeParam = ..." begins a suite; "  Case" lines are its cases.
  string(REPLACE ";" "\\;" listed "${listed}")
  string(REPLACE "\n" ";" lines "${listed}")
  set(suites)
  set(cases "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^([^ #][^ ]*)\\.( |$)")
      set(suite ${CMAKE_MATCH_1})
      list(APPEND suites ${suite})
      set(cases_${suite} 0)
    elseif(line MATCHES "^  ([^ ]+)")
      math(EXPR cases_${suite} "${cases_${suite}} + 1")
      string(APPEND cases "${suite}.${CMAKE_MATCH_1}\n")
    endif()
  endforeach()
  # A program that lists nothing (its cases all left out of the build, a main that runs no
  # tests, a GTEST_FILTER left in the environment) would add no test, and the run would pass
  # without it.
  if(NOT suites)
    message(FATAL_ERROR "${K_EXECUTABLE} lists no case: its --gtest_list_tests printed "
                        "nothing the suites could be read from:\n${listed}")
  endif()
  file(WRITE ${K_CASES_FILE} "${cases}")

  set(script "")
  foreach(suite IN LISTS suites)
    set(limit ${K_CASE_TIMEOUT})
    if(suite IN_LIST K_LONG_SUITES)
      set(limit ${K_LONG_TIMEOUT})
    endif()
    math(EXPR wall "${limit} * 15")
    math(EXPR total "${cases_${suite}} * ${wall} + 60")
    set(name "${K_PREFIX}${suite}")
    string(APPEND script
           "add_test([==[${name}]==] [==[${K_GATE}]==] [==[${K_CASES_FILE}]==] [==[${suite}]==] "
           "[==[${K_EXECUTABLE}]==] [==[--gtest_filter=${suite}.*]==])\n"
           "set_tests_properties([==[${name}]==] PROPERTIES TIMEOUT ${total} SKIP_RETURN_CODE 77 "
           "LABELS [==[${K_LABELS}]==] "
           "ENVIRONMENT [==[${K_ENVIRONMENT};KAVO_CASE_TIMEOUT=${limit};"
           "KAVO_CASE_IDLE=60;KAVO_CASE_WALL=${wall}]==])\n")
  endforeach()
  file(WRITE ${K_CTEST_FILE} "${script}")
endfunction()
