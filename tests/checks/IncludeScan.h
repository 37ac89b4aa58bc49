#pragma once
// The headers each source includes, as a C++ preprocessor finds them: however an include is spelt
// (through a macro, a digraph, include_next, a path from the including file's folder or from an
// include folder) it counts as the file it opens, and one the preprocessor skips (inside #if 0)
// does not count. The scanner is clang-scan-deps, which reads every source in one run, or a
// compiler run once per source; each is asked for make's dependencies (-M), the headers it cannot
// find listed as written (-MG). The system's include folders are left out of the first reading,
// which is then many times faster, and their headers count by the names written; a source that
// cannot be read that way (a macro of a system header names what it includes) is read again
// with them.

#include <string>
#include <vector>

namespace treecheck {

struct ScanJob {
    // Absolute.
    std::string file;
    // -I, -D and -std flags of the compile.
    std::vector<std::string> flags;
    // The -I flags of the system's include folders, for the second reading.
    std::vector<std::string> systemFlags;
};

struct ScanResult {
    // Every header the source includes, directly or through others: the absolute path of each
    // found, the name as written of each not found.
    std::vector<std::string> headers;
    // What the scanner said when it could not read the source; empty when it could.
    std::string error;
};

// One result per job, in their order. `work` is a folder for the scanner's files.
std::vector<ScanResult> ScanIncludes(const std::string& scanner, const std::string& work,
                                     const std::vector<ScanJob>& jobs);

// The dependencies of make's rules ("a.o: a.cpp b.h \\\n c.h"), by target.
std::vector<std::pair<std::string, std::vector<std::string>>> MakeRules(const std::string& text);

}  // namespace treecheck
