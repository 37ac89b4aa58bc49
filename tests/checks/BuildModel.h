#pragma once
// What a configured build of the checkout says of itself, so that the layering check judges what
// the build does rather than how its files are written: through CMake's file API, the targets
// (the folder each is defined in, the files it builds, the include folders and definitions it
// compiles them with, where each link to another target was made) and every CMake list the
// configure read; through the facts TargetFacts.cmake wrote during that configure, the order of
// the folders, the models and modules, and what each target links as CMake holds it.
//
// The build folder must have been configured with the query TargetFacts.cmake names (see
// tests/checks/ConfiguredCopy.cmake, which does both).

#include <map>
#include <set>
#include <string>
#include <vector>

namespace treecheck {

struct BuildTarget {
    std::string name;
    // "STATIC_LIBRARY", "EXECUTABLE", ...
    std::string type;
    // The folder whose CMake list defines it, relative to the checkout ("" for the top).
    std::string folder;
    // Where it is defined ("books/BooksModel.cmake:3"): the innermost place in the checkout's
    // folders, past the helpers of cmake/.
    std::string definedAt;
    // The checkout's files it builds or lists (sources and headers), relative to the checkout.
    std::vector<std::string> files;
    // How it compiles them: absolute include folders, definitions ("NAME" or "NAME=value"), the
    // C++ standard ("20").
    std::vector<std::string> includes;
    std::vector<std::string> defines;
    std::string standard;
    // What it links, as CMake holds it: target names, Qt's and other imported targets, library
    // files and -l flags.
    std::vector<std::string> links;
    // For a linked target of the build, where the link was made.
    std::map<std::string, std::string> linkedAt;

    bool IsLibrary() const { return type.find("LIBRARY") != std::string::npos; }
};

struct BuildModel {
    // Set when the build could not be read; the rest is then empty.
    std::string error;
    // The folders the top-level list adds, in its order.
    std::vector<std::string> order;
    // cmake/ModelFolders.cmake: the modules with a model, the modules, each model's folders and
    // the pattern of paths left out of every model.
    std::vector<std::string> models;
    std::vector<std::string> modules;
    std::map<std::string, std::vector<std::string>> modelFolders;
    std::string modelExclude;
    std::vector<BuildTarget> targets;
    // What link_libraries() gave the targets of a folder.
    std::map<std::string, std::vector<std::string>> folderLinks;
    // The CMake files of the checkout the configure read, relative to it.
    std::set<std::string> listsRead;
};

// `root` and `build` absolute.
BuildModel ReadBuild(const std::string& root, const std::string& build);

}  // namespace treecheck
