# Fails when a source does not compile on its own. The build compiles the sources of a library in
# batches (KavoTargets.cmake): there a source that misses an include still compiles when an
# earlier source of its batch made the include (or declared what it uses), and the fault shows
# only once the file is compiled alone, as with KAVO_UNITY_BUILD=OFF or after a batch was split.
# So every source of a batch but the first (which the build already compiles as it would alone)
# is parsed alone, with its batch's options and precompiled header, as KAVO_UNITY_BUILD=OFF
# compiles it. Headers are not parsed alone: a batch hides nothing in a header that compiling its
# sources alone would show, and the parse of each source is what the check costs.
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
  # The processors this process may run on (nproc heeds the affinity mask, as on a CI machine
  # limited to some of the host's cores); the host's count where nproc is missing.
  execute_process(COMMAND nproc OUTPUT_VARIABLE JOBS OUTPUT_STRIP_TRAILING_WHITESPACE
                  RESULT_VARIABLE nproc_result ERROR_QUIET)
  if(NOT nproc_result EQUAL 0 OR NOT JOBS MATCHES "^[0-9]+$")
    cmake_host_system_information(RESULT JOBS QUERY NUMBER_OF_LOGICAL_CORES)
  endif()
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

# The batches' options form groups. The groups whose precompiled header is made of the same headers
# with the same options but for the macros they define share a clang precompiled header, made
# with the macros all of them define: the others (a library's own, such as the folder of the
# checkout a test program reads) are not read by the headers precompiled, and clang takes them
# from each parse's command line. One precompiled header less spares more than the parses of
# the few files that differ most cost.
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
      set(defines ${pch_options})
      list(FILTER defines INCLUDE REGEX "^-D")
      list(FILTER pch_options EXCLUDE REGEX "^-D")
      string(SHA1 key "${pch};${pch_options}")
      string(SUBSTRING ${key} 0 12 key)
      if(NOT key IN_LIST pchs)
        list(APPEND pchs ${key})
        set(pch_source_${key} ${pch})
        set(pch_options_${key} "${options}")
        set(pch_defines_${key} "${defines}")
      else()
        # The macros every group of the header defines.
        set(common)
        foreach(define ${pch_defines_${key}})
          if(define IN_LIST defines)
            list(APPEND common ${define})
          endif()
        endforeach()
        set(pch_defines_${key} "${common}")
      endif()
      set(pch_${group} ${key})
    endif()
  endif()
endmacro()

# The sources of each batch after its first; the others the build compiles alone itself.
set(sources)
foreach(i RANGE ${last})
  string(JSON file GET "${database}" ${i} file)
  if(NOT file MATCHES "/Unity/unity_[0-9]+_cxx\\.cxx$")
    continue()
  endif()
  file(STRINGS ${file} included REGEX "^#include \"")
  list(POP_FRONT included)
  if(NOT included)
    continue()
  endif()
  string(JSON command GET "${database}" ${i} command)
  add_group(command)
  foreach(line ${included})
    string(REGEX REPLACE "^#include \"([^\"]+)\".*" "\\1" source "${line}")
    if(NOT EXISTS ${source})
      continue()  # removed since the build was set up
    endif()
    list(APPEND sources ${source})
    set(group_of_${source} ${group})
  endforeach()
endforeach()

# The ninja file: the clang precompiled headers, then a stamp per source parsed alone.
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
  set(options)
  foreach(option ${pch_options_${key}})
    if(NOT option MATCHES "^-D" OR option IN_LIST pch_defines_${key})
      list(APPEND options ${option})
    endif()
  endforeach()
  ninja_line(source ${pch_source_${key}})
  ninja_line(options ${options})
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
foreach(file ${sources})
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
message(STATUS "${source_count} sources compile alone")
