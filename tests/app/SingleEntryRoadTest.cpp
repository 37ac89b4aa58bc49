// The README's road through the single-entry bank account, walked by menus and keys: the account
// and its opening balance from the 设置 menu of the 单式账 tab, a day's items typed into
// 按日期录入数据 with their reconciliation marks (0 the unit's only, 1 the bank's only, 2 both),
// saved with Ctrl+S, and the 余额调节表 of the month whose adjusted balances agree.

#include <gtest/gtest.h>

#include <QApplication>
#include <QInputMethodEvent>
#include <QTest>

#include "forms/document/QvDoc.h"
#include "ledger/accounts/dialogs/AccountDlg.h"
#include "ledger/accounts/dialogs/AccountEditDlg.h"
#include "platform/app/ChildFrame.h"
#include "platform/app/MessageCodes.h"
#include "shell/mainframe/QvMainFrm.h"
#include "single/bydate/QvxmDoc2.h"
#include "single/bydate/QvxmView2.h"
#include "single/entries/XmEntryDialogs.h"
#include "single/reconciliation/QvxmDoc4.h"
#include "single/reconciliation/XmReconcileDlg.h"
#include "tests/app/scenario/RoadDriving.h"
#include "tests/app/scenario/Scenario.h"
#include "tests/app/scenario/ScenarioData.h"
#include "tests/app/scenario/Steps.h"
#include "tests/app/scenario/WindowDriving.h"
#include "tests/forms/support/FormCells.h"
#include "tests/support/DialogDriving.h"
#include "tests/support/ListDriving.h"
#include "tests/support/MenuDriving.h"
#include "tests/support/Waiting.h"
#include "ui/lists/CCatalogListCtrl.h"
#include "ui/lists/ListControl.h"

using namespace scenario;

namespace single_entry_road {

constexpr int kSingleEntry = 2;
const QString kSettings = QStringLiteral("设置(&S)");

// The day's items of the bank account: memo, receipt (+) or payment (-), mark.
const struct {
    const char* memo;
    double amount;
    const char* mark;
} kItems[] = {
    {"收到货款", 30000, "2"},  // in the bank's statement too
    {"支付货款", -8000, "0"},  // the cheque has not reached the bank
    {"银行手续费", -50, "1"},  // the bank's own charge, entered from its statement
};
constexpr double kOpening = 50000;

// A click on the cell, the text typed (ASCII as keys, the rest through the input method), and a
// click on another cell, which enters it.
void TypeCell(CQvxmView2& view, CQvxmDoc2& doc, int row, int field, const QString& text) {
    const int column = doc.GetShownColumnIndex(field);
    ASSERT_GE(column, 0) << field;
    ASSERT_TRUE(ClickFormCell(view, row, column));
    for (QChar ch : text) {
        if (ch.unicode() < 0x80) {
            QTest::keyClick(&view, ch.toLatin1());
        } else {
            QInputMethodEvent commit;
            commit.setCommitString(QString(ch));
            QApplication::sendEvent(&view, &commit);
        }
    }
    const int away = field == CQvxmDoc2::kMemoField ? CQvxmDoc2::kMarkField : CQvxmDoc2::kMemoField;
    ASSERT_TRUE(ClickFormCell(view, row, doc.GetShownColumnIndex(away)));
}

// A double-click on the form's row in the 单式账 list, its query answered.
platform::app::ChildFrame* OpenForm(Scenario& scenario, const QString& form,
                                    const std::function<void(QWidget*)>& query) {
    ui::ListControl* forms = ClickFormRow(scenario, kSingleEntry, form);
    if (!forms) return nullptr;
    const auto before = scenario.Frame()->GetChildFrames();
    WithModalDialog([&] { DoubleClickRow(*forms, forms->GetSelectedRows().value(0)); }, query);
    for (platform::app::ChildFrame* frame : scenario.Frame()->GetChildFrames())
        if (std::find(before.begin(), before.end(), frame) == before.end()) return frame;
    ADD_FAILURE() << form.toStdString() << " did not open";
    return nullptr;
}

TEST(TheSingleEntryRoad, MarksTheBanksItemsAndReconcilesTheMonth) {
    Scenario scenario;
    ASSERT_TRUE(scenario.Start());
    SetUpTheBooks(scenario);
    ASSERT_FALSE(::testing::Test::HasFailure());
    Scenario::SetToday(QDate(2007, 3, 5));
    ASSERT_TRUE(LogInByMenu(scenario, Of(kAccountant.number)));
    ASSERT_NE(ClickFormRow(scenario, kSingleEntry, QStringLiteral("按日期录入数据")), nullptr);
    scenario.Messages().Clear();
    CQvMainFrm* main = scenario.Frame();

    // 设置 → 设置账户: Alt+A, 1002 银行存款, Alt+S; Alt+X leaves the next one and closes.
    WithModalDialog(
        [&] {
            ChooseMenuItem(main, {kSettings, QStringLiteral("设置账户...")});
        },
        [](QWidget* chart) {
            const int used = WithModalDialogs(
                [&] { PressAlt(chart, Qt::Key_A); },
                {[](QWidget* edit) {
                     Retype(edit, CAccountEditDlg::kCode, QStringLiteral("1002"));
                     Retype(edit, CAccountEditDlg::kName, QStringLiteral("银行存款"));
                     PressAlt(edit, Qt::Key_S);
                 },
                 [](QWidget* edit) { PressAlt(edit, Qt::Key_X); }});
            EXPECT_EQ(used, 2);
            PressAlt(chart, Qt::Key_X);
            QTRY_VERIFY(!chart->isVisible());
        });
    ASSERT_EQ(scenario.Count(QStringLiteral("Select Count(*) From XM Where KNO='1002'")), 1);

    // 设置 → 年初账户余额: the account clicked, Alt+M, the amount, Alt+S; Alt+X.
    WithModalDialog(
        [&] {
            ChooseMenuItem(main, {kSettings, QStringLiteral("年初账户余额...")});
        },
        [](QWidget* window) {
            auto* chart = dynamic_cast<CAccountDlg*>(window);
            ASSERT_NE(chart, nullptr);
            const int row = RowOf(chart->GetList(), QStringLiteral("1002"));
            ASSERT_GE(row, 0);
            ClickRow(chart->GetList(), row);
            WithModalDialog([&] { PressAlt(chart, Qt::Key_M); },
                            [](QWidget* edit) {
                                Retype(edit, CAccountEditDlg::kAmount, QStringLiteral("50000"));
                                PressAlt(edit, Qt::Key_S);
                            });
            PressAlt(chart, Qt::Key_X);
            QTRY_VERIFY(!chart->isVisible());
        });
    EXPECT_NEAR(scenario.Number(QStringLiteral("Select Sum(F*MY) From PX Where KNO='1002'")),
                kOpening, 0.005);

    // 按日期录入数据 of March 5th: the items with their marks, Ctrl+S, 文件 → 关闭.
    platform::app::ChildFrame* frame =
        OpenForm(scenario, QStringLiteral("按日期录入数据"), [](QWidget* query) {
            Retype(query, CXmByDateDlg::kMonth, QStringLiteral("03"));
            Retype(query, CXmByDateDlg::kDay, QStringLiteral("05"));
            PressAlt(query, Qt::Key_O);
        });
    ASSERT_NE(frame, nullptr);
    auto* doc = dynamic_cast<CQvxmDoc2*>(frame->GetActiveDocument());
    auto* view = dynamic_cast<CQvxmView2*>(frame->GetActiveView());
    ASSERT_TRUE(doc && view);
    // A window manager gives the activation back to the main window when the query closes.
    ShowActive(main);
    view->setFocus();
    int row = 0;
    for (const auto& item : kItems) {
        while (doc->GetRowCount() <= row) {
            ASSERT_TRUE(ClickFormCell(*view, doc->GetRowCount() - 1, 0));
            QTest::keyClick(view, Qt::Key_Down);
            ASSERT_GT(doc->GetRowCount(), row) << "Down added no row";
        }
        TypeCell(*view, *doc, row, CQvxmDoc2::kMemoField, QString::fromUtf8(item.memo));
        TypeCell(*view, *doc, row, CQvxmDoc2::kCodeField, QStringLiteral("1002"));
        TypeCell(*view, *doc, row, item.amount > 0 ? 20 : 22,
                 QString::number(std::abs(item.amount)));
        TypeCell(*view, *doc, row, CQvxmDoc2::kMarkField, QString::fromUtf8(item.mark));
        ++row;
    }
    QTest::keyClick(view, Qt::Key_S, Qt::ControlModifier);
    for (const auto& item : kItems)
        EXPECT_EQ(
            scenario.Count(QStringLiteral("Select Count(*) From PX Where KNO='1002' And "
                                          "RTrim(MRY)='%1' And RTrim(CER)='%2' And "
                                          "Abs(F*MY-(%3))<0.005")
                               .arg(QString::fromUtf8(item.memo), QString::fromUtf8(item.mark))
                               .arg(item.amount)),
            1)
            << item.memo;
    ASSERT_TRUE(ChooseMenuItem(main, {QStringLiteral("文件(&F)"), QStringLiteral("关闭(&C)")}));
    QTRY_VERIFY(main->GetChildFrames().empty());

    // 余额调节表 of March with the bank statement's balance: both sides adjust to one figure.
    const double own = kOpening + 30000 - 8000;  // what the unit recorded
    const double bank = kOpening + 30000 - 50;   // what the bank's statement shows
    const double adjusted = own - 50;            // = bank - 8000
    frame = OpenForm(scenario, QStringLiteral("余额调节表"), [&](QWidget* query) {
        const struct {
            int id;
            QString text;
        } fields[] = {{CXmReconcileDlg::kStartMonth, QStringLiteral("03")},
                      {CXmReconcileDlg::kStartDay, QStringLiteral("01")},
                      {CXmReconcileDlg::kEndMonth, QStringLiteral("03")},
                      {CXmReconcileDlg::kEndDay, QStringLiteral("31")},
                      {CXmReconcileDlg::kAccount, QStringLiteral("1002")},
                      {CXmReconcileDlg::kBalance, QString::number(bank, 'f', 2)}};
        for (const auto& field : fields)
            if (Control(query, field.id)->isEnabled()) Retype(query, field.id, field.text);
        PressAlt(query, Qt::Key_S);
    });
    ASSERT_NE(frame, nullptr);
    auto* statement = dynamic_cast<CQvxmDoc4*>(frame->GetActiveDocument());
    ASSERT_NE(statement, nullptr);
    ASSERT_GE(statement->GetRowCount(), 2);
    EXPECT_EQ(statement->m_rows[0].GetAt(2).toDouble(), own);
    EXPECT_EQ(statement->m_rows[0].GetAt(5).toDouble(), bank);
    const auto& last = statement->m_rows[statement->GetRowCount() - 1];
    EXPECT_EQ(last.GetAt(1), QStringLiteral("调节后本账户余额"));
    EXPECT_EQ(last.GetAt(2).toDouble(), adjusted);
    EXPECT_EQ(last.GetAt(5).toDouble(), adjusted);
    EXPECT_EQ(scenario.Messages().Texts(), QStringList{});
}

}  // namespace single_entry_road
