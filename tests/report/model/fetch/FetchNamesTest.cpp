// The ledgers' fetch-function names: normal forms, capitals, and the digits a name carries.

#include <gtest/gtest.h>

#include "report/fetch/FetchNames.h"

namespace {

// Both functions change the name they are given, so each call starts from a fresh string.
TEST(FetchNames, NormalFormsAndDigits) {
    struct Case {
        const char* name;
        const char* normal;
        int result;
    };
    // In these cases 1 goes with a known name in small letters, 0 with one in capitals and -1 with
    // an unknown one, which keeps its text. Letters may be swapped or missing: "jf" becomes "fj",
    // and "y" becomes "yjm".
    const Case cases[] = {
        {"FJ", "fj", 0},    {"fj", "fj", 1},  {"abc", "abc", -1}, {"jf", "fj", 1},
        {"f", "fj", 1},     {"n", "nj", 1},   {"nd", "nd", 1},    {"fx", "fx", -1},
        {"yd", "ydm", 1},   {"yc", "yjc", 1}, {"ymd", "ydm", 1},  {"yx", "yx", -1},
        {"yjmx", "yjm", 1}, {"y", "yjm", 1},  {"T", "tjm", 0},    {"yjx", "yjx", -1},
        {"", "", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QString name = QString::fromUtf8(c.name);
        EXPECT_EQ(ParseLedgerFetchName(name), c.result);
        EXPECT_EQ(name, QString::fromUtf8(c.normal));
    }
    QString name = QStringLiteral("ye12");
    QString digits;
    EXPECT_EQ(SplitFetchNameDigits(name, digits), 1);
    EXPECT_EQ(name + u'|' + digits, QStringLiteral("ye|12"));
    name = QStringLiteral("y1e");
    // The name is cut at its first digit, and the result is 0 because the rest, "1e", is not all
    // digits.
    EXPECT_EQ(SplitFetchNameDigits(name, digits), 0);
    EXPECT_EQ(name + u'|' + digits, QStringLiteral("y|1e"));
    name = QStringLiteral("yjm");
    // The digits still hold "1e" from the call before, so this also shows that a name without
    // digits empties them.
    EXPECT_EQ(SplitFetchNameDigits(name, digits), 1);
    EXPECT_EQ(name + u'|' + digits, QStringLiteral("yjm|"));
}

}  // namespace
