// The ledger's fetch functions through the application calculator, without an application,
// against a small year file: opening rows, posted and unreviewed vouchers with fetch flags, PM
// rows by project, a second year file; and within a calculation run, answers read once per account
// argument that must be the ones the per-call queries give.

#include <gtest/gtest.h>

#include "core/session/CurrentLogin.h"
#include "ledger/entrytypes/EntryTypes.h"
#include "ledger/fetch/LedgerFetch.h"
#include "ledger/schema/LedgerSchema.h"
#include "ledger/templates/model/EntryTemplates.h"
#include "ledger/templates/model/TemplateVoucher.h"
#include "platform/db/Database.h"
#include "report/calculator/CaculateChild.h"
#include "report/fetch/FetchFunctions.h"
#include "tests/ledger/model/support/LedgerFetchLines.h"
#include "tests/ledger/model/support/LedgerYearFile.h"
#include "tests/support/OtherProgram.h"

namespace {

// The year file of 2007 open as the login's file, with the ledger's fetch functions registered as
// the module registers them at start-up, the fetch lines written and a calculator on 31 December
// 2007 with the ledger's variables and #q, the months 1 to 3.
class LedgerFetch : public LedgerYearFile {
protected:
    void SetUp() override {
        LedgerYearFile::SetUp();
        // The chart as a new year file has it: empty.
        Db().Execute(QStringLiteral("Delete From SUBT"));
        InstallCurrentLogin({[this] { return db.get(); }, {}});
        RegisterLedgerFetchFunctions(this);
        InsertLedgerFetchLines(Db());
        AppendLedgerFetchVariables(calculator.m_variables);
        ASSERT_NO_FATAL_FAILURE(PrepareFetchCalculator(calculator));
    }
    void TearDown() override {
        UnregisterFetchFunctions(this);
        InstallCurrentLogin({});
    }

    QString Folder() const { return dir.path(); }
    QString YearPath() const { return dir.path() + QStringLiteral("/2007.kvd"); }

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

// An opening row whose number is NULL is an opening row as the books count it: in the opening
// balance of month 1, in no turnover; per call and in a run alike.
TEST_F(LedgerFetch, AnOpeningRowWithoutANumberCountsAsOpening) {
    Db().Execute(QStringLiteral("Update P0 Set CER=NULL Where KNO='1001' And CER=''"));
    ASSERT_EQ(Count(QStringLiteral("Select Count(*) From P0 Where CER Is Null")), 1);
    for (const bool inRun : {false, true}) {
        SCOPED_TRACE(inRun ? "in a run" : "per call");
        if (inRun) calculator.BeginFetchRun();
        EXPECT_EQ(Eval(QStringLiteral("yjc(1001,1)")), QStringLiteral("1000"));
        EXPECT_EQ(Eval(QStringLiteral("yjc(1001,4)")), QStringLiteral("1050"));
        EXPECT_EQ(Eval(QStringLiteral("nj(1001,#q)")), QStringLiteral("50"));
        EXPECT_EQ(Eval(QStringLiteral("fj(1001,1)")), QString());
        calculator.EndFetchRun();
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

    // Names the ledger does not know are left untouched for the calculator to look further.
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
    const QString previous = Folder() + QStringLiteral("/2006.kvd");
    {
        auto previousFile = platform::db::Database::Create(previous);
        CreateLedgerTables(*previousFile);
        InsertFetchLines(*previousFile, QStringLiteral("P0"), {{"01", "", "1001", 1, 555}});
    }
    EXPECT_EQ(Eval(QStringLiteral("yjm(1001,12,\"%1\")").arg(previous)), "555");
    // the next function without a file reads the open file again
    EXPECT_EQ(Eval("yjm(1001,12)"), "930");
    EXPECT_EQ(Eval(QStringLiteral("yjm(1001,12,\"%1\")+yjm(1001,12)").arg(previous)), "1485");
    EXPECT_EQ(Eval(QStringLiteral("tl(1002,1001,1,\"%1\")").arg(previous)), "");
}

// Within a calculation run the functions answer from sums read once per account argument; every
// answer must be the one the per-call queries give.
class LedgerFetchRun : public LedgerFetch {
protected:
    void SetUp() override {
        LedgerFetch::SetUp();
        previous = Folder() + QStringLiteral("/2006.kvd");
        InsertLedgerFetchRunLines(Db(), previous);
    }

    QString previous;
};

TEST_F(LedgerFetchRun, AnswersAsThePerCallQueriesDo) {
    const QStringList formulas = LedgerFetchFormulas(previous);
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
            const QString expected = EvalFetchWith(calculator, formula);
            const QString answered = EvalFetchWith(inRun, formula);
            EXPECT_EQ(answered, expected) << formula.toStdString() << " round " << round;
            differences += answered != expected;
        }
    EXPECT_EQ(differences, 0) << "of " << formulas.size() * 2;
    // The fixture gives the answers something to compare: most are not zero.
    int nonZero = 0;
    for (const QString& formula : formulas)
        nonZero += !EvalFetchWith(calculator, formula).startsWith(u' ') &&
                   !EvalFetchWith(calculator, formula).startsWith(QStringLiteral("error"));
    EXPECT_GT(nonZero, formulas.size() / 3);
    inRun.EndFetchRun();
    EXPECT_EQ(inRun.GetFetchRun(), nullptr);
}

// The entry templates evaluate many fetches in one run: every answer of their calculator, in the
// run from the start to the end, is the per-call answer.
TEST_F(LedgerFetchRun, EntryTemplatesAnswerAsThePerCallQueriesDo) {
    const QStringList formulas = LedgerFetchFormulas(previous);
    // The ledger's variables, as the module saves them into a new year file.
    Db().Execute(
        QStringLiteral("CREATE TABLE QVVAR(nSoft Long,nNo Long,SVAR CHAR(10),SEXP CHAR(200),"
                       "SNOTE CHAR(60),NTYPE LONG)"));
    CVariableSet saved;
    saved.nSoft = 1;
    AppendLedgerFetchVariables(saved);
    saved.Save(Db());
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
    ExpectRunAnswersAsPerCall(voucher.Calculator(), perCallVoucher.Calculator(), formulas,
                              "entry template");
    EXPECT_TRUE(voucher.Step(false));
    EXPECT_TRUE(perCallVoucher.Step(false));
    const auto texts = [](const CVoucherLineArray& lines) {
        QStringList lineTexts;
        for (int i = 0; i < lines.GetSize(); ++i)
            lineTexts << QStringLiteral("%1 %2 %3 %4 %5")
                             .arg(lines[i].MRY, lines[i].KNO)
                             .arg(lines[i].F)
                             .arg(lines[i].MY, 0, 'f', 2)
                             .arg(lines[i].NU);
        return lineTexts;
    };
    EXPECT_GE(voucher.Result().GetSize(), 3);
    EXPECT_EQ(texts(voucher.Result()), texts(perCallVoucher.Result()));
    EXPECT_EQ(voucher.Calculator().GetFetchRun(), nullptr);
}

TEST_F(LedgerFetchRun, AWriteInTheRunIsSeen) {
    CCaculateChild& inRun = calculator;
    inRun.BeginFetchRun();
    EXPECT_EQ(EvalFetchWith(inRun, "yjm(1001,12)"), "895.25 type 4");
    EXPECT_EQ(EvalFetchWith(inRun, "tl(1002,1001,1)"), "100 type 4");
    EXPECT_EQ(EvalFetchWith(inRun, "tp(\"1\",1)"), "100 type 4");
    // Through the application's own connection.
    InsertFetchLines(Db(), QStringLiteral("P0"),
                     {{"07", "0001", "1001", 1, 10}, {"07", "0001", "6001", -1, 10}});
    EXPECT_EQ(EvalFetchWith(inRun, "yjm(1001,12)"), "905.25 type 4");
    Db().Execute(QStringLiteral("Update Flxz Set KNOD='6001' Where KNO='0001'"));
    EXPECT_EQ(EvalFetchWith(inRun, "tp(\"1\",1)"), " type 4");
    inRun.EndFetchRun();
}

// Another program commits between two cells of a run: both cells read the state the run's first
// fetch read, from the sums read once and from queries asked per call alike. In the
// rollback-journal mode the commit waits for the run's end; in WAL mode, which another program
// may switch the file to, it goes through beside the run. The next run reads it.
TEST_F(LedgerFetchRun, ARunReadsOneStateWhileAnotherProgramCommits) {
    const char* commit =
        "Insert Into P0(T,CER,RN,MRY,KNO,F,MY,NU,MK,TT,OPNO,LY,bz) "
        "Values('20070715','0099',1,'','1001',1,1000,0,'4','07','101','0','1')";
    const QStringList cells = {"yjm(1001,12)", "fj(1001,7)", "sql(\"Select Count(*) From P0\")",
                               "sql(\"Select Sum(MY) From P0 Where KNO='1001'\",1)"};
    OtherProgram other(YearPath());
    CCaculateChild& inRun = calculator;
    for (const bool wal : {false, true}) {
        SCOPED_TRACE(wal ? "WAL" : "rollback journal");
        if (wal) {
            ASSERT_TRUE(other.Run("PRAGMA journal_mode=WAL"));
        }
        const auto evaluate = [&] {
            QStringList values;
            for (const QString& cell : cells) values << EvalFetchWith(inRun, cell);
            return values;
        };
        inRun.BeginFetchRun();
        const QStringList before = evaluate();
        EXPECT_EQ(other.Execute(commit), wal ? SQLITE_OK : SQLITE_BUSY);
        EXPECT_EQ(evaluate(), before);
        inRun.EndFetchRun();
        if (!wal) {
            ASSERT_TRUE(other.Run(commit));
        }
        inRun.BeginFetchRun();
        const QStringList after = evaluate();
        inRun.EndFetchRun();
        ASSERT_EQ(after.size(), before.size());
        for (int i = 0; i < cells.size(); ++i)
            EXPECT_NE(after[i], before[i]) << cells[i].toStdString();
    }
}

// A run that waits for the user holds no read of either file it read: another program commits
// into them at once. Going on, the run takes its reads again and says whether a file changed
// meanwhile. When none did, it holds the state it read before once more (in the rollback-journal
// mode a commit waits again) and answers from it; when either did, it says so, holds nothing
// and keeps saying so.
TEST_F(LedgerFetchRun, ARunThatWaitsHoldsNoReadAndSaysWhetherAFileChanged) {
    const char* commit =
        "Insert Into P0(T,CER,RN,MRY,KNO,F,MY,NU,MK,TT,OPNO,LY,bz) "
        "Values('20070715','0099',1,'','1001',1,1000,0,'4','07','101','0','1')";
    const char* undo = "Delete From P0 Where CER='0099'";
    const QStringList cells = {QStringLiteral("yjm(1001,12)"),
                               QStringLiteral("yjm(1001,12,\"%1\")").arg(previous)};
    OtherProgram year(YearPath());
    OtherProgram last(previous);
    CCaculateChild& inRun = calculator;
    const auto evaluate = [&] {
        QStringList values;
        for (const QString& cell : cells) values << EvalFetchWith(inRun, cell);
        return values;
    };
    for (const bool wal : {false, true}) {
        if (wal) {
            ASSERT_TRUE(year.Run("PRAGMA journal_mode=WAL"));
            ASSERT_TRUE(last.Run("PRAGMA journal_mode=WAL"));
        }
        // Which program commits while the run waits: none, this year's or last year's.
        for (OtherProgram* changing : {static_cast<OtherProgram*>(nullptr), &year, &last}) {
            SCOPED_TRACE(std::string(wal ? "WAL, " : "rollback journal, ") +
                         (!changing           ? "nothing changes"
                          : changing == &year ? "2007"
                                              : "2006"));
            ASSERT_TRUE(year.Run(undo));
            ASSERT_TRUE(last.Run(undo));
            inRun.BeginFetchRun();
            const QStringList before = evaluate();
            inRun.PauseFetchRun();
            EXPECT_EQ(year.Execute("Select Count(*) From P0"), SQLITE_OK);
            if (changing) {
                EXPECT_EQ(changing->Execute(commit), SQLITE_OK);
            }
            EXPECT_EQ(inRun.ResumeFetchRun(), changing == nullptr);
            if (!changing) {
                EXPECT_EQ(year.Execute(commit), wal ? SQLITE_OK : SQLITE_BUSY);
                EXPECT_EQ(last.Execute(commit), wal ? SQLITE_OK : SQLITE_BUSY);
                EXPECT_EQ(evaluate(), before);
            } else {
                EXPECT_EQ(year.Execute(commit), SQLITE_OK);
                EXPECT_EQ(last.Execute(commit), SQLITE_OK);
                EXPECT_FALSE(inRun.ResumeFetchRun());
            }
            inRun.EndFetchRun();
        }
    }
}

TEST_F(LedgerFetchRun, VouchersWrittenInterleavedStayWhole) {
    // Two vouchers of month 10 whose lines the table holds alternately: each is one voucher with
    // all its lines, read in one pass or queried per call.
    for (const FetchLine& line :
         {FetchLine{"10", "0007", "2001", 1, 30}, FetchLine{"10", "0008", "2001", 1, 5},
          FetchLine{"10", "0007", "1001", -1, 30}, FetchLine{"10", "0008", "6001", -1, 5}})
        InsertFetchLines(Db(), QStringLiteral("P0"), {line});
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
        EXPECT_EQ(EvalFetchWith(calculator, c.formula), c.expected) << c.formula;
        EXPECT_EQ(EvalFetchWith(inRun, c.formula), c.expected) << c.formula;
    }
    inRun.EndFetchRun();
}

}  // namespace
