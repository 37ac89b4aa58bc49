// The ledger's fetch functions through the application calculator, against a small year file:
// opening rows, posted and unreviewed vouchers with fetch flags, PM rows by project, a second
// year file.

#include <gtest/gtest.h>

#include "ledger/entrytypes/EntryTypes.h"
#include "ledger/fetch/LedgerFetch.h"
#include "ledger/schema/LedgerSchema.h"
#include "ledger/templates/TemplateVoucher.h"
#include "ledger/templates/model/EntryTemplates.h"
#include "platform/db/Database.h"
#include "platform/db/PreparedStatement.h"
#include "report/audit/ReportAuditRun.h"
#include "report/calculator/CaculateChild.h"
#include "report/document/VoduDoc.h"
#include "shell/relations/RelationCalculator.h"
#include "tests/ledger/support/LedgerFixture.h"

namespace {

struct Line {
    const char* month;
    const char* number;  // "" for an opening row
    const char* account;
    int side;
    double amount;
    double quantity = 0;
    const char* flag = "1";
    const char* state = "4";
};

void InsertLines(platform::db::Database& db, const QString& table,
                 std::initializer_list<Line> lines, const char* project = nullptr) {
    platform::db::PreparedStatement insert(
        db, QStringLiteral("Insert Into %1(T,CER,RN,MRY,KNO,F,MY,NU,MK,TT,OPNO,LY,bz%2) "
                           "Values(?,?,?,'',?,?,?,?,?,?,'101','0',?%3)")
                .arg(table, project ? QStringLiteral(",KNO0") : QString(),
                     project ? QStringLiteral(",?") : QString()));
    int rn = 0;
    QString last;
    for (const Line& line : lines) {
        const QString number = QString::fromLatin1(line.number);
        const QString key = QLatin1String(line.month) + number;
        rn = number.isEmpty() ? 0 : key == last ? rn + 1 : 1;
        last = key;
        insert.BindText(1, QStringLiteral("2007%1%2").arg(QLatin1String(line.month), "15"));
        insert.BindText(2, number);
        insert.BindLong(3, rn);
        insert.BindText(4, QString::fromLatin1(line.account));
        insert.BindLong(5, line.side);
        insert.BindDouble(6, line.amount);
        insert.BindDouble(7, line.quantity);
        insert.BindText(8, QString::fromLatin1(line.state));
        insert.BindText(9, QString::fromLatin1(line.month));
        insert.BindText(10, QString::fromLatin1(number.isEmpty() ? "0" : line.flag));
        if (project) insert.BindText(11, QString::fromLatin1(project));
        insert.Execute();
    }
}

class LedgerFetch : public LedgerFixture {
protected:
    void SetUp() override {
        LedgerFixture::SetUp();
        InsertLines(Db(), QStringLiteral("P0"),
                    {
                        // opening rows
                        {"01", "", "1001", 1, 1000},
                        {"01", "", "2001", -1, 500},
                        {"01", "", "1403", 1, 200, 10},
                        // January: cash to the bank
                        {"01", "0001", "1002", 1, 100},
                        {"01", "0001", "1001", -1, 100},
                        // February: sales in cash and goods bought
                        {"02", "0001", "1001", 1, 300, 0, "2"},
                        {"02", "0001", "6001", -1, 300, 0, "2"},
                        {"02", "0002", "1403", 1, 100, 5, "2"},
                        {"02", "0002", "2202", -1, 100, 0, "2"},
                        // March: one credit paying two debits; an unreviewed voucher
                        {"03", "0001", "1002", 1, 100},
                        {"03", "0001", "6601", 1, 50},
                        {"03", "0001", "1001", -1, 150},
                        {"03", "0002", "1001", 1, 9999, 0, "1", "0"},
                        {"03", "0002", "6001", -1, 9999, 0, "1", "0"},
                        // April: two debits, two credits: no split
                        {"04", "0001", "1002", 1, 100, 0, "3"},
                        {"04", "0001", "6601", 1, 50, 0, "3"},
                        {"04", "0001", "1001", -1, 120, 0, "3"},
                        {"04", "0001", "2221", -1, 30, 0, "3"},
                        // May: debtors, one ending at zero
                        {"05", "0001", "1122-01", 1, 80},
                        {"05", "0001", "1122-02", -1, 30},
                        {"05", "0001", "1122-03", 1, 50},
                        {"05", "0001", "1122-03", -1, 50},
                        {"05", "0001", "1231", 1, 1234567.1234567},
                        {"05", "0001", "6001", -1, 1234567.1234567 + 50},
                    });
        // Lines by project: project 011 begins with 01.
        InsertLines(Db(), QStringLiteral("PM"), {{"02", "0003", "1001", 1, 77}}, "01");
        InsertLines(Db(), QStringLiteral("PM"), {{"02", "0004", "1001", 1, 5}}, "011");
        InsertLines(Db(), QStringLiteral("PM"), {{"02", "0005", "1001", -1, 20}}, "02");

        Ledger().GetDefaultVariables(calculator.m_variables);
        calculator.m_variables.variables.Add(
            CVariable(QStringLiteral("#q"), QStringLiteral("\"1:3\""), 5, QString()));
        calculator.m_nYear = 2007;
        calculator.m_nMonth = 12;
        calculator.m_nDay = 31;
        ASSERT_TRUE(calculator.PrepareEvaluation());
    }

    // The result text, or "error <code>" after a failure.
    QString Eval(const QString& formula, int* resultType = nullptr) {
        QString result;
        int type = 0;
        if (!calculator.Calculate(result, type, formula)) {
            int code = 0, position = 0;
            QString message;
            calculator.GetErrorMessage(code, message, position);
            return QStringLiteral("error %1").arg(code);
        }
        if (resultType) *resultType = type;
        return result;
    }

    CCaculateChild calculator;
};

TEST_F(LedgerFetch, BalancesAndTurnoversCountPostedLinesOnly) {
    struct Case {
        const char* formula;
        const char* result;
    };
    const Case cases[] = {
        {"yjc(1001,1)", "1000"},    // the opening balance of the year
        {"yjm(1001,3)", "1050"},    // the unreviewed 9999 is not in it
        {"yjm(1001,12)", "930"},    // the year-end balance
        {"yjm(1001)", "930"},       // the month defaults to #y, the calculation month
        {"yjc(1001,4)", "1050"},    // start of April
        {"ydm(2001,12)", "500"},    // a credit balance counted positive
        {"yjm(2001,12)", "-500"},   // ... and as a debit balance negative
        {"fj(1001,#q)", "300"},     // debit turnover of months 1 to 3
        {"fd(1001,#q)", "250"},     // credit turnover of months 1 to 3
        {"nj(1001,#q)", "50"},      // net debit movement, opening rows left out
        {"nd(1001,#q)", "-50"},     //
        {"fj(1001,1;3)", "0"},      // months 1 and 3: no debit of 1001
        {"fd(1001,1;3)", "250"},    //
        {"yjm(9999,12)", ""},       // no rows: zero is the empty text
        {"yjm(1122,12)", "50"},     // a parent sums its sub-accounts
        {"tjm(1122,12)", "80"},     // debit balances of the accounts under it
        {"tdm(1122,12)", "30"},     // credit balances counted positive; 1122-03 adds nothing
        {"tjc(1122,5)", ""},        // nothing before May
        {"YJM(1403,12)", "15"},     // a capital letter reads the quantity
        {"Yjm(1403,12)", "15"},     //
        {"yjm(1403,12)", "300"},    //
        {"yjm1(1001,12)", "-250"},  // flag 1 only: the opening row (flag 0) left out
        {"yjm12(1001,12)", "50"},   // flags 1 and 2
        {"fd3(1001,4)", "120"},     //
        {"yjm(1231,12)", "1234567.123457"},  // no "," and at most 6 decimals
        {"jy(1001,12)", "930"},              // letters in any order
        {"ctj(1122,6)", "80"},               // tjc
        {"jf(1001,#q)", "300"},              //
        {"df(1001,#q)", "250"},              //
        {"jn(1001,#q)", "50"},               //
        {"dn(1001,#q)", "-50"},              //
        {"yjm(\"100\"+\"1\",12)", "930"},    // an account argument given by a formula
        {"yjm(1001;1002,12)", "1230"},       // two accounts
        {"yjm(10*,12)", "1230"},             // a pattern
    };
    for (const Case& c : cases) {
        int type = 0;
        EXPECT_EQ(Eval(QString::fromUtf8(c.formula), &type),
                  QString::fromUtf8(c.result) == u"0" ? QString() : QString::fromUtf8(c.result))
            << c.formula;
        EXPECT_EQ(type, CCaculate::kNumber) << c.formula;
    }
}

TEST_F(LedgerFetch, MonthAndArgumentErrors) {
    const struct {
        const char* formula;
        int code;
    } cases[] = {
        {"yjm(1001,#q)", CCaculateChild::kErrMonthBlock},  // a range where one month is needed
        {"yjm(1001,1;3)", CCaculateChild::kErrMonthList},  // several months
        {"yjc(1001,\"2:x\")", CCaculateChild::kErrMonth},
        {"yjm()", CCaculate::kErrTooFewArguments},
        {"yjm(1001,1,#z,4)", CCaculate::kErrTooManyArguments},
        {"tl(1001)", CCaculate::kErrTooFewArguments},
        {"tp()", CCaculate::kErrTooFewArguments},
        {"p(1)", CCaculate::kErrTooManyArguments},
        {"yjm(1\\2\\3\\4\\5\\6)", 0},  // six parts: fails without a code
        {"pk(4)", 0},                  // no such text
        {"yjm(1001,12,\"/nowhere/2006.kvd\")", CCaculateChild::kErrOpenDatabase},
        {"yjm(#nosuch)", CCaculate::kErrVariable},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Eval(QString::fromUtf8(c.formula)), QStringLiteral("error %1").arg(c.code))
            << c.formula;
    // Without a file argument the file is #z's; without #z there is none, in a run or not.
    CVariableSet& variables = calculator.m_variables;
    for (int i = variables.variables.GetSize() - 1; i >= 0; --i)
        if (variables.variables[i].name == u"#z") variables.variables.RemoveAt(i);
    for (const bool inRun : {false, true}) {
        if (inRun) calculator.BeginFetchRun();
        EXPECT_EQ(Eval(QStringLiteral("yjm(1001,12)")),
                  QStringLiteral("error %1").arg(CCaculate::kErrVariable));
        EXPECT_EQ(Eval(QStringLiteral("tl(1002,1001,1)")),
                  QStringLiteral("error %1").arg(CCaculate::kErrVariable));
    }
    calculator.EndFetchRun();
}

TEST_F(LedgerFetch, TransfersBetweenAccounts) {
    EXPECT_EQ(Eval("tl(1002,1001,1)"), "100");
    // one credit of 1001 paying 1002 and 6601: the part debited to 1002
    EXPECT_EQ(Eval("tl(1002,1001,3)"), "100");
    EXPECT_EQ(Eval("tl(1002,1001,#q)"), "200");
    EXPECT_EQ(Eval("tl(1001,1002,#q)"), "");
    // April's voucher has other debits and other credits: it cannot be split
    EXPECT_EQ(Eval("tl(1002,1001,4)"), "error 0");
    EXPECT_EQ(Eval("tl1(1002,1001,#q)"), "200");
    EXPECT_EQ(Eval("tl2(1002,1001,#q)"), "");
    EXPECT_EQ(Eval("tll(1002,1001,#q)"), "200");
    EXPECT_EQ(Eval("tll(1001,1002,#q)"), "-200");

    // k: the net debit movement of B with the amounts moved between A and B taken out
    const double n = Eval("n(1001,#q)").toDouble();
    const double ab = Eval("tl(1002,1001,#q)").toDouble();
    const double ba = Eval("tl(1001,1002,#q)").toDouble();
    EXPECT_EQ(Eval("k(1002,1001,#q)").toDouble(), n + ab - ba);
    EXPECT_EQ(Eval("k(1002,1001,#q)"), "250");
    EXPECT_EQ(Eval("kj(1002,1001,#q)"), Eval("jk(1002,1001,#q)"));
    // kd: A's net credit movement, the same amounts taken out
    EXPECT_EQ(Eval("kd(1002,1001,#q)").toDouble(), Eval("nd(1002,#q)").toDouble() + ab - ba);

    // entry types 0001 (1002 from 1001) and 0003 (1001 from 6001); 0002 does not exist
    EntryTypeRecord type;
    type.code = "0001";
    type.name = "存现";
    type.debit = "1002";
    type.credit = "1001";
    ASSERT_EQ(InsertEntryType(type, Db()), 1);
    type.code = "0003";
    type.name = "现销";
    type.debit = "1001";
    type.credit = "6001";
    ASSERT_EQ(InsertEntryType(type, Db()), 1);
    EXPECT_EQ(Eval("tp(\"1;3\",#q)"), "500");
    EXPECT_EQ(Eval("tp(\"1;2;3\",#q)"), "500");
    EXPECT_EQ(Eval("tp(\"2\",#q)"), "");
    EXPECT_EQ(Eval("tpp(\"1\",#q)"), "200");
}

TEST_F(LedgerFetch, DateContextAndNames) {
    int type = 0;
    EXPECT_EQ(Eval("pzt()", &type), "20071231");
    EXPECT_EQ(type, CCaculate::kText);
    EXPECT_EQ(Eval("pzt(0)", &type), "2007");
    EXPECT_EQ(type, CCaculate::kNumber);
    EXPECT_EQ(Eval("pzt(1)"), "12");
    EXPECT_EQ(Eval("pzt(2)"), "31");
    EXPECT_EQ(Eval("pzt(0)+1"), "2008");

    EXPECT_EQ(Eval("p()", &type), "");
    EXPECT_EQ(type, CCaculate::kNumber);
    calculator.m_dDebitTotal = 1234.5;
    calculator.m_dCreditTotal = 1000;
    calculator.m_contextTexts = {"1001", "a", "b", "c", "d"};
    EXPECT_EQ(Eval("p()"), "1234.50");
    EXPECT_EQ(Eval("jp()"), "1234.50");
    EXPECT_EQ(Eval("pd()"), "1000.00");
    EXPECT_EQ(Eval("p()-dp()"), "234.5");
    EXPECT_EQ(Eval("pk()", &type), "1001");
    EXPECT_EQ(type, CCaculate::kText);
    EXPECT_EQ(Eval("pk(0)"), "a");
    EXPECT_EQ(Eval("pk(3)"), "d");

    // Names the ledger does not know pass to the next module untouched.
    for (const char* name : {"sum", "get", "dirt", "totalpage", "yx", "yjm1x", "abc", "K"}) {
        QString result = "untouched";
        int resultType = 77;
        EXPECT_EQ(
            CallLedgerFunction(calculator, QString::fromLatin1(name), "1001", result, resultType),
            0)
            << name;
        EXPECT_EQ(result, "untouched");
        EXPECT_EQ(resultType, 77);
    }
}

TEST_F(LedgerFetch, ProjectPartsReadPm) {
    QString argument = "1001\\01";
    EXPECT_EQ(BuildMultiKeyCondition(calculator, argument), 1);
    EXPECT_EQ(argument, "(KNO='1001' Or KNO Like '1001-*') And (KNO0 Like '01*') And ");
    argument = "1001";
    EXPECT_EQ(BuildMultiKeyCondition(calculator, argument), 0);

    EXPECT_EQ(Eval("yjm(1001\\01,12)"), "82");  // a project code takes in the codes under it
    EXPECT_EQ(Eval("yjm(1001\\011,12)"), "5");
    EXPECT_EQ(Eval("yjm(1001\\02,12)"), "-20");
    EXPECT_EQ(Eval("yjm(1001\\,12)"), "62");  // every project
    // one balance per project: 01 and 011 are counted once each
    EXPECT_EQ(Eval("tjm(1001\\01,12)"), "82");
    EXPECT_EQ(Eval("tjm(1001\\0,12)"), "82");
    EXPECT_EQ(Eval("tdm(1001\\0,12)"), "20");
}

TEST_F(LedgerFetch, FileArgumentReadsAnotherYearFile) {
    const QString previous = app.Folder() + QStringLiteral("/2006.kvd");
    {
        auto db = platform::db::Database::Create(previous);
        CreateLedgerTables(*db);
        InsertLines(*db, QStringLiteral("P0"), {{"01", "", "1001", 1, 555}});
    }
    EXPECT_EQ(Eval(QStringLiteral("yjm(1001,12,\"%1\")").arg(previous)), "555");
    // the next function without a file reads the open file again
    EXPECT_EQ(Eval("yjm(1001,12)"), "930");
    EXPECT_EQ(Eval(QStringLiteral("yjm(1001,12,\"%1\")+yjm(1001,12)").arg(previous)), "1485");
    EXPECT_EQ(Eval(QStringLiteral("tl(1002,1001,1,\"%1\")").arg(previous)), "");
}

}  // namespace

// Within a calculation run the functions answer from sums read once per account argument; every
// answer must be the one the per-call queries give.
class LedgerFetchRun : public LedgerFetch {
protected:
    void SetUp() override {
        LedgerFetch::SetUp();
        InsertLines(Db(), QStringLiteral("P0"),
                    {
                        // a foreign-currency account: NU holds the dollars
                        {"01", "", "1002-01", 1, 700, 100},
                        {"06", "0001", "1002-01", 1, 69.5, 10, "2"},
                        {"06", "0001", "1001", -1, 69.5, 0, "2"},
                        // the year's last month, with an opening-style row of month 12 left out
                        {"12", "0001", "1122-01", -1, 80},
                        {"12", "0001", "1002", 1, 80},
                        {"12", "0002", "1002-01", -1, 34.75, 5},
                        {"12", "0002", "1001", 1, 34.75},
                        // codes and voucher numbers the database deems equal: trailing blanks,
                        // letters in either case
                        {"08", "0001", "1122-03 ", 1, 12.5},
                        {"08", "0001", "1002", -1, 12.5},
                        {"09", "000A", "1002", 1, 7},
                        {"09", "000a", "6001", -1, 7},
                    });
        InsertLines(Db(), QStringLiteral("PM"), {{"12", "0003", "1001", -1, 7.25}}, "011");
        EntryTypeRecord type;
        type.code = "0001";
        type.name = "存现";
        type.debit = "1002";
        type.credit = "1001";
        ASSERT_EQ(InsertEntryType(type, Db()), 1);
        type.code = "0004";
        type.name = "收款";
        type.debit = "1001;1002";
        type.credit = "1122*;6001";
        ASSERT_EQ(InsertEntryType(type, Db()), 1);

        previous = app.Folder() + QStringLiteral("/2006.kvd");
        auto db = platform::db::Database::Create(previous);
        CreateLedgerTables(*db);
        InsertLines(*db, QStringLiteral("P0"),
                    {{"01", "", "1001", 1, 555},
                     {"11", "0001", "1002", 1, 45},
                     {"11", "0001", "1001", -1, 45}});
    }

    // The result text, or "error <code>" after a failure, of the calculator given.
    static QString EvalWith(CCaculateChild& with, const QString& formula) {
        QString result;
        int type = 0;
        if (!with.Calculate(result, type, formula)) {
            int code = 0, position = 0;
            QString message;
            with.GetErrorMessage(code, message, position);
            return QStringLiteral("error %1").arg(code);
        }
        return result + QStringLiteral(" type %1").arg(type);
    }

    // Every fetch function over the fixture's accounts, months, pairs and files, with failures.
    QStringList AllFormulas() const {
        const QString other = QStringLiteral("\"%1\"").arg(previous);
        QStringList formulas;
        // Every balance and turnover name, amount and quantity, in months at the year's start and
        // end, over parents with sub-accounts, leaves, lists and patterns.
        const char* const accounts[] = {"1001",      "1002", "1002-01", "1122", "1122-03",
                                        "1001;1122", "10*",  "1\\",     "9999", "2001"};
        const char* const months[] = {"1", "2", "3", "5", "6", "11", "12", "#y"};
        for (const char* name : {"yjc", "yjm", "ydc", "ydm", "YJC", "YJM", "yjm1", "yjm12", "ydc2",
                                 "tjm", "tdm", "tjc", "tdc", "TJM", "tdm1"})
            for (const char* account : accounts)
                for (const char* month : months)
                    formulas << QStringLiteral("%1(%2,%3)").arg(name, account, month);
        const char* const ranges[] = {"1", "12", "\"1:3\"", "\"12:1\"", "1;12", "\"1:2\";5", "#q"};
        for (const char* name : {"fj", "fd", "nj", "nd", "FJ", "FD", "NJ", "fj2", "fd13", "nj1"})
            for (const char* account : accounts)
                for (const char* month : ranges)
                    formulas << QStringLiteral("%1(%2,%3)").arg(name, account, month);
        // Transfers, the k family and entry types.
        for (const char* month : {"1", "3", "4", "6", "12", "\"1:3\"", "\"5:12\"", "#q"})
            for (const char* pair : {"1002,1001", "1001,1002", "1002,1001;6001", "1*,6001",
                                     "1001,1122", "1002-01,1001"})
                for (const char* name : {"tl", "tl1", "tl2", "tll", "k", "kd", "k2"})
                    formulas << QStringLiteral("%1(%2,%3)").arg(name, pair, month);
        for (const char* month : {"\"1:12\"", "12", "#q"})
            for (const char* name : {"tp", "tpp"})
                for (const char* types : {"\"1\"", "\"4\"", "\"1;4\"", "\"2;4\""})
                    formulas << QStringLiteral("%1(%2,%3)").arg(name, types, month);
        // Projects (PM), another year file, and the failures.
        for (const char* text :
             {"yjm(1001\\01,12)", "yjm(1001\\011,12)", "yjm(1001\\,12)", "fd(1001\\0,\"1:12\")",
              "tjm(1001\\0,12)", "tdm(1001\\0,12)", "tdc(1001\\0,12)", "yjm(1001,#q)",
              "yjm(1001,1;3)", "tjm(1001,1;3)", "yjc(1001,\"2:x\")", "yjm(1\\2\\3\\4\\5\\6)",
              "tl(1002,1001,4)", "tl(1002,1001,\"1:12\")", "yjm(1001,12,\"/nowhere/2006.kvd\")"})
            formulas << QString::fromUtf8(text);
        for (const char* name : {"yjm", "yjc", "fj", "fd", "tjm"})
            formulas << QStringLiteral("%1(1001,12,%2)").arg(name, other)
                     << QStringLiteral("%1(1001,1,%2)+%1(1001,1)").arg(name, other);
        formulas << QStringLiteral("tl(1002,1001,11,%1)").arg(other)
                 << QStringLiteral("tl(1002,1001,\"1:12\",%1)-tl(1002,1001,\"1:12\")").arg(other);
        return formulas;
    }

    QString previous;
};

TEST_F(LedgerFetchRun, AnswersAsThePerCallQueriesDo) {
    const QStringList formulas = AllFormulas();
    CCaculateChild inRun;
    inRun.m_variables = calculator.m_variables;
    inRun.m_nYear = 2007;
    inRun.m_nMonth = 12;
    inRun.m_nDay = 31;
    ASSERT_TRUE(inRun.PrepareEvaluation());
    inRun.BeginFetchRun();
    ASSERT_NE(inRun.GetFetchRun(), nullptr);
    // Twice through: first the sums are read, then every answer comes from them.
    int differences = 0;
    for (int round = 0; round < 2; ++round)
        for (const QString& formula : formulas) {
            const QString expected = EvalWith(calculator, formula);
            const QString answered = EvalWith(inRun, formula);
            EXPECT_EQ(answered, expected) << formula.toStdString() << " round " << round;
            differences += answered != expected;
        }
    EXPECT_EQ(differences, 0) << "of " << formulas.size() * 2;
    // The fixture gives the answers something to compare: most are not zero.
    int nonZero = 0;
    for (const QString& formula : formulas)
        nonZero += !EvalWith(calculator, formula).startsWith(u' ') &&
                   !EvalWith(calculator, formula).startsWith(QStringLiteral("error"));
    EXPECT_GT(nonZero, formulas.size() / 3);
    inRun.EndFetchRun();
    EXPECT_EQ(inRun.GetFetchRun(), nullptr);
}

// The report audit and the entry templates evaluate many fetches in one run: every answer of
// their calculators, in the run from the start to the end, is the per-call answer.
TEST_F(LedgerFetchRun, TheAuditAndEntryTemplatesAnswerAsThePerCallQueriesDo) {
    const QStringList formulas = AllFormulas();
    const auto compare = [&](CCaculateChild& inRun, CCaculateChild& perCall, const char* caller) {
        ASSERT_NE(inRun.GetFetchRun(), nullptr) << caller;
        ASSERT_EQ(perCall.GetFetchRun(), nullptr) << caller;
        int differences = 0;
        int answered = 0;
        for (int round = 0; round < 2; ++round)
            for (const QString& formula : formulas) {
                const QString expected = EvalWith(perCall, formula);
                const QString got = EvalWith(inRun, formula);
                EXPECT_EQ(got, expected) << caller << ": " << formula.toStdString();
                differences += got != expected;
                answered += !expected.startsWith(u' ') && !expected.startsWith(u'e');
            }
        EXPECT_EQ(differences, 0) << caller;
        EXPECT_GT(answered, formulas.size() * 2 / 3) << caller;
    };

    // The audit of a report whose every cell audits one of the formulas.
    CVoduDoc doc;
    CVoduData& data = doc.GetData();
    data.nColNum = 1;
    data.nRowNum = int(formulas.size());
    data.SizeArrays();
    for (qsizetype i = 0; i < formulas.size(); ++i)
        data.cellText[i] = CVoduData::SetLayer(QString(), 2, formulas[i]);
    data.variables = calculator.m_variables;
    doc.bSubTable = 1;
    doc.pathName = app.Folder() + QStringLiteral("/报表.QXR");
    doc.subPathName = app.Folder() + QStringLiteral("/报表/1.BSJ");
    CReportAuditRun audit, perCallAudit;
    audit.Prepare(doc);
    perCallAudit.Prepare(doc);
    perCallAudit.m_calc.EndFetchRun();
    compare(audit.m_calc, perCallAudit.m_calc, "audit");
    audit.Run(false);
    perCallAudit.Run(false);
    EXPECT_EQ(audit.m_rows.size(), formulas.size());
    EXPECT_EQ(audit.m_rows, perCallAudit.m_rows);
    // An audit run again reads the file afresh.
    EXPECT_EQ(audit.m_calc.GetFetchRun(), nullptr);

    // A voucher of an entry template over the ledger's accounts.
    for (const char* code : {"1001", "1002", "1002-01", "1122", "1122-01", "1122-03", "6001"})
        Db().Execute(QStringLiteral("Insert Into SUBT(KNO,NA,CLAS) Values('%1','科目',%2)")
                         .arg(QLatin1String(code))
                         .arg(QString::fromLatin1(code).count(u'-') + 1));
    ASSERT_TRUE(InsertEntryTemplate({"5", "取数", 0}, Db()));
    ASSERT_TRUE(InsertEntryTemplateLine(
        "5", {"1", "pk()", "1*", 1, 0, "yjm(pk(),12)-fj(pk(),\"1:3\")+tl(pk(),1001,12)", ""},
        Db()));
    ASSERT_TRUE(InsertEntryTemplateLine(
        "5", {"2", "\"对方\"", "6001", -1, 0, "p()-d()+tdm(6001,12)", "yjm(1002-01,12,#z)"}, Db()));
    CTemplateVoucherRun voucher(Db(), "5", 2007, 12, 31);
    CTemplateVoucherRun perCallVoucher(Db(), "5", 2007, 12, 31);
    ASSERT_EQ(voucher.Start({}), CTemplateVoucherRun::kStarted);
    ASSERT_EQ(perCallVoucher.Start({}), CTemplateVoucherRun::kStarted);
    perCallVoucher.Calculator().EndFetchRun();
    for (CCaculateChild* c : {&voucher.Calculator(), &perCallVoucher.Calculator()}) {
        c->m_variables = calculator.m_variables;
        ASSERT_TRUE(c->PrepareEvaluation());
    }
    compare(voucher.Calculator(), perCallVoucher.Calculator(), "entry template");
    EXPECT_TRUE(voucher.Step(false));
    EXPECT_TRUE(perCallVoucher.Step(false));
    const auto texts = [](const CVoucherLineArray& lines) {
        QStringList texts;
        for (int i = 0; i < lines.GetSize(); ++i)
            texts << QStringLiteral("%1 %2 %3 %4 %5")
                         .arg(lines[i].MRY, lines[i].KNO)
                         .arg(lines[i].F)
                         .arg(lines[i].MY, 0, 'f', 2)
                         .arg(lines[i].NU);
        return texts;
    };
    EXPECT_GE(voucher.Result().GetSize(), 3);
    EXPECT_EQ(texts(voucher.Result()), texts(perCallVoucher.Result()));
    EXPECT_EQ(voucher.Calculator().GetFetchRun(), nullptr);
}

// A relation check or a form's formulas ask the calculator of the check for a run through its
// interface: the report module's calculator then keeps what its fetches read.
TEST_F(LedgerFetchRun, TheCheckCalculatorRunsWhenAsked) {
    const std::unique_ptr<CRelationCalculator> check = CreateRelationCalculator();
    auto* child = dynamic_cast<CCaculateChild*>(check.get());
    ASSERT_NE(child, nullptr);
    check->BeginFetchRun();
    EXPECT_NE(child->GetFetchRun(), nullptr);
    check->EndFetchRun();
    EXPECT_EQ(child->GetFetchRun(), nullptr);
}

TEST_F(LedgerFetchRun, AWriteInTheRunIsSeen) {
    CCaculateChild& inRun = calculator;
    inRun.BeginFetchRun();
    EXPECT_EQ(EvalWith(inRun, "yjm(1001,12)"), "895.25 type 4");
    EXPECT_EQ(EvalWith(inRun, "tl(1002,1001,1)"), "100 type 4");
    EXPECT_EQ(EvalWith(inRun, "tp(\"1\",1)"), "100 type 4");
    // Through the application's own connection...
    InsertLines(Db(), QStringLiteral("P0"),
                {{"07", "0001", "1001", 1, 10}, {"07", "0001", "6001", -1, 10}});
    EXPECT_EQ(EvalWith(inRun, "yjm(1001,12)"), "905.25 type 4");
    Db().Execute(QStringLiteral("Update Flxz Set KNOD='6001' Where KNO='0001'"));
    EXPECT_EQ(EvalWith(inRun, "tp(\"1\",1)"), " type 4");
    // ... and through another one.
    {
        auto second = platform::db::Database::Open(YearPath());
        InsertLines(*second, QStringLiteral("P0"),
                    {{"01", "0009", "1002", 1, 5}, {"01", "0009", "1001", -1, 5}});
    }
    EXPECT_EQ(EvalWith(inRun, "yjm(1001,12)"), "900.25 type 4");
    EXPECT_EQ(EvalWith(inRun, "tl(1002,1001,1)"), "105 type 4");
    inRun.EndFetchRun();
}

TEST_F(LedgerFetchRun, VouchersWrittenInterleavedStayWhole) {
    // Two vouchers of month 10 whose lines the table holds alternately: each is one voucher with
    // all its lines, read in one pass or queried per call.
    for (const Line& line : {Line{"10", "0007", "2001", 1, 30}, Line{"10", "0008", "2001", 1, 5},
                             Line{"10", "0007", "1001", -1, 30}, Line{"10", "0008", "6001", -1, 5}})
        InsertLines(Db(), QStringLiteral("P0"), {line});
    CCaculateChild inRun;
    inRun.m_variables = calculator.m_variables;
    ASSERT_TRUE(inRun.PrepareEvaluation());
    inRun.BeginFetchRun();
    const struct {
        const char* formula;
        const char* expected;
    } cases[] = {
        {"tl(2001,1001,10)", "30 type 4"},      {"tl(2001,6001,10)", "5 type 4"},
        {"tl(2001,1001;6001,10)", "35 type 4"}, {"tl(1001,2001,10)", " type 4"},
        {"fj(2001,10)", "35 type 4"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EvalWith(calculator, c.formula), c.expected) << c.formula;
        EXPECT_EQ(EvalWith(inRun, c.formula), c.expected) << c.formula;
    }
    inRun.EndFetchRun();
}
