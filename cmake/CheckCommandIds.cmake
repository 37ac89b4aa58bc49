# Fails when two command ids share a number without one being declared an alias of the other.
# The command ids live in the tables of command ids (ui/frames/CommandIds.h, the framework's and
# the print loop's headers below it, and one *Commands.h per module); an id is declared there as
# `constexpr int ID_NAME = <number>;`, an alias as `constexpr int ID_OTHER = ID_NAME;` (possibly
# qualified). Every other way of giving a name a number is read as well and held to the same
# rules: a constant (`const`, `constexpr`, `static`, of any integer type, with `=`, braces or
# parentheses, in decimal or hexadecimal), a member of an enum (plain or `enum class`, on one line
# or many, the members without a number counting on from the one before) and a `#define` of a
# number. A name is a command id when it starts with ID_ or is a k...Command... constant, and any
# name is when its number lies where the framework's command and control ids lie (0x8000 to
# 0xEFFF). An id declared with a number anywhere but in the tables is reported as well, so that no
# table grows beside these. Run as: cmake -DSOURCE_DIR=<checkout> -P CheckCommandIds.cmake
if(NOT SOURCE_DIR)
  message(FATAL_ERROR "SOURCE_DIR is not set")
endif()

set(folders app core platform shell ui report forms ledger books single assets business)
set(patterns "")
foreach(folder ${folders})
  list(APPEND patterns ${SOURCE_DIR}/${folder}/*.h ${SOURCE_DIR}/${folder}/*.cpp)
endforeach()
file(GLOB_RECURSE files RELATIVE ${SOURCE_DIR} ${patterns})

set(name "[A-Za-z_][A-Za-z0-9_]*")
set(number "(0[xX][0-9A-Fa-f]+|[0-9]+)[uUlL]*")
set(space "[ \t\n]*")
# The text is read with every line end doubled and every ";" turned into two line ends, so that a
# match may take the line end after it and the next declaration still starts after one.
# A constant: words, then "=", "{" or "(" and a number; the words say below whether it is one.
set(constant "\n[ \t]*([A-Za-z_][^={}()\n]*[A-Za-z0-9_])${space}(=|\\{|\\()${space}${number}[^\n]*\n")
# The qualifiers and the integer types a constant is declared with (not the character types: a
# char16_t of 0x8000 is a text marker, not an id).
set(qualifier "^(static|inline|extern|constexpr|constinit|const)$")
set(integer "^((std::)?(u)?int(8|16|32|64)_t|int|long|short|unsigned|signed|auto|UINT|uint|WORD|DWORD|q(u)?int(8|16|32|64))$")
set(enumeration "(^|[^A-Za-z0-9_])enum[ \t\n][^{}=()\n]*${space}\\{([^{}]*)\\}")
set(definition "\n[ \t]*#[ \t]*define[ \t]+(${name})[ \t]+\\(?[ \t]*${number}[ \t]*\\)?[ \t]*\n")

set(offences "")
set(count 0)

# Reads "NAME = number" (or NAME{number}, NAME(number)) into id and value; value is empty for
# anything else (an alias, an expression), and id too for what is no declarator at all.
macro(read_declarator text)
  set(id "")
  set(value "")
  if("${text}" MATCHES "^${space}(${name})${space}[={(]${space}${number}${space}[})]?${space}$")
    set(id ${CMAKE_MATCH_1})
    set(value ${CMAKE_MATCH_2})
  elseif("${text}" MATCHES "^${space}(${name})${space}(=.*)?$")
    set(id ${CMAKE_MATCH_1})
  endif()
endmacro()

# Holds one declaration of a name with a number to the rules.
function(declared file table id value)
  math(EXPR decimal "${value}")
  if(NOT id MATCHES "^ID_" AND NOT id MATCHES "^k[A-Za-z0-9]*Command"
     AND (decimal LESS 32768 OR decimal GREATER 61439))
    return()
  endif()
  if(NOT table)
    list(APPEND offences "${file}: ${id} = ${decimal} is declared outside the tables of command ids")
  else()
    math(EXPR count "${count} + 1")
    get_property(seen GLOBAL PROPERTY command_${decimal})
    if(seen)
      list(APPEND offences
           "${file}: ${id} = ${decimal} has the number of ${seen}: declare it as an alias")
    else()
      set_property(GLOBAL PROPERTY command_${decimal} "${id} (${file})")
    endif()
  endif()
  set(offences "${offences}" PARENT_SCOPE)
  set(count ${count} PARENT_SCOPE)
endfunction()

foreach(file ${files})
  file(READ ${SOURCE_DIR}/${file} text)
  if(NOT text MATCHES "[=({ \t][ \t\r\n]*${number}")
    continue()
  endif()
  get_filename_component(base ${file} NAME)
  set(table FALSE)
  if(base STREQUAL "CommandIds.h" OR base MATCHES "Commands\\.h$")
    set(table TRUE)
  endif()
  # Comments say nothing the compiler reads; ";", brackets and backslashes would upset the lists
  # the matches are kept in.
  string(REGEX REPLACE "/\\*([^*]|\\*+[^*/])*\\*+/" " " text "${text}")
  string(REGEX REPLACE "//[^\n]*" "" text "${text}")
  string(REGEX REPLACE "[][\\\r]" " " text "${text}")
  string(REPLACE "\n" "\n\n" text "\n${text}\n")
  string(REPLACE ";" "\n\n" text "${text}")

  string(REGEX MATCHALL "${definition}" found "${text}")
  foreach(match ${found})
    if(match MATCHES "${definition}")
      declared(${file} ${table} ${CMAKE_MATCH_1} ${CMAKE_MATCH_2})
    endif()
  endforeach()

  string(REGEX MATCHALL "${constant}" found "${text}")
  foreach(match ${found})
    if(NOT match MATCHES "${constant}")
      continue()
    endif()
    set(head "${CMAKE_MATCH_1}")
    string(FIND "${match}" "${CMAKE_MATCH_2}" at)
    string(SUBSTRING "${match}" ${at} -1 rest)
    string(REGEX REPLACE "[ \t\n]+" ";" words "${head}")
    list(POP_BACK words id)
    set(constness FALSE)
    set(typed FALSE)
    foreach(word ${words})
      if(word MATCHES "${qualifier}")
        if(word MATCHES "^const")
          set(constness TRUE)
        endif()
      elseif(word MATCHES "${integer}")
        set(typed TRUE)
      else()
        set(typed FALSE)  # a type of another kind (QString, double, char16_t): no id
        break()
      endif()
    endforeach()
    if(NOT constness OR NOT typed OR NOT id MATCHES "^${name}$")
      continue()
    endif()
    # The first declarator is the name and the number found; the others follow after commas.
    string(REPLACE "," ";" parts "${id}${rest}")
    foreach(part ${parts})
      read_declarator("${part}")
      if(NOT value STREQUAL "")
        declared(${file} ${table} ${id} ${value})
      endif()
    endforeach()
  endforeach()

  string(REGEX MATCHALL "${enumeration}" found "${text}")
  foreach(match ${found})
    if(NOT match MATCHES "${enumeration}")
      continue()
    endif()
    string(REPLACE "," ";" members "${CMAKE_MATCH_2}")
    set(next 0)  # a member without a number is one more than the one before, the first 0
    foreach(member ${members})
      read_declarator("${member}")
      if(id STREQUAL "")
        continue()  # the empty piece after a last comma
      elseif(NOT value STREQUAL "")
        math(EXPR value "${value}")
      elseif(member MATCHES "=")
        set(next "")  # an alias or an expression: what follows counts from a number not read
        continue()
      elseif(next STREQUAL "")
        continue()
      else()
        set(value ${next})
      endif()
      declared(${file} ${table} ${id} ${value})
      math(EXPR next "${value} + 1")
    endforeach()
  endforeach()
endforeach()

if(count EQUAL 0)
  message(FATAL_ERROR "no command id found: are the tables of command ids where this check looks?")
endif()
if(offences)
  list(JOIN offences "\n" text)
  message(FATAL_ERROR "Command ids declared twice or outside their tables:\n${text}")
endif()
message(STATUS "${count} command ids, each number declared once")
