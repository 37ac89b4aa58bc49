// The README's road through the single-entry bank account, walked by menus and keys: the account
// and its opening balance from the 设置 menu of the 单式账 tab, a day's items typed into
// 按日期录入数据 with their reconciliation marks (0 the unit's only, 1 the bank's only, 2 both),
// saved with Ctrl+S, and the 余额调节表 of the month whose adjusted balances agree. Then the year
// end: 年末转账 into the next year's file, whose first 余额调节表 lists what the old one left
// open, and 按户录入数据 of its first month, where those items are ticked off.

#include <gtest/gtest.h>

#include <QApplication>
#include <QInputMethodEvent>
#include <QTest>
#include <algorithm>
#include <cmath>

#include "forms/document/QvDoc.h"
#include "forms/view/CQvFormView.h"
#include "ledger/accounts/dialogs/AccountDlg.h"
#include "ledger/accounts/dialogs/AccountEditDlg.h"
#include "platform/app/ChildFrame.h"
#include "platform/app/MessageCodes.h"
#include "shell/mainframe/QvMainFrm.h"
#include "single/byaccount/QvxmDoc1.h"
#include "single/byaccount/QvxmView1.h"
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

// A click in the middle of the cell, which puts the caret after what a short cell holds (a
// mark), that taken out with Backspace, the text typed (ASCII as keys, the rest through the input
// method) to the widget with the keyboard focus, and a click on the cell of `away`, which enters
// it.
void TypeCell(CQvFormView& view, const CQvDoc& doc, int row, int field, const QString& text,
              int away) {
    const int column = doc.GetShownColumnIndex(field);
    ASSERT_GE(column, 0) << field;
    ASSERT_TRUE(ClickFormCellMiddle(view, row, column));
    QWidget* focus = QApplication::focusWidget();
    ASSERT_EQ(focus, &view);
    for (qsizetype held = doc.m_rows[row].GetAt(column).size(); held > 0; --held)
        QTest::keyClick(focus, Qt::Key_Backspace);
    ASSERT_EQ(doc.m_rows[row].GetAt(column), QString()) << "a click left of the held text";
    for (QChar ch : text) {
        if (ch.unicode() < 0x80) {
            QTest::keyClick(focus, ch.toLatin1());
        } else {
            QInputMethodEvent commit;
            commit.setCommitString(QString(ch));
            QApplication::sendEvent(focus, &commit);
        }
    }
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

// 文件 → 关闭 of the form window.
void CloseForm(Scenario& scenario) {
    CQvMainFrm* main = scenario.Frame();
    ASSERT_TRUE(ChooseMenuItem(main, {QStringLiteral("文件(&F)"), QStringLiteral("关闭(&C)")}));
    QTRY_VERIFY(main->GetChildFrames().empty());
}

// 设置 → 设置账户: Alt+A, 1002 银行存款, Alt+S; Alt+X leaves the next one and closes. Then
// 设置 → 年初账户余额: the account clicked, Alt+M, the amount, Alt+S; Alt+X.
void SetUpTheBankAccount(Scenario& scenario) {
    CQvMainFrm* main = scenario.Frame();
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
}

// 按日期录入数据 of March 5th: the items with their marks, Ctrl+S, 文件 → 关闭.
void EnterTheDay(Scenario& scenario) {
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
    ShowActive(scenario.Frame());
    view->setFocus();
    const auto type = [&](int row, int field, const QString& text) {
        TypeCell(*view, *doc, row, field, text,
                 field == CQvxmDoc2::kMemoField ? CQvxmDoc2::kMarkField : CQvxmDoc2::kMemoField);
    };
    int row = 0;
    for (const auto& item : kItems) {
        while (doc->GetRowCount() <= row) {
            ASSERT_TRUE(ClickFormCell(*view, doc->GetRowCount() - 1, 0));
            QTest::keyClick(view, Qt::Key_Down);
            ASSERT_GT(doc->GetRowCount(), row) << "Down added no row";
        }
        type(row, CQvxmDoc2::kMemoField, QString::fromUtf8(item.memo));
        type(row, CQvxmDoc2::kCodeField, QStringLiteral("1002"));
        type(row, item.amount > 0 ? 20 : 22, QString::number(std::abs(item.amount)));
        type(row, CQvxmDoc2::kMarkField, QString::fromUtf8(item.mark));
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
    CloseForm(scenario);
}

// 余额调节表 of the year from `startMonth` 1 to `endMonth` 31 with the bank statement's balance:
// the statement's lines, each own date, memo, amount, other date, memo, amount.
QList<QStringList> Reconcile(Scenario& scenario, int year, const QString& startMonth,
                             const QString& endMonth, double bank) {
    platform::app::ChildFrame* frame =
        OpenForm(scenario, QStringLiteral("余额调节表"), [&](QWidget* query) {
            const struct {
                int id;
                QString text;
            } fields[] = {{CXmReconcileDlg::kStartYear, QString::number(year)},
                          {CXmReconcileDlg::kStartMonth, startMonth},
                          {CXmReconcileDlg::kStartDay, QStringLiteral("01")},
                          {CXmReconcileDlg::kEndYear, QString::number(year)},
                          {CXmReconcileDlg::kEndMonth, endMonth},
                          {CXmReconcileDlg::kEndDay, QStringLiteral("31")},
                          {CXmReconcileDlg::kAccount, QStringLiteral("1002")},
                          {CXmReconcileDlg::kBalance, QString::number(bank, 'f', 2)}};
            for (const auto& field : fields)
                if (Control(query, field.id)->isEnabled()) Retype(query, field.id, field.text);
            PressAlt(query, Qt::Key_S);
        });
    QList<QStringList> lines;
    auto* statement = frame ? dynamic_cast<CQvxmDoc4*>(frame->GetActiveDocument()) : nullptr;
    if (!statement) {
        ADD_FAILURE() << "no 余额调节表";
        return lines;
    }
    for (int r = 0; r < statement->GetRowCount(); ++r) {
        QStringList cells;
        for (int p = 0; p < 6; ++p) cells << statement->m_rows[r].GetAt(p);
        lines << cells;
    }
    CloseForm(scenario);
    return lines;
}

// The books set up, then the bank account of March 2007: the account and the day's items.
void KeepMarch(Scenario& scenario) {
    SetUpTheBooks(scenario);
    if (::testing::Test::HasFailure()) return;
    Scenario::SetToday(QDate(2007, 3, 5));
    ASSERT_TRUE(LogInByMenu(scenario, Of(kAccountant.number)));
    ASSERT_NE(ClickFormRow(scenario, kSingleEntry, QStringLiteral("按日期录入数据")), nullptr);
    scenario.Messages().Clear();
    SetUpTheBankAccount(scenario);
    if (::testing::Test::HasFailure()) return;
    EnterTheDay(scenario);
}

constexpr double kOwn = kOpening + 30000 - 8000;  // what the unit recorded
constexpr double kBank = kOpening + 30000 - 50;   // what the bank's statement shows
constexpr double kAdjusted = kOwn - 50;           // = kBank - 8000

TEST(TheSingleEntryRoad, MarksTheBanksItemsAndReconcilesTheMonth) {
    Scenario scenario;
    ASSERT_TRUE(scenario.Start());
    KeepMarch(scenario);
    ASSERT_FALSE(::testing::Test::HasFailure());

    // 余额调节表 of March with the bank statement's balance: both sides adjust to one figure.
    const QList<QStringList> lines =
        Reconcile(scenario, 2007, QStringLiteral("03"), QStringLiteral("03"), kBank);
    ASSERT_GE(lines.size(), 2);
    EXPECT_EQ(lines[0][2].toDouble(), kOwn);
    EXPECT_EQ(lines[0][5].toDouble(), kBank);
    EXPECT_EQ(lines.last()[1], QStringLiteral("调节后本账户余额"));
    EXPECT_EQ(lines.last()[2].toDouble(), kAdjusted);
    EXPECT_EQ(lines.last()[5].toDouble(), kAdjusted);
    EXPECT_EQ(scenario.Messages().Texts(), QStringList{});
}

// The year end with the cheque and the charge still open: 2008's first statement lists them as
// March's did, at the same figures; the accountant ticks them off on the first page of
// 按户录入数据, books the charge in January, and January's statement has nothing left to adjust.
TEST(TheSingleEntryRoad, CarriesTheOpenItemsIntoTheNextYearsReconciliation) {
    Scenario scenario;
    ASSERT_TRUE(scenario.Start());
    KeepMarch(scenario);
    ASSERT_FALSE(::testing::Test::HasFailure());
    const QList<QStringList> march =
        Reconcile(scenario, 2007, QStringLiteral("03"), QStringLiteral("03"), kBank);
    const QList<QStringList> open{
        {"", "调节前本账户余额", "72000", "", "调节前对方账户余额", "79950"},
        {"", "加：未达收入", "", "", "加：未达收入", ""},
        {"", "减：未达支出", "50", "", "减：未达支出", "8000"},
        {"2007.03.05", "银行手续费", "50", "2007.03.05", "支付货款", "8000"},
        {"", "调节后本账户余额", "71950", "", "调节后对方账户余额", "71950"}};
    ASSERT_EQ(march, open);

    // The year end, as 101: the file of 2008, logged into, 年末转账 with every item.
    const QString oldRows = QStringLiteral("SELECT * FROM PX ORDER BY KNO,T,RN");
    const auto before2007 = Scenario::FileRows(Scenario::YearPath(2007), oldRows);
    ASSERT_TRUE(LogInByMenu(scenario, QStringLiteral("101")));
    Scenario::SetToday(QDate(2008, 1, 2));
    MakeYearFileByMenu(scenario, Scenario::SetFolder(), 2008);
    LogIntoYearByMenu(scenario, 2008, Scenario::SetFolder());
    CarryEveryItemForwardByMenu(scenario, QStringLiteral("2007"));
    scenario.Messages().Clear();
    EXPECT_EQ(Scenario::FileRows(Scenario::YearPath(2007), oldRows), before2007);
    ASSERT_TRUE(LogInByMenu(scenario, Of(kAccountant.number)));
    // 2008 opens with 2007's closing balance, and its first statement goes on from March's.
    EXPECT_EQ(scenario.Count(QStringLiteral("Select Count(*) From PX Where KNO='1002' And RN=0 "
                                            "And Trim(MRY)='上年结转' And Abs(MY-%1)<0.005")
                                 .arg(kOwn)),
              1);
    EXPECT_EQ(scenario.Count(QStringLiteral("Select Count(*) From PX")), 1);
    Scenario::SetToday(QDate(2008, 1, 31));
    EXPECT_EQ(Reconcile(scenario, 2008, QStringLiteral("01"), QStringLiteral("01"), kBank), open);

    // January's statement shows the cheque paid and the charge; the unit books the charge.
    // 按户录入数据: 2008, January, 1002, Alt+O; the carried items head the page.
    platform::app::ChildFrame* frame =
        OpenForm(scenario, QStringLiteral("按户录入数据"), [](QWidget* query) {
            Retype(query, CXmByAccountDlg::kYear, QStringLiteral("2008"));
            Retype(query, CXmByAccountDlg::kMonth, QStringLiteral("01"));
            Retype(query, CXmByAccountDlg::kAccount, QStringLiteral("1002"));
            PressAlt(query, Qt::Key_O);
        });
    ASSERT_NE(frame, nullptr);
    auto* page = dynamic_cast<CQvxmDoc1*>(frame->GetActiveDocument());
    auto* grid = dynamic_cast<CQvxmView1*>(frame->GetActiveView());
    ASSERT_TRUE(page && grid);
    ShowActive(scenario.Frame());
    grid->setFocus();
    ASSERT_EQ(page->GetRowCount(), 3);
    EXPECT_EQ(page->Cell(0, CQvxmDoc1::kMemoField), QStringLiteral("2007.03.05 支付货款"));
    EXPECT_EQ(page->Cell(1, CQvxmDoc1::kMemoField), QStringLiteral("2007.03.05 银行手续费"));
    const auto type = [&](int row, int field, const QString& text) {
        TypeCell(*grid, *page, row, field, text,
                 field == CQvxmDoc1::kMemoField ? CQvxmDoc1::kDayField : CQvxmDoc1::kMemoField);
    };
    type(0, CQvxmDoc1::kMarkField, QStringLiteral("2"));
    type(1, CQvxmDoc1::kMarkField, QStringLiteral("2"));
    type(2, CQvxmDoc1::kDayField, QStringLiteral("10"));
    type(2, CQvxmDoc1::kMemoField, QStringLiteral("银行手续费"));
    type(2, CQvxmDoc1::kCreditField, QStringLiteral("50"));
    type(2, CQvxmDoc1::kMarkField, QStringLiteral("2"));
    QTest::keyClick(grid, Qt::Key_S, Qt::ControlModifier);
    QTRY_VERIFY(!page->HasUnsavedEdits());
    CloseForm(scenario);
    EXPECT_EQ(scenario.Count(QStringLiteral("Select Count(*) From PXWD Where Trim(CER)<>'2'")), 0);
    EXPECT_EQ(scenario.Count(QStringLiteral("Select Count(*) From PX Where KNO='1002'")), 2);

    EXPECT_EQ(
        Reconcile(scenario, 2008, QStringLiteral("01"), QStringLiteral("01"), kBank - 8000),
        (QList<QStringList>{{"", "调节前本账户余额", "71950", "", "调节前对方账户余额", "71950"},
                            {"", "加：未达收入", "", "", "加：未达收入", ""},
                            {"", "减：未达支出", "", "", "减：未达支出", ""},
                            {"", "调节后本账户余额", "71950", "", "调节后对方账户余额", "71950"}}));
    EXPECT_EQ(scenario.Messages().Texts(), QStringList{});
}

}  // namespace single_entry_road
