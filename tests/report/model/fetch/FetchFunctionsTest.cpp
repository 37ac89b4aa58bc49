// The table the modules register their fetch functions in: the order in which registered
// functions are asked, the written forms of a name that find it, and the application calculator
// finding a function there, without any application.

#include <gtest/gtest.h>

#include <vector>

#include "report/calculator/CaculateChild.h"
#include "report/fetch/FetchFunctions.h"

namespace {

// Modules standing in for the ledgers: each records the names it is called with and answers as
// the test says.
struct Module {
    QString label;
    int answer = 1;
    QString result;
    QStringList calls;

    FetchFunction Function() {
        return
            [this](CFetchContext&, const QString& name, const QString&, QString& value, int& type) {
                calls << name;
                if (answer == 1) {
                    value = result;
                    type = CCaculate::kNumber;
                }
                return answer;
            };
    }
};

class FetchFunctionTable : public ::testing::Test {
protected:
    void TearDown() override {
        for (const Module* module : {&first, &second, &third}) UnregisterFetchFunctions(module);
    }

    // "label:result", "error <answer>" or "none" for a call through the table.
    QString Call(const QString& name) {
        QString value;
        int type = 0;
        const int answer = CallFetchFunction(calculator, name, QString(), value, type);
        if (answer == 1) return value;
        return answer ? QStringLiteral("error %1").arg(answer) : QStringLiteral("none");
    }

    CCaculateChild calculator;
    Module first{QStringLiteral("first"), 1, QStringLiteral("1"), {}};
    Module second{QStringLiteral("second"), 1, QStringLiteral("42"), {}};
    Module third{QStringLiteral("third"), 1, QStringLiteral("never"), {}};
};

TEST_F(FetchFunctionTable, TheFirstModuleThatAnswersAnswers) {
    RegisterFetchFunctions(&first, {u"other"}, first.Function());
    RegisterFetchFunctions(&second, {u"fs"}, second.Function());
    RegisterFetchFunctions(&third, {u"fs"}, third.Function());
    EXPECT_EQ(Call(QStringLiteral("fs")), QStringLiteral("42"));
    EXPECT_TRUE(first.calls.isEmpty());
    EXPECT_TRUE(third.calls.isEmpty());

    // A failure also ends the search; a module that declines passes the name on.
    second.answer = -205;
    EXPECT_EQ(Call(QStringLiteral("fs")), QStringLiteral("error -205"));
    EXPECT_TRUE(third.calls.isEmpty());
    second.answer = 0;
    EXPECT_EQ(Call(QStringLiteral("fs")), QStringLiteral("never"));
    EXPECT_EQ(Call(QStringLiteral("nobody")), QStringLiteral("none"));

    // Registering again replaces the module's function in its place; a module taken out leaves
    // the others.
    Module again{QStringLiteral("again"), 1, QStringLiteral("7"), {}};
    RegisterFetchFunctions(&second, {u"fs"}, again.Function());
    EXPECT_EQ(Call(QStringLiteral("fs")), QStringLiteral("7"));
    UnregisterFetchFunctions(&second);
    EXPECT_EQ(Call(QStringLiteral("fs")), QStringLiteral("never"));
    UnregisterFetchFunctions(&third);
    EXPECT_EQ(Call(QStringLiteral("fs")), QStringLiteral("none"));
    EXPECT_EQ(Call(QStringLiteral("other")), QStringLiteral("1"));
}

TEST_F(FetchFunctionTable, WrittenNamesFindTheirFunctionInEveryFormOfTheName) {
    // Registered in their normal forms, as the ledgers register theirs.
    RegisterFetchFunctions(&first, {u"yjm", u"fj", u"tl", u"k", u"p"}, first.Function());
    RegisterFetchFunctions(&second, {u"xmyjm", u"xmfj"}, second.Function());
    const struct {
        const char* written;
        const char* module;  // "" when no function is asked
    } cases[] = {
        {"yjm", "first"},    {"Yjm12", "first"}, {"jy", "first"},     {"YJM", "first"},
        {"f", "first"},      {"fj3", "first"},   {"tl12", "first"},   {"k2", "first"},
        {"p", "first"},      {"xmjy", "second"}, {"xmYJM", "second"}, {"xmf", "second"},
        {"xmfj1", "second"}, {"yjm1x", ""},      {"K", ""},           {"Tl", ""},
        {"xm", ""},          {"sum", ""},        {"xmq", ""},
    };
    for (const auto& c : cases) {
        first.calls.clear();
        second.calls.clear();
        const QString written = QString::fromLatin1(c.written);
        Call(written);
        const QString module = QString::fromLatin1(c.module);
        // The function sees the name as written, to read its capitals and flags itself.
        EXPECT_EQ(first.calls, module == u"first" ? QStringList{written} : QStringList())
            << c.written;
        EXPECT_EQ(second.calls, module == u"second" ? QStringList{written} : QStringList())
            << c.written;
    }
    // A function may still decline a name it was found by ("p1" is found under "p").
    first.answer = 0;
    EXPECT_EQ(Call(QStringLiteral("p1")), QStringLiteral("none"));
}

TEST_F(FetchFunctionTable, TheApplicationCalculatorFindsTheRegisteredFunctions) {
    const auto evaluate = [this](const QString& formula) {
        QString value;
        int type = 0;
        if (calculator.Calculate(value, type, formula)) return value;
        int code = 0;
        int position = 0;
        QString message;
        calculator.GetErrorMessage(code, message, position);
        return QStringLiteral("error %1").arg(code);
    };
    EXPECT_EQ(evaluate(QStringLiteral("fs()+1")),
              QStringLiteral("error %1").arg(CCaculate::kErrFunction));
    RegisterFetchFunctions(&second, {u"fs"}, second.Function());
    EXPECT_EQ(evaluate(QStringLiteral("fs()+1")), QStringLiteral("43"));
    // A module that fails leaves its own code (here none: the answer is not a code).
    RegisterFetchFunctions(
        &second, {u"fs"},
        [](CFetchContext& context, const QString&, const QString&, QString&, int&) {
            context.Calculator().SetError(CFetchContext::kErrMonth);
            return -1;
        });
    EXPECT_EQ(evaluate(QStringLiteral("fs()+1")),
              QStringLiteral("error %1").arg(CFetchContext::kErrMonth));
    UnregisterFetchFunctions(&second);
    EXPECT_EQ(evaluate(QStringLiteral("fs()+1")),
              QStringLiteral("error %1").arg(CCaculate::kErrFunction));
}

}  // namespace
