// The README's road through vouchers, walked by menus and keys: the bookkeeper makes three
// vouchers (the third numbered by hand past a free number), opens them all with 打开 (a window
// each, none steps) and steps through them after 逐张浏览, a second operator reviews them from the
// voucher list, the month-end close refuses the gap, and the gap is filled: the reviewer cancels
// his review of the last voucher with F11, its preparer gives it the first free number with F2
// and Ctrl+S, the reviewer reviews it again with F11; then the month closes.

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QMenu>
#include <QTest>

#include "ledger/LedgerCommands.h"
#include "ledger/browser/VoucherBrowserDlg.h"
#include "ledger/voucherdoc/QvzwpzDoc.h"
#include "ledger/voucherdoc/QvzwpzView.h"
#include "platform/app/ChildFrame.h"
#include "platform/app/MessageCodes.h"
#include "shell/mainframe/QvMainFrm.h"
#include "tests/app/scenario/RoadDriving.h"
#include "tests/app/scenario/Scenario.h"
#include "tests/app/scenario/ScenarioData.h"
#include "tests/app/scenario/Steps.h"
#include "tests/app/scenario/VoucherWindow.h"
#include "tests/app/scenario/WindowDriving.h"
#include "tests/forms/support/FormCells.h"
#include "tests/support/DialogDriving.h"
#include "tests/support/ListDriving.h"
#include "tests/support/MenuDriving.h"
#include "tests/support/Waiting.h"
#include "ui/lists/ListControl.h"

using namespace scenario;

namespace vouchers_road {

const QString kNumberNote = QStringLiteral("凭证号");

struct Window {
    CQvzwpzView* view = nullptr;
    CQvzwpzDoc* doc = nullptr;
};

// The active voucher window, given the keys: a window manager gives the activation back to the
// main window when a dialog over it closes, the offscreen platform does not.
Window ActiveVoucher(Scenario& scenario) {
    platform::app::ChildFrame* frame = scenario.Frame()->GetActiveChildFrame();
    if (!frame) return {};
    Window window{dynamic_cast<CQvzwpzView*>(frame->GetActiveView()),
                  dynamic_cast<CQvzwpzDoc*>(frame->GetActiveDocument())};
    ShowActive(scenario.Frame());
    if (window.view) window.view->setFocus();
    return window;
}

// A click on the voucher's number, then the key.
void KeyOnNumber(const Window& window, Qt::Key key) {
    int row = 0, position = 0;
    bool foot = false;
    ASSERT_TRUE(window.doc->FindNote(kNumberNote, row, position, foot));
    ASSERT_TRUE(ClickFormCell(*window.view, row, position,
                              foot ? QStringLiteral("FOOT") : QStringLiteral("HEAD")));
    QTest::keyClick(window.view, key);
    ASSERT_TRUE(ClickFormCell(*window.view, 0, 0));
}

// 文件 → 关闭: the active voucher window closes.
void CloseTheWindow(Scenario& scenario) {
    const std::size_t open = scenario.Frame()->GetChildFrames().size();
    ASSERT_GT(open, 0u);
    ASSERT_TRUE(
        ChooseMenuItem(scenario.Frame(), {QStringLiteral("文件(&F)"), QStringLiteral("关闭(&C)")}));
    QTRY_COMPARE(scenario.Frame()->GetChildFrames().size(), open - 1);
}

// 记账凭证, Ctrl+N, the number (the category letter and F2, or typed whole), two lines, Ctrl+S.
void MakeVoucher(Scenario& scenario, const QString& number, double amount) {
    ui::ListControl* forms = ClickFormRow(scenario, kLedgerModule, QStringLiteral("记账凭证"));
    ASSERT_NE(forms, nullptr);
    QTest::keyClick(forms->ActiveView(), Qt::Key_N, Qt::ControlModifier);
    const Window window = ActiveVoucher(scenario);
    ASSERT_TRUE(window.view && window.doc);
    TypeNote(*window.view, *window.doc, kNumberNote, number);
    if (number.size() == 1) KeyOnNumber(window, Qt::Key_F2);
    TypeLines(*window.view, *window.doc,
              {{u"提取现金", u"1001", amount}, {u"提取现金", u"1002-1", -amount}});
    QTest::keyClick(window.view, Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(window.doc->IsModified())
        << GridLines(*window.doc).join(u';').toStdString() << " | "
        << InfoLines(3).join(u';').toStdString() << " | "
        << scenario.Messages().Texts().join(u';').toStdString();
    CloseTheWindow(scenario);
}

// 记账凭证, Ctrl+O: the voucher list, handed to `drive`.
void InTheVoucherList(Scenario& scenario, const std::function<void(CVoucherBrowserDlg*)>& drive) {
    ui::ListControl* forms = ClickFormRow(scenario, kLedgerModule, QStringLiteral("记账凭证"));
    ASSERT_NE(forms, nullptr);
    WithModalDialog([&] { QTest::keyClick(forms->ActiveView(), Qt::Key_O, Qt::ControlModifier); },
                    [&](QWidget* modal) {
                        auto* browser = qobject_cast<CVoucherBrowserDlg*>(modal);
                        ASSERT_NE(browser, nullptr);
                        drive(browser);
                    });
}

// 记账凭证, Ctrl+O, the voucher's row clicked, 打开 (Alt+S): its window.
Window OpenFromTheList(Scenario& scenario, const QString& number) {
    InTheVoucherList(scenario, [&](CVoucherBrowserDlg* browser) {
        const int row = RowOf(browser->GetList(), QStringLiteral("01_") + number);
        ASSERT_GE(row, 0) << number.toStdString();
        ClickRow(browser->GetList(), row);
        PressAlt(browser, Qt::Key_S);
    });
    const Window window = ActiveVoucher(scenario);
    EXPECT_TRUE(window.doc && window.doc->m_header.CER == number) << number.toStdString();
    return window;
}

void SelectAll(CVoucherBrowserDlg* browser) {
    browser->GetList().ActiveView()->setFocus();
    QTest::keyClick(browser->GetList().ActiveView(), Qt::Key_A, Qt::ControlModifier);
}

void FromTheListsMenu(CVoucherBrowserDlg* browser, int command) {
    WithPopupMenu(
        [&] { RightClickCell(browser->GetList(), browser->GetList().GetSelectedRows().value(0)); },
        [&](QMenu* menu) { EXPECT_TRUE(ChooseMenuCommand(menu, command)) << command; });
}

QStringList Numbers() {
    QStringList numbers;
    for (const QVariantList& row : Scenario::FileRows(
             Scenario::YearPath(2007),
             QStringLiteral("SELECT RTRIM(CER) FROM CERDIR WHERE TT='01' ORDER BY CER")))
        numbers << row.value(0).toString();
    return numbers;
}

TEST(TheVouchersRoad, StepsReviewsAndClosesTheMonthOnceItsGapIsFilled) {
    Scenario scenario;
    ASSERT_TRUE(scenario.Start());
    SetUpTheBooks(scenario);
    ASSERT_FALSE(::testing::Test::HasFailure());
    Scenario::SetToday(QDate(2007, 1, 31));
    const QString bookkeeper = Of(kBookkeeper.number), reviewer = Of(kAccountant.number);
    ASSERT_TRUE(LogInByMenu(scenario, bookkeeper));
    scenario.Messages().Clear();
    CQvMainFrm* main = scenario.Frame();

    // Three vouchers; the third's number typed past a free one.
    MakeVoucher(scenario, QStringLiteral("X"), 100);
    MakeVoucher(scenario, QStringLiteral("X"), 200);
    MakeVoucher(scenario, QStringLiteral("X004"), 300);
    ASSERT_EQ(Numbers(), (QStringList{"X001", "X002", "X004"}));

    // 打开 with all three selected opens each in a window of its own, the first in front; none
    // steps (Ctrl+PgDn stays on it). 文件 → 关闭 closes them one by one.
    InTheVoucherList(scenario, [](CVoucherBrowserDlg* browser) {
        SelectAll(browser);
        EXPECT_EQ(browser->GetList().GetSelectedCount(), 3);
        PressAlt(browser, Qt::Key_S);
    });
    QStringList shown;
    for (platform::app::ChildFrame* frame : main->GetChildFrames())
        if (auto* doc = dynamic_cast<CQvzwpzDoc*>(frame->GetActiveDocument()))
            shown << doc->m_header.CER;
    shown.sort();
    EXPECT_EQ(shown, (QStringList{"X001", "X002", "X004"}));
    Window window = ActiveVoucher(scenario);
    ASSERT_TRUE(window.view && window.doc);
    EXPECT_EQ(window.doc->m_header.CER, QStringLiteral("X001"));
    QTest::keyClick(window.view, Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_EQ(window.doc->m_header.CER, QStringLiteral("X001"));
    while (!main->GetChildFrames().empty() && !::testing::Test::HasFailure()) {
        ActiveVoucher(scenario);
        CloseTheWindow(scenario);
    }

    // 逐张浏览 in the list's context menu: Ctrl+PgDn and Ctrl+PgUp step through the selection.
    InTheVoucherList(scenario, [](CVoucherBrowserDlg* browser) {
        SelectAll(browser);
        FromTheListsMenu(browser, ledger::ID_BROWSE_SINGLY);
    });
    window = ActiveVoucher(scenario);
    ASSERT_TRUE(window.view && window.doc);
    EXPECT_EQ(window.doc->m_header.CER, QStringLiteral("X001"));
    QTest::keyClick(window.view, Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_EQ(window.doc->m_header.CER, QStringLiteral("X002"));
    QTest::keyClick(window.view, Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_EQ(window.doc->m_header.CER, QStringLiteral("X004"));
    QTest::keyClick(window.view, Qt::Key_PageUp, Qt::ControlModifier);
    EXPECT_EQ(window.doc->m_header.CER, QStringLiteral("X002"));
    EXPECT_TRUE(window.doc->IsReadOnly());  // its own preparer steps through them
    CloseTheWindow(scenario);

    // The second operator reviews the selection: 复核登账 in the list's context menu.
    ASSERT_TRUE(LogInByMenu(scenario, reviewer));
    InTheVoucherList(scenario, [](CVoucherBrowserDlg* browser) {
        SelectAll(browser);
        FromTheListsMenu(browser, ledger::ID_REVIEW);
        PressAlt(browser, Qt::Key_X);
    });
    EXPECT_EQ(scenario.Count(QStringLiteral("Select Count(*) From CerDir Where TT='01' And "
                                            "MK='4' And OPN='%1'")
                                 .arg(reviewer)),
              3);

    // 设置 → 结账 refuses January: its numbers have a gap.
    ASSERT_TRUE(LogInByMenu(scenario, bookkeeper));
    const QStringList monthClose{QStringLiteral("设置(&S)"), QStringLiteral("结账...")};
    scenario.Messages().Clear();
    WithModalDialog([&] { ChooseMenuItem(main, monthClose); },
                    [](QWidget* dialog) {
                        PressAlt(dialog, Qt::Key_S);
                        QTRY_VERIFY(!dialog->isVisible());
                    });
    EXPECT_EQ(scenario.Messages().Texts(),
              QStringList{QStringLiteral("本月“X”类凭证号不连续，不能结账!")});
    EXPECT_EQ(scenario.Count(QStringLiteral("Select Max(MM) From SYSTAB")), 0);

    // The gap is filled by renumbering X004. Its reviewer opens it and F11 cancels his review;
    // its preparer (a voucher is his to change, and only before review) opens it, clicks the
    // number, F2 gives X003, Ctrl+S saves it under that number; the reviewer reviews it again.
    ASSERT_TRUE(LogInByMenu(scenario, reviewer));
    window = OpenFromTheList(scenario, QStringLiteral("X004"));
    ASSERT_TRUE(window.view && window.doc);
    QTest::keyClick(window.view, Qt::Key_F11);
    EXPECT_TRUE(window.doc->m_header.OPN.isEmpty());
    CloseTheWindow(scenario);

    ASSERT_TRUE(LogInByMenu(scenario, bookkeeper));
    window = OpenFromTheList(scenario, QStringLiteral("X004"));
    ASSERT_TRUE(window.view && window.doc);
    KeyOnNumber(window, Qt::Key_F2);
    QTest::keyClick(window.view, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(window.doc->m_header.CER, QStringLiteral("X003"))
        << InfoLines(3).join(u';').toStdString();
    CloseTheWindow(scenario);
    EXPECT_EQ(Numbers(), (QStringList{"X001", "X002", "X003"}));

    ASSERT_TRUE(LogInByMenu(scenario, reviewer));
    window = OpenFromTheList(scenario, QStringLiteral("X003"));
    ASSERT_TRUE(window.view && window.doc);
    QTest::keyClick(window.view, Qt::Key_F11);
    EXPECT_EQ(window.doc->m_header.OPN, reviewer);
    CloseTheWindow(scenario);

    // Now January closes: 设置 → 结账, Alt+S, 是.
    ASSERT_TRUE(LogInByMenu(scenario, bookkeeper));
    scenario.Messages().Clear();
    scenario.Messages().Answer(platform::app::IDYES);
    WithModalDialog([&] { ChooseMenuItem(main, monthClose); },
                    [](QWidget* dialog) {
                        PressAlt(dialog, Qt::Key_S);
                        QTRY_VERIFY(!dialog->isVisible());
                    });
    EXPECT_EQ(scenario.Count(QStringLiteral("Select Max(MM) From SYSTAB")), 1)
        << scenario.Messages().Texts().join(u'\n').toStdString();
}

}  // namespace vouchers_road
