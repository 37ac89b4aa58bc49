/*
 * Case-folds name and pattern, then matches them with a single pass that backs up only to the
 * latest star.
 */
#include "platform/io/FileNamePattern.h"

namespace platform::io {
namespace {

// Greedy matching with one remembered star: linear in practice, never exponential.
bool Match(const QString& name, const QString& pattern) {
    qsizetype n = 0, p = 0, starP = -1, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == u'?' || pattern[p] == name[n])) {
            ++n;
            ++p;
        } else if (p < pattern.size() && pattern[p] == u'*') {
            starP = p++;
            starN = n;
        } else if (starP >= 0) {
            // The star takes one more character and matching resumes behind it: "aab" against
            // "*ab" fails at the second "a", then succeeds from there.
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == u'*') ++p;
    return p == pattern.size();
}

}  // namespace

bool MatchesFilePattern(const QString& fileName, const QString& pattern) {
    const QString name = fileName.toCaseFolded();
    const QString folded = pattern.toCaseFolded();
    if (Match(name, folded)) return true;
    // For "readme" and "*.*" the pattern is retried as "*".
    return folded.endsWith(QStringLiteral(".*")) && !name.contains(u'.') &&
           Match(name, folded.chopped(2));
}

}  // namespace platform::io
