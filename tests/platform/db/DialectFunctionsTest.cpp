// The dialect's functions, with the values and refusals the system's engine gives.
#include <gtest/gtest.h>

#include "tests/platform/db/TempDatabase.h"

namespace {

// Each expression is run as a Select without a table, and the text of its single value is
// compared. Positions and lengths count characters, not bytes: InStr(2,'会计会计','会计',0) gives 3,
// counted from the start of the text and not from the starting position.
TEST(DialectFunctions, GiveTheEngineResults) {
    platform::db::test::TempDatabase t;
    const struct {
        // Rounding differs by function: CLng takes a half to the even neighbour, 2.5 to 2 and 3.5
        // to 4, while Int goes down, -1.5 to -2. Val skips blanks and stops at the first character
        // that fits no number, so ' 12 34abc' is 1234, where CLng and CDbl refuse such text.
        const char* expr;
        // Null and an empty text look alike here: Mid(NULL,1) and Mid('abc',5) both expect "". Str
        // puts a blank in place of the plus sign, so 12 becomes " 12".
        const char* result;  // "!" when the engine refuses
    } cases[] = {
        {"Mid('会计科目',2,2)", "计科"},
        {"Mid('会计科目',3)", "科目"},
        {"Mid('abc',5)", ""},
        {"Mid('abc',2,0)", ""},
        {"Mid('abc',0)", "!"},
        {"Mid('abc',1,-1)", "!"},
        {"Mid(NULL,1)", ""},
        {"Mid(12345,2,2)", "23"},
        {"Left('会计ab',3)", "会计a"},
        {"Left('ab',5)", "ab"},
        {"Left('ab',-1)", "!"},
        {"Right('会计ab',3)", "计ab"},
        {"Right('ab',0)", ""},
        {"Right('ab',9)", "ab"},
        {"Len('会计 ')", "3"},
        {"Len('')", "0"},
        {"InStr('1001-01','-')", "5"},
        {"InStr(6,'1001-01-02','-')", "8"},
        {"InStr(1,'ABC','b',0)", "0"},
        {"InStr(1,'ABC','b',1)", "2"},
        {"InStr(2,'会计会计','会计',0)", "3"},
        {"InStr(9,'abc','a')", "0"},
        {"InStr(2,'abc','',0)", "2"},
        {"InStr(0,'abc','a')", "!"},
        {"InStr(1,'abc','a',5)", "!"},
        {"Val(' 12 34abc')", "1234"},
        {"Val('-1.5e2x')", "-150"},
        {"Val('1e')", "1"},
        {"Val('.5')", "0.5"},
        {"Val('abc')", "0"},
        {"Val('007')", "7"},
        {"Val(12)", "12"},
        {"Str(12)", " 12"},
        {"Str(-3.5)", "-3.5"},
        {"Str(0.1+0.2)", " .3"},
        {"Str(1e16)", " 1E+16"},
        {"Str(0.00001)", " 1E-05"},
        {"Str('x')", "!"},
        {"UCase('abc会x')", "ABC会X"},
        {"LCase('ABc')", "abc"},
        {"CLng(2.5)", "2"},
        {"CLng(3.5)", "4"},
        {"CLng(' 12 ')", "12"},
        {"CLng(3e10)", "!"},
        {"CLng('x')", "!"},
        {"CDbl('1.25')", "1.25"},
        {"CDbl('')", "!"},
        {"CDbl('+12')", "12"},
        {"CDbl(' -500 ')", "-500"},
        {"CDbl('+-500')", "!"},
        {"CDbl('++5')", "!"},
        {"CDbl('+')", "!"},
        {"Int(-1.5)", "-2"},
        {"Int(7)", "7"},
        {"Int('2.5')", "2"},
        {"strcomp('a','B',0)", "1"},
        {"strcomp('a','B',1)", "-1"},
        {"strcomp('a','B')", "1"},
        {"strcomp('','    ',0)", "0"},
        {"strcomp('ab','ab ',0)", "0"},
        {"strcomp('阿','八',1)", "-1"},
        {"strcomp(NULL,'a')", ""},
        {"iif(1>0,'y','n')", "y"},
        {"Trim('  a  ')+'|'", "a|"},
        {"RTrim('a  ')+LTrim('  b')", "ab"},
        {"Abs(-2)", "2"},
        {"'ab'+'cd'", "abcd"},
        {"textwidths('会计ab',6,'abc',3,NULL,0)", "1"},
        {"textwidths('ab',6,'会计ab',5)", "0"},
    };
    // The textwidths rows fit a width of two for a Chinese character and one for a letter: '会计ab'
    // needs 2+2+1+1 = 6, so 6 gives 1 and 5 gives 0.
    for (const auto& c : cases)
        EXPECT_EQ(t.Rows(QStringLiteral("Select ") + QString::fromUtf8(c.expr)),
                  QString::fromUtf8(c.result))
            << c.expr;
}

}  // namespace
