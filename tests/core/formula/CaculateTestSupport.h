#pragma once
// Evaluating formulas in tests: the outcome of one evaluation, and tables of formulas with the
// value or error code each must give.

#include <gtest/gtest.h>

#include <QString>
#include <initializer_list>

#include "core/formula/Caculate.h"

struct Outcome {
    bool ok = false;
    QString text;
    int type = 0;
    int code = 0;
};

inline Outcome Evaluate(CCaculate& calculator, const QString& formula) {
    Outcome outcome;
    outcome.ok = calculator.Calculate(outcome.text, outcome.type, formula);
    QString message;
    int position = 0;
    calculator.GetErrorMessage(outcome.code, message, position);
    return outcome;
}

inline Outcome Evaluate(const QString& formula) {
    CCaculate calculator;
    return Evaluate(calculator, formula);
}

// One row of a table: the formula and either its value (text and type 4 or 5) or, when expected
// is negative, the error code it fails with.
struct Case {
    const char* formula;
    const char* text;
    int expected;
};

inline void ExpectCase(CCaculate& calculator, const Case& c) {
    SCOPED_TRACE(c.formula);
    const Outcome outcome = Evaluate(calculator, QString::fromUtf8(c.formula));
    if (c.expected < 0) {
        EXPECT_FALSE(outcome.ok);
        EXPECT_EQ(outcome.code, c.expected);
    } else {
        ASSERT_TRUE(outcome.ok) << "error " << outcome.code;
        EXPECT_EQ(outcome.text, QString::fromUtf8(c.text));
        EXPECT_EQ(outcome.type, c.expected);
    }
}

inline void ExpectCases(std::initializer_list<Case> cases) {
    for (const Case& c : cases) {
        CCaculate calculator;
        ExpectCase(calculator, c);
    }
}

// A valid outcome: a number or a text, or one of the base's error codes.
inline bool IsValidOutcome(const Outcome& outcome) {
    if (outcome.ok) return outcome.type == CCaculate::kNumber || outcome.type == CCaculate::kText;
    return outcome.code <= -1 && outcome.code >= -15;
}
