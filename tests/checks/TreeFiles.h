#pragma once
// The files of a checkout as the tree checks read them: paths relative to the checkout, with "/"
// between folders, "." and ".." resolved by their text (a header need not exist to be judged by
// where its path points).

#include <string>
#include <vector>

namespace treecheck {

// The whole file; empty when it cannot be read.
std::string ReadFile(const std::string& path);
bool IsFile(const std::string& path);

// The regular files below `root`/`folder` (subfolders included) whose names end in one of
// `endings`, relative to `root`, sorted.
std::vector<std::string> FilesBelow(const std::string& root, const std::string& folder,
                                    const std::vector<std::string>& endings);

// "a/./b/../c//d" → "a/c/d"; a path climbing above its start keeps its leading "..".
std::string NormalPath(const std::string& path);
// The folder part of a relative path ("a/b/c.h" → "a/b", "c.h" → "").
std::string FolderOf(const std::string& path);
// The name after the last "/".
std::string BaseName(const std::string& path);
bool StartsWith(const std::string& text, const std::string& head);
bool EndsWith(const std::string& text, const std::string& tail);

// The file endings of C++ sources and of the files they include, whatever the build compiles.
const std::vector<std::string>& SourceEndings();

}  // namespace treecheck
