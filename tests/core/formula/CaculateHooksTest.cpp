// A derived calculator answers variables and its own functions through the hooks; nested
// evaluations run in calculators of its class with its context, and carry their errors out.

#include <gtest/gtest.h>

#include <memory>

#include "core/formula/Caculate.h"
#include "tests/core/formula/CaculateTestSupport.h"

namespace {

constexpr int kUnknownAccount = -200;

class LedgerCalculator : public CCaculate {
public:
    std::unique_ptr<CCaculate> CreateObject() const override {
        ++*created;
        return std::make_unique<LedgerCalculator>();
    }

    bool GetErrorMessage(int& code, QString& message, int& position) const override {
        const bool negative = CCaculate::GetErrorMessage(code, message, position);
        if (code == kUnknownAccount) message = "科目不存在！";
        return negative;
    }

    bool GetVariableValue(const QString& name, QString& value, int& type) override {
        if (name == "rate") {
            value = "0.5";
            type = kNumber;
            return true;
        }
        if (name == "unit") {
            value = "本单位";
            type = kText;
            return true;
        }
        if (name == "self") {  // a variable whose formula refers to itself
            const std::unique_ptr<CCaculate> nested = CreateNested();  // kept as its own
            return NestedCalculate(*nested, "#self+1", value, type);
        }
        if (name == "commented") {  // a stored formula, read with its comments
            const auto nested = CreateNested();
            nested->m_bComments = 1;
            nested->SetMessageText("已注释");
            return NestedCalculate(*nested, "2 // two", value, type);
        }
        return CCaculate::GetVariableValue(name, value, type);
    }

    bool CallFunction(const QString& name, const QString& arguments, QString& value,
                      int& type) override {
        if (name == "twice") {
            double x = 0;
            if (!CheckArgCount(arguments, 1)) return false;
            const auto nested = CreateNested();
            if (!NestedCalculateNumber(*nested, arguments, x)) return false;
            value = caculate::CanonicalNumberText(2 * x);
            type = kNumber;
            return true;
        }
        if (name == "probe") {
            ++*probes;
            value = "1";
            type = kNumber;
            return true;
        }
        if (name == "kmye") {
            SetError(kUnknownAccount);
            return false;
        }
        if (name == "explain") {  // fails with a message of its own and no code
            SetMessageText("期间未结账");
            return false;
        }
        return CCaculate::CallFunction(name, arguments, value, type);
    }

    void CopyContextTo(CCaculate& nested) override {
        static_cast<LedgerCalculator&>(nested).probes = probes;
        static_cast<LedgerCalculator&>(nested).created = created;
    }

    std::shared_ptr<int> probes = std::make_shared<int>(0);
    // Calculators made by CreateObject, shared by the whole family.
    std::shared_ptr<int> created = std::make_shared<int>(0);
};

TEST(CaculateHooksTest, VariablesComeFromTheDerivedCalculatorWithoutTheirHash) {
    LedgerCalculator calculator;
    ExpectCase(calculator, {"#rate*4", "2", CCaculate::kNumber});
    ExpectCase(calculator, {"#unit+\"x\"", "本单位x", CCaculate::kText});
    ExpectCase(calculator, {"#nosuch", "", CCaculate::kErrVariable});
    ExpectCase(calculator, {"#ra-te", "", CCaculate::kErrVariable});  // "#ra" minus "te"
}

TEST(CaculateHooksTest, NestedEvaluationsSeeTheDerivedContext) {
    LedgerCalculator calculator;
    ExpectCase(calculator, {"twice(#rate+1)", "3", CCaculate::kNumber});
    ExpectCase(calculator, {"round(#rate*3,1)", "1.5", CCaculate::kNumber});
    ExpectCase(calculator, {"iif(1,#unit,0)", "本单位", CCaculate::kText});
    ExpectCase(calculator, {"twice(twice(#rate))", "2", CCaculate::kNumber});
    ExpectCase(calculator, {"twice(1,2)", "", CCaculate::kErrTooManyArguments});
}

TEST(CaculateHooksTest, IifLeavesTheOtherBranchUnevaluated) {
    LedgerCalculator calculator;
    ExpectCase(calculator, {"iif(1,2,probe())", "2", CCaculate::kNumber});
    EXPECT_EQ(*calculator.probes, 0);
    ExpectCase(calculator, {"iif(0,probe(),3)", "3", CCaculate::kNumber});
    EXPECT_EQ(*calculator.probes, 0);
    ExpectCase(calculator, {"iif(0,2,probe())", "1", CCaculate::kNumber});
    EXPECT_EQ(*calculator.probes, 1);
    // Binary operators evaluate both operands.
    ExpectCase(calculator, {"0 && probe()", "", CCaculate::kNumber});
    EXPECT_EQ(*calculator.probes, 2);
}

TEST(CaculateHooksTest, NestedErrorsReachTheOuterCalculator) {
    LedgerCalculator calculator;
    const QString formula = "1+round(kmye(1),2)";
    EXPECT_FALSE(Evaluate(calculator, formula).ok);
    int code = 0, position = 0;
    QString message;
    EXPECT_TRUE(calculator.GetErrorMessage(code, message, position));
    EXPECT_EQ(code, kUnknownAccount);
    EXPECT_EQ(message, "科目不存在！");
    EXPECT_EQ(position, formula.size());  // after the outer call

    EXPECT_FALSE(Evaluate(calculator, "iif(1,explain(),0)").ok);
    EXPECT_FALSE(calculator.GetErrorMessage(code, message, position));
    EXPECT_EQ(code, 0);
    EXPECT_EQ(message, "期间未结账");
}

TEST(CaculateHooksTest, NestedCalculatorsAreMadeOnceAndReused) {
    LedgerCalculator calculator;
    for (int i = 0; i < 100; ++i) {
        ExpectCase(calculator,
                   {"round(twice(#rate),2)+iif(1,twice(2),0)", "5", CCaculate::kNumber});
        ExpectCase(calculator, {"strrepl(\"a-b\",\"-\",twice(1))", "a2b", CCaculate::kText});
    }
    // One nested calculator for each level of nesting in use at the same time.
    EXPECT_LE(*calculator.created, 3);
}

TEST(CaculateHooksTest, AReusedCalculatorStartsAsANewOne) {
    LedgerCalculator calculator;
    // The hook turns comments on in its nested calculator and gives it a message; when that
    // calculator is lent again neither remains: "1//2" is a symbol error, not 1 with a comment.
    ExpectCase(calculator, {"#commented", "2", CCaculate::kNumber});
    ExpectCase(calculator, {"round(1//2)", "", CCaculate::kErrSymbol});
    int code = 0, position = 0;
    QString message;
    calculator.GetErrorMessage(code, message, position);
    EXPECT_EQ(message, "符号出错！");
    // Neither does an error of an earlier evaluation.
    ExpectCase(calculator, {"twice(1/0)", "", CCaculate::kErrDivideByZero});
    ExpectCase(calculator, {"twice(1)", "2", CCaculate::kNumber});
    EXPECT_FALSE(calculator.GetErrorMessage(code, message, position));
    EXPECT_EQ(code, 0);
}

TEST(CaculateHooksTest, SelfReferenceEndsAtTheNestingLimit) {
    LedgerCalculator calculator;
    ExpectCase(calculator, {"#self", "", CCaculate::kErrBracket});
    EXPECT_TRUE(calculator.Prepare());
}

}  // namespace
