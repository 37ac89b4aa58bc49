// Values an owner hands the relation calculator (a form row's cells): answered as they are, also
// inside function arguments evaluated by nested calculators, and never parsed as formulas.

#include <gtest/gtest.h>

#include "core/formula/RelationCalculator.h"

namespace {

QString EvaluateOwned(CRelationCalculator& calculator, const QString& formula, bool* ok = nullptr) {
    QString result;
    int type = 0;
    const bool done = calculator.Calculate(result, type, formula);
    if (ok) *ok = done;
    return done ? result : QStringLiteral("<failed>");
}

TEST(OwnerValuesTest, CellsAreAnsweredAsTheyAreAndReachNestedCalculators) {
    CRelationCalculator calculator;
    calculator.SetOwnerValue(QStringLiteral("c1"), QStringLiteral("1200.5"), CCaculate::kNumber);
    calculator.SetOwnerValue(QStringLiteral("c2"), QStringLiteral("2"), CCaculate::kNumber);
    calculator.SetOwnerValue(QStringLiteral("c3"), QStringLiteral("他说\"好\""), CCaculate::kText);
    calculator.SetOwnerValue(QStringLiteral("c4"), QString(), CCaculate::kNumber);
    EXPECT_EQ(EvaluateOwned(calculator, QStringLiteral("#c1*#c2")), QStringLiteral("2401"));
    // Function arguments run in nested calculators, which get the values too.
    EXPECT_EQ(EvaluateOwned(calculator, QStringLiteral("round(#c1,0)+#c2")),
              QStringLiteral("1203"));
    // A text with quotes stays whole: it is never put into a formula.
    EXPECT_EQ(EvaluateOwned(calculator, QStringLiteral("#c3")), QStringLiteral("他说\"好\""));
    EXPECT_EQ(EvaluateOwned(calculator, QStringLiteral("#c4+#c2")), QStringLiteral("2"));

    calculator.SetOwnerValue(QStringLiteral("c2"), QStringLiteral("abc"), CCaculate::kNumber);
    bool ok = true;
    EvaluateOwned(calculator, QStringLiteral("#c1+#c2"), &ok);
    EXPECT_FALSE(ok);
    calculator.ClearOwnerValues();
    EvaluateOwned(calculator, QStringLiteral("#c1"), &ok);
    EXPECT_FALSE(ok);
}

}  // namespace
