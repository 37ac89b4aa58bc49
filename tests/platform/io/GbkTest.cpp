// GBK encoding and decoding of texts.
#include <gtest/gtest.h>

#include "platform/io/Gbk.h"

using namespace platform::io;

// Checks the conversion between Qt texts and GBK bytes, where an ASCII character takes one byte
// and a Chinese one two. Lengths, cuts and offsets are counted in those bytes, not in characters.
TEST(Gbk, EncodesAndDecodesChineseAndAscii) {
    const QString text = QStringLiteral("会计ab凭证");
    bool ok = false;
    const QByteArray bytes = ToGbk(text, &ok);
    EXPECT_TRUE(ok);
    // Four Chinese characters and two letters: 4 * 2 + 2 = 10.
    EXPECT_EQ(bytes.size(), 10);
    EXPECT_EQ(uint8_t(bytes[0]), 0xBB);  // 会 = 0xBBE1
    EXPECT_EQ(uint8_t(bytes[1]), 0xE1);
    EXPECT_EQ(FromGbk(bytes), text);
    EXPECT_EQ(GbkCode(u'会'), 0xBBE1);
}

TEST(Gbk, RefusesCharactersOutsideGbk) {
    bool ok = true;
    ToGbk(QString::fromUtf8("a\U0001F600"), &ok);
    EXPECT_FALSE(ok);
    EXPECT_FALSE(IsGbkText(QString::fromUtf8("\U0001F600")));
    EXPECT_TRUE(IsGbkText(QStringLiteral("科目 1001")));
}

TEST(Gbk, LengthAndCutsNeverSplitACharacter) {
    const QString text = QStringLiteral("a会计b");
    EXPECT_EQ(GbkLength(text), 6);
    // Two bytes would hold a and half of 会, so the cut goes back to the whole character before.
    EXPECT_EQ(GbkLeft(text, 2), QStringLiteral("a"));
    EXPECT_EQ(GbkLeft(text, 3), QStringLiteral("a会"));
    EXPECT_EQ(GbkLeft(text, 100), text);
    // a fills byte 0 and 会 bytes 1 and 2, so byte 3 begins 计, at index 2.
    EXPECT_EQ(GbkOffsetToIndex(text, 3), 2);
}

TEST(Gbk, LoneLeadByteDecodesAsReplacement) {
    QByteArray bytes("ab\xBB", 3);
    EXPECT_EQ(FromGbk(bytes), QStringLiteral("ab") + QChar(0xFFFD));
}
