# The suite gate (SuiteGate.cpp) fails what it is there to fail. ctest runs the planted suites
# (PlantedSuites.cpp) from tests written by the build's own script (cmake/TestSuitesAdd.cmake), as
# it runs every suite: the whole suite passes; the suite whose second case ends the program with
# status 0 and whose third fails must fail, naming both, though the program run alone on it ends
# with status 0, all that ctest read before the gate; the suite with a case that skips fails,
# naming it; the suite whose cases pass and whose tear-down ends the program with status 1 fails,
# saying so. A program that lists no case (here the planted one under a filter that leaves
# nothing, as a GTEST_FILTER left in the environment would) stops ctest, named, where the script
# would otherwise add no test.
#   cmake -DSOURCE_DIR=<checkout> -DWORK=<scratch folder> -DPROGRAM=<gate_planted_tests>
#         -DGATE=<suite_gate> -DCTEST=<ctest> -P PlantedGate.cmake
cmake_policy(VERSION 3.25)
if(NOT SOURCE_DIR OR NOT WORK OR NOT PROGRAM OR NOT GATE OR NOT CTEST)
  message(FATAL_ERROR "SOURCE_DIR, WORK, PROGRAM, GATE and CTEST must be set")
endif()
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/tmp)

execute_process(COMMAND ${PROGRAM} --gtest_filter=PlantedEarlyExit.* RESULT_VARIABLE alone
                OUTPUT_VARIABLE alone_output ERROR_VARIABLE alone_output)
if(NOT alone EQUAL 0 OR NOT alone_output MATCHES "PlantedEarlyExit.SecondEndsTheProgram")
  message(FATAL_ERROR "the planted program alone does not end with status 0 in its second "
                      "case (${alone}), so the plant shows nothing:\n${alone_output}")
endif()

include(${SOURCE_DIR}/cmake/TestSuitesAdd.cmake)
kavo_add_suites(EXECUTABLE ${PROGRAM} CTEST_FILE ${WORK}/suites.cmake CASES_FILE ${WORK}/cases.txt
                GATE ${GATE} PREFIX planted. CASE_TIMEOUT 60 LONG_TIMEOUT 60 LABELS planted
                ENVIRONMENT "KAVO_TEST_TMP=${WORK}/tmp")
file(WRITE ${WORK}/CTestTestfile.cmake "include([==[${WORK}/suites.cmake]==])\n")
execute_process(COMMAND ${CTEST} --test-dir ${WORK} --output-on-failure RESULT_VARIABLE result
                OUTPUT_VARIABLE output ERROR_VARIABLE output)
message("${output}")

set(faults)
if(result EQUAL 0)
  list(APPEND faults "ctest passed the planted suites")
endif()
foreach(expected
        "planted.PlantedWhole [.]+ +Passed"
        "planted.PlantedEarlyExit [.]+[*]+Failed"
        "PlantedEarlyExit.SecondEndsTheProgramWithStatusZero started and never ended: the program ended with status 0 in it"
        "PlantedEarlyExit.ThirdFails did not run"
        "planted.PlantedSkip [.]+[*]+Failed"
        "PlantedSkip.SecondSkips skipped [(]nothing to run here[)], where no case may skip"
        "planted.PlantedTearDown [.]+[*]+Failed"
        "PlantedTearDown fails: it lists 2 cases, and the program ended with status 1\n[^\n]*every case passed, but the program ended with status 1: something outside the cases failed")
  if(NOT output MATCHES "${expected}")
    list(APPEND faults "the run does not show: ${expected}")
  endif()
endforeach()
if(output MATCHES "GATE[^\n]*(FirstPasses|SecondPasses)")
  list(APPEND faults "the gate names a case that passed")
endif()

# A program whose list holds no case, read by ctest as it reads the build's suites.
set(empty ${WORK}/empty)
file(MAKE_DIRECTORY ${empty})
file(WRITE ${empty}/CTestTestfile.cmake
     "set(ENV{GTEST_FILTER} NoSuchSuite.*)\n"
     "include([==[${SOURCE_DIR}/cmake/TestSuitesAdd.cmake]==])\n"
     "kavo_add_suites(EXECUTABLE [==[${PROGRAM}]==] CTEST_FILE [==[${empty}/suites.cmake]==] "
     "CASES_FILE [==[${empty}/cases.txt]==] GATE [==[${GATE}]==] PREFIX empty. "
     "CASE_TIMEOUT 60 LONG_TIMEOUT 60 LABELS planted)\n"
     "include([==[${empty}/suites.cmake]==])\n")
execute_process(COMMAND ${CTEST} --test-dir ${empty} RESULT_VARIABLE empty_result
                OUTPUT_VARIABLE empty_output ERROR_VARIABLE empty_output)
message("${empty_output}")
if(empty_result EQUAL 0)
  list(APPEND faults "ctest passed a program that lists no case")
endif()
# CMake wraps its error's lines.
string(REGEX REPLACE "[ \n]+" " " empty_flat "${empty_output}")
string(FIND "${empty_flat}" "${PROGRAM} lists no case" named)
if(named EQUAL -1)
  list(APPEND faults "the run does not name ${PROGRAM} as listing no case")
endif()

if(faults)
  list(JOIN faults "\n  " text)
  message(FATAL_ERROR "the gate does not refuse the planted suites as it should:\n  ${text}")
endif()
message(STATUS "the gate fails the planted suites, naming the cases that did not run or skipped "
               "and the status a passed suite ended with, and ctest stops at a program that "
               "lists no case")
