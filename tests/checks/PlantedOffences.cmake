# The checks of the tree refuse what they are there to refuse: a copy of the files a check reads
# passes it, and the same copy with one offence planted fails it, naming the offence.
#   cmake -DSOURCE_DIR=<checkout> -DWORK=<scratch folder> -DCHECK=layering|commands -P ...
if(NOT SOURCE_DIR OR NOT WORK OR NOT CHECK)
  message(FATAL_ERROR "SOURCE_DIR, WORK and CHECK must be set")
endif()

# Copies the files below the checkout that match the globs into the scratch tree (which the
# checks must then pass unchanged again).
function(copy_tree)
  set_property(GLOBAL PROPERTY unchanged_CheckLayers.cmake FALSE)
  set_property(GLOBAL PROPERTY unchanged_CheckCommandIds.cmake FALSE)
  foreach(glob ${ARGN})
    file(GLOB_RECURSE found RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/${glob})
    foreach(file ${found})
      get_filename_component(folder ${WORK}/${file} DIRECTORY)
      file(COPY ${SOURCE_DIR}/${file} DESTINATION ${folder})
    endforeach()
  endforeach()
endfunction()

function(run_check script out_rc out_text)
  execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${WORK} -P ${SOURCE_DIR}/cmake/${script}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  string(REGEX REPLACE "[ \t\r\n]+" " " text "${out}${err}")
  set(${out_rc} ${rc} PARENT_SCOPE)
  set(${out_text} "${text}" PARENT_SCOPE)
endfunction()

# Runs the check on the copy as it is, then with the text of the variable named by APPEND appended
# to `file` (or FROM replaced by TO in it), and expects the planted copy to be refused with
# `expected` in the message. (A variable, since a text holding ";" would be split as a list.)
function(expect_refused script file expected)
  cmake_parse_arguments(K "" "APPEND;FROM;TO" "" ${ARGN})
  get_property(passed GLOBAL PROPERTY unchanged_${script})
  if(NOT passed)
    run_check(${script} rc text)
    if(NOT rc EQUAL 0)
      message(FATAL_ERROR "${script} refuses the unchanged copy: ${text}")
    endif()
    set_property(GLOBAL PROPERTY unchanged_${script} TRUE)
  endif()
  file(READ ${WORK}/${file} original)
  if(K_FROM)
    string(FIND "${original}" "${K_FROM}" at)
    if(at LESS 0)
      message(FATAL_ERROR "${file} holds no \"${K_FROM}\" to plant the offence in")
    endif()
    string(REPLACE "${K_FROM}" "${K_TO}" planted "${original}")
  else()
    set(planted "${original}${${K_APPEND}}")
  endif()
  file(WRITE ${WORK}/${file} "${planted}")
  run_check(${script} rc text)
  file(WRITE ${WORK}/${file} "${original}")
  if(rc EQUAL 0)
    message(FATAL_ERROR "${script} lets the planted offence in ${file} pass")
  endif()
  string(FIND "${text}" "${expected}" at)
  if(at LESS 0)
    message(FATAL_ERROR "${script} refuses the planted copy without naming \"${expected}\": ${text}")
  endif()
endfunction()

# The same with a planted text that the check must let pass.
function(expect_accepted script file)
  cmake_parse_arguments(K "" "APPEND" "" ${ARGN})
  file(READ ${WORK}/${file} original)
  file(WRITE ${WORK}/${file} "${original}${${K_APPEND}}")
  run_check(${script} rc text)
  file(WRITE ${WORK}/${file} "${original}")
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${script} refuses what it should let pass in ${file}: ${text}")
  endif()
endfunction()

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
if(CHECK STREQUAL "layering")
  copy_tree(CMakeLists.txt cmake/ModelFolders.cmake */CMakeLists.txt */*.cmake
            platform/*/CMakeLists.txt)
  # A module's library linking the windows of another module, and a model linking a GUI library.
  expect_refused(CheckLayers.cmake assets/CMakeLists.txt "assets links books"
                 FROM "kavo_folder_library(assets MODEL LIBS " TO "kavo_folder_library(assets MODEL LIBS books ")
  expect_refused(CheckLayers.cmake books/BooksModel.cmake "books_model links shell"
                 FROM "kavo_model_library(books LIBS " TO "kavo_model_library(books LIBS shell ")
  expect_refused(CheckLayers.cmake forms/CMakeLists.txt "forms links ledger"
                 FROM "kavo_folder_library(forms LIBS " TO "kavo_folder_library(forms LIBS ledger ")
  # The application layer linking or including the database layer, which comes before it.
  expect_refused(CheckLayers.cmake platform/app/CMakeLists.txt
                 "platform_app links platform_db (platform/app knows nothing of platform/db)"
                 FROM "LIBS platform_io" TO "LIBS platform_db platform_io")
  copy_tree(platform/app/*.h platform/app/*.cpp)
  expect_refused(CheckLayers.cmake platform/app/GuardedApplication.cpp
                 "includes platform/db/DbException.h (platform/app knows nothing of platform/db)"
                 FROM "#include \"platform/app/Message.h\""
                 TO "#include \"platform/app/Message.h\"\n#include \"platform/db/DbException.h\"")
  # A link the library's sources include no header of (read where the sources are copied).
  copy_tree(business/*.h business/*.cpp)
  expect_refused(CheckLayers.cmake business/BusinessModel.cmake
                 "business_model links report_model and includes none of its headers"
                 FROM "kavo_model_library(business LIBS " TO "kavo_model_library(business LIBS report_model ")
  expect_refused(CheckLayers.cmake business/CMakeLists.txt
                 "business links report_model and includes none of its headers"
                 FROM "kavo_folder_library(business MODEL LIBS " TO "kavo_folder_library(business MODEL LIBS report_model ")
elseif(CHECK STREQUAL "commands")
  copy_tree(*/CommandIds.h */*Commands.h)
  set(table ledger/LedgerCommands.h)
  set(outside ui/frames/PlantedBar.h)
  file(WRITE ${WORK}/${outside} "#pragma once\n")
  # A number the tables give whose number before is free (for the member counted on from it), and
  # a number no table gives.
  file(GLOB_RECURSE tables ${WORK}/*.h)
  set(all "")
  foreach(found ${tables})
    file(READ ${found} text)
    string(APPEND all "${text}")
  endforeach()
  string(REGEX MATCHALL "=[ \t]*[0-9]+[ \t]*;" numbers "${all}")
  set(number "")
  foreach(candidate ${numbers})
    string(REGEX REPLACE "[^0-9]" "" candidate "${candidate}")
    math(EXPR before "${candidate} - 1")
    if(candidate GREATER 40000 AND NOT all MATCHES "=[ \t]*${before}[ \t]*;")
      set(number ${candidate})
      break()
    endif()
  endforeach()
  set(free 44990)
  while(all MATCHES "=[ \t]*${free}[ \t]*;")
    math(EXPR free "${free} + 1")
  endwhile()
  if(NOT number)
    message(FATAL_ERROR "no number in the tables to plant a second declaration of")
  endif()
  math(EXPR before "${number} - 1")
  math(EXPR hex "${number}" OUTPUT_FORMAT HEXADECIMAL)
  math(EXPR freeHex "${free}" OUTPUT_FORMAT HEXADECIMAL)

  # A second declaration of the number in a table, in each way C++ spells one, is refused.
  set(planted "\nenum PlantedCommands {\n    ID_PLANTED = ${number},\n};\n")
  expect_refused(CheckCommandIds.cmake ${table} "ID_PLANTED = ${number}" APPEND planted)
  set(planted "\nenum { ID_PLANTED_LINE = ${number} };\n")
  expect_refused(CheckCommandIds.cmake ${table} "ID_PLANTED_LINE" APPEND planted)
  set(planted "\nenum class PlantedButtons : int { kOk = 1, kPlantedSave = ${number} };\n")
  expect_refused(CheckCommandIds.cmake ${table} "kPlantedSave" APPEND planted)
  set(planted "\nenum {\n    ID_PLANTED_BEFORE = ${before},\n    ID_PLANTED_AFTER\n};\n")
  expect_refused(CheckCommandIds.cmake ${table} "ID_PLANTED_AFTER" APPEND planted)
  set(planted "\nconst int ID_PLANTED_CONST = ${number};\n")
  expect_refused(CheckCommandIds.cmake ${table} "ID_PLANTED_CONST" APPEND planted)
  set(planted "\nstruct PlantedBar {\n    static constexpr int kSaveButtonId = ${number};\n};\n")
  expect_refused(CheckCommandIds.cmake ${table} "kSaveButtonId" APPEND planted)
  set(planted "\ninline constexpr int kPlantedCommand = ${number};\n")
  expect_refused(CheckCommandIds.cmake ${table} "kPlantedCommand" APPEND planted)
  set(planted "\nconstexpr unsigned ID_PLANTED_HEX = ${hex}u;\n")
  expect_refused(CheckCommandIds.cmake ${table} "ID_PLANTED_HEX" APPEND planted)
  set(planted "\nconstexpr int kPlantedPane{${number}};\n")
  expect_refused(CheckCommandIds.cmake ${table} "kPlantedPane" APPEND planted)
  set(planted "\nconstexpr int ID_PLANTED_FIRST = 7, ID_PLANTED_SECOND = ${number};\n")
  expect_refused(CheckCommandIds.cmake ${table} "ID_PLANTED_SECOND" APPEND planted)
  set(planted "\n#define ID_PLANTED_DEFINE ${number}\n")
  expect_refused(CheckCommandIds.cmake ${table} "ID_PLANTED_DEFINE" APPEND planted)

  # An id given a number outside the tables is refused in each spelling, even a new number.
  set(planted "\nclass PlantedBar {\n    static constexpr int kSaveButtonId = ${free};\n};\n")
  expect_refused(CheckCommandIds.cmake ${outside} "kSaveButtonId = ${free} is declared outside"
                 APPEND planted)
  set(planted "\nenum { ID_PLANTED_LINE = ${free} };\n")
  expect_refused(CheckCommandIds.cmake ${outside} "ID_PLANTED_LINE = ${free} is declared outside"
                 APPEND planted)
  set(planted "\n#define ID_PLANTED_DEFINE 12\n")
  expect_refused(CheckCommandIds.cmake ${outside} "ID_PLANTED_DEFINE = 12 is declared outside"
                 APPEND planted)
  set(planted "\nconst int ID_PLANTED_CONST = ${freeHex};\n")
  expect_refused(CheckCommandIds.cmake ${outside} "ID_PLANTED_CONST = ${free} is declared outside"
                 APPEND planted)

  # What is no second number of an id passes: an alias, constants and enums that are no ids.
  set(planted "\nconstexpr int ID_PLANTED_ALIAS = ui::ID_LIST_NEW;\n")
  expect_accepted(CheckCommandIds.cmake ${table} APPEND planted)
  set(planted "\nstruct PlantedBar {\n    static constexpr int kMinimumSize = 32;\n    \
static constexpr char16_t kLongLength = 0x8000;\n    enum Side { kLeft, kRight };\n};\n")
  expect_accepted(CheckCommandIds.cmake ${outside} APPEND planted)
else()
  message(FATAL_ERROR "unknown check ${CHECK}")
endif()
message(STATUS "The ${CHECK} check refuses what was planted")
