/*
 * Reads and lists files for the tree checks and takes paths apart as plain text. Only the reading,
 * testing and listing calls touch the disk; the path functions look at characters alone, so they
 * answer the same for a file that does not exist. Nothing is kept between calls but the fixed list
 * of endings, which suits the last argument of FilesBelow.
 */
#include "tests/checks/TreeFiles.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace treecheck {

namespace fs = std::filesystem;

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool IsFile(const std::string& path) {
    std::error_code error;
    return fs::is_regular_file(path, error);
}

std::vector<std::string> FilesBelow(const std::string& root, const std::string& folder,
                                    const std::vector<std::string>& endings) {
    std::vector<std::string> found;
    std::error_code error;
    const fs::path start = fs::path(root) / folder;
    if (!fs::is_directory(start, error)) return found;
    for (fs::recursive_directory_iterator it(start, error), end; !error && it != end;
         it.increment(error)) {
        if (!it->is_regular_file(error)) continue;
        const std::string name = it->path().filename().string();
        for (const std::string& ending : endings) {
            if (EndsWith(name, ending)) {
                found.push_back(it->path().lexically_relative(root).generic_string());
                // One match is enough: a name that fits two endings is still listed once.
                break;
            }
        }
    }
    // A directory walk has no fixed order, so sorting keeps the result the same on every system.
    std::sort(found.begin(), found.end());
    return found;
}

std::string NormalPath(const std::string& path) {
    std::vector<std::string> parts;
    std::stringstream in(path);
    std::string part;
    while (std::getline(in, part, '/')) {
        if (part.empty() || part == ".") continue;
        // Only a real folder is taken back: "a/../../b" drops "a", keeps the second ".." and gives
        // "../b".
        if (part == ".." && !parts.empty() && parts.back() != "..")
            parts.pop_back();
        else
            parts.push_back(part);
    }
    std::string joined;
    for (const std::string& each : parts) joined += (joined.empty() ? "" : "/") + each;
    return joined;
}

std::string FolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

std::string BaseName(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool StartsWith(const std::string& text, const std::string& head) {
    return text.compare(0, head.size(), head) == 0;
}

bool EndsWith(const std::string& text, const std::string& tail) {
    // The size test comes first because the unsigned subtraction below would wrap for a text
    // shorter than the tail.
    return text.size() >= tail.size() &&
           text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

const std::vector<std::string>& SourceEndings() {
    static const std::vector<std::string> endings = {".h",   ".hh",  ".hpp", ".hxx", ".inc", ".inl",
                                                     ".ipp", ".tcc", ".cpp", ".cc",  ".cxx", ".c"};
    return endings;
}

}  // namespace treecheck
