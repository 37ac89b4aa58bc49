// The built-in functions of the formula evaluator and the errors they raise.

#include <gtest/gtest.h>

#include <QDateTime>
#include <cstdlib>
#include <ctime>

#include "core/formula/Caculate.h"
#include "platform/io/Clock.h"
#include "tests/core/formula/CaculateTestSupport.h"
#include "tests/core/formula/ValueKinds.h"

namespace {

// An argument left empty counts as missing even when the commas are there, so iif(1,,3) has too
// few. Only the chosen value is evaluated: the 1/0 in the other place raises nothing, while
// nosuch(1) in the chosen place does. A condition as small as 0.00000001 counts as zero, and a
// chosen number keeps its spelling, 1.50 and not 1.5.
TEST(CaculateFunctionsTest, IifEvaluatesOnlyTheChosenValue) {
    ExpectCases({
        {"iif(1,2,3)", "2", N},
        {"iif(0,2,3)", "3", N},
        {"iif(0.00000001,2,3)", "3", N},
        {"iif(1,2,1/0)", "2", N},
        {"iif(0,1/0,\"x\")", "x", T},
        {"iif(1,1.50,2)", "1.50", N},
        {"iif(2>1,\"yes\",\"no\")", "yes", T},
        {"iif(,2,3)", "", CCaculate::kErrTooFewArguments},
        {"iif(1,,3)", "", CCaculate::kErrTooFewArguments},
        {"iif(1,2)", "", CCaculate::kErrTooFewArguments},
        {"iif(1,2,3,4)", "", CCaculate::kErrTooManyArguments},
        {"iif(\"a\",2,3)", "", CCaculate::kErrType},
        {"iif(1,nosuch(1),2)", "", CCaculate::kErrFunction},
    });
}

TEST(CaculateFunctionsTest, CaseIfAndCaseOneOverBrackets) {
    // The arguments are a value, the lower bounds of the brackets, then one rate for each bound.
    // caseif charges each slice at its own rate: 1500 gives 1000*0.03 + 500*0.1 = 80, and 2500
    // gives 30 + 100 + 500*0.2 = 230. caseone gives only the rate of the bracket the value falls
    // in. A value below the first bound takes the first rate, so -5*0.1 = -0.5.
    ExpectCases({
        {"caseif(1500,0,1000,2000,0.03,0.1,0.2)", "80.000000", N},
        {"caseone(1500,0,1000,2000,0.03,0.1,0.2)", "0.100000", N},
        {"caseif(500,0,1000,2000,0.03,0.1,0.2)", "15.000000", N},
        {"caseif(2500,0,1000,2000,0.03,0.1,0.2)", "230.000000", N},
        {"caseone(2500,0,1000,2000,0.03,0.1,0.2)", "0.200000", N},
        {"caseone(500,0,1000,2000,0.03,0.1,0.2)", "0.030000", N},
        {"caseif(-5,0,1000,0.1,0.2)", "-0.500000", N},
        {"caseif()", "0", N},
        {"caseif(7)", "7", N},
        {"caseif(1,2)", "", CCaculate::kErrTooFewArguments},
        {"caseif(\"a\",0,1)", "", CCaculate::kErrType},
        {"caseone(1,0,\"x\")", "", CCaculate::kErrType},
    });
}

TEST(CaculateFunctionsTest, Round) {
    // Halves go away from zero: 2.5 becomes 3 and -2.5 becomes -3. With a third argument the
    // second is the fewest decimals and the third the most: 1.2 with 2 and 4 is padded to 1.20,
    // while 1.25 with 1 and 4 keeps both of its digits. A result of zero is an empty text that
    // still has the number type.
    ExpectCases({
        {"round(2.345,2)", "2.35", N},
        {"round(2.5)", "3", N},
        {"round(-2.5)", "-3", N},
        {"round(1.2,2)", "1.20", N},
        {"round(1.2,0,2)", "1.2", N},
        {"round(1.2,2,4)", "1.20", N},
        {"round(1.25,1,4)", "1.25", N},
        {"round(0.004,2)", "", N},
        {"round(1234567.891,2)", "1234567.89", N},
        {"round()", "", CCaculate::kErrTooFewArguments},
        {"round(1,2,3,4)", "", CCaculate::kErrTooManyArguments},
        {"round(1/0,2)", "", CCaculate::kErrDivideByZero},
        {"round(\"a\")", "", CCaculate::kErrType},
    });
}

TEST(CaculateFunctionsTest, TextsCountAndCutGbkBytes) {
    // A number is turned into its shortest text before it is measured or cut: 1.50 counts as the
    // three bytes of 1.5, and 0 as an empty text. Positions in str start at 0, and a negative
    // start means the beginning. A Chinese character takes two bytes, so the third byte of
    // left("中文",3) would be half of 文 and is dropped.
    ExpectCases({
        {"len(1.50)", "3", N},
        {"len(0)", "0", N},
        {"len(\"中a\")", "3", N},
        {"val(2.50)", "2.5", N},
        {"val(\"12abc\")", "12", N},
        {"val(\"abc\")", "", N},
        {"str(12345,1,2)", "23", T},
        {"str(\"abc\")", "abc", T},
        {"str(\"abc\",-1)", "abc", T},
        {"str(\"abc\",5)", "", T},
        {"str(\"abc\",1,-1)", "", T},
        {"str(\"abc\",1,10)", "bc", T},
        {"left(12.30,2)", "12", T},
        {"right(12.30,2)", ".3", T},
        {"left(\"abc\",-1)", "", T},
        {"left(\"abc\",10)", "abc", T},
        {"right(\"abc\",10)", "abc", T},
        // A double-byte character cut by a limit is left out, never halved.
        {"left(\"中文\",3)", "中", T},
        {"right(\"中文\",3)", "文", T},
        {"str(\"a中b\",1,2)", "中", T},
        {"str(\"a中b\",2,1)", "", T},
        {"str(\"中文\",1)", "文", T},
        {"trim(7)", "7", T},
        {"trim(1.50)", "1.5", T},
        {"trim(\"  a b \t\")", "a b", T},
        {"triml(\" a \")", "a ", T},
        {"trimr(\" a \")", " a", T},
        {"str(\"abc\",\"1\")", "", CCaculate::kErrType},
        {"len()", "", CCaculate::kErrTooFewArguments},
        {"left(1,2,3)", "", CCaculate::kErrTooManyArguments},
    });
}

TEST(CaculateFunctionsTest, StrReplAndFormatCode) {
    // Replacing runs from left to right without overlap: in "aaa" the first two letters become b
    // and the last stays, giving "ba". formatcode pads on the left up to a width in bytes, so 中 at
    // width 4 gets two zeros. A code wider than the width is an error, not cut, and the filler
    // must be a single byte. Only the first argument may be empty.
    ExpectCases({
        {"strrepl(\"a-b-c\",\"-\",\"+\")", "a+b+c", T},
        {"strrepl(\"aaa\",\"aa\",\"b\")", "ba", T},
        {"strrepl(12,2,3)", "13", T},
        {"strrepl(\"abc\",\"\",\"x\")", "abc", T},
        {"strrepl(\"abc\", ,\"x\")", "", CCaculate::kErrTooFewArguments},
        {"formatcode(12,5)", "00012", T},
        {"formatcode(12,5,\"*\")", "***12", T},
        {"formatcode(\"中\",4)", "00中", T},
        {"formatcode(,3)", "000", T},
        {"formatcode(123456,5)", "", CCaculate::kErrType},
        {"formatcode(12,\"5\")", "", CCaculate::kErrType},
        {"formatcode(12,5,\"ab\")", "", CCaculate::kErrType},
        {"formatcode(12,5,\"中\")", "", CCaculate::kErrType},
        {"formatcode(12,)", "", CCaculate::kErrTooFewArguments},
        {"formatcode(12,5, )", "", CCaculate::kErrTooFewArguments},
        {"formatcode(12)", "", CCaculate::kErrTooFewArguments},
        {"formatcode(1,2,3,4)", "", CCaculate::kErrTooManyArguments},
    });
}

TEST(CaculateFunctionsTest, MoneyAndNum) {
    // money writes a run of zeros as one 零, as in 1001, and gives an empty text for zero. num
    // spells digit by digit and drops the fraction without rounding, so -3.9 becomes -三.
    ExpectCases({
        {"money(1234.5)", "壹仟贰佰叁拾肆元伍角整", T},
        {"money(1001)", "壹仟零壹元整", T},
        {"money(0)", "", T},
        {"money(\"a\")", "", CCaculate::kErrType},
        {"num(2007)", "二○○七", T},
        {"num(-3.9)", "-三", T},
        {"num(10^20)", "", CCaculate::kErrDomain},
    });
}

TEST(CaculateFunctionsTest, MathematicalFunctions) {
    // Results carry six decimals and angles are in radians. absz keeps a positive number and turns
    // a negative one into 0; absf does the reverse and gives the size of a negative one. log is to
    // base 10. sign treats 0.00000001 as zero.
    ExpectCases({
        {"sqrt(4)", "2.000000", N},
        {"sqrt(-1)", "", CCaculate::kErrDomain},
        {"abs(-2)", "2.000000", N},
        {"abs(-2.5*2)", "5.000000", N},
        {"absz(-2)", "0.000000", N},
        {"absz(3)", "3.000000", N},
        {"absf(-2)", "2.000000", N},
        {"absf(3)", "0.000000", N},
        {"sign(0.00000001)", "0.000000", N},
        {"sign(-5)", "-1.000000", N},
        {"exp(0)", "1.000000", N},
        {"ln(1)", "0.000000", N},
        {"ln(-1)", "", CCaculate::kErrDomain},
        {"log(100)", "2.000000", N},
        {"log(-0.5)", "", CCaculate::kErrDomain},
        {"sin(0)", "0.000000", N},
        {"cos(0)", "1.000000", N},
        {"tg(1)", "1.557408", N},
        {"ctg(1)", "0.642093", N},
        {"arcsin(1)", "1.570796", N},
        {"arccos(1)", "0.000000", N},
        {"arctg(1)", "0.785398", N},
        {"sqrt(\"a\")", "", CCaculate::kErrType},
        {"sqrt()", "", CCaculate::kErrTooFewArguments},
        {"sqrt(1,2)", "", CCaculate::kErrTooManyArguments},
    });
    // Just below zero is not refused; what the square root then gives is not a number.
    EXPECT_TRUE(Evaluate("sqrt(-0.0000001)").ok);
}

TEST(CaculateFunctionsTest, DateIsTheLocalDateOfTheProgramClock) {
    // 07:30 in China is still the day before in UTC.
    setenv("TZ", "Asia/Shanghai", 1);
    // The C library takes up the changed TZ here, before any local time is built from it.
    tzset();
    // A QDateTime made from a date and a time is in local time, so the zone has to be set first.
    // 07:30 in Shanghai is 23:30 UTC on 4 March, and a date taken in UTC would read 20240304.
    platform::io::SetNowForTests(QDateTime(QDate(2024, 3, 5), QTime(7, 30)));
    // Without an argument the date is a text; 0, 1 and 2 pick the year, month and day as numbers
    // without leading zeros. A fraction is cut off, so 1.9 asks for the month.
    ExpectCases({
        {"date()", "20240305", T},
        {"date( )", "20240305", T},
        {"date(0)", "2024", N},
        {"date(1)", "3", N},
        {"date(2)", "5", N},
        {"date(1.9)", "3", N},
        {"date(1,2)", "", CCaculate::kErrTooManyArguments},
        {"date(\"a\")", "", CCaculate::kErrType},
    });
    // An invalid time replaces the fixed one, so that 5 March 2024 does not stay set for later
    // tests in the same process.
    platform::io::SetNowForTests(QDateTime());
}

}  // namespace
