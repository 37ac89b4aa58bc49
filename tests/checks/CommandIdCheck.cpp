#include "tests/checks/CommandIdCheck.h"

#include <algorithm>
#include <cctype>
#include <map>

#include "tests/checks/NamedNumbers.h"
#include "tests/checks/TreeFiles.h"

namespace treecheck {

namespace {

const char* const kFolders[] = {"app",   "core",   "platform", "shell",  "ui",     "report",
                                "forms", "ledger", "books",    "single", "assets", "business"};

bool IsTable(const std::string& file) {
    const std::string base = BaseName(file);
    return base == "CommandIds.h" || EndsWith(base, "Commands.h");
}

bool IsIdName(const std::string& name) {
    if (StartsWith(name, "ID_")) return true;
    if (name.size() < 2 || name[0] != 'k') return false;
    // k, then letters and digits, then "Command" somewhere among them.
    for (size_t i = 1; i < name.size(); ++i) {
        if (name.compare(i, 7, "Command") == 0) return true;
        if (!std::isalnum(static_cast<unsigned char>(name[i]))) return false;
    }
    return false;
}

}  // namespace

std::vector<std::string> CommandIdOffences(const std::string& root, int& ids) {
    // In the order of their paths: the first declaration of a number is the one a second is
    // compared with.
    std::vector<std::string> files;
    for (const char* folder : kFolders)
        for (const std::string& file : FilesBelow(root, folder, SourceEndings()))
            files.push_back(file);
    std::sort(files.begin(), files.end());
    NamedNumbers numbers;
    for (const std::string& file : files) numbers.Add(file, ReadFile(root + "/" + file));
    numbers.Resolve();

    std::vector<std::string> offences;
    std::map<long long, std::string> seen;
    ids = 0;
    for (const NamedNumber* each : numbers.All()) {
        const NamedNumber& number = *each;
        const bool idName = IsIdName(number.ShortName());
        if (number.alias) continue;
        // A template gives a number for each of its instances: an id is one name for one number.
        if (number.isTemplate && idName) {
            offences.push_back(number.file + ": " + number.name +
                               " is a variable template: give each id a name and a number of its "
                               "own");
            continue;
        }
        if (!number.value) {
            if (idName && number.mustRead)
                offences.push_back(number.file + ": " + number.name +
                                   " is given a number this check cannot read: write it as a "
                                   "number or as another id's name");
            continue;
        }
        const long long value = *number.value;
        const bool inRange = value >= 0x8000 && value <= 0xEFFF;
        // Any name in the range counts when it is a constant of an integer type; an id's name
        // counts whatever its type and constness.
        if (!idName && !(inRange && number.integerType && number.constant)) continue;
        const std::string declared =
            number.file + ": " + number.name + " = " + std::to_string(value);
        if (!IsTable(number.file)) {
            offences.push_back(declared + " is declared outside the tables of command ids");
            continue;
        }
        ++ids;
        const auto [first, added] = seen.insert({value, number.name + " (" + number.file + ")"});
        if (!added)
            offences.push_back(declared + " has the number of " + first->second +
                               ": declare it as an alias");
    }
    return offences;
}

}  // namespace treecheck
