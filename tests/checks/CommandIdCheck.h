#pragma once
// Fails when two command ids share a number without one being declared an alias of the other.
// The command ids live in the tables of command ids (ui/frames/CommandIds.h, the framework's and
// the print loop's headers below it, and one *Commands.h per module); an id is declared there as
// `constexpr int ID_NAME = <number>;`, an alias as `constexpr int ID_OTHER = ID_NAME;` (possibly
// qualified). Every other way C++ has of giving a name a number is read as well and held to the
// same rules (NamedNumbers.h: constants, enum members, macros with or without arguments,
// variable templates and std::integral_constant, in any base, with digit separators, as
// expressions of numbers and other names). An id declared as a variable template is refused. A name
// is a command id when it starts with ID_ or is a k...Command... constant, and any name is when its
// number lies where the framework's command and control ids lie (0x8000 to 0xEFFF). An id declared
// with a number anywhere but in the tables is reported, so that no table grows beside these, and so
// is an id whose number cannot be read.

#include <string>
#include <vector>

namespace treecheck {

// The offences in the sources below `root`; `ids` receives the number of ids in the tables.
std::vector<std::string> CommandIdOffences(const std::string& root, int& ids);

}  // namespace treecheck
