#pragma once
// Fails when a folder includes a header of a folder later in the build order: platform never
// includes the system's classes, core never ui or shell, ui never shell, a module never a later
// module. The order is the subsystem list of the top-level CMakeLists.txt, so that a new module
// is checked from its first file. A module's model (cmake/ModelFolders.cmake) includes only
// platform/io, platform/db, core and the models of its own and earlier modules, and no header of
// Qt's widgets, GUI or printing. A module's windows include no window or document of another
// module (the modules are KAVO_MODULES): what two modules share is a model or lies one layer
// down. A header counts by where its path leads, however it is spelt: in quotes or angle
// brackets, from the checkout or from the including file's folder, through "." and "..".
//
// The links follow the same rules, in every CMake file of the folders and in every command that
// links (the kavo_* helpers, target_link_libraries, link_libraries; through variables, aliases,
// generator expressions and loops, on any number of lines): no target links a library of a later
// folder, a model links only platform/io, platform/db, core, Qt Core and the models of its own
// and earlier modules, and a module's targets link no other module's library but its model. And
// a link names what is used: a library that has sources links no library of the tree none of
// whose headers they include.

#include <string>
#include <vector>

namespace treecheck {

std::vector<std::string> LayeringOffences(const std::string& root);

}  // namespace treecheck
