// Trimming a double-byte character cut in half at the end of a text.
#include <gtest/gtest.h>

#include "core/text/TrimBrokenDbcsTail.h"
#include "platform/io/Gbk.h"

namespace {

TEST(TrimBrokenDbcsTailTest, RemovesOnlyALoneLeadByte) {
    const struct {
        QByteArray bytes;
        QByteArray trimmed;
    } cases[] = {
        {"AB", "AB"},
        {"", ""},
        {"\xB0\xA1", "\xB0\xA1"},
        {"A\xB0", "A"},
        {"\xB0\xA1\xB0", "\xB0\xA1"},
        // A byte of 0x80 or more always starts a pair, so "A" here is its trail byte.
        {"\xB0"
         "A",
         "\xB0"
         "A"},
    };
    for (const auto& c : cases) EXPECT_EQ(TrimBrokenDbcsTail(c.bytes), c.trimmed);
}

TEST(TrimBrokenDbcsTailTest, TextDecodedFromACutLosesTheBrokenCharacter) {
    const QByteArray cut = platform::io::ToGbk(QStringLiteral("会计")).left(3);
    EXPECT_EQ(TrimBrokenDbcsTail(platform::io::FromGbk(cut)), QStringLiteral("会"));
    EXPECT_EQ(platform::io::FromGbk(TrimBrokenDbcsTail(cut)), QStringLiteral("会"));
    EXPECT_EQ(TrimBrokenDbcsTail(QStringLiteral("会计")), QStringLiteral("会计"));
    EXPECT_EQ(TrimBrokenDbcsTail(QStringLiteral("AB")), QStringLiteral("AB"));
}

}  // namespace
