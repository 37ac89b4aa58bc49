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
# some code g++ takes, among it a header of a library the program uses). Starting clang costs
# about as much as parsing a small source: its front end is run once for a batch of sources of
# the same options (the command the clang driver would run for one, given them all), and only
# when the batch fails is each of its sources parsed alone as above, to name the ones at fault.
# Batches are parsed again only when one of their sources or a header they read changed since
# they last passed.
#
# The batches are dealt out to PARTS parts, each parsed by a ninja of its own, so that ctest
# spreads them over its slots like any other tests:
#   cmake -DSOURCE_DIR=<checkout> -DBUILD_DIR=<build with compile_commands.json> -DWORK=<folder>
#         -DCLANG=<clang++> -DNINJA=<ninja> -DMODE=prepare -DPARTS=<n> [-DJOBS=<n>]
#         -P CheckAlone.cmake          (the batches and the precompiled headers)
#   cmake -DWORK=<folder> -DNINJA=<ninja> -DMODE=part -DPART=<k> -P CheckAlone.cmake
# Without MODE, both in one run: one part parsed with JOBS batches side by side.
cmake_policy(VERSION 3.25)
if(NOT WORK OR NOT NINJA)
  message(FATAL_ERROR "WORK and NINJA must be set")
endif()

# Parses the part's batches; fails naming every source that does not compile alone.
function(run_part part jobs)
  file(READ ${WORK}/part-${part}/count sources)
  execute_process(COMMAND ${NINJA} -C ${WORK}/part-${part} -k 0 -j ${jobs}
                  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT result EQUAL 0)
    # The compiler's messages, without ninja's progress lines and commands.
    string(REGEX REPLACE "\\[[0-9]+/[0-9]+\\] [^\n]*\n" "" output "${output}")
    string(REGEX REPLACE "FAILED: [^\n]*\n[^\n]*\n" "" output "${output}")
    message("${output}")
    string(REGEX MATCHALL "refused alone: [^\n]+" failed "${output}")
    list(LENGTH failed failed_count)
    message(FATAL_ERROR "${failed_count} files do not compile alone (see above)")
  endif()
  message(STATUS "${sources} sources compile alone")
endfunction()

if(MODE STREQUAL "part")
  run_part(${PART} 1)
  return()
endif()
if(NOT SOURCE_DIR OR NOT BUILD_DIR OR NOT CLANG)
  message(FATAL_ERROR "SOURCE_DIR, BUILD_DIR and CLANG must be set")
endif()
if(NOT PARTS)
  set(PARTS 1)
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

# A path as a ninja build statement writes it.
function(ninja_path out path)
  string(REPLACE "$" "$$" path "${path}")
  string(REPLACE " " "$ " path "${path}")
  string(REPLACE ":" "$:" path "${path}")
  set(${out} "${path}" PARENT_SCOPE)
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

# The front end's command for a batch of the group's sources: what the driver runs for one.
function(front_end_command group out)
  set(probe ${WORK}/probe.cpp)
  if(NOT EXISTS ${probe})
    file(WRITE ${probe} "")
  endif()
  set(uses)
  if(pch_${group})
    set(uses -include-pch ${WORK}/pch/${pch_${group}}.pch)
  endif()
  execute_process(COMMAND ${CLANG} "-###" ${uses} ${options_${group}} -w -fsyntax-only ${probe}
                  OUTPUT_VARIABLE driver ERROR_VARIABLE driver RESULT_VARIABLE result)
  string(REGEX MATCH "\"[^\"\n]*\" \"-cc1\"[^\n]*" line "${driver}")
  if(NOT result EQUAL 0 OR NOT line)
    message(FATAL_ERROR "${CLANG} does not tell its front end's command:\n${driver}")
  endif()
  separate_arguments(tokens UNIX_COMMAND "${line}")
  # Without the probe and its name; and freeing each source's tree, which the front end would
  # keep for a process that ends after one source.
  set(command)
  set(skip FALSE)
  foreach(token ${tokens})
    if(skip)
      set(skip FALSE)
    elseif(token STREQUAL "-main-file-name")
      set(skip TRUE)
    elseif(NOT token STREQUAL probe AND NOT token STREQUAL "-disable-free")
      list(APPEND command ${token})
    endif()
  endforeach()
  set(${out} "${command}" PARENT_SCOPE)
endfunction()

# The precompiled headers, made by a ninja of their own. The templates the headers use are
# instantiated once in the precompiled header instead of in every file parsed with it, which
# halves a parse.
ninja_line(clang ${CLANG})
set(ninja "ninja_required_version = 1.5\n\n")
string(APPEND ninja "rule pch\n  command = ${clang} $options -w -fpch-instantiate-templates -x "
                    "c++-header $in -o $out -MD -MF $out.d -MT $out\n  depfile = $out.d\n"
                    "  deps = gcc\n  description = precompiled header $in\n\n")
foreach(key ${pchs})
  set(options)
  foreach(option ${pch_options_${key}})
    if(NOT option MATCHES "^-D" OR option IN_LIST pch_defines_${key})
      list(APPEND options ${option})
    endif()
  endforeach()
  ninja_path(source ${pch_source_${key}})
  ninja_line(options ${options})
  string(APPEND ninja "build ${key}.pch: pch ${source}\n  options = ${options}\n\n")
endforeach()
write_if_changed(${WORK}/pch/build.ninja "${ninja}")

# A batch: the front end over all its sources; when it fails, each source alone, by clang and
# then by the build's compiler, whose refusal names the file. The depfile gathers what every
# source read.
string(CONCAT batch_rule "rule batch\n  command = ($front_end $in -dependency-file $out.d -MT $out "
               ">/dev/null 2>&1 || (: > $out.d; failed=0; for f in $in; do (${clang} "
               "$options -w -fsyntax-only $$f -MD -MF $out.d.1 -MT $out 2>/dev/null || "
               "$compiler -w -fsyntax-only $$f -MD -MF $out.d.1 -MT $out || "
               "(echo \"refused alone: $$f\" && false)) && cat $out.d.1 >> $out.d || "
               "failed=1; done; rm -f $out.d.1; exit $$failed)) && touch $out\n"
               "  depfile = $out.d\n  deps = gcc\n  description = alone $in\n\n")
foreach(group ${groups})
  set(key ${pch_${group}})
  set(needs_${group} "")
  set(uses "")
  if(key)
    ninja_path(pch_path ${WORK}/pch/${key}.pch)
    set(needs_${group} " | ${pch_path}")
    set(uses -include-pch ${WORK}/pch/${key}.pch)
  endif()
  front_end_command(${group} front_end)
  ninja_line(front_end_${group} ${front_end})
  ninja_line(options_${group} ${uses} ${options_${group}})
  ninja_line(compiler_${group} ${compiler_${group}})
endforeach()

# Batches of a dozen sources of one group, in the order of their paths, dealt out to the parts in
# turn.
set(batch_size 12)
foreach(part RANGE 1 ${PARTS})
  set(ninja_${part} "ninja_required_version = 1.5\n\n${batch_rule}")
  set(count_${part} 0)
endforeach()
set(part 1)
list(LENGTH sources source_count)
foreach(group ${groups})
  set(members)
  foreach(file ${sources})
    if(group_of_${file} STREQUAL group)
      list(APPEND members ${file})
    endif()
  endforeach()
  list(SORT members)
  list(LENGTH members left)
  while(left GREATER 0)
    set(batch)
    set(inputs)
    foreach(i RANGE 1 ${batch_size})
      if(NOT members)
        break()
      endif()
      list(POP_FRONT members file)
      list(APPEND batch ${file})
      ninja_path(input ${file})
      string(APPEND inputs " ${input}")
      math(EXPR count_${part} "${count_${part}} + 1")
    endforeach()
    list(GET batch 0 first)
    file(RELATIVE_PATH stamp ${SOURCE_DIR} ${first})
    if(stamp MATCHES "^\\.\\./")
      file(RELATIVE_PATH stamp ${WORK} ${first})
    endif()
    ninja_path(stamp "stamps/${stamp}.ok")
    string(APPEND ninja_${part} "build ${stamp}: batch${inputs}${needs_${group}}\n"
                                "  front_end = ${front_end_${group}}\n"
                                "  options = ${options_${group}}\n"
                                "  compiler = ${compiler_${group}}\n")
    list(LENGTH members left)
    math(EXPR part "${part} % ${PARTS} + 1")
  endwhile()
endforeach()
foreach(part RANGE 1 ${PARTS})
  write_if_changed(${WORK}/part-${part}/build.ninja "${ninja_${part}}")
  file(WRITE ${WORK}/part-${part}/count "${count_${part}}")
endforeach()

execute_process(COMMAND ${NINJA} -C ${WORK}/pch -j ${JOBS} RESULT_VARIABLE result
                OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the precompiled headers of the check cannot be made:\n${output}")
endif()
if(MODE STREQUAL "prepare")
  message(STATUS "${source_count} sources in ${PARTS} parts")
  return()
endif()
run_part(1 ${JOBS})
