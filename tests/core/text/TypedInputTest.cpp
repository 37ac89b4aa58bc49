// Checking typed input against a field's character classes.
#include <gtest/gtest.h>

#include "core/text/TypedInput.h"
#include "platform/io/Gbk.h"

namespace {

// One call of ValidateTypedInput and its answer. What the limits mean follows from the spec: for
// NUMBER they cap integer digits and decimals, with 0 for no cap; for TIMESTRING the first picks
// year, month and day, as 110 for year and month; for CLASSNOSTRING the first caps the separators,
// with -1 for no cap, and the second the length.
struct WholeTextCase {
    const char* spec;
    int firstLimit, secondLimit;
    // Held as UTF-8. The length limit of MDBSTRING counts GBK bytes instead, so two Chinese
    // characters need a limit of 4.
    const char* text;
    bool expected;
};

// Whole texts, as the masked edit checks them: inserted at 0 into an empty text.
const WholeTextCase kWholeTextCases[] = {
    {"NUMBER 1 13", 2, 0, "1", true},
    {"NUMBER 1 13", 2, 0, "12", true},
    {"NUMBER 1 13", 2, 0, "13", true},
    {"NUMBER 1 13", 2, 0, "14", false},
    {"NUMBER 1 13", 2, 0, "-", false},
    {"NUMBER 1 13", 2, 0, "123", false},  // the digit limit
    {"NUMBER -1 1", 0, 0, "-1", true},
    {"NUMBER -1 1", 0, 0, "-2", false},
    {"NUMBER -1 1", 0, 0, "0.5", true},
    {"NUMBER -1 1", 0, 0, "2", false},
    {"NUMBER -1 1", 0, 0, "-", true},
    {"NUMBER 10 90", 0, 0, "5", true},  // may still become 50
    {"NUMBER 10 90", 0, 0, "95", false},
    {"NUMBER 100 900", 3, 0, "901", false},
    {"NUMBER 0", 4, 0, "-", false},
    {"NUMBER 0", 4, 0, "1234", true},
    {"NUMBER 0", 4, 0, "12345", false},
    {"NUMBER", 4, 2, "-1234.56", true},
    {"NUMBER", 4, 2, "1.234", false},
    {"NUMBER", 0, 0, "1a", false},
    {"NUMBER - +", 0, 0, "-5", true},
    // No typed number has more than 13 integer digits, also in a wider field or one without limit.
    {"NUMBER", 0, 0, "9999999999999.99", true},
    {"NUMBER", 0, 0, "10000000000000", false},
    {"NUMBER", 16, 2, "-1234567890123", true},
    {"NUMBER", 16, 2, "-12345678901234", false},
    {"NUMBER - +", 0, 0, "100000000000000000000", false},
    {"NUMBER -5 -1", 0, 0, "0", true},
    {"NUMBER -5 -1", 0, 0, "3", false},
    {"NUMBER -5 -1", 0, 0, "-6", false},
    {"  NUMBER 1 13", 2, 0, "14", false},  // leading blanks of the filter text
    {"TIMESTRING", 111, 0, "20240229", true},
    {"TIMESTRING", 111, 0, "20230229", false},
    {"TIMESTRING", 111, 0, "19891231", false},
    {"TIMESTRING", 111, 0, "20241301", false},
    {"TIMESTRING", 111, 0, "20240132", false},
    {"TIMESTRING", 111, 0, "20240100", false},
    {"TIMESTRING", 111, 0, "202402291", false},  // nine digits
    {"TIMESTRING", 111, 0, "2024013.", false},   // no decimal point in a date
    {"TIMESTRING", 110, 0, "20241", true},       // a lone "1" may become 10 to 12
    {"TIMESTRING", 110, 0, "20242", false},
    {"TIMESTRING", 110, 0, "2024", false},  // an empty month does not pass
    {"TIMESTRING", 11, 0, "0229", true},    // without a year, 2000 decides February
    {"TIMESTRING", 11, 0, "0230", false},
    {"TIMESTRING", 100, 0, "2024", true},
    {"TIMESTRING", 100, 0, "1989", false},
    {"CLASSNOSTRING", 2, 0, "1-2-3", true},
    {"CLASSNOSTRING", 2, 0, "01-2", true},
    {"CLASSNOSTRING", 2, 0, "1-2-3-4", false},
    {"CLASSNOSTRING", 2, 0, "1--2", false},
    {"CLASSNOSTRING", 2, 0, "1-02", false},
    {"CLASSNOSTRING", 2, 0, "-1", false},
    {"CLASSNOSTRING", 2, 0, "1-", true},  // checked as "1-1"
    {"CLASSNOSTRING", -1, 5, "1-2-3", true},
    {"CLASSNOSTRING", -1, 4, "1-2-3", false},  // the length limit
    {"CLASSNOSTRING .", -1, 0, "1.2", true},
    {"CLASSNOSTRING .", -1, 0, "1-2", false},
    {"STRING NOT |[]'", 0, 0, "a|b", false},
    {"STRING NOT |[]'", 0, 0, "abc", true},
    {"STRING CHAR", 0, 0, "abc", true},
    {"STRING CHAR", 0, 0, "ab1", false},
    {"STRING CHAR_DIGIT", 0, 0, "ab1", true},
    {"STRING DIGIT", 3, 0, "123", true},
    {"STRING DIGIT", 3, 0, "1234", false},
    {"STRING 0123456789-", 0, 0, "1-2", true},
    {"STRING 0123456789-", 0, 0, "1+2", false},
    {"STRING", 0, 0, "a", false},  // no class: every character refused
    {"MDBSTRING", 3, 0, "abc", true},
    {"MDBSTRING", 3, 0, "abcd", false},
    {"MDBSTRING", 3, 0, "会计", false},  // four GBK bytes
    {"MDBSTRING", 4, 0, "会计", true},
    {"MDBSTRING", 0, 0, "it's", false},
    {"", 0, 0, "anything'|", true},
    {"SOMETHING ELSE", 0, 0, "x", true},
};

// The table covers the checks that depend on the resulting text alone; those that depend on the
// place of insertion have a test of their own below.
TEST(ValidateTypedInput, ChecksWholeTextsAgainstTheirSpecification) {
    for (const WholeTextCase& c : kWholeTextCases)
        EXPECT_EQ(ValidateTypedInput(QString::fromUtf8(c.text), QString(), 0, c.spec, c.firstLimit,
                                     c.secondLimit),
                  c.expected)
            << c.spec << " (" << c.firstLimit << ", " << c.secondLimit << "): " << c.text;
}

TEST(ValidateTypedInput, AcceptsAnEmptyInsertion) {
    // STRING without a class refuses every character, yet an empty insertion holds none to refuse.
    EXPECT_TRUE(ValidateTypedInput("", "", 0, "STRING", 0, 0));
    // The text already there breaks the rule twice, with four bytes against a limit of 1 and with
    // a quote. It still passes, since nothing is added to it.
    EXPECT_TRUE(ValidateTypedInput("", "abc'", 2, "MDBSTRING", 1, 0));
}

// The offset counts GBK bytes, not QChars, so a caller that passes an index into the QString would
// insert at the wrong place after a Chinese character.
TEST(ValidateTypedInput, InsertsAtAByteOffset) {
    // "会计" is four GBK bytes: offset 2 lies between the two characters.
    EXPECT_TRUE(ValidateTypedInput("a", "会计", 2, "MDBSTRING", 5, 0));
    // The same insertion makes five bytes, one more than this limit.
    EXPECT_FALSE(ValidateTypedInput("a", "会计", 2, "MDBSTRING", 4, 0));
    // The number is judged as it would stand after the insertion. The same digit in the same text
    // is refused in front of the point and taken behind it.
    EXPECT_FALSE(ValidateTypedInput("5", "1.2", 0, "NUMBER", 1, 0));  // "51.2": two digits
    EXPECT_TRUE(ValidateTypedInput("5", "1.2", 3, "NUMBER", 1, 0));   // "1.25"
    // A separator typed inside a code is checked as it stands; at the end it may be followed.
    EXPECT_FALSE(ValidateTypedInput("-", "1-2", 1, "CLASSNOSTRING", -1, 0));
    // "1-2-" is checked as if a digit followed, as "1-2-1". The insertion in the middle gives
    // "1--2", whose empty part refuses it.
    EXPECT_TRUE(ValidateTypedInput("-", "1-2", 3, "CLASSNOSTRING", -1, 0));
    // The separator just typed counts too: "1-2-" holds two against a limit of one.
    EXPECT_FALSE(ValidateTypedInput("-", "1-2", 3, "CLASSNOSTRING", 1, 0));
}

// A check that went through the GBK bytes one by one would find the refused "|" and "[" inside
// these two characters. The classes must be matched against whole characters.
TEST(ValidateTypedInput, NeverTakesATrailByteForARefusedCharacter) {
    // GBK characters whose second byte is the code of "|" (0x7C) or "[" (0x5B).
    const QString bar = platform::io::FromGbk(QByteArray("\x81\x7c"));
    const QString bracket = platform::io::FromGbk(QByteArray("\x81\x5b"));
    // Both byte pairs must decode to one character each; otherwise the checks below would run on
    // other text than they mean to.
    ASSERT_EQ(bar.size(), 1);
    ASSERT_EQ(bracket.size(), 1);
    EXPECT_TRUE(ValidateTypedInput(bar + bracket, "", 0, "MDBSTRING", 0, 0));
    // The opposite mistake: "|" is in the list here, and the trail byte must not let the whole
    // character in.
    EXPECT_FALSE(ValidateTypedInput(bar, "", 0, "STRING 0123456789|", 0, 0));
}

// The answer has three values, not two: 1 when all characters belong to the class, 0 when some do
// and -1 when none does. Used as a plain condition, -1 would count as true. An empty text gives 1.
TEST(MatchCharClass, TellsAllSomeOrNone) {
    EXPECT_EQ(MatchCharClass("DIGIT", "12"), 1);
    EXPECT_EQ(MatchCharClass("DIGIT", "1a"), 0);
    EXPECT_EQ(MatchCharClass("DIGIT", "ab"), -1);
    EXPECT_EQ(MatchCharClass("DIGIT", ""), 1);
    // A class that is no keyword is a list of its own characters: "|" is in it and "a" is not,
    // hence 0.
    EXPECT_EQ(MatchCharClass("|[]'", "a|"), 0);
}

struct CharClassCase {
    const char* charClass;
    // A single UTF-16 unit, enough for the Chinese character used in the rows.
    char16_t ch;
    bool expected;
};

// CHAR_DIGIT begins with CHAR but takes "5", which CHAR refuses, so the longer word has to be
// recognised before the shorter one. A class starting with NOT says true even for the "|" it
// lists, whereas ValidateTypedInput refuses "a|b" under such a filter; the refusal therefore does
// not rest on this answer alone.
TEST(IsCharOfClass, DecidesByTheStartOfTheClassText) {
    const CharClassCase cases[] = {
        {"NOT |", u'|', true},      {"UPPERCHAR", u'A', true},   {"UPPERCHAR", u'a', false},
        {"LOWERCHAR", u'z', true},  {"LOWERCHAR", u'Z', false},  {"SPACE", u'\t', true},
        {"SPACE", u'\r', true},     {"SPACE", u'x', false},      {"DIGIT", u'7', true},
        {"DIGIT", u'x', false},     {"ASCII", u'~', true},       {"ASCII", u'会', false},
        {"CHAR_DIGIT", u'5', true}, {"CHAR_DIGIT", u'_', false}, {"CHAR", u'q', true},
        {"CHAR", u'5', false},      {"CHAR", u'会', false},      {"xyz", u'y', true},
        {"xyz", u'a', false},       {"NOT", u'会', true},
    };
    // The character is printed as its number, which keeps tabs and Chinese characters readable in
    // a failure.
    for (const CharClassCase& c : cases)
        EXPECT_EQ(IsCharOfClass(c.charClass, QChar(c.ch)), c.expected)
            << c.charClass << " " << int(c.ch);
}

// The second argument caps the separators, -1 meaning no cap, and the third is the separator
// itself.
TEST(CheckClassNumberText, ChecksHierarchicalCodes) {
    EXPECT_TRUE(CheckClassNumberText("", 0, '-'));
    // A leading zero is allowed in the first part only; the table above refuses "1-02".
    EXPECT_TRUE(CheckClassNumberText("01-12", -1, '-'));
    EXPECT_TRUE(CheckClassNumberText("1-2-3-4-5", -1, '-'));
    EXPECT_FALSE(CheckClassNumberText("1-2", 0, '-'));
    EXPECT_TRUE(CheckClassNumberText("12", 0, '-'));
    EXPECT_FALSE(CheckClassNumberText("1a", -1, '-'));
    // Refused here, though ValidateTypedInput takes "1-": that function completes the text before
    // it has it checked.
    EXPECT_FALSE(CheckClassNumberText("1-", -1, '-'));
    // A later part may not start with zero, so "0" fails while the "20" further down passes.
    EXPECT_FALSE(CheckClassNumberText("1-2-0", -1, '-'));
    EXPECT_TRUE(CheckClassNumberText("1.20", -1, '.'));
}

}  // namespace
