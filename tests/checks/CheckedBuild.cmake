# The configure the layering check reads: CMake run over a checkout (or a copy of one) into a
# folder of its own, with the file API's query for the targets and the CMake lists read, and
# TargetFacts.cmake writing what the file API does not tell. Only configured, never built: the
# check asks the build what it would do, and reads the sources through a preprocessor.
#   include(CheckedBuild.cmake)
#   kavo_configure_checked(<checkout> <build folder> <generator> <C++ compiler>)
set(KAVO_CHECKS_DIR ${CMAKE_CURRENT_LIST_DIR})

function(kavo_configure_checked source build generator compiler)
  foreach(object codemodel-v2 cmakeFiles-v1)
    file(WRITE ${build}/.cmake/api/v1/query/client-treecheck/${object} "")
  endforeach()
  execute_process(
    COMMAND ${CMAKE_COMMAND} -S ${source} -B ${build} -G ${generator}
            -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=${compiler}
            -DCMAKE_PROJECT_INCLUDE=${KAVO_CHECKS_DIR}/TargetFacts.cmake
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "configuring ${source} for the checks failed:\n${out}${err}")
  endif()
endfunction()
