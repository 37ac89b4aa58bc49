// A voucher made from an entry template a line at a time, without its dialog: each paused step
// evaluates one line (a line of a later pass is passed over without stopping), and while the run
// waits between two steps it holds no read of the year file: another program saves or reads at
// once, in the rollback-journal mode and in WAL mode. When the file changed meanwhile, going on
// is refused and the run lets go of what it read, so that a new start gives every line from the
// file's new state.

#include <gtest/gtest.h>

#include "core/session/CurrentLogin.h"
#include "ledger/fetch/LedgerFetch.h"
#include "ledger/templates/model/EntryTemplates.h"
#include "ledger/templates/model/TemplateVoucher.h"
#include "report/fetch/FetchFunctions.h"
#include "report/variables/VariableSet.h"
#include "tests/ledger/model/support/LedgerYearFile.h"
#include "tests/support/OtherProgram.h"

namespace {

// Another program posts a voucher line of 1000 on 1001 in July.
constexpr char kSave[] =
    "Insert Into P0(T,CER,RN,MRY,KNO,F,MY,NU,MK,TT,OPNO,LY,bz) "
    "Values('20070715','0099',1,'','1001',1,1000,0,'4','07','101','0','1')";
// A third program reads.
constexpr char kRead[] = "Select Count(*) From P0";

// What another program does while the run waits.
struct Wait {
    const char* name;
    bool wal;
    bool changes;  // another program saves; else a third one reads
};
// The rollback-journal cases first: the file stays in WAL mode once switched.
const Wait kWaits[] = {
    {"rollback journal, a save", false, true},
    {"rollback journal, a read", false, false},
    {"WAL, a save", true, true},
    {"WAL, a read", true, false},
};

// The year file of 2007 open as the login's file, with the ledger's fetch functions and
// variables, accounts 1001 (an opening balance of 800), 1002, 6001 and 6601, and entry template
// 3, whose lines each fetch 1001's balance at the end of December.
class TemplateVoucherPause : public LedgerYearFile {
protected:
    void SetUp() override {
        LedgerYearFile::SetUp();
        Db().Execute(QStringLiteral("Delete From SUBT"));
        for (const char* code : {"1001", "1002", "6001", "6601"})
            Db().Execute(QStringLiteral("Insert Into SUBT(KNO,NA,CLAS) Values('%1','科目',1)")
                             .arg(QLatin1String(code)));
        Db().Execute(
            QStringLiteral("Insert Into P0(T,CER,RN,MRY,KNO,F,MY,NU,MK,TT,OPNO,LY,bz) "
                           "Values('20070101','',0,'','1001',1,800,0,'4','01','101','0','0')"));
        Db().Execute(QStringLiteral(
            "CREATE TABLE QVVAR(nSoft Long,nNo Long,SVAR CHAR(10),SEXP CHAR(200),SNOTE CHAR(60),"
            "NTYPE LONG)"));
        CVariableSet variables;
        variables.nSoft = 1;
        AppendLedgerFetchVariables(variables);
        variables.Save(Db());
        ASSERT_TRUE(InsertEntryTemplate({"3", "转出", 0}, Db()));
        InstallCurrentLogin({[this] { return db.get(); }, {}});
        RegisterLedgerFetchFunctions(this);
        other = std::make_unique<OtherProgram>(dir.path() + QStringLiteral("/2007.kvd"));
    }
    void TearDown() override {
        other.reset();
        UnregisterFetchFunctions(this);
        InstallCurrentLogin({});
    }

    void AddLine(const char* rn, const char* account, int direction, const char* amount) {
        ASSERT_TRUE(InsertEntryTemplateLine(
            "3", {rn, "\"转出\"", account, direction, 0, amount, ""}, Db()));
    }

    // One paused step: the accounts of the lines it evaluated, as it told them.
    static QStringList PausedStep(CTemplateVoucherRun& run, bool& finished) {
        QStringList evaluated;
        finished = run.Step(true, [&] { evaluated << run.LastShown().account; });
        return evaluated;
    }

    static QStringList Texts(const CVoucherLineArray& lines) {
        QStringList texts;
        for (int i = 0; i < lines.GetSize(); ++i)
            texts << QStringLiteral("%1 %2 %3").arg(lines[i].KNO).arg(lines[i].F).arg(lines[i].MY);
        return texts;
    }

    std::unique_ptr<OtherProgram> other;
};

TEST_F(TemplateVoucherPause, EachPausedStepEvaluatesOneLine) {
    AddLine("1", "1002", 1, "120");
    AddLine("2", "1001", -1, "1:p()-dp()");  // waits for pass 1: passed over, not stopped at
    AddLine("3", "6601", 1, "0");            // evaluated, and left out as zero
    CTemplateVoucherRun run(Db(), "3", 2007, 3, 31);
    ASSERT_EQ(run.Start({}), CTemplateVoucherRun::kStarted);
    const QStringList steps[] = {{"1002"}, {"6601"}, {"1001"}};
    for (size_t step = 0; step < std::size(steps); ++step) {
        SCOPED_TRACE(step);
        bool finished = false;
        EXPECT_EQ(PausedStep(run, finished), steps[step]);
        EXPECT_EQ(finished, step + 1 == std::size(steps));
        EXPECT_EQ(run.IsFinished(), finished);
        if (!finished) {
            EXPECT_TRUE(run.Resume());
        }
    }
    EXPECT_EQ(run.LastShown().amount, QStringLiteral("120"));
    EXPECT_EQ(run.LastShown().amountFormula, QStringLiteral("1:p()-dp()"));
    EXPECT_EQ(run.LastShown().side, QStringLiteral("贷"));
    EXPECT_EQ(Texts(run.Result()), QStringList({"1002 1 120", "1001 -1 120"}));
    EXPECT_EQ(run.Calculator().GetFetchRun(), nullptr);
}

TEST_F(TemplateVoucherPause, WaitingHoldsNoReadAndAChangeStartsItAgain) {
    AddLine("1", "1002", 1, "yjm(1001,12)");
    AddLine("2", "6001", -1, "yjm(1001,12)");
    for (const Wait& wait : kWaits) {
        SCOPED_TRACE(wait.name);
        Db().Execute(QStringLiteral("Delete From P0 Where CER='0099'"));
        if (wait.wal) {
            ASSERT_TRUE(other->Run("PRAGMA journal_mode=WAL"));
        }
        CTemplateVoucherRun run(Db(), "3", 2007, 3, 31);
        ASSERT_EQ(run.Start({}), CTemplateVoucherRun::kStarted);
        bool finished = true;
        EXPECT_EQ(PausedStep(run, finished), QStringList{"1002"});
        EXPECT_FALSE(finished);
        EXPECT_EQ(run.LastShown().amount, QStringLiteral("800"));
        // While the run waits, another program saves or a third one reads, neither waiting.
        EXPECT_EQ(other->Execute(wait.changes ? kSave : kRead), SQLITE_OK);
        EXPECT_EQ(run.Resume(), !wait.changes);
        QString balance = QStringLiteral("800");
        if (wait.changes) {
            // What the run read belongs to a state the file no longer holds: let go, and
            // nothing held while the caller says so.
            EXPECT_EQ(run.Calculator().GetFetchRun(), nullptr);
            EXPECT_EQ(other->Execute(kSave), SQLITE_OK);
            balance = QStringLiteral("2800");
            ASSERT_EQ(run.Start({}), CTemplateVoucherRun::kStarted);
            EXPECT_EQ(PausedStep(run, finished), QStringList{"1002"});
            EXPECT_EQ(run.LastShown().amount, QStringLiteral("2,800"));
            EXPECT_TRUE(run.Resume());
        }
        EXPECT_EQ(PausedStep(run, finished), QStringList{"6001"});
        EXPECT_TRUE(finished);
        EXPECT_EQ(Texts(run.Result()), QStringList({"1002 1 " + balance, "6001 -1 " + balance}));
        EXPECT_EQ(run.Calculator().GetFetchRun(), nullptr);
    }
}

}  // namespace
