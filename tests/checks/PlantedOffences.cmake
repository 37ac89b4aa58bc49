# The checks of the tree refuse what they are there to refuse: a copy of the files a check reads
# passes it, and the same copy with an offence planted fails it, naming the offence. Each way of
# writing an offence that the language allows is planted on its own: one at a time for the
# command ids; for the layering, whose check configures the copy and reads all its sources, many
# at once, each where no other planting is and each named by its own message.
#   cmake -DSOURCE_DIR=<checkout> -DWORK=<scratch folder> -DCHECKER=<tree_check>
#         -DCHECK=layering|commands [-DSCANNER=<scanner> -DGENERATOR=<generator>
#         -DCOMPILER=<C++ compiler>] -P PlantedOffences.cmake
cmake_minimum_required(VERSION 3.25)
if(NOT SOURCE_DIR OR NOT WORK OR NOT CHECK OR NOT CHECKER)
  message(FATAL_ERROR "SOURCE_DIR, WORK, CHECKER and CHECK must be set")
endif()
if(CHECK STREQUAL "layering")
  if(NOT SCANNER OR NOT GENERATOR OR NOT COMPILER)
    message(FATAL_ERROR "the layering check needs SCANNER, GENERATOR and COMPILER")
  endif()
  include(${CMAKE_CURRENT_LIST_DIR}/CheckedBuild.cmake)
  set(BUILD ${WORK}-build)
endif()

# Copies the files below the checkout that match the globs into the scratch tree (which the
# check must then pass unchanged again), leaving out build folders (the scratch trees among them).
function(copy_tree)
  set_property(GLOBAL PROPERTY unchanged_passed FALSE)
  foreach(glob ${ARGN})
    file(GLOB_RECURSE found RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/${glob})
    foreach(file ${found})
      string(REGEX REPLACE "/.*" "" top "${file}")
      if(EXISTS ${SOURCE_DIR}/${top}/CMakeCache.txt)
        continue()
      endif()
      get_filename_component(folder ${WORK}/${file} DIRECTORY)
      file(COPY ${SOURCE_DIR}/${file} DESTINATION ${folder})
    endforeach()
  endforeach()
endfunction()

# Copies the whole checkout but its build folders and its Git file.
function(copy_checkout)
  set_property(GLOBAL PROPERTY unchanged_passed FALSE)
  file(GLOB entries RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/*)
  foreach(entry ${entries})
    if(entry STREQUAL ".git" OR EXISTS ${SOURCE_DIR}/${entry}/CMakeCache.txt)
      continue()
    endif()
    file(COPY ${SOURCE_DIR}/${entry} DESTINATION ${WORK})
  endforeach()
endfunction()

# Writes a file of the copy (removes it for the text "<none>"); a CMake file changed makes the
# configure of the copy out of date.
function(write_copy file text)
  if(text STREQUAL "<none>")
    file(REMOVE ${WORK}/${file})
  else()
    file(WRITE ${WORK}/${file} "${text}")
  endif()
  if(file MATCHES "(CMakeLists\\.txt|\\.cmake)$")
    set_property(GLOBAL PROPERTY configure_stale TRUE)
  endif()
endfunction()

function(run_check out_rc out_text)
  if(CHECK STREQUAL "layering")
    get_property(stale GLOBAL PROPERTY configure_stale)
    if(stale OR NOT EXISTS ${BUILD}/tree-facts.txt)
      kavo_configure_checked(${WORK} ${BUILD} ${GENERATOR} ${COMPILER})
      set_property(GLOBAL PROPERTY configure_stale FALSE)
    endif()
    set(command ${CHECKER} layering ${WORK} ${BUILD} ${SCANNER})
  else()
    set(command ${CHECKER} ${CHECK} ${WORK})
  endif()
  execute_process(COMMAND ${command} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  string(REGEX REPLACE "[ \t\r\n]+" " " text "${out}${err}")
  set(${out_rc} ${rc} PARENT_SCOPE)
  set(${out_text} "${text}" PARENT_SCOPE)
endfunction()

# The text of a file of the copy; "<none>" for a file that is not there.
function(original_text file out)
  set(text "<none>")
  if(EXISTS ${WORK}/${file})
    file(READ ${WORK}/${file} text)
  endif()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# The text of `file` with the offence planted: FROM replaced by TO, or the text of the variable
# named by APPEND appended. (A variable, since a text holding ";" would be split as a list.)
function(planted_text file out)
  cmake_parse_arguments(K "" "APPEND;FROM;TO" "" ${ARGN})
  original_text(${file} original)
  if(original STREQUAL "<none>")
    set(original "")
  endif()
  if(K_FROM)
    string(FIND "${original}" "${K_FROM}" at)
    if(at LESS 0)
      message(FATAL_ERROR "${file} holds no \"${K_FROM}\" to plant the offence in")
    endif()
    string(REPLACE "${K_FROM}" "${K_TO}" planted "${original}")
  else()
    set(planted "${original}${${K_APPEND}}")
  endif()
  set(${out} "${planted}" PARENT_SCOPE)
endfunction()

# Runs the check with `planted` as the text of `file`, then puts the file back as it was (or
# removes it, when the copy had none).
function(run_planted file planted out_rc out_text)
  original_text(${file} original)
  write_copy(${file} "${planted}")
  run_check(rc text)
  write_copy(${file} "${original}")
  set(${out_rc} ${rc} PARENT_SCOPE)
  set(${out_text} "${text}" PARENT_SCOPE)
endfunction()

function(expect_unchanged_passes)
  get_property(passed GLOBAL PROPERTY unchanged_passed)
  if(NOT passed)
    run_check(rc text)
    if(NOT rc EQUAL 0)
      message(FATAL_ERROR "the ${CHECK} check refuses the unchanged copy: ${text}")
    endif()
    set_property(GLOBAL PROPERTY unchanged_passed TRUE)
  endif()
endfunction()

# Runs the check on the copy as it is, then with the offence planted in `file` (planted_text's
# FROM and TO, or APPEND), and expects the planted copy to be refused with `expected` in the
# message. A file that does not exist is planted as a new file.
function(expect_refused file expected)
  expect_unchanged_passes()
  planted_text(${file} planted ${ARGN})
  run_planted(${file} "${planted}" rc text)
  if(rc EQUAL 0)
    message(FATAL_ERROR "the ${CHECK} check lets the planted offence in ${file} pass: ${planted}")
  endif()
  string(FIND "${text}" "${expected}" at)
  if(at LESS 0)
    message(FATAL_ERROR "the ${CHECK} check refuses the planted copy without naming \"${expected}\": ${text}")
  endif()
endfunction()

# The same with a planted text that the check must let pass.
function(expect_accepted file)
  cmake_parse_arguments(K "" "APPEND" "" ${ARGN})
  original_text(${file} original)
  if(original STREQUAL "<none>")
    set(original "")
  endif()
  run_planted(${file} "${original}${${K_APPEND}}" rc text)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the ${CHECK} check refuses what it should let pass in ${file}: ${text}")
  endif()
endfunction()

# plant(file expected ...): plants an offence as expect_refused does, to be refused with
# `expected` by the next expect_planted_refused(), with the others planted by then.
function(plant file expected)
  planted_text(${file} planted ${ARGN})
  get_property(files GLOBAL PROPERTY planted_files)
  if(NOT file IN_LIST files)
    original_text(${file} original)
    set_property(GLOBAL PROPERTY "original ${file}" "${original}")
    set_property(GLOBAL APPEND PROPERTY planted_files ${file})
  endif()
  write_copy(${file} "${planted}")
  set_property(GLOBAL APPEND PROPERTY planted_expected "${expected}")
endfunction()

# Runs the check once over every offence planted since the last call, expects each to be named,
# and puts the planted files back.
function(expect_planted_refused)
  expect_unchanged_passes()
  run_check(rc text)
  get_property(files GLOBAL PROPERTY planted_files)
  get_property(expected GLOBAL PROPERTY planted_expected)
  foreach(file IN LISTS files)
    get_property(original GLOBAL PROPERTY "original ${file}")
    write_copy(${file} "${original}")
  endforeach()
  set_property(GLOBAL PROPERTY planted_files "")
  set_property(GLOBAL PROPERTY planted_expected "")
  if(rc EQUAL 0)
    message(FATAL_ERROR "the ${CHECK} check lets the planted offences in ${files} pass: ${text}")
  endif()
  set(missed "")
  foreach(each IN LISTS expected)
    string(FIND "${text}" "${each}" at)
    if(at LESS 0)
      string(APPEND missed "\n  ${each}")
    endif()
  endforeach()
  if(missed)
    message(FATAL_ERROR "the ${CHECK} check refuses the planted copy without naming:${missed}\nIt said: ${text}")
  endif()
endfunction()

# The digits of a number in another base (2 or 8).
function(digits_in_base value base out)
  set(digits "")
  while(value GREATER 0)
    math(EXPR digit "${value} % ${base}")
    math(EXPR value "${value} / ${base}")
    string(PREPEND digits ${digit})
  endwhile()
  set(${out} ${digits} PARENT_SCOPE)
endfunction()

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
if(CHECK STREQUAL "layering")
  copy_checkout()
  # What only looks like a link or an include stays planted while the copy must pass: comments,
  # a text, an include the preprocessor skips, another module's model however spelt.
  set(planted "\n# target_link_libraries(assets PRIVATE books)\n#[[\ntarget_link_libraries(assets PRIVATE books)\n]]\n")
  planted_text(assets/CMakeLists.txt looks APPEND planted)
  write_copy(assets/CMakeLists.txt "${looks}")
  write_copy(business/module/PlantedWindow.cpp "\
// #include \"ledger/browser/VoucherBrowserDlg.h\"\n/* #include <ledger/browser/VoucherBrowserDlg.h> */\n\
const char* kPlanted = \"#include <ledger/browser/VoucherBrowserDlg.h>\";\n\
#if 0\n#include <ledger/browser/VoucherBrowserDlg.h>\n#endif\n\
#include \"../../ledger/vouchers/VoucherStore.h\"\n#include <ledger/vouchers/VoucherStore.h>\n")
  expect_unchanged_passes()

  # Includes, each spelling in a file of its own. A window of one module including a window of
  # another.
  set(includes
      "#include \"ledger/browser/VoucherBrowserDlg.h\""
      "#include \"../../ledger/browser/VoucherBrowserDlg.h\""
      "#include \"./../../ledger/browser/VoucherBrowserDlg.h\""
      "#include <ledger/browser/VoucherBrowserDlg.h>"
      "#include \"ledger/vouchers/../browser/VoucherBrowserDlg.h\""
      "#include \"business/../ledger//browser/VoucherBrowserDlg.h\""
      "  #  include_next /* the list */ \\\n    \"ledger/browser/VoucherBrowserDlg.h\""
      "#define PLANTED_WINDOW <ledger/browser/VoucherBrowserDlg.h>\n#include PLANTED_WINDOW"
      "%:include \"ledger/browser/VoucherBrowserDlg.h\""
      "%: include <ledger/browser/VoucherBrowserDlg.h>"
      "#define PLANTED_PATH(name) <ledger/browser/name.h>\n#include PLANTED_PATH(VoucherBrowserDlg)"
      "#define PLANTED_TEXT(path) #path\n#include PLANTED_TEXT(ledger/browser/VoucherBrowserDlg.h)"
      "#if __has_include(<ledger/browser/VoucherBrowserDlg.h>)\n#include <ledger/browser/VoucherBrowserDlg.h>\n#endif")
  set(k 0)
  foreach(include IN LISTS includes)
    math(EXPR k "${k} + 1")
    set(planted "${include}\n")
    plant(business/module/PlantedWindow${k}.cpp
          "business/module/PlantedWindow${k}.cpp: includes ledger/browser/VoucherBrowserDlg.h (a window of ledger: modules share models)"
          APPEND planted)
  endforeach()
  # A model including a window of its own module, or a header of Qt's widgets, GUI or printing
  # (which the model's build would not even find).
  set(includes
      "\"dialogs/GoodsDlgs.h\" @ business/goods/dialogs/GoodsDlgs.h (a model takes only platform, core and models)"
      "\"../goods/dialogs/GoodsDlgs.h\" @ business/goods/dialogs/GoodsDlgs.h (a model takes only platform, core and models)"
      "<business/goods/dialogs/GoodsDlgs.h> @ business/goods/dialogs/GoodsDlgs.h (a model takes only platform, core and models)"
      "<QDialog> @ QtWidgets/QDialog (a model uses no widgets)"
      "<QtWidgets/QDialog> @ QtWidgets/QDialog (a model uses no widgets)"
      "<qdialog.h> @ QtWidgets/qdialog.h (a model uses no widgets)"
      "\"QDialog\" @ QtWidgets/QDialog (a model uses no widgets)"
      "<QtGui> @ QtGui/QtGui (a model uses no widgets)"
      "<QTextDocument> @ QtGui/QTextDocument (a model uses no widgets)"
      "<QtPrintSupport/QPrinter> @ QtPrintSupport/QPrinter (a model uses no widgets)")
  set(k 0)
  foreach(include IN LISTS includes)
    math(EXPR k "${k} + 1")
    string(FIND "${include}" " @ " at)
    string(SUBSTRING "${include}" 0 ${at} written)
    math(EXPR at "${at} + 3")
    string(SUBSTRING "${include}" ${at} -1 expected)
    set(planted "#include ${written}\n")
    plant(business/goods/PlantedRule${k}.cpp "business/goods/PlantedRule${k}.cpp: includes ${expected}"
          APPEND planted)
  endforeach()
  # A lower layer including a later one, or Qt's GUI.
  set(planted "#include <ui/frames/CommandIds.h>\n")
  plant(core/PlantedCore1.cpp "core/PlantedCore1.cpp: includes ui/frames/CommandIds.h (ui comes after core)"
        APPEND planted)
  set(planted "#include \"../ui/frames/CommandIds.h\"\n")
  plant(core/PlantedCore2.cpp "core/PlantedCore2.cpp: includes ui/frames/CommandIds.h (ui comes after core)"
        APPEND planted)
  set(planted "#include <QTextDocument>\n")
  plant(core/PlantedCore3.cpp "core/PlantedCore3.cpp: includes QtGui/QTextDocument (core uses no widgets)"
        APPEND planted)
  set(planted "#include <QtGui/QColor>\n")
  plant(platform/db/PlantedDb.h "platform/db/PlantedDb.h: includes QtGui/QColor (platform/db uses no widgets)"
        APPEND planted)
  # The application layer including the database layer, which comes before it.
  plant(platform/app/GuardedApplication.cpp
        "platform/app/GuardedApplication.cpp: includes platform/db/DbException.h (platform/app knows nothing of platform/db)"
        FROM "#include \"platform/app/Message.h\""
        TO "#include \"platform/app/Message.h\"\n#include \"platform/db/DbException.h\"")
  expect_planted_refused()

  # Links. A module's library linking the windows of another module, a model linking a library
  # it may not, a lower layer a later one, through the helpers that build the libraries.
  plant(assets/CMakeLists.txt "assets links books (the windows of books: modules share models)"
        FROM "kavo_folder_library(assets MODEL LIBS " TO "kavo_folder_library(assets MODEL LIBS books ")
  plant(books/BooksModel.cmake "books_model links shell (a model takes only platform, core and models)"
        FROM "kavo_model_library(books LIBS " TO "kavo_model_library(books LIBS shell ")
  plant(forms/CMakeLists.txt "forms links ledger (ledger comes after forms)"
        FROM "kavo_folder_library(forms LIBS " TO "kavo_folder_library(forms LIBS ledger ")
  set(planted "\ntarget_link_libraries(books_model PRIVATE Qt6::Widgets)\n")
  plant(books/BooksModel.cmake "books_model links Qt6::Widgets (a model uses no widgets)" APPEND planted)
  set(planted "\ntarget_link_libraries(ledger_model PRIVATE ledger)\n")
  plant(ledger/CMakeLists.txt "ledger_model links ledger (a model takes only" APPEND planted)
  set(planted "\ntarget_link_libraries(platform_db PUBLIC core)\n")
  plant(platform/db/CMakeLists.txt "platform_db links core (core comes after platform/db)"
        APPEND planted)
  plant(platform/app/CMakeLists.txt
        "platform_app links platform_db (platform/app knows nothing of platform/db)"
        FROM "LIBS platform_io" TO "LIBS platform_db platform_io")
  # A link the library's sources include no header of.
  plant(business/BusinessModel.cmake
        "business_model links report_model and includes none of its headers"
        FROM "kavo_model_library(business LIBS " TO "kavo_model_library(business LIBS report_model ")
  plant(business/CMakeLists.txt
        "business links report_model and includes none of its headers"
        FROM "kavo_folder_library(business MODEL LIBS " TO "kavo_folder_library(business MODEL LIBS report_model ")
  # The same links in every other way CMake makes one, each for a library of its own.
  set(links
      "target_link_libraries(assets PRIVATE books)"
      "TARGET_LINK_LIBRARIES (\n  assets\n  PUBLIC # the books' windows\n  books\n)"
      "target_link_libraries(assets \"books\")"
      "target_link_libraries(assets INTERFACE $<LINK_ONLY:books>)"
      "target_link_libraries(assets PRIVATE $<$<CONFIG:Release>:books>)"
      "set(more forms books)\ntarget_link_libraries(assets PRIVATE \${more})"
      "list(APPEND more books)\ntarget_link_libraries(assets PRIVATE \"\${more}\")"
      "foreach(library IN ITEMS forms books)\n  target_link_libraries(assets PRIVATE \${library})\nendforeach()"
      "add_library(planted::books ALIAS books)\ntarget_link_libraries(assets PRIVATE planted::books)"
      "target_link_libraries(assets PRIVATE \${CMAKE_BINARY_DIR}/books/libbooks.a)"
      "function(planted_links)\n  target_link_libraries(assets PRIVATE books)\nendfunction()\nplanted_links()"
      "macro(planted_link target)\n  target_link_libraries(\${target} PRIVATE books)\nendmacro()\nplanted_link(assets)"
      "set_property(TARGET assets APPEND PROPERTY LINK_LIBRARIES books)"
      "set_property(TARGET assets APPEND PROPERTY INTERFACE_LINK_LIBRARIES books)"
      "set_target_properties(assets PROPERTIES LINK_LIBRARIES books)"
      "cmake_language(CALL target_link_libraries assets PRIVATE books)"
      "cmake_language(EVAL CODE \"target_link_libraries(assets PRIVATE books)\")"
      "include(\${CMAKE_CURRENT_LIST_DIR}/Planted.cmake)")
  set(k 0)
  foreach(link IN LISTS links)
    math(EXPR k "${k} + 1")
    string(REPLACE "assets" "assets_planted${k}" link "${link}")
    set(planted "\nadd_library(assets_planted${k} STATIC Planted${k}.cpp)\n${link}\n")
    plant(assets/CMakeLists.txt "assets_planted${k} links books (the windows of books" APPEND planted)
    set(source "// planted\n")
    plant(assets/Planted${k}.cpp "" APPEND source)
    if(link MATCHES "Planted.cmake")
      set(included "target_link_libraries(assets_planted${k} PRIVATE books)\n")
      plant(assets/Planted.cmake "" APPEND included)
    endif()
  endforeach()
  set(planted "\nlink_libraries(books)\n")
  plant(assets/CMakeLists.txt "link_libraries of assets links books (the windows of books" APPEND planted)
  # A list no configure reads: what it links is not what the build does.
  set(planted "add_library(assets_extra STATIC Extra.cpp)\ntarget_link_libraries(assets_extra PRIVATE ledger)\n")
  plant(assets/extra/CMakeLists.txt "assets/extra/CMakeLists.txt: no configure reads this list"
        APPEND planted)
  expect_planted_refused()

  # What the first round could not plant beside the rest.
  plant(forms/CMakeLists.txt "forms links ledger (ledger comes after forms)"
        FROM "kavo_folder_library(forms LIBS " TO "KAVO_FOLDER_LIBRARY (forms LIBS\n  ledger\n  ")
  set(planted "\ntarget_link_libraries(business PRIVATE report_model)\n")
  plant(business/CMakeLists.txt "business links report_model and includes none of its headers"
        APPEND planted)
  expect_planted_refused()
elseif(CHECK STREQUAL "commands")
  copy_tree(*/CommandIds.h */*Commands.h)
  set(outside ui/frames/PlantedBar.h)
  set(source ledger/PlantedWindow.cpp)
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
  # The id the tables give the number, and its table, where the second declarations are planted
  # after it.
  foreach(found ${tables})
    file(READ ${found} text)
    if(text MATCHES "([A-Za-z_][A-Za-z0-9_]*)[ \t]*=[ \t]*${number}[ \t]*;")
      set(holder ${CMAKE_MATCH_1})
      file(RELATIVE_PATH table ${WORK} ${found})
      break()
    endif()
  endforeach()
  math(EXPR before "${number} - 1")
  math(EXPR hex "${number}" OUTPUT_FORMAT HEXADECIMAL)
  math(EXPR freeHex "${free}" OUTPUT_FORMAT HEXADECIMAL)
  digits_in_base(${number} 8 octal)
  digits_in_base(${number} 2 binary)
  string(REGEX REPLACE "([0-9])([0-9][0-9][0-9])$" "\\1'\\2" separated "${number}")
  string(REGEX REPLACE "([0-9])([0-9][0-9][0-9])$" "\\1'\\2" freeSeparated "${free}")

  # A second declaration of the number in a table, in each way C++ spells one, is refused.
  set(spellings
      "ID_PLANTED @ enum PlantedCommands {\n    ID_PLANTED = ${number},\n}"
      "ID_PLANTED_LINE @ enum { ID_PLANTED_LINE = ${number} }"
      "kPlantedSave @ enum class PlantedButtons : int { kOk = 1, kPlantedSave = ${number} }"
      "ID_PLANTED_AFTER @ enum {\n    ID_PLANTED_BEFORE = ${before},\n    ID_PLANTED_AFTER\n}"
      "ID_PLANTED_CONST @ const int ID_PLANTED_CONST = ${number}"
      "kSaveButtonId @ struct PlantedBar {\n    static constexpr int kSaveButtonId = ${number}@\n}"
      "kPlantedCommand @ inline constexpr int kPlantedCommand = ${number}"
      "ID_PLANTED_HEX @ constexpr unsigned ID_PLANTED_HEX = ${hex}u"
      "ID_PLANTED_OCTAL @ constexpr int ID_PLANTED_OCTAL = 0${octal}"
      "ID_PLANTED_BINARY @ constexpr int ID_PLANTED_BINARY = 0b${binary}"
      "ID_PLANTED_SEPARATED @ constexpr int ID_PLANTED_SEPARATED = ${separated}"
      "ID_PLANTED_SUM @ constexpr int ID_PLANTED_SUM = ${before} + 1"
      "ID_PLANTED_OFFSET @ constexpr int ID_PLANTED_OFFSET = ${holder} + 0"
      "ID_PLANTED_CAST @ constexpr int ID_PLANTED_CAST = static_cast<int>(${number}L)"
      "kPlantedPane @ constexpr int kPlantedPane{${number}}"
      "ID_PLANTED_BRACED @ constexpr int ID_PLANTED_BRACED = {${number}}"
      "ID_PLANTED_PARENTHESISED @ const int ID_PLANTED_PARENTHESISED(${number})"
      "ID_PLANTED_SECOND @ constexpr int ID_PLANTED_FIRST = 7, ID_PLANTED_SECOND = ${number}"
      "ID_PLANTED_WRAPPED @ static constexpr int\n    ID_PLANTED_WRAPPED =\n        ${number}"
      "ID_PLANTED_COMMENTED @ constexpr int /* the save */ ID_PLANTED_COMMENTED = // it\n    ${number}"
      "ID_PLANTED_SCOPED @ namespace planted { constexpr int ID_PLANTED_SCOPED = ${number}@ }"
      "ID_PLANTED_SIZED @ constexpr std::size_t ID_PLANTED_SIZED = ${number}"
      "kPlantedButton @ using PlantedId = unsigned short@\nconstexpr PlantedId kPlantedButton = ${number}"
      "kPlantedAction @ class PlantedAction {\n    Q_OBJECT\n    static constexpr int kPlantedAction = ${number}@\n}"
      "ID_PLANTED_VARIABLE @ static int ID_PLANTED_VARIABLE = ${number}"
      "ID_PLANTED_ATTRIBUTE @ [[maybe_unused]] constexpr int ID_PLANTED_ATTRIBUTE = ${number}"
      "ID_PLANTED_ENUM_SUM @ enum { ID_PLANTED_ENUM_SUM = ${before} + 1 }"
      "ID_PLANTED_DEFINE @ #define ID_PLANTED_DEFINE ${number}\n"
      "ID_PLANTED_MACRO_SUM @ #define ID_PLANTED_MACRO_SUM (${before} + 1)\n"
      "ID_PLANTED_CONTINUED @ #define ID_PLANTED_CONTINUED \\\n    ${number}\n"
      "ID_PLANTED_DIGRAPH @ %:define ID_PLANTED_DIGRAPH ${number}\n"
      "ID_PLANTED_CONSTANT @ constexpr int ID_PLANTED_CONSTANT = std::integral_constant<int, ${number}>::value"
      "kPlantedConstant @ constexpr std::integral_constant<int, ${number}> kPlantedConstant{}"
      "kPlantedConstantObject @ inline constexpr auto kPlantedConstantObject = std::integral_constant<long, ${before} + 1>{}"
      "ID_PLANTED_CONSTANT_TYPE @ using ID_PLANTED_CONSTANT_TYPE = std::integral_constant<unsigned, ${number}>"
      "kPlantedFromType @ using PlantedSave = std::integral_constant<int, ${before}>@\nconstexpr int kPlantedFromType = PlantedSave::value + 1"
      "kPlantedOfType @ typedef std::integral_constant<int, ${number}> PlantedPrint@\nstatic constexpr PlantedPrint kPlantedOfType{}"
      "kPlantedDerived @ struct PlantedOpen : public std::integral_constant<int, ${number}> {}@\nconstexpr int kPlantedDerived = PlantedOpen{}"
      "ID_PLANTED_MACRO_CALL @ #define PLANTED_NEXT(x) ((x) + 1)\nconstexpr int ID_PLANTED_MACRO_CALL = PLANTED_NEXT(${before})"
      "kPlantedSuccessor @ #define PLANTED_SUCCESSOR(x) (x+1)\nconstexpr int kPlantedSuccessor = PLANTED_SUCCESSOR(${before})"
      "ID_PLANTED_DECLARED @ #define PLANTED_DECLARE(name, value) constexpr int name = value\nPLANTED_DECLARE(ID_PLANTED_DECLARED, ${number})"
      "ID_PLANTED_PASTED @ #define PLANTED_ID(name) ID_PLANTED_##name\nenum { PLANTED_ID(PASTED) = ${number} }"
      "ID_PLANTED_FUNCTION_MACRO @ #define ID_PLANTED_FUNCTION_MACRO() ${number}\n"
      "ID_PLANTED_MACRO_VALUE @ #define PLANTED_OFFSET(base, step) ((base) + (step))\n#define ID_PLANTED_MACRO_VALUE PLANTED_OFFSET(${before}, 1)\n"
      "ID_PLANTED_INSTANCE @ template <int N>\nconstexpr int kPlantedId = N@\nconstexpr int ID_PLANTED_INSTANCE = kPlantedId<${number}>"
      "kPlantedInstance @ template <int N, int Step = 1>\ninline constexpr int kPlantedAfter = N + Step@\nconstexpr int kPlantedInstance = kPlantedAfter<${before}>"
      "kPlantedFixed @ template <typename T>\nconstexpr int kPlantedFixed = ${number}")
  foreach(spelling IN LISTS spellings)
    # "name @ text": "@" stands for ";" inside the text, which ends with one.
    string(FIND "${spelling}" " @ " at)
    string(SUBSTRING "${spelling}" 0 ${at} name)
    math(EXPR at "${at} + 3")
    string(SUBSTRING "${spelling}" ${at} -1 text)
    string(REPLACE "@" ";" text "${text}")
    set(planted "\n${text};\n")
    expect_refused(${table} "${name} = ${number} has the number of ${holder} " APPEND planted)
  endforeach()
  # An id whose number the check cannot read is refused as well.
  set(planted "\nconstexpr int ID_PLANTED_CALL = PlantedNumber();\n")
  expect_refused(${table} "ID_PLANTED_CALL is given a number this check cannot read" APPEND planted)
  set(planted "\n#define ID_PLANTED_ARGUMENT(x) (${before} + (x))\n")
  expect_refused(${table} "ID_PLANTED_ARGUMENT is given a number this check cannot read"
                 APPEND planted)
  # An id that is a variable template has a number for each instance.
  set(planted "\ntemplate <int N>\nconstexpr int ID_PLANTED_TEMPLATE = N;\n")
  expect_refused(${table} "ID_PLANTED_TEMPLATE is a variable template" APPEND planted)

  # An id given a number outside the tables is refused in each spelling, even a new number, in a
  # header, a source or a file a source includes.
  set(planted "\nclass PlantedBar {\n    static constexpr int kSaveButtonId = ${free};\n};\n")
  expect_refused(${outside} "kSaveButtonId = ${free} is declared outside" APPEND planted)
  set(planted "\nenum { ID_PLANTED_LINE = ${free} };\n")
  expect_refused(${outside} "ID_PLANTED_LINE = ${free} is declared outside" APPEND planted)
  set(planted "\n#define ID_PLANTED_DEFINE 12\n")
  expect_refused(${outside} "ID_PLANTED_DEFINE = 12 is declared outside" APPEND planted)
  set(planted "\nconst int ID_PLANTED_CONST = ${freeHex};\n")
  expect_refused(${outside} "ID_PLANTED_CONST = ${free} is declared outside" APPEND planted)
  set(planted "namespace {\nconstexpr int kPlantedCommand = ${free};\n}\n")
  expect_refused(${source} "kPlantedCommand = ${free} is declared outside" APPEND planted)
  set(planted "const int CPlantedWindow::kSaveCommand = ${free};\n")
  expect_refused(${source} "CPlantedWindow::kSaveCommand = ${free} is declared outside"
                 APPEND planted)
  set(planted "void Planted() {\n    const int ID_PLANTED_LOCAL = ${freeSeparated};\n}\n")
  expect_refused(${source} "ID_PLANTED_LOCAL = ${free} is declared outside" APPEND planted)
  set(planted "static const UINT ID_PLANTED_COPY = ${before} + 1;\n")
  expect_refused(${source} "ID_PLANTED_COPY = ${number} is declared outside" APPEND planted)
  set(planted "\nconstexpr std::integral_constant<int, ${free}> kPlantedButton{};\n")
  expect_refused(${outside} "kPlantedButton = ${free} is declared outside" APPEND planted)
  set(planted "#define PLANTED_ID(x) (x)\nconstexpr int kPlantedSaveButton = PLANTED_ID(${free});\n")
  expect_refused(${source} "kPlantedSaveButton = ${free} is declared outside" APPEND planted)
  set(planted "template <int N>\nconstexpr int kPlantedAt = N;\nconstexpr int kPlantedSaveId = kPlantedAt<${free}>;\n")
  expect_refused(${source} "kPlantedSaveId = ${free} is declared outside" APPEND planted)
  set(planted "constexpr int ID_PLANTED_INCLUDED = ${free};\n")
  expect_refused(ledger/PlantedIds.inc "ID_PLANTED_INCLUDED = ${free} is declared outside"
                 APPEND planted)

  # What is no second number of an id passes: aliases, constants and enums that are no ids, and
  # what only looks like a declaration (a comment, a text, a parameter's default).
  set(planted "\nconstexpr int ID_PLANTED_ALIAS = ui::ID_LIST_NEW;\nconstexpr int ID_PLANTED_PAREN = (${holder});\n\
// constexpr int ID_PLANTED_COMMENT = ${number};\n\
inline constexpr const char* kPlantedText = \"constexpr int ID_PLANTED_TEXT = ${number};\";\n\
void PlantedCommand(int id = ${number});\n")
  expect_accepted(${table} APPEND planted)
  set(planted "\nstruct PlantedBar {\n    static constexpr int kMinimumSize = 32;\n    \
static constexpr char16_t kLongLength = 0x8000;\n    static constexpr double kRatio = 43201.5;\n    \
enum Side { kLeft, kRight };\n};\n#define PLANTED_LARGER(a, b) ((a) > (b) ? (a) : (b))\n\
constexpr int kPlantedWidth = PLANTED_LARGER(3, 4);\ntemplate <typename T>\nconstexpr T kPlantedZero = T(0);\n\
using PlantedFour = std::integral_constant<int, 4>;\n")
  expect_accepted(${outside} APPEND planted)
  set(planted "void Planted() {\n    int width = ${free};\n}\n")
  expect_accepted(${source} APPEND planted)
else()
  message(FATAL_ERROR "unknown check ${CHECK}")
endif()
message(STATUS "The ${CHECK} check refuses what was planted")
