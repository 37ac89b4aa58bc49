// File name patterns as the system's file search matches them.
#include <gtest/gtest.h>

#include "platform/io/FileNamePattern.h"

using platform::io::MatchesFilePattern;

// Runs a table of names and patterns through the matcher; a row that fails prints its name and
// pattern, and the rows after it still run.
TEST(FileNamePattern, MatchesLikeTheSystemsFileSearch) {
    struct Case {
        const char* name;
        const char* pattern;
        bool matches;
    };
    const Case cases[] = {
        {"2007.KVD", "*.kvd", true},
        {"2007.kvd", "*.KVD", true},
        {"2007.kvd", "????.kvd", true},
        {"207.kvd", "????.kvd", false},
        {"2007.kvd.bak", "*.kvd", false},
        {"报表.QXR", "*.qxr", true},
        {"报表.QXR", "报?.QXR", true},
        {"a.b.c", "*.c", true},
        {"abc", "*.*", true},
        {"abc", "a*.*", true},
        {"abc", "b*.*", false},
        {"", "*", true},
        {"", "?", false},
        {"aaaaaaaaaaaaaaaaaaaaaaaaaaaaab", "*a*a*a*a*a*a*a*c", false},
        {"sub.BSJ", "*.BSJ", true},
        {"sub.BSJX", "*.BSJ", false},
        {"[x].kvd", "[x].kvd", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MatchesFilePattern(QString::fromUtf8(c.name), QString::fromUtf8(c.pattern)),
                  c.matches)
            << c.name << " ~ " << c.pattern;
}
