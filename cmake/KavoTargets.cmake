# The Qt and standard headers nearly every source includes; parsing them is most of the build time,
# so they are parsed once through a precompiled header. Targets of one kind (plain, GUI, tests, GUI
# tests) share one precompiled header, built by the first target of that kind: the compiler flags
# that matter to it are the same throughout the tree.
set(KAVO_PCH_CORE <QString> <QStringList> <QByteArray> <QVector> <QMap> <QHash> <QDir> <QFile>
                  <QFileInfo> <QTemporaryDir> <string> <vector> <map> <memory> <functional>
                  <algorithm> <cmath>)
set(KAVO_PCH_GUI ${KAVO_PCH_CORE} <QApplication> <QWidget> <QDialog> <QLabel> <QLineEdit>
                 <QPushButton> <QComboBox> <QCheckBox> <QBoxLayout> <QGridLayout> <QAction> <QMenu>
                 <QPainter> <QTimer>)

# kavo_precompile(target [GUI] [TESTS]): the precompiled header for one target (not in the fuzz
# build, whose sanitizer flags differ per target). Test programs add GoogleTest, which every test
# source includes, and the printers that make GoogleTest show Qt's texts as texts in every test
# source; GUI test programs also QTest (kavo_qt_test leaves out the per-program build path Qt
# would define for it).
function(kavo_precompile target)
  cmake_parse_arguments(K "GUI;TESTS" "" "" ${ARGN})
  if(KAVO_FUZZ)
    return()
  endif()
  if(K_GUI)
    set(kind GUI)
    set(headers ${KAVO_PCH_GUI})
  else()
    set(kind CORE)
    set(headers ${KAVO_PCH_CORE})
  endif()
  if(K_TESTS)
    string(APPEND kind _TESTS)
    list(APPEND headers <gtest/gtest.h> ${CMAKE_SOURCE_DIR}/tests/support/QtPrinters.h)
    if(K_GUI)
      list(APPEND headers <QTest>)
    endif()
  endif()
  get_property(owner GLOBAL PROPERTY KAVO_PCH_OWNER_${kind})
  if(owner)
    target_precompile_headers(${target} REUSE_FROM ${owner})
  else()
    target_precompile_headers(${target} PRIVATE ${headers})
    set_property(GLOBAL PROPERTY KAVO_PCH_OWNER_${kind} ${target})
  endif()
endfunction()

# kavo_unity(target batch): the target's sources are compiled `batch` files to a translation unit
# (0: all in one). Each source then no longer pays alone for the headers the precompiled header
# leaves out, nor for its own copies of the templates it instantiates: the program builds in less
# than half the time. Names local to one source must therefore be unique within its library. The
# fuzz build is batched too: a sanitizer's report still names the source and line, which the
# batch only includes.
set(KAVO_UNITY_BATCH 0 CACHE STRING "Sources per translation unit of a library (0: all)")
# Test programs are built the same way in smaller batches: their sources are most of the tree's
# compile time. Batches of thirty take a third less time than batches of ten (each batch parses
# the program's headers and instantiates the test framework's templates once), and still keep
# both cores of a small machine busy without one huge unit.
set(KAVO_TEST_UNITY_BATCH 30 CACHE STRING "Sources per translation unit of a test program")
function(kavo_unity target batch)
  if(NOT KAVO_UNITY_BUILD)
    return()
  endif()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${batch})
endfunction()

# kavo_moc_when_needed(target): moc runs only for a target whose own sources declare a meta-object
# class. Elsewhere AUTOMOC would still add a step per target and an empty source compiled against
# the precompiled header.
function(kavo_moc_when_needed target)
  get_target_property(srcs ${target} SOURCES)
  get_target_property(dir ${target} SOURCE_DIR)
  foreach(src ${srcs})
    if(NOT src MATCHES "\\.(h|hpp|cpp)$")
      continue()
    endif()
    if(NOT IS_ABSOLUTE ${src})
      set(src ${dir}/${src})
    endif()
    file(STRINGS ${src} declared REGEX "Q_OBJECT|Q_GADGET|Q_NAMESPACE" LIMIT_COUNT 1)
    if(declared)
      return()
    endif()
  endforeach()
  set_target_properties(${target} PROPERTIES AUTOMOC OFF)
endfunction()

# kavo_program(target [GUI]): a program beside the libraries (a benchmark, a child process a test
# starts), compiled against the libraries' precompiled header.
function(kavo_program target)
  cmake_parse_arguments(K "GUI" "" "" ${ARGN})
  if(K_GUI)
    kavo_precompile(${target} GUI)
  else()
    kavo_precompile(${target})
  endif()
  kavo_moc_when_needed(${target})
endfunction()

# kavo_folder_sources(out dir [EXCLUDE regex]): every .cpp/.h below dir, subfolders included.
function(kavo_folder_sources out dir)
  cmake_parse_arguments(K "" "EXCLUDE" "" ${ARGN})
  file(GLOB_RECURSE found CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.h)
  if(K_EXCLUDE)
    # The pattern sees the path inside the checkout ("/ledger/accounts/dialogs/..."), so that
    # the folder the checkout itself lies in cannot match it.
    set(kept)
    foreach(path ${found})
      file(RELATIVE_PATH inside ${CMAKE_SOURCE_DIR} ${path})
      if(NOT "/${inside}" MATCHES "${K_EXCLUDE}")
        list(APPEND kept ${path})
      endif()
    endforeach()
    set(found ${kept})
  endif()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

include(${CMAKE_CURRENT_LIST_DIR}/ModelFolders.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/TestSuites.cmake)

# kavo_model_library(module LIBS ...): the module's model library `<module>_model` from its model
# folders (ModelFolders.cmake); sets kavo_<module>_model_sources to its files.
macro(kavo_model_library module)
  cmake_parse_arguments(KM "" "" "LIBS" ${ARGN})
  set(kavo_${module}_model_sources)
  foreach(sub ${KAVO_MODEL_FOLDERS_${module}})
    kavo_folder_sources(found ${CMAKE_SOURCE_DIR}/${module}/${sub} EXCLUDE "${KAVO_MODEL_EXCLUDE}")
    list(APPEND kavo_${module}_model_sources ${found})
  endforeach()
  add_library(${module}_model STATIC ${kavo_${module}_model_sources})
  target_link_libraries(${module}_model PUBLIC ${KM_LIBS})
  kavo_unity(${module}_model ${KAVO_UNITY_BATCH})
  kavo_precompile(${module}_model)
  kavo_moc_when_needed(${module}_model)
endmacro()

# kavo_folder_library(name LIBS ... [GUI] [MODEL]): the folder's library from every .cpp/.h in it
# and its feature subfolders (new files are picked up without editing a list). With MODEL the
# sources of the model library `<name>_model` are left out and that library is linked. Does
# nothing while the folder has no sources yet.
function(kavo_folder_library name)
  cmake_parse_arguments(K "GUI;MODEL" "" "LIBS" ${ARGN})
  kavo_folder_sources(srcs ${CMAKE_CURRENT_SOURCE_DIR})
  list(FILTER srcs INCLUDE REGEX "\\.cpp$")
  if(NOT srcs)
    return()
  endif()
  kavo_folder_sources(all ${CMAKE_CURRENT_SOURCE_DIR})
  if(K_MODEL)
    list(REMOVE_ITEM all ${kavo_${name}_model_sources})
    list(PREPEND K_LIBS ${name}_model)
  endif()
  add_library(${name} STATIC ${all})
  target_link_libraries(${name} PUBLIC ${K_LIBS})
  kavo_unity(${name} ${KAVO_UNITY_BATCH})
  if(K_GUI)
    kavo_precompile(${name} GUI)
  else()
    kavo_precompile(${name})
  endif()
  kavo_moc_when_needed(${name})
endfunction()

# kavo_link_closure(out target): every library the target links, directly or through the libraries
# it links.
function(kavo_link_closure out target)
  set(seen)
  set(pending ${target})
  while(pending)
    list(POP_FRONT pending current)
    if(NOT TARGET ${current} OR current IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${current})
    get_target_property(type ${current} TYPE)
    set(links)
    if(NOT type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(direct ${current} LINK_LIBRARIES)
      if(direct)
        list(APPEND links ${direct})
      endif()
    endif()
    get_target_property(interface ${current} INTERFACE_LINK_LIBRARIES)
    if(interface)
      list(APPEND links ${interface})
    endif()
    foreach(link ${links})
      string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" link "${link}")
      list(APPEND pending ${link})
    endforeach()
  endwhile()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

# kavo_test_compile(target [GUI]): how test sources compile, in a test program or in a library of
# test helpers several programs share: in batches, against the tests' precompiled header, with
# the test options (which that header needs to be the same).
function(kavo_test_compile target)
  cmake_parse_arguments(K "GUI" "" "" ${ARGN})
  kavo_unity(${target} ${KAVO_TEST_UNITY_BATCH})
  # A fixture in a source's anonymous namespace is a fixture of that source alone; compiled in a
  # batch it would be reported as leaking into the test classes GoogleTest derives from it.
  target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
  if(K_GUI)
    kavo_precompile(${target} GUI TESTS)
  else()
    kavo_precompile(${target} TESTS)
  endif()
  target_compile_definitions(${target} PRIVATE KAVO_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  # Test bodies are long runs of macro-made code that optimisation spends most of its time on for
  # nothing: the program's code they call is optimised in its own libraries, and the tests spend
  # their time in it or waiting for the effects they look for. Unoptimised, they compile a fifth
  # to a quarter faster than at -O1 (itself a quarter to a third faster than full optimisation),
  # and run as fast.
  if(CMAKE_BUILD_TYPE STREQUAL "Release")
    target_compile_options(${target} PRIVATE -O0)
  endif()
  kavo_moc_when_needed(${target})
endfunction()

# kavo_test_library(name SOURCES ... LIBS ...): test helpers that several test programs link, so
# that each is compiled once.
function(kavo_test_library name)
  cmake_parse_arguments(K "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} STATIC ${K_SOURCES})
  target_link_libraries(${name} PUBLIC ${K_LIBS} test_gui_support)
  kavo_test_compile(${name} GUI)
endfunction()

# kavo_folder_tests(name LIBS ... [GUI] [EXCLUDE regex] [TIMEOUT seconds] [LONG suite...]): one
# GoogleTest executable for a test folder and its subfolders. ctest runs each suite as a test of
# its own (TestSuites.cmake), with the offscreen platform and a private HOME that every case starts
# empty, so that tests never touch the user's files nor each other. A case may use TIMEOUT seconds
# of processor time (two minutes unless given), the cases of the LONG suites ten minutes; one that
# uses none for a minute is stopped as hung (tests/support/CaseWatchdog.h).
function(kavo_folder_tests name)
  cmake_parse_arguments(K "GUI" "EXCLUDE;TIMEOUT" "LIBS;LONG" ${ARGN})
  if(NOT K_TIMEOUT)
    set(K_TIMEOUT 120)
  endif()
  if(K_EXCLUDE)
    kavo_folder_sources(srcs ${CMAKE_CURRENT_SOURCE_DIR} EXCLUDE "${K_EXCLUDE}")
  else()
    kavo_folder_sources(srcs ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  add_executable(${name}_tests ${srcs})
  if(K_GUI)
    target_link_libraries(${name}_tests PRIVATE test_main_gui test_gui_support ${K_LIBS})
    kavo_test_compile(${name}_tests GUI)
  else()
    target_link_libraries(${name}_tests PRIVATE test_main_core ${K_LIBS})
    kavo_test_compile(${name}_tests)
    # A program without GUI (the models' among them) runs without Qt's widgets, GUI or printing:
    # a library that brings them in is a fault of the layering, found when the build is set up.
    # The layering check's own configure (tests/checks/TargetFacts.cmake) goes on, so that the
    # check names the link that brings them in.
    set(severity FATAL_ERROR)
    if(KAVO_LAYERING_FACTS)
      set(severity WARNING)
    endif()
    kavo_link_closure(linked ${name}_tests)
    foreach(gui Qt6::Widgets Qt6::Gui Qt6::PrintSupport)
      if(gui IN_LIST linked)
        message(${severity} "${name}_tests links ${gui}, which a test program without GUI may not")
      endif()
    endforeach()
  endif()
  # The GUI programs' cases carry the label gui, which tools/stress-gui-tests.sh runs under load.
  if(K_GUI)
    set(labels gui)
  else()
    set(labels core)
  endif()
  # Cases that start and kill a child process dozens of times, each start costing the processor
  # time of a program's start: they have ten minutes of it.
  kavo_test_suites(${name}_tests PREFIX "${name}." CASE_TIMEOUT ${K_TIMEOUT}
                   LONG_SUITES ${K_LONG} LONG_TIMEOUT 600 LABELS ${labels}
                   ENVIRONMENT "KAVO_TEST_TMP=${CMAKE_BINARY_DIR}/test-tmp")
endfunction()
