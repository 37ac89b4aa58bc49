// The rules every entry path applies to a text before it goes into the year file, without a
// window: which filters take numbers, the ASCII forms of what input methods give for them, and
// the refusal of characters a backup cannot hold.
#include <gtest/gtest.h>

#include "core/text/EnteredText.h"
#include "tests/support/GbkRefusal.h"

namespace {

TEST(EnteredText, FullWidthDigitsPointsAndMinusBecomeAscii) {
    const struct {
        const char* given;
        const char* ascii;
    } cases[] = {
        {"０１２３４５６７８９", "0123456789"},  // every full-width digit
        {"１２．５", "12.5"},                    // the full-width full stop
        {"12。5", "12.5"},                       // the ideographic full stop
        {"－３", "-3"},                          // the full-width minus
        {"－１２３。４５", "-123.45"},
        {"12.5", "12.5"},
        {"", ""},
        // Nothing else changes: letters, Chinese, the full-width plus and comma, other dots.
        {"ａ１", "ａ1"},
        {"收入１２", "收入12"},
        {"＋１，２", "＋1，2"},
        {"１·２", "1·2"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WithAsciiNumberForms(QString::fromUtf8(c.given)), QString::fromUtf8(c.ascii))
            << c.given;
}

TEST(EnteredText, NumberFiltersTakeTheAsciiFormsAndOtherFiltersTheTextAsItIs) {
    const struct {
        const char* filter;
        bool number;
    } cases[] = {
        {"NUMBER", true},
        {"NUMBER 0", true},
        {"NUMBER 1 13", true},
        {"NUMBER 100 900", true},
        {"NUMBER 0123456789.", true},
        {"NUMBER - +", true},
        {"  NUMBER 1", true},  // leading blanks, as the typed-input check skips them
        {"TIMESTRING", true},
        {"STRING DIGIT", true},
        {"STRING 0123456789.-", true},  // amounts of the ledger search
        {"STRING 0123456789", true},    // the day of an entry row
        {"STRING 0123456789-", true},
        {"STRING 012", true},  // a flag of digits
        {"STRING DIGIT |", true},
        {"MDBSTRING", false},
        {"STRING NOT |[]'", false},
        {"STRING NOT 0123456789", false},  // refuses digits
        {"STRING CHAR", false},
        {"STRING CHAR_DIGIT", false},
        {"STRING 0123456789-;*?", false},  // code patterns with wildcards
        {"STRING 0123456789\\", false},
        {"STRING 0123456789abcdefghijklmnopqrstuvwxyz", false},
        {"STRING .-", false},  // no digit
        {"STRING", false},
        {"STRINGDIGIT", false},
        {"CLASSNOSTRING", false},
        {"", false},
    };
    const QString typed = QStringLiteral("－１２。５");
    for (const auto& c : cases) {
        const QString filter = QString::fromLatin1(c.filter);
        EXPECT_EQ(IsNumberFilter(filter), c.number) << c.filter;
        EXPECT_EQ(WithAsciiNumberForms(filter, typed), c.number ? QStringLiteral("-12.5") : typed)
            << c.filter;
    }
}

TEST(EnteredText, AFieldOfSomeAsciiCharactersTakesTheirFullWidthForms) {
    const struct {
        const char* filter;
        const char* given;
        const char* taken;
    } cases[] = {
        // Account code patterns: digits, dash, semicolon and the wildcards, nothing else.
        {"STRING 0123456789-;?*", "１００１－１；１００２＊", "1001-1;1002*"},
        {"STRING 0123456789-;?*", "１００１。５．", "1001。5．"},  // no point admitted
        {"STRING 0123456789-;?*", "ａ１", "ａ1"},
        {"STRING 0123456789\\", "１２＼３", "12\\3"},
        {"STRING 0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ", "ＡＢ１ｃ", "AB1ｃ"},
        {"STRING CHAR_DIGIT", "ａＢ１－", "aB1－"},
        {"STRING DIGIT", "－１２。５", "-12.5"},  // a number field: the number forms
        {"NUMBER", "－１２。５", "-12.5"},
        {"CLASSNOSTRING", "１０－０２", "10-02"},
        {"CLASSNOSTRING", "１０．０２", "10．02"},
        // Texts keep what was typed.
        {"STRING NOT |[]'", "１２。５", "１２。５"},
        {"MDBSTRING", "ＡＢ１", "ＡＢ１"},
        {"", "１２", "１２"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WithAsciiFormsFor(QString::fromUtf8(c.filter), QString::fromUtf8(c.given)),
                  QString::fromUtf8(c.taken))
            << c.filter << " " << c.given;
}

TEST(EnteredText, ACharacterGbkCannotHoldIsRefusedByName) {
    const struct {
        const char* text;
        const char* refused;  // null: the text may be stored
    } cases[] = {
        {"", nullptr},
        {"银行存款 1002-01", nullptr},
        {"１２。５－３", nullptr},  // the full-width forms are GBK characters
        {"€", "€"},
        {"收入€", "€"},
        {"付款😀", "😀"},  // a character outside the basic plane, both halves named as one
        {"a€b😀", "€"},   // the first one
        {"😀€", "😀"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(OutsideGbkRefusal(QString::fromUtf8(c.text)),
                  c.refused ? GbkRefusal(c.refused) : QString())
            << c.text;
}

}  // namespace
