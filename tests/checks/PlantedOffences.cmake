# The checks of the tree refuse what they are there to refuse: a copy of the files a check reads
# passes it, and the same copy with one offence planted fails it, naming the offence.
#   cmake -DSOURCE_DIR=<checkout> -DWORK=<scratch folder> -DCHECK=layering|commands -P ...
if(NOT SOURCE_DIR OR NOT WORK OR NOT CHECK)
  message(FATAL_ERROR "SOURCE_DIR, WORK and CHECK must be set")
endif()

# Copies the files below the checkout that match the globs into the scratch tree.
function(copy_tree)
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
  run_check(${script} rc text)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${script} refuses the unchanged copy: ${text}")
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
elseif(CHECK STREQUAL "commands")
  copy_tree(*/CommandIds.h */*Commands.h)
  file(STRINGS ${WORK}/ui/frames/CommandIds.h taken REGEX "constexpr[ \t]+int[ \t]+ID_[A-Z0-9_]+[ \t]*=[ \t]*[0-9]+")
  list(GET taken 0 first)
  string(REGEX REPLACE ".*=[ \t]*([0-9]+).*" "\\1" number "${first}")
  set(member "\nenum PlantedCommands {\n    ID_PLANTED = ${number},\n};\n")
  expect_refused(CheckCommandIds.cmake ledger/LedgerCommands.h "ID_PLANTED" APPEND member)
  set(constant "\ninline constexpr int kPlantedCommand = ${number};\n")
  expect_refused(CheckCommandIds.cmake ledger/LedgerCommands.h "kPlantedCommand" APPEND constant)
else()
  message(FATAL_ERROR "unknown check ${CHECK}")
endif()
message(STATUS "The ${CHECK} check refuses what was planted")
