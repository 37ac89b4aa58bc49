// The pinyin initials of Chinese characters.
#include <gtest/gtest.h>

#include "core/text/Pinyin.h"
#include "platform/io/Gbk.h"

namespace {

QString FromGbkCode(unsigned code) {
    const char bytes[2] = {char(code >> 8), char(code & 0xFF)};
    return platform::io::FromGbk(bytes, 2);
}

TEST(PinyinInitials, TakesTheInitialsOfChineseCharactersOnly) {
    EXPECT_EQ(PinyinInitials("会计ab凭证"), "HJPZ");
    EXPECT_EQ(PinyinInitials("会计凭证"), "HJPZ");
    EXPECT_EQ(PinyinInitials("abc 123"), "");
    EXPECT_EQ(PinyinInitials("现金，银"), "XJY");  // the full-width comma has no initial
    EXPECT_EQ(PinyinInitials(""), "");
}

TEST(PinyinInitialOfChar, FollowsTheBoundaryCharacters) {
    struct Boundary {
        char letter;
        unsigned code;
    };
    const Boundary boundaries[] = {
        {'A', 0xB0A1}, {'B', 0xB0CA}, {'C', 0xB2C1}, {'D', 0xB4EE}, {'E', 0xB6EA}, {'F', 0xB7A2},
        {'G', 0xB8C1}, {'H', 0xB9FE}, {'J', 0xBBF7}, {'K', 0xBFA6}, {'L', 0xC0AC}, {'M', 0xC2E8},
        {'N', 0xC4C3}, {'O', 0xC5B6}, {'P', 0xC5BE}, {'Q', 0xC6DA}, {'R', 0xC8BB}, {'S', 0xC8F6},
        {'T', 0xCBFA}, {'W', 0xCDDA}, {'X', 0xCEF4}, {'Y', 0xD1B9}, {'Z', 0xD4D1},
    };
    char previous = '0';
    for (const Boundary& b : boundaries) {
        EXPECT_EQ(PinyinInitialOfChar(FromGbkCode(b.code)), QLatin1Char(b.letter)) << b.letter;
        // The character just below a boundary still belongs to the letter before it (skip
        // boundaries at the start of a row, whose predecessor is no character).
        if ((b.code & 0xFF) > 0xA1) {
            EXPECT_EQ(PinyinInitialOfChar(FromGbkCode(b.code - 1)), QLatin1Char(previous))
                << b.letter;
        }
        previous = b.letter;
    }
}

TEST(PinyinInitialOfChar, GivesZeroBelowTheFirstBoundaryAndZAboveTheLast) {
    EXPECT_EQ(PinyinInitialOfChar("啊"), QLatin1Char('A'));
    EXPECT_EQ(PinyinInitialOfChar("芭"), QLatin1Char('A'));  // B0C5, below the B boundary
    EXPECT_EQ(PinyinInitialOfChar("住"), QLatin1Char('Z'));  // D7A1
    EXPECT_EQ(PinyinInitialOfChar("亅"), QLatin1Char('0'));  // 817C, GBK's extension below GB2312
    EXPECT_EQ(PinyinInitialOfChar("，"), QLatin1Char('0'));  // A3AC
    EXPECT_EQ(PinyinInitialOfChar("a"), QLatin1Char('0'));
    EXPECT_EQ(PinyinInitialOfChar(""), QLatin1Char('0'));
}

}  // namespace
