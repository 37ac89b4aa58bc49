// The fetch-argument operations: cell addresses and ranges, month lists and account-code lists
// turned into SQL conditions.

#include <gtest/gtest.h>

#include "report/calculator/CaculateChild.h"
#include "report/fetch/CodeSelection.h"
#include "report/fetch/MonthSelection.h"

namespace {

int Code(const CCaculateChild& calculator) {
    int code = 0;
    int position = 0;
    QString message;
    calculator.GetErrorMessage(code, message, position);
    return code;
}

TEST(FetchArgumentsTest, CellAddresses) {
    struct Case {
        const char* address;
        int column;
        int row;  // -1: fails with -200
    };
    const Case cases[] = {
        {"B12", 1, 11},  {"BH900", 59, 899}, {"A1", 0, 0},     {"AA999", 26, 998}, {"b12", 0, -1},
        {"ABC1", 0, -1}, {"A", 0, -1},       {"A1234", 0, -1}, {"A0", 0, -1},      {"1", 0, -1},
        {"", 0, -1},     {"A1B", 0, -1},     {"A-1", 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        CCaculateChild calculator;
        int column = -5;
        int row = -5;
        const bool ok = calculator.ParseCellAddress(QString::fromUtf8(c.address), column, row);
        EXPECT_EQ(ok, c.row >= 0);
        if (ok) {
            EXPECT_EQ(column, c.column);
            EXPECT_EQ(row, c.row);
        } else {
            EXPECT_EQ(Code(calculator), CCaculateChild::kErrArea);
        }
    }
    CCaculateChild calculator;
    int c1 = 0, r1 = 0, c2 = 0, r2 = 0;
    ASSERT_TRUE(calculator.ParseCellRange(QStringLiteral("C3:A1"), c1, r1, c2, r2));
    EXPECT_EQ((std::vector<int>{c1, r1, c2, r2}), (std::vector<int>{2, 2, 0, 0}));
    ASSERT_TRUE(calculator.ParseCellRange(QStringLiteral("D4"), c1, r1, c2, r2));
    EXPECT_EQ((std::vector<int>{c1, r1, c2, r2}), (std::vector<int>{3, 3, 3, 3}));
    EXPECT_FALSE(calculator.ParseCellRange(QStringLiteral("A1:b2"), c1, r1, c2, r2));
}

TEST(FetchArgumentsTest, MonthRanges) {
    struct Case {
        const char* text;
        int first;
        int last;  // -1: fails with -207
    };
    const Case cases[] = {
        {"5", 5, 5},   {"5:2", 2, 5}, {" 2:5\t", 2, 5}, {"", 0, 0},     {":3", 0, -1},
        {"3:", 0, -1}, {"a", 0, -1},  {"1:x", 0, -1},   {"13", 13, 13},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        CCaculateChild calculator;
        int first = -5;
        int last = -5;
        const bool ok = calculator.ParseMonthRange(QString::fromUtf8(c.text), first, last);
        EXPECT_EQ(ok, c.last >= 0);
        if (ok) {
            EXPECT_EQ(first, c.first);
            EXPECT_EQ(last, c.last);
        } else {
            EXPECT_EQ(Code(calculator), CCaculateChild::kErrMonth);
        }
    }
}

TEST(FetchArgumentsTest, MonthConditions) {
    struct Case {
        const char* argument;
        int mode;
        const char* blank;
        const char* condition;  // "error <code>" for a failure
    };
    const Case cases[] = {
        {"1:3;5", 0, "CER", "(((TT>='01' AND TT<='03') OR TT='05') AND CER<>'')"},
        // the month's opening rows: an empty number or none
        {"4", 1, "CER", "(TT<'04' OR (TT='04' AND (CER='' Or CER Is Null)))"},
        {"12", 2, "CER", "(TT<='12')"},
        {"4", 0, "", "(TT='04')"},
        {"\"1:\"+3", 0, "", "((TT>='01' AND TT<='03'))"},  // each field is a formula
        {"", 0, "", "(TT='00')"},
        // plain numbers and quoted ranges, as evaluating them gives them
        {"0012", 2, "CER", "(TT<='12')"},
        {"\"12:1\";\"03:3\"", 0, "", "((TT>='01' AND TT<='12') OR TT='03')"},
        {"\"3\"", 0, "", "(TT='03')"},
        {"123456", 0, "", "(TT='123456')"},
        {"\"1:x\"", 0, "CER", "error -207"},
        {"1;2", 1, "CER", "error -209"},
        {"2:3", 2, "CER", "error -208"},
        {":3", 0, "CER", "error -207"},
        {"3:", 0, "CER", "error -207"},
        {"day(2007,13)", 0, "CER", "error -205"},  // the nested error
        {"'x", 0, "CER", "error -207"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.argument);
        CCaculateChild calculator;
        QString argument = QString::fromUtf8(c.argument);
        const bool ok = calculator.BuildMonthCondition(argument, c.mode, QStringLiteral("TT"),
                                                       QString::fromUtf8(c.blank));
        EXPECT_EQ(ok ? argument : QStringLiteral("error %1").arg(Code(calculator)),
                  QString::fromUtf8(c.condition));
    }
}

TEST(FetchArgumentsTest, TwoMonthFieldsInModeOneFailBeforeAnyIsEvaluated) {
    CCaculateChild calculator;
    QString argument = QStringLiteral("day(2007,13);2");
    EXPECT_FALSE(
        calculator.BuildMonthCondition(argument, 1, QStringLiteral("TT"), QStringLiteral("CER")));
    EXPECT_EQ(Code(calculator), CCaculateChild::kErrMonthList);
}

TEST(FetchArgumentsTest, CodeConditions) {
    struct Case {
        const char* argument;
        const char* separator;
        const char* condition;
    };
    const Case cases[] = {
        {"101;1002", "-", "(KNO='101' Or KNO Like '101-*' OR KNO='1002' Or KNO Like '1002-*')"},
        // never evaluated: as a formula "10*" would be a broken product
        {"10*", "-", "(Rtrim(KNO) Like '10*' Or KNO Like '10*-*')"},
        {"1-01", "-", "(KNO='1-01' Or KNO Like '1-01-*')"},
        {"101", "", "(KNO Like '101*')"},
        {"", "-", "(KNO='' Or KNO Like '-*')"},
        {"#kno", "-",
         "(KNO='5501' Or KNO Like '5501-*' OR Rtrim(KNO) Like '55?2' Or KNO Like '55?2-*')"},
        {"#kno", "", "(KNO Like '5501*' OR KNO Like '55?2*')"},
        // a code from a formula cannot end the SQL literal
        {"\"O'Brien\"", "-", "(KNO='O''Brien' Or KNO Like 'O''Brien-*')"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.argument);
        CCaculateChild calculator;
        calculator.m_variables.variables.Add(
            CVariable(QStringLiteral("#kno"), QStringLiteral("\"5501;55?2\""), 5, QString()));
        QString argument = QString::fromUtf8(c.argument);
        ASSERT_TRUE(calculator.BuildCodeCondition(argument, QStringLiteral("KNO"),
                                                  QString::fromUtf8(c.separator)));
        EXPECT_EQ(argument, QString::fromUtf8(c.condition));
    }
    CCaculateChild calculator;
    QString argument = QStringLiteral("#nosuch");
    EXPECT_FALSE(
        calculator.BuildCodeCondition(argument, QStringLiteral("KNO"), QStringLiteral("-")));
    EXPECT_EQ(Code(calculator), CCaculate::kErrVariable);
}

// Arguments of plain codes and months are read once per calculator; those that name a formula
// are evaluated at every call, so a changed variable is seen, and a failing one fails each time.
TEST(FetchArgumentsTest, ArgumentsReadOnceAreOnlyThePlainOnes) {
    CCaculateChild calculator;
    const auto codes = [&](const QString& argument) {
        CCodeSelection selection(QStringLiteral("-"));
        if (!calculator.BuildCodeSelection(argument, selection)) return QStringLiteral("error");
        return selection.Condition(QStringLiteral("KNO"));
    };
    const auto months = [&](const QString& argument, int mode) {
        CMonthSelection selection;
        if (!calculator.BuildMonthSelection(argument, mode, selection))
            return QStringLiteral("error %1").arg(Code(calculator));
        return selection.Condition(QStringLiteral("TT"), QStringLiteral("CER"));
    };
    const auto setVariables = [&](const char* code, const char* month) {
        calculator.m_variables.variables.RemoveAll();
        calculator.m_variables.variables.Add(
            CVariable(QStringLiteral("#kno"), QString::fromUtf8(code), 5, QString()));
        calculator.m_variables.variables.Add(
            CVariable(QStringLiteral("#m"), QString::fromUtf8(month), 5, QString()));
    };
    setVariables("\"5501\"", "\"3\"");
    const QString plainCodes = codes(QStringLiteral("1001;1002"));
    const QString plainMonths = months(QStringLiteral("\"1:3\""), 0);
    const QString fromVariables[] = {codes(QStringLiteral("#kno")),
                                     months(QStringLiteral("#m"), 2)};
    setVariables("\"5502\"", "\"4\"");
    EXPECT_EQ(codes(QStringLiteral("1001;1002")), plainCodes);
    EXPECT_EQ(months(QStringLiteral("\"1:3\""), 0), plainMonths);
    EXPECT_NE(codes(QStringLiteral("#kno")), fromVariables[0]);
    EXPECT_NE(months(QStringLiteral("#m"), 2), fromVariables[1]);
    EXPECT_TRUE(codes(QStringLiteral("#kno")).contains(QStringLiteral("5502")));
    // The same month text in another mode is another question, and a failure every time.
    EXPECT_EQ(months(QStringLiteral("\"1:3\""), 2),
              QStringLiteral("error %1").arg(CCaculateChild::kErrMonthBlock));
    EXPECT_EQ(months(QStringLiteral("\"1:3\""), 2),
              QStringLiteral("error %1").arg(CCaculateChild::kErrMonthBlock));
}

// The calculator's code condition is its code selection's.
TEST(FetchArgumentsTest, CodeConditionIsTheSelections) {
    CCaculateChild calculator;
    QString condition = QStringLiteral("1001;10*");
    ASSERT_TRUE(
        calculator.BuildCodeCondition(condition, QStringLiteral("KNO"), QStringLiteral("-")));
    CCodeSelection listed(QStringLiteral("-"));
    ASSERT_TRUE(calculator.BuildCodeSelection(QStringLiteral("1001;10*"), listed));
    EXPECT_EQ(condition, listed.Condition(QStringLiteral("KNO")));
    EXPECT_EQ(condition, QStringLiteral("(KNO='1001' Or KNO Like '1001-*' OR Rtrim(KNO) Like "
                                        "'10*' Or KNO Like '10*-*')"));
}

}  // namespace
