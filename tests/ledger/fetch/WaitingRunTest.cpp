// Calculations that stop to wait for the user hold no read of the year file meanwhile: the report
// calculation (F5) paused at a formula error or stepped with "下一个", the report audit (F7)
// likewise, and a voucher made from an entry template a line at a time. Another program saves
// at once beside them, in the rollback-journal mode and in WAL mode. When the file changed while
// the run waited, going on says so and brings the run back to its start, so that every figure of
// the run comes from one state of the file; no read is held while that is said either.

#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>

#include "core/formula/RunStartsAgain.h"
#include "ledger/templates/TemplateVoucherDlg.h"
#include "ledger/templates/TemplateVoucherEntry.h"
#include "ledger/templates/model/EntryTemplates.h"
#include "report/audit/ReportAuditDlg.h"
#include "report/calculation/ReportCalcDlg.h"
#include "tests/ledger/support/ReportRunFixture.h"
#include "tests/support/DialogDriving.h"
#include "tests/support/OtherProgram.h"
#include "tests/support/Waiting.h"
#include "ui/lists/CQvListCtrl.h"
#include "ui/lists/ListControl.h"

namespace {

using platform::app::IDOK;

// A third program reads.
constexpr char kRead[] = "Select Count(*) From P0";

// 1001's balance at the end of December (ReportRunFixture::kBalance) before and after the saves.
const QString kOpening = QStringLiteral("800");
const QString kTwoSaves = QStringLiteral("2800");

// What another program does while the run waits, and what the run's figures are in the end.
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

class WaitingRun : public ReportRunFixture {
protected:
    void SetUp() override {
        ReportRunFixture::SetUp();
        other = std::make_unique<OtherProgram>(YearPath());
    }

    // Each case begins with the opening balance alone, in its journal mode (another program
    // switches the file to WAL, as the system itself never does).
    void Begin(const Wait& wait) {
        Db().Execute(QStringLiteral("Delete From P0 Where CER='0099'"));
        if (wait.wal) {
            ASSERT_TRUE(other->Run("PRAGMA journal_mode=WAL"));
        }
    }

    // While the run waits: another program saves or a third one reads, at once (neither waits
    // for a busy file).
    void WhileWaiting(const Wait& wait) {
        EXPECT_EQ(other->Execute(wait.changes ? kSave : kRead), SQLITE_OK);
    }

    // The message that the run starts again is answered after another program saved once more:
    // nothing holds the file while the user reads it.
    void AnswerStartsAgainAfterASave() {
        messages.Answer(IDOK, [this] { EXPECT_EQ(other->Execute(kSave), SQLITE_OK); });
    }
    void ExpectStartedAgainOrNot(const Wait& wait) {
        EXPECT_EQ(messages.Texts(),
                  wait.changes ? QStringList{RunStartsAgainText()} : QStringList{});
        messages.Clear();
    }
    // The balance the run's fetches give in the end.
    static QString Balance(const Wait& wait) { return wait.changes ? kTwoSaves : kOpening; }

    std::unique_ptr<OtherProgram> other;
};

// A1 and B1 read the balance, C1 fails, D1 reads the balance again.
const QStringList kFetches = {ReportRunFixture::kBalance, ReportRunFixture::kBalance,
                              QStringLiteral("1/0"), ReportRunFixture::kBalance};

TEST_F(WaitingRun, TheReportCalculationPausedOrSteppedHoldsNoRead) {
    for (const Wait& wait : kWaits) {
        for (const bool step : {false, true}) {
            SCOPED_TRACE(std::string(step ? "stepped, " : "paused at C1, ") + wait.name);
            Begin(wait);
            CVoduView* view = OpenSubTable(kFetches, {});
            ASSERT_NE(view, nullptr);
            if (wait.changes) AnswerStartsAgainAfterASave();
            WithModalDialog(
                [&] { QTest::keyClick(view, Qt::Key_F5); },
                [&](QWidget* dialog) {
                    auto* cell = qobject_cast<QLabel*>(Control(dialog, CReportCalcDlg::kCell));
                    if (step) {
                        // Past A1, evaluating B1 (its fetch reads the file).
                        ClickButton(dialog, CReportCalcDlg::kNext);
                        EXPECT_EQ(cell->text(), QStringLiteral("B1"));
                    } else {
                        ClickRadio(dialog, CReportCalcDlg::kPauseOnError);
                        ClickButton(dialog, CReportCalcDlg::kGo);
                        EXPECT_EQ(cell->text(), QStringLiteral("C1"));
                        ClickRadio(dialog, CReportCalcDlg::kPauseOnError);
                    }
                    WhileWaiting(wait);
                    ClickButton(dialog, CReportCalcDlg::kGo);
                    ExpectStartedAgainOrNot(wait);
                    if (wait.changes) {
                        // Back at A1, nothing computed yet.
                        EXPECT_EQ(ButtonText(dialog, CReportCalcDlg::kGo),
                                  QStringLiteral("&B.开始"));
                        EXPECT_EQ(cell->text(), QStringLiteral("A1"));
                        ClickButton(dialog, CReportCalcDlg::kGo);
                    }
                    EXPECT_EQ(ButtonText(dialog, CReportCalcDlg::kGo), QStringLiteral("&S.确认"));
                    ClickButton(dialog, CReportCalcDlg::kGo);
                });
            // Every balance of the run is the one the file held when it ran; a cell stepped
            // over keeps its value, unless the run started again.
            const QString balance = Balance(wait);
            const QString first = step && !wait.changes ? QString() : balance;
            EXPECT_EQ(Values(), (QStringList{first, balance, QString(), balance}));
        }
    }
}

TEST_F(WaitingRun, TheReportAuditPausedOrSteppedHoldsNoRead) {
    // Each rule holds while the balance is the opening one.
    const QString rule = kBalance + QStringLiteral("=") + kOpening;
    const QStringList audits = {rule, rule, QStringLiteral("1/0"), rule};
    for (const Wait& wait : kWaits) {
        for (const bool step : {false, true}) {
            SCOPED_TRACE(std::string(step ? "stepped, " : "paused at C1, ") + wait.name);
            Begin(wait);
            CVoduView* view = OpenSubTable({}, audits);
            ASSERT_NE(view, nullptr);
            if (wait.changes) AnswerStartsAgainAfterASave();
            QStringList verdicts;
            WithModalDialog(
                [&] { QTest::keyClick(view, Qt::Key_F7); },
                [&](QWidget* dialog) {
                    auto* list =
                        qobject_cast<ui::ListControl*>(Control(dialog, CReportAuditDlg::kList));
                    if (step) {
                        ClickButton(dialog, CReportAuditDlg::kNext);  // past A1, auditing B1
                        ASSERT_EQ(list->GetItemCount(), 1);
                        EXPECT_EQ(list->GetItemText(0, 0), QStringLiteral("B1"));
                    } else {
                        ClickRadio(dialog, CReportAuditDlg::kPauseOnError);
                        ClickButton(dialog, CReportAuditDlg::kGo);
                        EXPECT_EQ(list->GetItemCount(), 3);  // stopped at C1
                        ClickRadio(dialog, CReportAuditDlg::kPauseOnError);
                    }
                    WhileWaiting(wait);
                    ClickButton(dialog, CReportAuditDlg::kGo);
                    ExpectStartedAgainOrNot(wait);
                    if (wait.changes) {
                        EXPECT_EQ(ButtonText(dialog, CReportAuditDlg::kGo),
                                  QStringLiteral("&B.开始"));
                        EXPECT_EQ(list->GetItemCount(), 0);
                        ClickButton(dialog, CReportAuditDlg::kGo);
                    }
                    EXPECT_EQ(ButtonText(dialog, CReportAuditDlg::kGo), QStringLiteral("&S.确认"));
                    for (int row = 0; row < list->GetItemCount(); ++row)
                        verdicts << list->GetItemText(row, 0) + u' ' + list->GetItemText(row, 2);
                    ClickButton(dialog, CReportAuditDlg::kGo);
                });
            const QString verdict =
                wait.changes ? QStringLiteral("错误!") : QStringLiteral("正确!");
            QStringList expected;
            if (!step || wait.changes) expected << QStringLiteral("A1 ") + verdict;
            expected << QStringLiteral("B1 ") + verdict << QStringLiteral("C1 公式错误：除数为零！")
                     << QStringLiteral("D1 ") + verdict;
            EXPECT_EQ(verdicts, expected);
        }
    }
}

TEST_F(WaitingRun, AVoucherFromATemplateLineByLineHoldsNoRead) {
    ASSERT_TRUE(InsertEntryTemplate({"3", "转出", 0}, Db()));
    ASSERT_TRUE(InsertEntryTemplateLine("3", {"1", "\"转出\"", "1002", 1, 0, kBalance, ""}, Db()));
    ASSERT_TRUE(InsertEntryTemplateLine("3", {"2", "\"转出\"", "6001", -1, 0, kBalance, ""}, Db()));
    for (const Wait& wait : kWaits) {
        SCOPED_TRACE(wait.name);
        Begin(wait);
        if (wait.changes) AnswerStartsAgainAfterASave();
        QStringList typed;
        const TemplateVoucherTarget target{2007,
                                           3,
                                           31,
                                           [&](const VoucherLineRecord& line) {
                                               typed << line.KNO + u' ' + QString::number(line.MY);
                                           },
                                           {}};
        WithModalDialog(
            [&] { EXPECT_TRUE(MakeVoucherFromTemplateNumber(Db(), "3", target, nullptr)); },
            [&](QWidget* dialog) {
                auto* shown = dynamic_cast<CTemplateVoucherDlg*>(dialog);
                ASSERT_NE(shown, nullptr);
                ClickButton(dialog, CTemplateVoucherDlg::kPause);
                ClickButton(dialog, IDOK);  // the first line, then a pause
                EXPECT_EQ(shown->ResultList().GetItemText(2, 1), QStringLiteral("1002"));
                ClickButton(dialog, CTemplateVoucherDlg::kPause);
                WhileWaiting(wait);
                ClickButton(dialog, IDOK);
                ExpectStartedAgainOrNot(wait);
                if (wait.changes) {
                    // Before the start again, the line shown before gone.
                    EXPECT_EQ(ButtonText(dialog, IDOK), QStringLiteral("开始(&S)"));
                    EXPECT_EQ(shown->ResultList().GetItemText(2, 1), QString());
                    ClickButton(dialog, IDOK);
                }
                EXPECT_EQ(ButtonText(dialog, IDOK), QStringLiteral("确认(&S)"));
                ClickButton(dialog, IDOK);
            });
        const QString balance = Balance(wait);
        EXPECT_EQ(typed, (QStringList{"1002 " + balance, "6001 " + balance}));
    }
}

}  // namespace
