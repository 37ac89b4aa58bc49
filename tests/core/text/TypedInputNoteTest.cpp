// The note a field shows when it refuses an entry: what the field takes, read from its filter and
// limits or from the range of a number box, without a window.
#include <gtest/gtest.h>

#include <cmath>

#include "core/text/TypedInputNote.h"

namespace {

// How the two numbers are read depends on the filter. After STRING the first caps the length,
// after NUMBER they cap the integer digits and the decimals, after TIMESTRING the first picks the
// parts of the date, and after CLASSNOSTRING they cap the separators and the length. A -1 drops
// its part of the note, except that NUMBER still states 13 integer digits; a wider limit is
// lowered to that as well, so 16, 2 is told as 13 and 2 while 12, 4 stays as it is.
TEST(TypedInputNote, SaysWhatTheFilterTakes) {
    const struct {
        const char* filter;
        int first;
        int second;
        const char* note;
    } cases[] = {
        {"STRING DIGIT", 4, -1, "只能输入数字，最多 4 位"},
        {"STRING DIGIT", -1, -1, "只能输入数字"},
        {"STRING 0123456789", 2, -1, "只能输入数字，最多 2 位"},
        {"STRING 0123456789-;?*", 250, -1, "只能输入数字和字符 - ; ? *，最多 250 个字符"},
        {"STRING 0123456789.-", -1, -1, "只能输入数字和字符 . -"},
        {"STRING 0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ", 4, -1,
         "只能输入数字和大写英文字母，最多 4 个字符"},
        {"STRING 0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", -1, -1,
         "只能输入数字和英文字母"},
        {"STRING 012", -1, -1, "只能输入字符 0 1 2"},
        {"STRING CHAR", -1, -1, "只能输入英文字母"},
        {"STRING CHAR_DIGIT", 8, -1, "只能输入英文字母和数字，最多 8 个字符"},
        {"MDBSTRING", 40, -1, "不能输入 | [ ] '，最多 40 个字符（一个汉字算两个）"},
        {"STRING NOT |[]'\"", -1, -1, "不能输入 | [ ] ' \""},
        {"NUMBER", -1, -1, "只能输入数字、小数点和负号，整数最多 13 位"},
        {"NUMBER", 16, 2, "只能输入数字、小数点和负号，整数最多 13 位，小数最多 2 位"},
        {"NUMBER", 12, 4, "只能输入数字、小数点和负号，整数最多 12 位，小数最多 4 位"},
        {"NUMBER 0", 5, 0, "只能输入数字和小数点，整数最多 5 位"},
        {"NUMBER 0123456789.", -1, -1, "只能输入数字和小数点，整数最多 13 位"},
        {"NUMBER 1 13", 2, 0, "只能输入数字和小数点，不大于 13，整数最多 2 位"},
        {"NUMBER -100 100", -1, 2,
         "只能输入数字、小数点和负号，不小于 -100，不大于 100，整数最多 13 位，小数最多 2 位"},
        {"NUMBER - +", -1, -1, "只能输入数字、小数点和负号，整数最多 13 位"},
        {"TIMESTRING", 111, -1, "只能输入年月日，共 8 位数字，如 20070301"},
        {"TIMESTRING", 11, -1, "只能输入月日，共 4 位数字，如 0301"},
        {"CLASSNOSTRING", -1, 20, "只能输入以“-”分段的数字编号，最多 20 个字符"},
        {"CLASSNOSTRING", 2, -1, "只能输入以“-”分段的数字编号，最多 2 个“-”"},
        {"CLASSNOSTRING", 0, -1, "只能输入数字"},
        {"", 10, -1, ""},
    };
    // Several rows share a filter, so the filter printed on a failure does not single out a row;
    // the expected note in the message does.
    for (const auto& c : cases)
        EXPECT_EQ(TypedInputNote(QString::fromUtf8(c.filter), c.first, c.second),
                  QString::fromUtf8(c.note))
            << c.filter;
}

// The third argument is the number of decimals.
TEST(TypedInputNote, SaysTheRangeOfANumberBox) {
    EXPECT_EQ(NumberRangeNote(1, 1638, 2),
              QStringLiteral("只能输入 1 到 1638 之间的数，小数最多 2 位"));
    // With no decimals the note speaks of whole numbers and leaves the decimals out.
    EXPECT_EQ(NumberRangeNote(0, 359, 0), QStringLiteral("只能输入 0 到 359 之间的整数"));
    EXPECT_EQ(NumberRangeNote(-0.5, 99.75, 2),
              QStringLiteral("只能输入 -0.5 到 99.75 之间的数，小数最多 2 位"));
    // The defaults of the toolkit's validators.
    EXPECT_EQ(NumberRangeNote(-2147483648.0, 2147483647.0, 0),
              QStringLiteral("只能输入 -2147483648 到 2147483647 之间的整数"));
    // An infinite end counts as no limit. With both ends open and 1000 decimals, neither a range
    // nor decimals are named.
    EXPECT_EQ(NumberRangeNote(-HUGE_VAL, HUGE_VAL, 1000), QStringLiteral("只能输入数字"));
    // One open end leaves only the other to be named.
    EXPECT_EQ(NumberRangeNote(0, HUGE_VAL, 2),
              QStringLiteral("只能输入不小于 0 的数，小数最多 2 位"));
    // A range that holds nothing, as the page box of a printout without pages has.
    EXPECT_EQ(NumberRangeNote(1, 0, 0), QStringLiteral("没有可以输入的整数"));
    // The lower end lies above the upper one, 2.5 against 1, so no range is written.
    EXPECT_EQ(NumberRangeNote(2.5, 1, 1), QStringLiteral("没有可以输入的数"));
}

}  // namespace
