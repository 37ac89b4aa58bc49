// The checks of the tree, run as `tree_check commands|layering <checkout>`: each prints what it
// refuses, one offence a line, and ends with 1 then; with 0 and a summary when it refuses nothing.

#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "tests/checks/CommandIdCheck.h"
#include "tests/checks/LayeringCheck.h"

int main(int argc, char** argv) {
    const std::string check = argc == 3 ? argv[1] : "";
    if (check != "commands" && check != "layering") {
        std::cerr << "usage: tree_check commands|layering <checkout>\n";
        return 2;
    }
    // Absolute, so that paths the CMake files build from variables lead into the checkout.
    std::string root = std::filesystem::absolute(argv[2]).lexically_normal().generic_string();
    while (root.size() > 1 && root.back() == '/') root.pop_back();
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
        offences = treecheck::LayeringOffences(root);
        passed = "No include and no link against the build order";
        if (!offences.empty()) std::cerr << "Includes and links against the build order:\n";
    }
    for (const std::string& offence : offences) std::cerr << offence << "\n";
    if (!offences.empty()) return 1;
    std::cout << passed << "\n";
    return 0;
}
