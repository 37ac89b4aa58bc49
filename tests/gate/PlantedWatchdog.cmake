# The case watchdog (tests/support/CaseWatchdog.h) stops hung cases and lets slow ones run, on a
# quiet machine as on a loaded one. Each hung case of the planted program (PlantedWatchdog.cpp)
# runs alone with short limits and must end the program with status 124, named with the reason it
# was stopped for, the children it started gone with it (a grandchild whose parent ended among
# them); the slow cases, which rest most of the time or wait for a child or a grandchild that
# works, must pass under the same short spell. ctest's timeout of a suite
# (cmake/TestSuitesAdd.cmake) must come after the wall limits of all its cases, or ctest would
# stop what the watchdog lets run.
#   cmake -DSOURCE_DIR=<checkout> -DWORK=<scratch folder> -DPROGRAM=<watchdog_planted_tests>
#         -DGATE=<suite_gate> -P PlantedWatchdog.cmake
cmake_policy(VERSION 3.25)
if(NOT SOURCE_DIR OR NOT WORK OR NOT PROGRAM OR NOT GATE)
  message(FATAL_ERROR "SOURCE_DIR, WORK, PROGRAM and GATE must be set")
endif()
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(faults)

# Runs the planted cases `filter` with the limits given (seconds: the spell without processor
# time, the processor time, the wall clock).
function(run_planted filter idle processor wall)
  file(REMOVE ${WORK}/child.pid)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env KAVO_TEST_TMP=${WORK} KAVO_CASE_IDLE=${idle}
            KAVO_CASE_TIMEOUT=${processor} KAVO_CASE_WALL=${wall} ${PROGRAM}
            --gtest_filter=${filter}
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  message("${output}")
  set(result ${result} PARENT_SCOPE)
  set(output "${output}" PARENT_SCOPE)
endfunction()

# case | spell | processor | wall | what the watchdog must say of it
foreach(
  run
  "WaitsForNothing|1|600|6000|used no processor time for 1 s"
  "WaitsForAChildThatHangs|1|600|6000|used no processor time for 1 s"
  "Spins|60|1|6000|used processor time past 1 s"
  "WaitsForAChildThatSpins|60|1|6000|used processor time past 1 s"
  "WaitsForChildrenOneAfterAnother|60|1|6000|used processor time past 1 s"
  "LeavesASpinningGrandchild|10|1|6000|used processor time past 1 s"
  "NeverEnds|1|600|3|ran past 3 s of wall time")
  string(REPLACE "|" ";" run "${run}")
  list(GET run 0 case)
  list(GET run 1 idle)
  list(GET run 2 processor)
  list(GET run 3 wall)
  list(GET run 4 reason)
  run_planted(PlantedHang.${case} ${idle} ${processor} ${wall})
  if(NOT result EQUAL 124)
    list(APPEND faults "PlantedHang.${case} ended with ${result}, not stopped by the watchdog")
  endif()
  string(FIND "${output}" "[  TIMEOUT ] PlantedHang.${case} ${reason}" said)
  if(said EQUAL -1)
    list(APPEND faults "PlantedHang.${case} is not said to have ${reason}")
  endif()
  set(children)
  if(EXISTS ${WORK}/child.pid)
    file(STRINGS ${WORK}/child.pid children)
  endif()
  foreach(child IN LISTS children)
    if(EXISTS /proc/${child})
      list(APPEND faults "a child of PlantedHang.${case} outlived the program")
      execute_process(COMMAND kill -KILL ${child})
    endif()
  endforeach()
  # Four children of a quarter of a second reach the second the case may use; the time it took
  # to see that, a second at most, adds four more. Were the children it waited for not counted,
  # its own starts would have to add up to the second, after a hundred children or more.
  list(LENGTH children started)
  if(case STREQUAL "WaitsForChildrenOneAfterAnother" AND started GREATER 12)
    list(APPEND faults "PlantedHang.${case} ran ${started} children of a quarter of a second "
                       "before it was stopped for using a second")
  endif()
endforeach()

run_planted(PlantedSlow.* 1 60 6000)
if(NOT result EQUAL 0 OR NOT output MATCHES "\\[  PASSED  \\] 3 tests")
  list(APPEND faults "the slow cases did not all pass (${result})")
endif()

# The suites as ctest gets them: each suite's timeout after its cases' wall limits.
include(${SOURCE_DIR}/cmake/TestSuitesAdd.cmake)
kavo_add_suites(EXECUTABLE ${PROGRAM} CTEST_FILE ${WORK}/suites.cmake CASES_FILE ${WORK}/cases.txt
                GATE ${GATE} PREFIX planted. CASE_TIMEOUT 60 LONG_TIMEOUT 600
                LONG_SUITES PlantedSlow LABELS planted)
file(STRINGS ${WORK}/suites.cmake properties REGEX "^set_tests_properties")
foreach(suite PlantedHang PlantedSlow)
  file(STRINGS ${WORK}/cases.txt cases REGEX "^${suite}[.]")
  list(LENGTH cases count)
  set(found FALSE)
  set(pattern "planted[.]${suite}]==] PROPERTIES TIMEOUT ([0-9]+) .*KAVO_CASE_TIMEOUT=[0-9]+;")
  string(APPEND pattern "KAVO_CASE_IDLE=[0-9]+;KAVO_CASE_WALL=([0-9]+)")
  foreach(line IN LISTS properties)
    if(line MATCHES "${pattern}")
      set(found TRUE)
      math(EXPR walls "${count} * ${CMAKE_MATCH_2}")
      if(NOT CMAKE_MATCH_1 GREATER walls)
        list(APPEND faults "ctest stops ${suite} at ${CMAKE_MATCH_1} s, before its ${count} cases "
                           "reach their wall limits of ${CMAKE_MATCH_2} s")
      endif()
    endif()
  endforeach()
  if(NOT found)
    list(APPEND faults "ctest does not give ${suite} all three limits")
  endif()
endforeach()

if(faults)
  list(JOIN faults "\n  " text)
  message(FATAL_ERROR "the watchdog does not stop the planted cases as it should:\n  ${text}")
endif()
message(STATUS "the watchdog stops a case that waits for nothing, one that spins and one that "
               "never ends, each for its reason, and lets the slow cases pass")
