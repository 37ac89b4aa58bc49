# The layering check over the checkout: configures it for the check (CheckedBuild.cmake), then
# runs tree_check on it.
#   cmake -DSOURCE_DIR=<checkout> -DWORK=<folder for the configure> -DCHECKER=<tree_check>
#         -DSCANNER=<clang-scan-deps or compiler> -DGENERATOR=<generator>
#         -DCOMPILER=<C++ compiler> -P LayeringRun.cmake
cmake_minimum_required(VERSION 3.25)
foreach(variable SOURCE_DIR WORK CHECKER SCANNER GENERATOR COMPILER)
  if(NOT ${variable})
    message(FATAL_ERROR "${variable} must be set")
  endif()
endforeach()
include(${CMAKE_CURRENT_LIST_DIR}/CheckedBuild.cmake)
kavo_configure_checked(${SOURCE_DIR} ${WORK} ${GENERATOR} ${COMPILER})
execute_process(COMMAND ${CHECKER} layering ${SOURCE_DIR} ${WORK} ${SCANNER}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
message("${out}${err}")
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the layering check refuses the tree")
endif()
