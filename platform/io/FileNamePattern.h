#pragma once
// File-name patterns as the system writes them ("*.KVD", "????.kvd", "*.*"): "*" stands for any
// run of characters, "?" for one character, and letters match without regard to case, so that
// "2007.kvd" is found by "*.KVD". As on the system's own platform, a pattern ending in ".*" also
// matches a name without any ".", so "*.*" matches every name.

#include <QString>

namespace platform::io {

bool MatchesFilePattern(const QString& fileName, const QString& pattern);

}  // namespace platform::io
