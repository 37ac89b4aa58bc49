// The "xm" fetch functions evaluated through the application calculator, as report cells use
// them: turnovers, balances and one-sided totals of single-entry accounts and their
// sub-accounts, amounts and quantities, and the failures the calculator reports.

#include <gtest/gtest.h>

#include "core/session/CurrentLogin.h"
#include "platform/db/Database.h"
#include "report/calculator/CaculateChild.h"
#include "report/fetch/FetchFunctions.h"
#include "single/fetch/XmFetch.h"
#include "tests/single/model/support/SingleEntryRows.h"
#include "tests/single/model/support/SingleEntryYearFile.h"

namespace {

// A year data file with the single-entry tables, open as the login's file, and the "xm"
// functions registered as the module registers them at start-up; no application.
class XmFetchTest : public SingleEntryYearFile {
protected:
    void SetUp() override {
        SingleEntryYearFile::SetUp();
        InstallCurrentLogin({[this] { return db.get(); }, {}});
        RegisterXmFetchFunctions(this);
        for (const char* code : {"1001", "1001-1", "1001-2", "1002", "1201"})
            AddAccount(QString::fromLatin1(code), code[1] == '2' ? "1" : "0");
        AddRow("1001-1", "20070101", "", 1, 200);
        AddRow("1001-2", "20070101", "", -1, 40);
        AddRow("1001-1", "20070305", "0", 1, 100);
        AddRow("1001-2", "20070306", "2", 1, 50);
        AddRow("1001-1", "20070307", "0", -1, 30);
        AddRow("1001-1", "20070308", "1", 1, 1000);  // recorded by the bank only
        AddRow("1001-2", "20070405", "0", -1, 110);
        AddRow("1002", "20070305", "0", 1, 7);
        AddRow("1201", "20070310", "0", 1, 80, 4);
        calculator.m_variables.variables.Add(
            CVariable(QStringLiteral("#z"), QStringLiteral("zw()"), 5, QString()));
        calculator.m_variables.variables.Add(
            CVariable(QStringLiteral("#y"), QStringLiteral("3"), 4, QString()));
    }
    void TearDown() override {
        UnregisterFetchFunctions(this);
        InstallCurrentLogin({});
    }
    void AddAccount(const QString& code, const char* kind) {
        AddSingleEntryAccount(*db, code, QString::fromLatin1(kind));
    }
    void AddRow(const char* code, const char* date, const char* cer, int f, double my,
                double nu = 0) {
        AddSingleEntryRow(*db, QString::fromLatin1(code), QString::fromLatin1(date),
                          QString::fromLatin1(cer), f, my, nu);
    }
    // The result, or "error" and the calculator's code.
    QString Evaluate(const QString& formula) {
        QString result;
        int type = 0;
        if (calculator.Calculate(result, type, formula)) return result;
        int code = 0, position = 0;
        QString message;
        calculator.GetErrorMessage(code, message, position);
        return QStringLiteral("error %1").arg(code);
    }

    CCaculateChild calculator;
};

TEST_F(XmFetchTest, TurnoversAndBalancesOfAnAccountWithItsSubAccounts) {
    const struct {
        const char* formula;
        const char* expected;
    } cases[] = {
        {"xmfj(1001,3)", "150"},  // opening rows and the bank's row left out
        {"xmfd(1001,3)", "30"},
        {"xmnj(1001,3)", "120"},
        {"xmnd(1001,\"3:4\")", "-10"},  // credit minus debit over a range
        {"xmfj(1001;1002)", "157"},     // the month from #y
        {"xmyjc(1001,1)", "160"},       // exactly the opening rows
        {"xmyjc(1001,4)", "280"},
        {"xmyjm(1001,4)", "170"},
        {"xmydm(1001,4)", "-170"},
        {"xmtjm(1001,4)", "270"},  // 1001-1 closes at 270 debit, 1001-2 at 100 credit
        {"xmtdm(1001,4)", "100"},
        {"xmy(1001-2,4)", "-100"},  // letters completed: yjm
        {"xmFJ(1201,3)", "4"},      // capitals fetch the quantity
        {"xmfj(1201,3)", "80"},
        {"xmfj(1001,3,zw())", "150"},
        // nothing fetched is the empty text, as the ledger's fetches give it
        {"xmyjm(1002-9,3)", ""},
        {"xmfj(1201,4)", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Evaluate(QString::fromUtf8(c.formula)), QString::fromLatin1(c.expected))
            << c.formula;
}

// An opening row whose number is NULL is an opening row as one with an empty number is: the
// opening balance counts it, the turnovers do not.
TEST_F(XmFetchTest, AnOpeningRowWithoutANumberCountsAsOpening) {
    db->Execute(QStringLiteral("Update PX Set CER=NULL Where KNO='1001-2' And CER=''"));
    EXPECT_EQ(Evaluate(QStringLiteral("xmyjc(1001,1)")), QStringLiteral("160"));
    EXPECT_EQ(Evaluate(QStringLiteral("xmyjm(1001,4)")), QStringLiteral("170"));
    EXPECT_EQ(Evaluate(QStringLiteral("xmfd(1001,1)")), QString());
}

// The items carried open from the year before are in the opening balance already (the unit's)
// or were never the unit's (the bank's): with some carried, open and ticked off, of both sides,
// every function gives what it gave without them.
TEST_F(XmFetchTest, ItemsCarriedOpenFromTheYearBeforeCountInNoFunction) {
    const QStringList formulas{"xmfj(1001,1)",       "xmfd(1001,1)",   "xmfj(1002,1)",
                               "xmyjc(1001,1)",      "xmyjc(1002,3)",  "xmyjm(1001,12)",
                               "xmydm(1002,12)",     "xmtjm(1001,12)", "xmtdm(1001,12)",
                               "xmnj(1001,\"1:12\")"};
    QStringList without;
    for (const QString& formula : formulas) without << Evaluate(formula);
    for (const char* item : {"('1001-1',1,'20061228','支票',-1,500,0,'0','0')",
                             "('1001-2',1,'20061229','利息',1,9,0,'1','1')",
                             "('1002',1,'20061230','收款',1,300,0,'2','1')",
                             "('1002',2,'20061231','扣费',-1,3,0,'2','0')"})
        db->Execute(QStringLiteral("Insert Into PXWD(KNO,RN,T,MRY,F,MY,NU,CER,YCER) Values") +
                    QString::fromUtf8(item));
    for (int i = 0; i < formulas.size(); ++i)
        EXPECT_EQ(Evaluate(formulas[i]), without[i]) << formulas[i].toStdString();
}

TEST_F(XmFetchTest, FailuresCarryTheCalculatorsCodes) {
    const struct {
        const char* formula;
        int code;
    } cases[] = {
        {"xmfj(1001,3,\"/nowhere/2007.kvd\")", CCaculateChild::kErrOpenDatabase},
        {"xmfj(1001,3,zw(),1)", CCaculate::kErrTooManyArguments},
        {"xmyjm(1001,\"1:3\")", CCaculateChild::kErrMonthBlock},
        {"xmyjc(1001,1;3)", CCaculateChild::kErrMonthList},
        {"xmfj(1001,\"x\")", CCaculateChild::kErrMonth},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Evaluate(QString::fromUtf8(c.formula)), QStringLiteral("error %1").arg(c.code))
            << c.formula;
}

TEST_F(XmFetchTest, NamesThatAreNotFetchNamesAreLeftToTheNextModule) {
    for (const char* name : {"XMfj", "xmq", "xm", "zwfj"}) {
        QString result;
        int type = 0;
        EXPECT_EQ(CallXmFetchFunction(calculator, QString::fromLatin1(name),
                                      QStringLiteral("1001,3"), result, type),
                  0)
            << name;
        EXPECT_EQ(CallFetchFunction(calculator, QString::fromLatin1(name), QStringLiteral("1001,3"),
                                    result, type),
                  0)
            << name;
    }
}

}  // namespace
