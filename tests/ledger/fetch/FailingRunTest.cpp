// A calculation run that cannot have the memory of its sums (the system refuses it, as under an
// address-space limit) gives back every read of the year file before it tells the user, in the
// program's own words, and is back at its start: the report calculation (F5), the report audit
// (F7), a voucher made from an entry template and the data-relation check. Another program saves
// while the message is up; once the memory is there again, the run computes every figure from
// the file as it is then.

#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>

#include "ledger/templates/TemplateVoucherDlg.h"
#include "ledger/templates/TemplateVoucherEntry.h"
#include "ledger/templates/model/EntryTemplates.h"
#include "platform/db/DbException.h"
#include "report/audit/ReportAuditDlg.h"
#include "report/calculation/ReportCalcDlg.h"
#include "report/fetch/FetchFunctions.h"
#include "shell/relations/RelationCheckDlg.h"
#include "shell/relations/RelationTopicListCtrl.h"
#include "shell/relations/RelationTopics.h"
#include "tests/ledger/support/ReportRunFixture.h"
#include "tests/support/DialogDriving.h"
#include "tests/support/LastResort.h"
#include "tests/support/MenuDriving.h"
#include "tests/support/OtherProgram.h"
#include "tests/support/RefusedMappings.h"
#include "tests/support/RunFailureTexts.h"
#include "ui/lists/CQvListCtrl.h"
#include "ui/lists/ListControl.h"

namespace {

using platform::app::IDOK;

// 1001's balance at the end of December (ReportRunFixture::kBalance) after the save.
const QString kSaved = QStringLiteral("1800");

class FailingRun : public ReportRunFixture {
protected:
    void SetUp() override {
        ReportRunFixture::SetUp();
        other = std::make_unique<OtherProgram>(YearPath());
        AnswerAfterASave();
    }
    // Whoever reads the message holds up no other program: the save goes in at once (the other
    // program does not wait for a busy file).
    void AnswerAfterASave() {
        messages.Answer(IDOK, [this] { EXPECT_EQ(other->Execute(kSave), SQLITE_OK); });
    }
    void TearDown() override {
        UnregisterFetchFunctions(this);
        ReportRunFixture::TearDown();
        other.reset();
    }

    // A formula function "faulty()" that fails as the engine does while `faulty` is set, or
    // answers 0.
    void RegisterFaultyFunction() {
        RegisterFetchFunctions(
            this, {u"faulty"},
            [this](CFetchContext&, const QString&, const QString&, QString& result, int& type) {
                if (faulty) throw engineFault;
                result = QStringLiteral("0");
                type = CCaculate::kNumber;
                return 1;
            });
    }

    // Presses the button with the run's memory refused; the message told as ExpectTold.
    void PressWithoutMemory(QWidget* dialog, int button,
                            const QString& told = MemoryRefusedTold()) {
        {
            RefusedMappings refused;
            ClickButton(dialog, button);
            EXPECT_GT(refused.Count(), 0);
        }
        ExpectTold(told);
    }
    // The one message shown is the program's own, and the save went in while it was up.
    void ExpectTold(const QString& told) {
        EXPECT_EQ(messages.Texts(), QStringList{told});
        EXPECT_EQ(messages.Pending(), 0);
        messages.Clear();
    }

    const platform::db::DbException engineFault{QStringLiteral("disk I/O error"), QString(),
                                                SQLITE_IOERR};
    bool faulty = false;
    std::unique_ptr<OtherProgram> other;
    // Were the failure to leave the button's handler, the program's last resort would say so.
    ProgramLastResort lastResort;
};

TEST_F(FailingRun, TheReportCalculationGivesItsReadsBackAndStartsAgain) {
    // C1's formula reads the file through a function that fails as the engine does, or answers
    // 0, which leaves the cell empty.
    RegisterFaultyFunction();
    struct Failure {
        const char* name;
        bool memory;  // the run's memory refused; else the engine's fault
        QString told;
    };
    const Failure failures[] = {
        {"the run's memory refused", true, MemoryRefusedTold()},
        {"the engine's fault", false, EngineFaultTold(engineFault)},
    };
    for (const Failure& failure : failures) {
        SCOPED_TRACE(failure.name);
        Db().Execute(QStringLiteral("Delete From P0 Where CER='0099'"));
        if (messages.Pending() == 0) AnswerAfterASave();
        CVoduView* view =
            OpenSubTable({kBalance, kBalance, QStringLiteral("faulty()"), kBalance}, {});
        ASSERT_NE(view, nullptr);
        WithModalDialog(
            [&] { QTest::keyClick(view, Qt::Key_F5); },
            [&](QWidget* dialog) {
                if (failure.memory) {
                    PressWithoutMemory(dialog, CReportCalcDlg::kGo, failure.told);
                } else {
                    faulty = true;
                    ClickButton(dialog, CReportCalcDlg::kGo);
                    faulty = false;
                    ExpectTold(failure.told);
                }
                EXPECT_EQ(ButtonText(dialog, CReportCalcDlg::kGo), QStringLiteral("&B.开始"));
                EXPECT_EQ(qobject_cast<QLabel*>(Control(dialog, CReportCalcDlg::kCell))->text(),
                          QStringLiteral("A1"));
                ClickButton(dialog, CReportCalcDlg::kGo);
                EXPECT_EQ(ButtonText(dialog, CReportCalcDlg::kGo), QStringLiteral("&S.确认"));
                ClickButton(dialog, CReportCalcDlg::kGo);
            });
        EXPECT_EQ(Values(), (QStringList{kSaved, kSaved, QString(), kSaved}));
    }
}

TEST_F(FailingRun, TheReportAuditGivesItsReadsBackAndStartsAgain) {
    const QString rule = kBalance + QStringLiteral("=") + kSaved;
    CVoduView* view = OpenSubTable({}, {rule, rule, rule, rule});
    ASSERT_NE(view, nullptr);
    QStringList verdicts;
    WithModalDialog(
        [&] { QTest::keyClick(view, Qt::Key_F7); },
        [&](QWidget* dialog) {
            auto* list = qobject_cast<ui::ListControl*>(Control(dialog, CReportAuditDlg::kList));
            PressWithoutMemory(dialog, CReportAuditDlg::kGo);
            EXPECT_EQ(ButtonText(dialog, CReportAuditDlg::kGo), QStringLiteral("&B.开始"));
            EXPECT_EQ(list->GetItemCount(), 0);
            ClickButton(dialog, CReportAuditDlg::kGo);
            EXPECT_EQ(ButtonText(dialog, CReportAuditDlg::kGo), QStringLiteral("&S.确认"));
            for (int row = 0; row < list->GetItemCount(); ++row)
                verdicts << list->GetItemText(row, 0) + u' ' + list->GetItemText(row, 2);
            ClickButton(dialog, CReportAuditDlg::kGo);
        });
    EXPECT_EQ(verdicts, (QStringList{"A1 正确!", "B1 正确!", "C1 正确!", "D1 正确!"}));
}

TEST_F(FailingRun, AVoucherFromATemplateGivesItsReadsBackAndStartsAgain) {
    ASSERT_TRUE(InsertEntryTemplate({"3", "转出", 0}, Db()));
    ASSERT_TRUE(InsertEntryTemplateLine("3", {"1", "\"转出\"", "1002", 1, 0, kBalance, ""}, Db()));
    ASSERT_TRUE(InsertEntryTemplateLine("3", {"2", "\"转出\"", "6001", -1, 0, kBalance, ""}, Db()));
    QStringList typed;
    const TemplateVoucherTarget target{
        2007,
        3,
        31,
        [&](const VoucherLineRecord& line) { typed << line.KNO + u' ' + QString::number(line.MY); },
        {}};
    WithModalDialog([&] { EXPECT_TRUE(MakeVoucherFromTemplateNumber(Db(), "3", target, nullptr)); },
                    [&](QWidget* dialog) {
                        auto* shown = dynamic_cast<CTemplateVoucherDlg*>(dialog);
                        ASSERT_NE(shown, nullptr);
                        PressWithoutMemory(dialog, IDOK);
                        EXPECT_EQ(ButtonText(dialog, IDOK), QStringLiteral("开始(&S)"));
                        EXPECT_EQ(shown->ResultList().GetItemText(2, 1), QString());
                        ClickButton(dialog, IDOK);
                        EXPECT_EQ(ButtonText(dialog, IDOK), QStringLiteral("确认(&S)"));
                        ClickButton(dialog, IDOK);
                    });
    EXPECT_EQ(typed, (QStringList{"1002 " + kSaved, "6001 " + kSaved}));
}

TEST_F(FailingRun, TheDataRelationCheckGivesItsReadsBackAndIsReadyAgain) {
    // 1001 agrees with 1800 once the other program saved; the second topic reads the file
    // through the function that fails as the engine does. A failed check marks no topic, not
    // even the first one it had evaluated.
    RegisterFaultyFunction();
    InsertRelationTopic(Db(), 1, QStringLiteral("现金"), kBalance + QStringLiteral("-") + kSaved);
    InsertRelationTopic(Db(), 2, QStringLiteral("故障"), QStringLiteral("faulty()"));
    Db().Execute(QStringLiteral("Insert Into pwr(opno,pwr) Values('101','0003')"));
    app.GetSession().LoadRights();
    ASSERT_TRUE(app.CreateMainFrame());
    ShowActive(app.GetQvMainFrm());
    struct Failure {
        const char* name;
        bool memory;  // the run's memory refused; else the engine's fault
        QString told;
    };
    const Failure failures[] = {
        {"the run's memory refused", true, MemoryRefusedTold()},
        {"the engine's fault", false, EngineFaultTold(engineFault)},
    };
    for (const Failure& failure : failures) {
        SCOPED_TRACE(failure.name);
        Db().Execute(QStringLiteral("Delete From P0 Where CER='0099'"));
        if (messages.Pending() == 0) AnswerAfterASave();
        QList<int> checked;
        WithModalDialog(
            [&] {
                ChooseMenuItem(app.GetQvMainFrm(), {"文件(&F)", "数据关系检测..."});
            },
            [&](QWidget* shown) {
                auto* dialog = dynamic_cast<CRelationCheckDlg*>(shown);
                ASSERT_NE(dialog, nullptr);
                const auto images = [&] {
                    QList<int> states;
                    for (int row = 0; row < dialog->GetTopicList().GetItemCount(); ++row)
                        states << dialog->GetTopicList().GetItemImage(row);
                    return states;
                };
                if (failure.memory) {
                    PressWithoutMemory(dialog, platform::app::IDOK, failure.told);
                } else {
                    faulty = true;
                    ClickButton(dialog, platform::app::IDOK);
                    faulty = false;
                    ExpectTold(failure.told);
                }
                EXPECT_EQ(images(), (QList<int>{kNotChecked, kNotChecked}));
                for (int id :
                     {int(platform::app::IDOK), int(platform::app::IDCANCEL),
                      int(CRelationCheckDlg::kVariablesButton), int(CRelationCheckDlg::kTopicList),
                      int(CRelationCheckDlg::kMonthList)})
                    EXPECT_TRUE(Control(dialog, id)->isEnabled()) << id;
                ClickButton(dialog, platform::app::IDOK);
                checked = images();
                ClickButton(dialog, platform::app::IDCANCEL);
            });
        EXPECT_EQ(checked, (QList<int>{kRelationHolds, kRelationHolds}));
        EXPECT_TRUE(messages.Shown().empty());
    }
}

}  // namespace
