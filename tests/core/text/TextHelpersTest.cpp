// Text helpers: replacing, trimming, character sets, fields, parent codes and numbering.
#include <gtest/gtest.h>

#include "core/text/TextHelpers.h"
#include "platform/io/Gbk.h"

namespace {

// Checks text helpers for replacing, trimming, counting fields, finding parent codes, stepping
// numbers and naming columns. Most return a new value, but TrimText and StepTrailingNumber change
// their argument and report through the result, so some steps of the trimming test start from the
// text the step before left. Character sets are strings whose characters count singly, in no
// particular order.
TEST(ReplaceAll, ReplacesFromTheLeftWithoutRescanning) {
    EXPECT_EQ(ReplaceAll("1,234,567", ",", ""), "1234567");
    EXPECT_EQ(ReplaceAll("aaa", "aa", "b"), "ba");
    EXPECT_EQ(ReplaceAll("abc", "x", "y"), "abc");
    // An empty search text matches nothing. In the next case the replacement contains the search
    // text, and searching it again would never end.
    EXPECT_EQ(ReplaceAll("abc", "", "y"), "abc");
    EXPECT_EQ(ReplaceAll("a", "a", "aa"), "aa");
    EXPECT_EQ(ReplaceAll("会计会计", "计", "记"), "会记会记");
}

// Mode 0 leaves the text alone, 1 trims the left, 2 the right, and 3 removes spaces inside the
// text too. The result tells whether the text is blank in all four modes. A lone TAB counts as
// blank, yet mode 3 leaves it in place.
TEST(TrimText, TrimsByModeAndTellsBlankTexts) {
    for (int mode = 0; mode <= 3; ++mode) {
        QString blank = "   ";
        EXPECT_TRUE(TrimText(blank, mode)) << mode;
    }
    QString text = " a b ";
    EXPECT_FALSE(TrimText(text, 3));
    EXPECT_EQ(text, "ab");
    text = " \ta b \n";
    EXPECT_FALSE(TrimText(text, 0));
    EXPECT_EQ(text, " \ta b \n");
    TrimText(text, 1);
    EXPECT_EQ(text, "a b \n");
    TrimText(text, 2);
    EXPECT_EQ(text, "a b");
    QString tab = "\t";
    EXPECT_TRUE(TrimText(tab, 3));
    EXPECT_EQ(tab, "\t");
}

TEST(CharSets, TrimRemoveAndTest) {
    EXPECT_EQ(TrimCharSet("  a b  ", " "), "a b");
    EXPECT_EQ(TrimCharSet("\r\n x \t", " \r\n\t"), "x");
    EXPECT_EQ(TrimCharSet("xxx", "x"), "");
    EXPECT_EQ(RemoveCharSet(" a\tb\nc ", " \t\n"), "abc");
    EXPECT_TRUE(IsTextOfCharSet("1-2", "0123456789-"));
    EXPECT_FALSE(IsTextOfCharSet("1+2", "0123456789-"));
    EXPECT_TRUE(IsTextOfCharSet("", "0"));
}

// The count is the separators plus one, so an empty text has one field. A null quote character
// turns quoting off, and "a;b" in quotes then splits.
TEST(CountDelimitedFields, CountsSeparatorsOutsideQuotes) {
    EXPECT_EQ(CountDelimitedFields("a;b;c", ';', QChar()), 3);
    EXPECT_EQ(CountDelimitedFields("", ';', QChar()), 1);
    EXPECT_EQ(CountDelimitedFields("\"a;b\";c", ';', '"'), 2);
    EXPECT_EQ(CountDelimitedFields("a,b,\"c,d\"", ',', '"'), 3);
    EXPECT_EQ(CountDelimitedFields("\"a;b\";c", ';', QChar()), 3);
    // A double-byte character whose second byte is 0x5C is no "\" separator.
    const QString trail5c = platform::io::FromGbk(QByteArray("\x81\x5c"));
    ASSERT_EQ(trail5c.size(), 1);
    // Counting bytes would see two separators and give 3.
    EXPECT_EQ(CountDelimitedFields(trail5c + "\\2024", '\\', '"'), 2);
}

// A code without a separator has no parent and gives an empty text.
TEST(GetParentCode, TakesTheTextLeftOfTheLastSeparator) {
    EXPECT_EQ(GetParentCode("101-01-02", '-'), "101-01");
    EXPECT_EQ(GetParentCode("101", '-'), "");
}

// Only the digits at the end take part, and the carry stays among them: A09 becomes A10 and B100
// steps down to B099. When the digits would overflow or fall below zero, the result is false and
// the text stays unchanged.
TEST(StepTrailingNumber, StepsWithCarryAndKeepsTheWidth) {
    const struct {
        const char* text;
        bool up;
        bool result;
        const char* after;
    } cases[] = {
        {"A09", true, true, "A10"},     {"A10", false, true, "A09"},   {"R19", true, true, "R20"},
        {"R9", true, false, "R9"},      {"A99", true, false, "A99"},   {"A00", false, false, "A00"},
        {"ABC", true, false, "ABC"},    {"", true, false, ""},         {"2007", true, true, "2008"},
        {"X1999", true, true, "X2000"}, {"B100", false, true, "B099"},
    };
    for (const auto& c : cases) {
        QString text = c.text;
        EXPECT_EQ(StepTrailingNumber(text, c.up), c.result) << c.text;
        EXPECT_EQ(text, c.after) << c.text;
    }
}

// The letters work as digits from 1 to 26 with no zero, and the index is one less: "BA" is 2 * 26
// + 1 - 1 = 52.
TEST(ColumnLetters, ConvertBetweenLettersAndIndexes) {
    const struct {
        const char* letters;
        int index;
    } cases[] = {{"A", 0},   {"Z", 25},   {"AA", 26},  {"AZ", 51},
                 {"BA", 52}, {"ZZ", 701}, {"AAA", 702}};
    for (const auto& c : cases) {
        EXPECT_EQ(ColumnLettersToIndex(c.letters), c.index) << c.letters;
        EXPECT_EQ(ColumnIndexToLetters(c.index), c.letters) << c.index;
    }
    EXPECT_EQ(ColumnLettersToIndex("a"), 6);  // not folded: counts as "G"
    EXPECT_EQ(ColumnIndexToLetters(-1), "");
    // 26 + 676 + 17576 = 18278 names, so the last index is "ZZZ". ASSERT stops at the first
    // mismatch instead of reporting thousands.
    for (int index = 0; index < 18278; ++index)  // every name of one to three letters
        ASSERT_EQ(ColumnLettersToIndex(ColumnIndexToLetters(index)), index);
}

}  // namespace
