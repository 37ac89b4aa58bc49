// No formula may crash the evaluator or keep it busy: deep nesting, very long formulas, unbalanced
// quotes and brackets, NUL characters, every character value and texts that would multiply
// without bound each give a value or one of the error codes. The inputs kept in the fuzz corpus
// are replayed here.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "core/formula/Caculate.h"
#include "fuzz/FormulaFuzzInput.h"
#include "tests/core/formula/CaculateTestSupport.h"

namespace {

QString Repeat(const QString& text, int times) {
    return text.repeated(times);
}

TEST(CaculateRobustnessTest, DeepNestingEndsWithABracketError) {
    CCaculate calculator;
    ExpectCase(calculator, {"((((((((((((((((((((1))))))))))))))))))))", "1", CCaculate::kNumber});
    // Each formula goes deep by another route: plain brackets, a function's argument, the chosen
    // value of iif, and square brackets inside a call. The second is never closed, yet it too must
    // end with the nesting error.
    const struct {
        QString formula;
        int code;
    } deep[] = {
        {Repeat("(", 100000) + "1" + Repeat(")", 100000), CCaculate::kErrBracket},
        {Repeat("(", 100000), CCaculate::kErrBracket},
        {Repeat("abs(", 20000) + "1" + Repeat(")", 20000), CCaculate::kErrBracket},
        {Repeat("iif(1,", 20000) + "1" + Repeat(",0)", 20000), CCaculate::kErrBracket},
        {Repeat("round([", 20000) + "1" + Repeat("])", 20000), CCaculate::kErrBracket},
    };
    for (const auto& c : deep) {
        // The formulas run to 200,001 characters, so only their start goes into the trace.
        SCOPED_TRACE(c.formula.left(20).toStdString());
        const Outcome outcome = Evaluate(c.formula);
        EXPECT_FALSE(outcome.ok);
        EXPECT_EQ(outcome.code, c.code);
    }
    // Thirty nested calls are still within the limit, so ordinary formulas are not refused with
    // the deep ones.
    EXPECT_EQ(Evaluate(Repeat("abs(", 30) + "-1" + Repeat(")", 30)).text, "1.000000");
}

TEST(CaculateRobustnessTest, LongFormulas) {
    // A long chain is not deep nesting: 50,000 ones and the last one add up to 50001, with no
    // bracket error.
    const Outcome sum = Evaluate(Repeat("1+", 50000) + "1");
    EXPECT_EQ(sum.text, "50001");
    const Outcome power = Evaluate(Repeat("1^", 50000) + "1");
    EXPECT_EQ(power.text, "1");
    const Outcome joined = Evaluate(Repeat("\"ab\"+", 50000) + "\"c\"");
    EXPECT_EQ(joined.text.size(), 100001);
    const Outcome literal = Evaluate("\"" + Repeat("a", 100000) + "\"");
    EXPECT_EQ(literal.text.size(), 100000);
    // The 50,000 ones after the value are 25,000 bounds and 25,000 rates, all equal, so the rate
    // found is 1 whichever bracket is taken.
    const Outcome table = Evaluate("caseone(1" + Repeat(",1", 50000) + ")");
    EXPECT_EQ(table.text, "1.000000");
    EXPECT_EQ(Evaluate("iif(1" + Repeat(",1", 50000) + ")").code, CCaculate::kErrTooManyArguments);
    EXPECT_EQ(Evaluate(Repeat("-", 100000)).code, CCaculate::kErrSymbol);
    // Inside a call that is never closed the missing bracket is reported, not the depth of the
    // brackets within it.
    EXPECT_EQ(Evaluate("f(" + Repeat("(", 100000)).code, CCaculate::kErrNoClosingBracket);

    CCaculate commented;
    commented.m_bComments = 1;
    const Outcome comments = Evaluate(commented, Repeat("1+/*x*/{y}", 20000) + "1");
    EXPECT_EQ(comments.text, "20001");
    // Comment marks inside quotes stay text even with comments on: 20,000 times two slashes and
    // the final 1 make 40,001 characters.
    EXPECT_EQ(Evaluate(commented, Repeat("\"//\"+", 20000) + "1").text.size(), 40001);
}

TEST(CaculateRobustnessTest, TextsThatWouldMultiplyAreRefused) {
    QString bomb = "\"aaaa\"";
    // Each round turns every a into four. Twenty rounds from four letters would make 4^21, over
    // four trillion, so the refusal has to come before the text is built.
    for (int i = 0; i < 20; ++i) bomb = "strrepl(" + bomb + ",\"a\",\"aaaa\")";
    EXPECT_EQ(Evaluate(bomb).code, CCaculate::kErrType);
    EXPECT_EQ(Evaluate("formatcode(1,2000000000)").code, CCaculate::kErrType);
    // This width does not fit in 32 bits, unlike the one above, and must be refused rather than
    // wrapped into a small one.
    EXPECT_EQ(Evaluate("formatcode(1,99999999999999)").code, CCaculate::kErrType);
    EXPECT_EQ(Evaluate("len(formatcode(1,1000))").text, "1000");
}

TEST(CaculateRobustnessTest, UnbalancedQuotesAndBrackets) {
    const char* formulas[] = {
        "\"",      "\"\"\"",      "(",      ")",        "[",         "]",
        "(]",      "f(",          "f(\"",   "f(\")",    "f(\"(\"",   "iif(1,\"",
        "\"(\"+(", "((1)",        "1))",    "#",        "#(",        "#a(1)",
        "()",      "f()",         "(,)",    "f(,,,,)",  "caseif(,)", "round(,,)",
        "1+(2",    "1+[2)",       "{",      "}",        "/*",        "*/",
        "//\"",    "\"//",        "\"{\"",  "\"/*",     "1:2:3",     "99:",
        ":",       "1e308*1e308", "10^999", "0-10^999", "-(10^999)", "str(\"a\",10^99)",
    };
    for (const char* text : formulas) {
        SCOPED_TRACE(text);
        for (int comments = 0; comments < 2; ++comments) {
            CCaculate calculator;
            calculator.m_bComments = comments;
            EXPECT_TRUE(IsValidOutcome(Evaluate(calculator, QString::fromUtf8(text))));
        }
    }
}

TEST(CaculateRobustnessTest, EveryCharacterValueAndNul) {
    // This is a text of one character, not an empty one. The cases below require NUL to be kept
    // and counted like any other character, never taken as the end.
    const QString nul(QChar(0));
    EXPECT_EQ(Evaluate("1+" + nul).text, "1" + nul);
    EXPECT_EQ(Evaluate("\"a" + nul + "b\"").text, "a" + nul + "b");
    EXPECT_EQ(Evaluate("len(\"" + nul + "\")").text, "1");
    // The counter is an int because a 16-bit one would wrap from 0xFFFF to 0 and the loop would
    // never end.
    for (int u = 0; u <= 0xFFFF; ++u) {
        const QString c{QChar(char16_t(u))};
        // Each character is tried alone, as an operand, as an argument, after an open quote and
        // after an open bracket.
        for (const QString& formula : {c, "1+" + c + "*2", "f(" + c + ")", "\"" + c, "(" + c}) {
            const Outcome outcome = Evaluate(formula);
            if (!IsValidOutcome(outcome)) ADD_FAILURE() << "character " << u;
        }
    }
}

TEST(CaculateRobustnessTest, FuzzCorpusReplays) {
    const QDir corpus(QStringLiteral(KAVO_SOURCE_DIR "/fuzz/corpus/formula"));
    const QFileInfoList files = corpus.entryInfoList(QDir::Files);
    // A missing or empty folder gives an empty list, and the loop would then pass without having
    // checked anything.
    ASSERT_FALSE(files.isEmpty()) << corpus.absolutePath().toStdString();
    for (const QFileInfo& file : files) {
        SCOPED_TRACE(file.fileName().toStdString());
        QFile input(file.absoluteFilePath());
        ASSERT_TRUE(input.open(QIODevice::ReadOnly));
        const QByteArray bytes = input.readAll();
        // The size is passed along with the bytes, so an input with a NUL in it is replayed to its
        // full length.
        EXPECT_TRUE(fuzz::FormulaOutcomesValid(bytes.constData(), std::size_t(bytes.size())));
    }
}

}  // namespace
