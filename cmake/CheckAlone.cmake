# Fails when a source or a header does not compile on its own. The build compiles the sources of
# a library in batches (KavoTargets.cmake): there a source that misses an include still compiles
# when an earlier source of its batch made the include, and the fault shows only once the file is
# compiled alone (with KAVO_UNITY_BUILD=OFF, or after a batch was split). So every source of a
# batch is parsed alone, with its batch's options and precompiled header, and so is every header
# that no source includes first (one that a source includes first is parsed alone with that
# source).
#
# The parse is syntax-only. Clang makes it, from a clang precompiled header of the same headers
# and options, two to three times faster than the build's g++ (loading g++'s precompiled header
# alone takes longer than clang's whole parse of most files); a file clang refuses is parsed
# again by the build's compiler with the build's own options, whose verdict counts (clang refuses
# some code g++ takes, among it a header of a library the program uses). The files are parsed by
# ninja in parallel, and again only when they or a header they read changed since they
# last passed. Run as:
#   cmake -DSOURCE_DIR=<checkout> -DBUILD_DIR=<build with compile_commands.json> -DWORK=<folder>
#         -DCLANG=<clang++> -DNINJA=<ninja> [-DJOBS=<parallel parses>] -P CheckAlone.cmake
cmake_policy(VERSION 3.25)
if(NOT SOURCE_DIR OR NOT BUILD_DIR OR NOT WORK OR NOT CLANG OR NOT NINJA)
  message(FATAL_ERROR "SOURCE_DIR, BUILD_DIR, WORK, CLANG and NINJA must be set")
endif()
if(NOT JOBS)
  cmake_host_system_information(RESULT JOBS QUERY NUMBER_OF_LOGICAL_CORES)
endif()
get_filename_component(SOURCE_DIR ${SOURCE_DIR} ABSOLUTE)

# A token as the shell reads it back.
function(shell_quote token out)
  if(token MATCHES "^[-A-Za-z0-9_./=+,:@%]+$")
    set(${out} "${token}" PARENT_SCOPE)
  else()
    string(REPLACE "'" "'\\''" token "${token}")
    set(${out} "'${token}'" PARENT_SCOPE)
  endif()
endfunction()

# Tokens as one line of a ninja file: quoted for the shell, then escaped for ninja.
function(ninja_line out)
  set(quoted)
  foreach(token ${ARGN})
    shell_quote("${token}" token)
    list(APPEND quoted "${token}")
  endforeach()
  list(JOIN quoted " " text)
  string(REPLACE "$" "$$" text "${text}")
  string(REPLACE " " "$ " text "${text}")
  string(REPLACE ":" "$:" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# Writes the file only when its text changes, so that ninja does not parse it again for nothing.
function(write_if_changed path text)
  if(EXISTS ${path})
    file(READ ${path} old)
    if(old STREQUAL text)
      return()
    endif()
  endif()
  file(WRITE ${path} "${text}")
endfunction()

# What a batch's command gives the parse alone: the build's compiler with the build's options
# (without the output and the file: `compiler`), the options for clang (without the precompiled
# header, which comes back apart as `pch`, and without warnings, which are not what this check is
# for: `options`) and those of them that a precompiled header depends on (`pch_options`: all but
# the folders searched).
function(batch_command command out_compiler out_options out_pch out_pch_options)
  separate_arguments(tokens UNIX_COMMAND "${command}")
  list(POP_FRONT tokens compiler)
  set(options)
  set(pch_options)
  set(pch "")
  set(previous "")
  set(skip FALSE)
  foreach(token ${tokens})
    if(skip)
      set(skip FALSE)
      continue()
    endif()
    if(token STREQUAL "-o" OR token STREQUAL "-c")
      set(skip TRUE)
      continue()
    endif()
    list(APPEND compiler ${token})
    if(previous STREQUAL "-include" AND token MATCHES "cmake_pch\\.hxx$")
      list(POP_BACK options)
      list(POP_BACK pch_options)
      set(pch ${token})
    elseif(NOT token MATCHES "^-W")
      list(APPEND options ${token})
      if(NOT previous MATCHES "^-(I|isystem)$" AND NOT token MATCHES "^-(I|isystem)")
        list(APPEND pch_options ${token})
      endif()
    endif()
    set(previous ${token})
  endforeach()
  set(${out_compiler} "${compiler}" PARENT_SCOPE)
  set(${out_options} "${options}" PARENT_SCOPE)
  set(${out_pch} "${pch}" PARENT_SCOPE)
  set(${out_pch_options} "${pch_options}" PARENT_SCOPE)
endfunction()

file(READ ${BUILD_DIR}/compile_commands.json database)
string(JSON count LENGTH "${database}")
math(EXPR last "${count} - 1")

# The batches' options form groups; the groups whose precompiled header is made of the same
# headers with the same options share a clang precompiled header.
set(groups)
set(pchs)
# (A macro, to set the group's variables where it is called; it takes the name of the variable
# holding the command, since a macro would take the text of an argument apart again.)
macro(add_group command_variable)
  batch_command("${${command_variable}}" compiler options pch pch_options)
  string(SHA1 group "${compiler}")
  string(SUBSTRING ${group} 0 12 group)
  if(NOT group IN_LIST groups)
    list(APPEND groups ${group})
    set(compiler_${group} "${compiler}")
    set(options_${group} "${options}")
    set(pch_${group} "")
    if(pch)
      string(SHA1 key "${pch};${pch_options}")
      string(SUBSTRING ${key} 0 12 key)
      if(NOT key IN_LIST pchs)
        list(APPEND pchs ${key})
        set(pch_source_${key} ${pch})
        set(pch_options_${key} "${options}")
      endif()
      set(pch_${group} ${key})
    endif()
  endif()
endmacro()

# Notes the group of a source for the headers beside it and, where none is beside them, for those
# in the folders above it: the first source noted for a folder wins.
macro(note_folder source)
  get_filename_component(folder ${source} DIRECTORY)
  if(NOT DEFINED folder_group_${folder})
    set(folder_group_${folder} ${group})
  endif()
  get_filename_component(above ${folder} DIRECTORY)
  while(above MATCHES "^${SOURCE_DIR}/" AND NOT DEFINED below_group_${above})
    set(below_group_${above} ${group})
    get_filename_component(above ${above} DIRECTORY)
  endwhile()
endmacro()

set(sources)
set(alone_sources)
foreach(i RANGE ${last})
  string(JSON file GET "${database}" ${i} file)
  if(NOT file MATCHES "/Unity/unity_[0-9]+_cxx\\.cxx$")
    if(file MATCHES "^${SOURCE_DIR}/")
      list(APPEND alone_sources ${i})
    endif()
    continue()  # compiled alone by the build itself
  endif()
  string(JSON command GET "${database}" ${i} command)
  add_group(command)
  file(STRINGS ${file} included REGEX "^#include \"")
  foreach(line ${included})
    string(REGEX REPLACE "^#include \"([^\"]+)\".*" "\\1" source "${line}")
    if(NOT EXISTS ${source})
      continue()  # removed since the build was set up
    endif()
    list(APPEND sources ${source})
    set(group_of_${source} ${group})
    note_folder(${source})
  endforeach()
endforeach()
# The options of a source the build compiles alone serve the headers of a folder without a batch.
foreach(i ${alone_sources})
  string(JSON file GET "${database}" ${i} file)
  get_filename_component(folder ${file} DIRECTORY)
  if(NOT DEFINED folder_group_${folder})
    string(JSON command GET "${database}" ${i} command)
    add_group(command)
    note_folder(${file})
  endif()
endforeach()

# The headers no source includes first: each is parsed alone through a source of one line, with
# the options of its own source (same name), else of a source in its folder, else of one below
# the nearest folder above (the support folder of a test program: a source of that program).
file(GLOB_RECURSE tree_files ${SOURCE_DIR}/*.cpp ${SOURCE_DIR}/*.h)
set(headers)
set(first_included)
foreach(path ${tree_files})
  file(RELATIVE_PATH inside ${SOURCE_DIR} ${path})
  string(REGEX REPLACE "/.*" "" top "${inside}")
  if(EXISTS ${SOURCE_DIR}/${top}/CMakeCache.txt OR inside MATCHES "^\\.")
    continue()  # a build folder
  endif()
  if(path MATCHES "\\.h$")
    list(APPEND headers ${inside})
  else()
    file(STRINGS ${path} first REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]" LIMIT_COUNT 1)
    if(first MATCHES "[\"<]([^\">]+)[\">]")
      list(APPEND first_included ${CMAKE_MATCH_1})
    endif()
  endif()
endforeach()
set(header_units)
foreach(header ${headers})
  if(header IN_LIST first_included)
    continue()
  endif()
  string(REGEX REPLACE "\\.h$" ".cpp" own ${SOURCE_DIR}/${header})
  set(group "")
  if(DEFINED group_of_${own})
    set(group ${group_of_${own}})
  else()
    get_filename_component(folder ${SOURCE_DIR}/${header} DIRECTORY)
    if(DEFINED folder_group_${folder})
      set(group ${folder_group_${folder}})
    endif()
    while(group STREQUAL "" AND folder MATCHES "^${SOURCE_DIR}/")
      if(DEFINED below_group_${folder})
        set(group ${below_group_${folder}})
      endif()
      get_filename_component(folder ${folder} DIRECTORY)
    endwhile()
  endif()
  if(group STREQUAL "")
    continue()  # not in this build (the fuzz targets')
  endif()
  set(unit ${WORK}/headers/${header}.cpp)
  write_if_changed(${unit} "#include \"${header}\"\n")
  list(APPEND header_units ${unit})
  set(group_of_${unit} ${group})
endforeach()

# The ninja file: the clang precompiled headers, then a stamp per file parsed alone.
ninja_line(clang ${CLANG})
set(ninja "ninja_required_version = 1.5\n\n")
# The templates the headers use are instantiated once in the precompiled header instead of in
# every file parsed with it, which halves a parse.
string(APPEND ninja "rule pch\n  command = ${clang} $options -w -fpch-instantiate-templates -x "
                    "c++-header $in -o $out -MD -MF $out.d -MT $out\n  depfile = $out.d\n"
                    "  deps = gcc\n  description = precompiled header $in\n\n")
string(APPEND ninja "rule alone\n  command = (${clang} $options -w -fsyntax-only $in -MD -MF "
                    "$out.d -MT $out 2>/dev/null || $compiler -w -fsyntax-only $in -MD -MF "
                    "$out.d -MT $out) && touch $out\n  depfile = $out.d\n  deps = gcc\n"
                    "  description = alone $in\n\n")
foreach(key ${pchs})
  ninja_line(source ${pch_source_${key}})
  ninja_line(options ${pch_options_${key}})
  string(APPEND ninja "build pch/${key}.pch: pch ${source}\n  options = ${options}\n\n")
endforeach()
foreach(group ${groups})
  set(key ${pch_${group}})
  set(needs_${group} "")
  set(uses "")
  if(key)
    set(needs_${group} " | pch/${key}.pch")
    set(uses -include-pch ${WORK}/pch/${key}.pch)
  endif()
  ninja_line(options_${group} ${uses} ${options_${group}})
  ninja_line(compiler_${group} ${compiler_${group}})
endforeach()
foreach(file ${sources} ${header_units})
  set(group ${group_of_${file}})
  file(RELATIVE_PATH stamp ${SOURCE_DIR} ${file})
  if(stamp MATCHES "^\\.\\./")
    file(RELATIVE_PATH stamp ${WORK} ${file})
  endif()
  ninja_line(stamp "stamps/${stamp}.ok")
  ninja_line(input ${file})
  string(APPEND ninja "build ${stamp}: alone ${input}${needs_${group}}\n"
                      "  options = ${options_${group}}\n  compiler = ${compiler_${group}}\n")
endforeach()
list(LENGTH sources source_count)
list(LENGTH header_units header_count)
write_if_changed(${WORK}/build.ninja "${ninja}")

execute_process(COMMAND ${NINJA} -C ${WORK} -k 0 -j ${JOBS}
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
  # The failures and the compiler's messages, without the progress lines.
  string(REGEX REPLACE "\\[[0-9]+/[0-9]+\\] [^\n]*\n" "" output "${output}")
  message("${output}")
  string(REGEX MATCHALL "FAILED: [^\n]+" failed "${output}")
  list(LENGTH failed failed_count)
  message(FATAL_ERROR "${failed_count} files do not compile alone (see above)")
endif()
message(STATUS "${source_count} sources and ${header_count} headers compile alone")
