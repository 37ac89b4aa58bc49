#pragma once
// Fails when a folder includes a header of a folder later in the build order: platform never
// includes the system's classes, core never ui or shell, ui never shell, a module never a later
// module. The order is the order in which the top-level CMakeLists.txt adds the subsystems, so
// that a new module is checked from its first file. A module's model (cmake/ModelFolders.cmake)
// includes only platform/io, platform/db, core and the models of its own and earlier modules, and
// no header of Qt but Qt Core's; nor do platform/io, platform/db and core. A module's windows
// include no window or document of another module (the modules are KAVO_MODULES): what two
// modules share is a model or lies one layer down.
//
// What a source includes is what the preprocessor opens for it (IncludeScan.h), directly or
// through other headers, with the include folders and definitions the build compiles it with: so
// an include counts however it is spelt. An offence is reported where it is written: a source
// including a header that itself includes what neither may is not reported beside that header.
//
// The links follow the same rules, read from what CMake holds once it has run every CMake file
// (BuildModel.h): however a link is written, it counts as what it links. No target links a
// library of a later folder, a model links only platform/io, platform/db, core, Qt Core and the
// models of its own and earlier modules, and a module's targets link no other module's library
// but its model. A link names what is used: a library of the subsystems links no library of the
// tree none of whose headers its sources include. And a CMakeLists.txt of the folders that the
// configure never reads is refused, since what it says is not what the build does.

#include <string>
#include <vector>

namespace treecheck {

// `root`: the checkout; `build`: a configure of it (ConfiguredCopy.cmake); `scanner`:
// clang-scan-deps or a C++ compiler.
std::vector<std::string> LayeringOffences(const std::string& root, const std::string& build,
                                          const std::string& scanner);

}  // namespace treecheck
