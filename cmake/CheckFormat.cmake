# Fails when a source file of the checkout differs from what clang-format (with the repository's
# .clang-format) makes of it, and lists those files. Run as:
#   cmake -DSOURCE_DIR=<checkout> -DCLANG_FORMAT=<clang-format> -P CheckFormat.cmake
if(NOT SOURCE_DIR OR NOT CLANG_FORMAT)
  message(FATAL_ERROR "SOURCE_DIR and CLANG_FORMAT must be set")
endif()

set(folders app bench core fuzz platform shell ui tests report forms ledger books single assets
            business)
set(patterns "")
foreach(folder ${folders})
  list(APPEND patterns ${SOURCE_DIR}/${folder}/*.h ${SOURCE_DIR}/${folder}/*.cpp)
endforeach()
file(GLOB_RECURSE files RELATIVE ${SOURCE_DIR} ${patterns})

execute_process(COMMAND ${CLANG_FORMAT} --dry-run --Werror ${files}
                WORKING_DIRECTORY ${SOURCE_DIR}
                RESULT_VARIABLE result
                ERROR_VARIABLE report)
if(NOT result EQUAL 0)
  string(REGEX MATCHALL "[^\n]+: error: code should be clang-formatted" lines "${report}")
  set(offenders "")
  foreach(line ${lines})
    string(REGEX REPLACE ":[0-9]+:[0-9]+: error: code should be clang-formatted$" "" file "${line}")
    list(APPEND offenders ${file})
  endforeach()
  list(REMOVE_DUPLICATES offenders)
  list(JOIN offenders "\n  " text)
  message(FATAL_ERROR "Not formatted (run clang-format -i on them):\n  ${text}")
endif()
list(LENGTH files count)
message(STATUS "${count} files formatted")
