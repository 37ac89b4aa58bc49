// The checks of the tree, run as `tree_check commands <checkout>` and
// `tree_check layering <checkout> <configured build> <clang-scan-deps or compiler>`: each prints
// what it refuses, one offence a line, and ends with 1 then; with 0 and a summary when it refuses
// nothing.

#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "tests/checks/CommandIdCheck.h"
#include "tests/checks/LayeringCheck.h"

namespace {

// Absolute, so that the paths the build gives can be told inside the checkout or not.
std::string Absolute(const char* path) {
    std::string absolute = std::filesystem::absolute(path).lexically_normal().generic_string();
    while (absolute.size() > 1 && absolute.back() == '/') absolute.pop_back();
    return absolute;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string check = argc >= 2 ? argv[1] : "";
    if (!(check == "commands" && argc == 3) && !(check == "layering" && argc == 5)) {
        std::cerr << "usage: tree_check commands <checkout>\n"
                     "       tree_check layering <checkout> <configured build> <scanner>\n";
        return 2;
    }
    const std::string root = Absolute(argv[2]);
    std::vector<std::string> offences;
    std::string passed;
    if (check == "commands") {
        int ids = 0;
        offences = treecheck::CommandIdOffences(root, ids);
        if (ids == 0)
            offences.push_back("no command id found: are the tables where this check looks?");
        passed = std::to_string(ids) + " command ids, each number declared once";
        if (!offences.empty()) std::cerr << "Command ids declared twice or outside their tables:\n";
    } else {
        offences = treecheck::LayeringOffences(root, Absolute(argv[3]), argv[4]);
        passed = "No include and no link against the build order";
        if (!offences.empty()) std::cerr << "Includes and links against the build order:\n";
    }
    for (const std::string& offence : offences) std::cerr << offence << "\n";
    if (!offences.empty()) return 1;
    std::cout << passed << "\n";
    return 0;
}
