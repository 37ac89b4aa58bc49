// The formula language: operators and their precedence, number and text values, comparisons,
// error codes, comments and labels, argument splitting and error reporting.

#include <gtest/gtest.h>

#include "core/formula/Caculate.h"
#include "tests/core/formula/CaculateTestSupport.h"
#include "tests/core/formula/ValueKinds.h"

namespace {

// Runs formulas through CCaculate and compares the text, value kind and error code that come back.
// The language rules are tables of rows given to ExpectCases, which builds a new calculator for
// each row, so nothing carries over between them. A row expecting N or T must succeed with that
// text and kind, while a negative expectation is the error code it must fail with. Tests about
// what one formula leaves for the next, such as its comment, label or error code, keep a single
// calculator and depend on the order of their calls.
TEST(CaculateTest, ArithmeticAndPrecedence) {
    // Powers group from the right, so 2^3^2 is 2^9 = 512, while minus and division group from the
    // left: 10-2-3 is 5. A leading sign binds tighter than a power, making -2^2 the square of -2.
    // A numeric zero or false comes back as empty text, still of kind N.
    ExpectCases({
        {"1+2*3", "7", N},
        {"(1+2)*3", "9", N},
        {"[1+2)*3", "9", N},
        {"2^3^2", "512", N},
        {"-2^2", "4", N},
        {"2^-1", "0.5", N},
        {"10-2-3", "5", N},
        {"8/4/2", "1", N},
        {"2*3^2", "18", N},
        {"1+2>2", "1", N},
        {"1>0 && 0>1", "", N},
        {"1>0 || 0>1", "1", N},
        {"3>2>1", "", N},  // (3>2) is 1, and 1>1 is false
        {"0^2", "", N},
        {"10^400", "inf", N},  // an overflow is not a zero
        {"10^400>1", "1", N},
    });
}

TEST(CaculateTest, NumbersStayAsWrittenUntilAnOperatorTouchesThem) {
    // A lone literal keeps its spelling, and even a unary plus rewrites it: 1.50 stays, +1.50
    // becomes 1.5. Rounding happens at each step, so 1/3*3 is 0.333333*3 = 0.999999. Input left
    // over after a complete value is ignored, as in "1 2".
    ExpectCases({
        {"1.50", "1.50", N},
        {"1.50+0", "1.5", N},
        {"+1.50", "1.5", N},
        {"0.1+0.2", "0.3", N},
        {"1/3", "0.333333", N},
        {"1/3*3", "0.999999", N},  // every step is rounded to six decimals
        {"1-1", "", N},
        {"1234567*10", "12345670", N},
        {"-1.5*2", "-3", N},
        {"!0", "1", N},
        {"!5", "", N},
        {".", ".", N},
        {"1+", "1", N},
        {"-", "", N},
        {"1 2", "1", N},
        {"(1)2", "1", N},
        {"", "", N},
        {"  \t\r\n ", "", N},
        // Line breaks separate tokens like blanks.
        {"1\r\n+2\n", "3", N},
        {"abc\n", "abc", T},
    });
}

TEST(CaculateTest, Comparisons) {
    // Equality tolerates a difference of 0.00000001, but >= does not: 1=1.00000001 holds while
    // 1>=1.00000001 fails. A difference of 0.000001 is already enough for < to hold.
    ExpectCases({
        {"2>1", "1", N},
        {"1>2", "", N},
        {"1=1.00000001", "1", N},
        {"1!=1.00000001", "", N},
        {"1>=1.00000001", "", N},
        {"1<=1.00000001", "1", N},
        {"1<1.000001", "1", N},
    });
}

TEST(CaculateTest, TextsJoinAndCompareByGbkBytes) {
    // A number joins a text in its canonical form, so 1.50 adds "1.5" and 0 adds nothing. Minus
    // joins with a hyphen between the two sides. A false comparison of texts gives "0", unlike the
    // empty result of a false comparison of numbers.
    ExpectCases({
        {"\"ab\"+\"cd\"", "abcd", T},
        {"\"ab\"-\"cd\"", "ab-cd", T},
        {"\"a\"+1.5", "a1.5", T},
        {"\"a\"+1.50", "a1.5", T},
        {"\"a\"+0", "a", T},
        {"2+\"a\"", "2a", T},
        {"\"b\">\"a\"", "1", N},
        {"\"a\">\"b\"", "0", N},
        {"\"ab\">\"a\"", "1", N},
        {"\"a\"=\"a\"", "1", N},
        {"\"10\"<\"9\"", "1", N},
        // GBK order, not Unicode order: 啊 is B0A1 and U+554A, 吧 is B0C9 and U+5427.
        {"\"啊\"<\"吧\"", "1", N},
        {"\"z\"<\"啊\"", "1", N},
        {"abc", "abc", T},
        {"12abc", "12abc", T},
        {"1,5", "1,5", T},
        {"1.2.3", "1.2.3", T},
        {"1e-5", "1e-5", T},  // the text "1e" minus the number 5
        {"round (2.5)", "round", T},
        {"abc def", "abc", T},
        {"中文", "中文", T},
    });
}

TEST(CaculateTest, ErrorCodes) {
    // Some rows fix which error wins. A divisor of 0.00000001 counts as zero, and dividing by a
    // text reports the zero divisor rather than the type. Function names are case sensitive: IIF
    // is unknown although iif works.
    ExpectCases({
        {"1+)", "", CCaculate::kErrBracket},
        {"(1+2", "", CCaculate::kErrBracket},
        {"1+2)", "", CCaculate::kErrBracket},
        {"(1]", "1", N},
        {"1/0", "", CCaculate::kErrDivideByZero},
        {"1/0.00000001", "", CCaculate::kErrDivideByZero},
        {"1/\"x\"", "", CCaculate::kErrDivideByZero},
        {"#a.b", "", CCaculate::kErrBadName},
        {"f.g(1)", "", CCaculate::kErrBadName},
        {"f(1", "", CCaculate::kErrNoClosingBracket},
        {"#x", "", CCaculate::kErrVariable},
        {"nosuch(1)", "", CCaculate::kErrFunction},
        {"IIF(1,2,3)", "", CCaculate::kErrFunction},
        {"1==1", "", CCaculate::kErrSymbol},
        {"--3", "", CCaculate::kErrSymbol},
        {"*2", "", CCaculate::kErrSymbol},
        {"1//2", "", CCaculate::kErrSymbol},
        {"1&2", "", CCaculate::kErrOperator},
        {"1|2", "", CCaculate::kErrOperator},
        {"0^0", "", CCaculate::kErrPower},
        {"\"abc", "", CCaculate::kErrQuote},
        {"\"a\"*2", "", CCaculate::kErrType},
        {"\"a\"^2", "", CCaculate::kErrType},
        {"\"a\"&&\"b\"", "", CCaculate::kErrType},
        {"!\"a\"", "", CCaculate::kErrType},
        {"-\"a\"", "", CCaculate::kErrType},
    });
}

TEST(CaculateTest, CallsTakeSquareBracketsInsideTheirArguments) {
    // The argument text ends at the bracket matching the call's own.
    ExpectCases({
        {"iif([1+2]>0,1,2)", "1", N},
        {"round[2.5]", "3", N},
        {"round(2.5]", "3", N},
        {"len(\")\")", "1", N},
    });
}

TEST(CaculateTest, CommentsAndLabelsUnderTheSwitch) {
    // A label is one or two digits before a colon, which is why 123:4 stays a text. Label 0 cannot
    // be told from no label, since both leave m_nLabel at 0. With several braces the last one
    // supplies the comment.
    const struct {
        const char* formula;
        const char* text;
        int expected;
        const char* comment;
        int label;
    } cases[] = {
        {"1+2 // note", "3", N, "", 0},
        {"// all of it", "", N, "", 0},
        {"\"a//b\"", "a//b", T, "", 0},
        {"\"a//b\"+1 // c", "a//b1", T, "", 0},
        {"\"a//b", "", CCaculate::kErrQuote, "", 0},
        {"1/*x*/+2", "3", N, "", 0},
        {"1/*x", "1", N, "", 0},
        {"\"/*\"+1", "/*1", T, "", 0},
        {"5 {tax}", "5", N, "tax", 0},
        {"{a}1{b}", "1", N, "b", 0},
        {"\"{x}\"", "{x}", T, "", 0},
        {"12:3+4", "7", N, "", 12},
        {"  7: 1+1", "2", N, "", 7},
        {"0:5", "5", N, "", 0},
        {"123:4", "123:4", T, "", 0},
        {"a1:2", "a1:2", T, "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.formula);
        CCaculate calculator;
        calculator.m_bComments = 1;
        // The ASSERT inside ExpectCase returns only from that helper, so the comment and label
        // below are still compared when the value is wrong.
        ExpectCase(calculator, {c.formula, c.text, c.expected});
        EXPECT_EQ(calculator.GetComment(), QString::fromUtf8(c.comment));
        EXPECT_EQ(calculator.m_nLabel, c.label);
    }
}

TEST(CaculateTest, LabelFilterSkipsOtherLabels) {
    CCaculate calculator;
    calculator.m_bComments = 1;
    calculator.m_bLabelFilter = 1;
    calculator.m_nPass = 3;
    // The label 12 differs from pass 3, so the division by zero is not evaluated: the call
    // succeeds with an empty number. The label is recorded all the same.
    Outcome skipped = Evaluate(calculator, "12:1/0");
    EXPECT_TRUE(skipped.ok);
    EXPECT_EQ(skipped.text, "");
    EXPECT_EQ(skipped.type, N);
    EXPECT_EQ(calculator.m_nLabel, 12);

    Outcome taken = Evaluate(calculator, "3:3+4");
    EXPECT_TRUE(taken.ok);
    EXPECT_EQ(taken.text, "7");
    EXPECT_EQ(calculator.m_nLabel, 3);
}

TEST(CaculateTest, CommentTextIsClearedByTheNextFormula) {
    CCaculate calculator;
    calculator.m_bComments = 1;
    Evaluate(calculator, "1 {first}");
    EXPECT_EQ(calculator.GetComment(), "first");
    Evaluate(calculator, "2");
    EXPECT_EQ(calculator.GetComment(), "");
}

TEST(CaculateTest, ArgumentSplitting) {
    EXPECT_EQ(CCaculate::CountArguments(u""), 0);
    EXPECT_EQ(CCaculate::CountArguments(u" \t\r\n"), 0);
    EXPECT_EQ(CCaculate::CountArguments(u"a"), 1);
    // A comma always separates two arguments, even empty ones, whereas blank text has none.
    EXPECT_EQ(CCaculate::CountArguments(u","), 2);
    EXPECT_EQ(CCaculate::CountArguments(u"a,(b,c),\"d,e\""), 3);
    // Square and round brackets nest alike and may close each other, and the quoted "(" opens
    // nothing, leaving a, [b,c), "(" and d.
    EXPECT_EQ(CCaculate::CountArguments(u"a,[b,c),\"(\",d"), 4);

    int start = 0, end = 0;
    // Arguments are numbered from 0, and end is one past the last character: (b,c) occupies
    // positions 2 to 6, giving 2 and 7.
    EXPECT_EQ(CCaculate::GetArgument(u"a,(b,c),d", 1, start, end), "(b,c)");
    EXPECT_EQ(start, 2);
    EXPECT_EQ(end, 7);
    EXPECT_EQ(CCaculate::GetArgument(u"a, b ,d", 1, start, end), " b ");
    EXPECT_EQ(CCaculate::GetArgument(u"a,(b,c),d", 2, start, end), "d");
    EXPECT_EQ(end, 9);
    // An index beyond the last argument gives empty text and -1 for both positions, which tells it
    // from an argument that is merely empty.
    EXPECT_EQ(CCaculate::GetArgument(u"a,(b,c),d", 5, start, end), "");
    EXPECT_EQ(start, -1);
    EXPECT_EQ(end, -1);
    EXPECT_EQ(CCaculate::GetArgument(u"  ", 0, start, end), "");
    EXPECT_EQ(start, -1);

    CCaculate calculator;
    int code = 0, position = 0;
    QString message;
    EXPECT_TRUE(calculator.CheckArgCount(u"1,2", 2));
    EXPECT_FALSE(calculator.CheckArgCount(u"1", 2));
    calculator.GetErrorMessage(code, message, position);
    EXPECT_EQ(code, CCaculate::kErrTooFewArguments);
    EXPECT_FALSE(calculator.CheckArgCountRange(u"1,2,3", 1, 2));
    calculator.GetErrorMessage(code, message, position);
    EXPECT_EQ(code, CCaculate::kErrTooManyArguments);
}

TEST(CaculateTest, ErrorMessagesAndPositions) {
    // The order matters: entry i is the message of code -1 - i, from -1 for brackets to -15 for a
    // function's domain.
    const char* messages[] = {
        "括号出错！",
        "除数为零！",
        "数字出错！",
        "函数名或变量名中有非法字符！",
        "函数无右括号！",
        "变量名出错！",
        "函数名出错！",
        "符号出错！",
        "运算符号出错！",
        "幂运算出错！",
        "函数参数数目过少！",
        "函数参数数目过多！",
        "引号不配对！",
        "数据类型不匹配！",
        "数学函数的定义域出错！",
    };
    CCaculate calculator;
    int code = 0, position = 0;
    QString message;
    for (int i = 0; i < 15; ++i) {
        calculator.SetError(-1 - i);
        EXPECT_TRUE(calculator.GetErrorMessage(code, message, position));
        EXPECT_EQ(code, -1 - i);
        EXPECT_EQ(message, QString::fromUtf8(messages[i]));
    }
    // A code without a message still counts as an error, with empty text.
    calculator.SetError(-200);
    EXPECT_TRUE(calculator.GetErrorMessage(code, message, position));
    EXPECT_EQ(message, "");

    EXPECT_FALSE(Evaluate(calculator, "1+)").ok);
    EXPECT_TRUE(calculator.GetErrorMessage(code, message, position));
    EXPECT_EQ(code, CCaculate::kErrBracket);
    EXPECT_EQ(message, "括号出错！");
    EXPECT_EQ(position, 3);

    // Positions count characters of the formula as evaluated, after comments and label.
    calculator.m_bComments = 1;
    EXPECT_FALSE(Evaluate(calculator, "9: \"中文\"*2").ok);
    calculator.GetErrorMessage(code, message, position);
    EXPECT_EQ(code, CCaculate::kErrType);
    // Once the label is removed, the blank, the quoted text and *2 make seven characters. Each
    // Chinese character counts as one; counting GBK bytes would give nine.
    EXPECT_EQ(position, 7);
    calculator.m_bComments = 0;

    // A message set by hand survives a successful evaluation and is returned although
    // GetErrorMessage answers false, so a message alone does not mean failure.
    calculator.SetMessageText("提示");
    EXPECT_TRUE(Evaluate(calculator, "1").ok);
    EXPECT_FALSE(calculator.GetErrorMessage(code, message, position));
    EXPECT_EQ(code, 0);
    EXPECT_EQ(message, "提示");
    EXPECT_EQ(position, 0);
}

TEST(CaculateTest, ErrorCodeStaysUntilTheNextNonEmptyFormula) {
    CCaculate calculator;
    EXPECT_EQ(Evaluate(calculator, "1/0").code, CCaculate::kErrDivideByZero);
    // The empty formula leaves the earlier code in place, so success has to be judged by the
    // return value of Calculate, not by the code.
    EXPECT_EQ(Evaluate(calculator, "").code, CCaculate::kErrDivideByZero);
    EXPECT_EQ(Evaluate(calculator, "1").code, 0);
}

TEST(CaculateTest, CalculateNumber) {
    CCaculate calculator;
    double value = -1;
    EXPECT_TRUE(calculator.CalculateNumber("1/4+1", value));
    EXPECT_DOUBLE_EQ(value, 1.25);
    EXPECT_TRUE(calculator.CalculateNumber("", value));
    EXPECT_DOUBLE_EQ(value, 0);
    // A value other than 0 shows that the failing call itself writes 0. The quoted "12" is refused
    // because its kind is text, even though it looks like a number.
    value = 7;
    EXPECT_FALSE(calculator.CalculateNumber("\"12\"", value));
    EXPECT_DOUBLE_EQ(value, 0);
    int code = 0, position = 0;
    QString message;
    calculator.GetErrorMessage(code, message, position);
    EXPECT_EQ(code, CCaculate::kErrType);
    EXPECT_FALSE(calculator.CalculateNumber("1/0", value));
}

}  // namespace
