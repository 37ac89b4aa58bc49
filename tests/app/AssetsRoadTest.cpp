// The README's road to the fixed assets, walked by menus and keys: the asset gets its own account
// below 1601 in 设置 → 会计科目, its card is kept in 固定资产卡片 (a double-click, the group
// account's code typed into the chooser's list and Alt+O open the cards of that group; the card
// typed, saved with Ctrl+S), and 设置 → 计提固定资产折旧 makes the month's depreciation voucher
// from every card.

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QTest>

#include "assets/cards/AstCardDoc.h"
#include "assets/form/AstCardFrmView.h"
#include "ledger/accounts/dialogs/AccountDlg.h"
#include "platform/app/ChildFrame.h"
#include "platform/app/MessageCodes.h"
#include "shell/mainframe/QvMainFrm.h"
#include "shell/makevoucher/MakeVoucherDlg.h"
#include "tests/app/scenario/ChartDriving.h"
#include "tests/app/scenario/RoadDriving.h"
#include "tests/app/scenario/Scenario.h"
#include "tests/app/scenario/ScenarioData.h"
#include "tests/app/scenario/Steps.h"
#include "tests/app/scenario/VoucherWindow.h"
#include "tests/app/scenario/WindowDriving.h"
#include "tests/support/DialogDriving.h"
#include "tests/support/ListDriving.h"
#include "tests/support/MenuDriving.h"
#include "tests/support/Waiting.h"
#include "ui/lists/CCatalogListCtrl.h"
#include "ui/lists/ListControl.h"

using namespace scenario;

namespace assets_road {

using Card = CAstCardFrmView;

const QString kSettings = QStringLiteral("设置(&S)");

// The card as typed: a building bought for 115,000 with 5,000 of installation, 4,800 left at the
// end of eight years, depreciated on 1602 against 6602.
const struct {
    int id;
    const char* text;
} kCard[] = {
    {Card::kCode, "1601-1"},      {Card::kQuantity, "1"},        {Card::kUnit, "幢"},
    {Card::kPrice, "115000"},     {Card::kInstallation, "5000"}, {Card::kResidual, "4800"},
    {Card::kAccumulated, "1602"}, {Card::kExpense, "6602"},      {Card::kPurchase, "200506"},
    {Card::kLife, "8"},           {Card::kPeriod, "1"},
};

TEST(TheAssetsRoad, KeepsACardAndDepreciatesItIntoAVoucher) {
    Scenario scenario;
    ASSERT_TRUE(scenario.Start());
    SetUpTheBooks(scenario);
    ASSERT_FALSE(::testing::Test::HasFailure());
    Scenario::SetToday(QDate(2007, 3, 31));
    ASSERT_TRUE(LogInByMenu(scenario, Of(kAccountant.number)));
    ASSERT_NE(ClickFormRow(scenario, kLedgerModule, QStringLiteral("固定资产卡片")), nullptr);
    scenario.Messages().Clear();
    CQvMainFrm* main = scenario.Frame();

    // 设置 → 会计科目: 1601 clicked, Alt+I into it, Alt+A: 1 办公楼, Alt+S; Alt+X three times.
    InTheChart(main, [](CAccountDlg* chart) {
        GoInto(chart, QStringLiteral("1601"));
        AddAccounts(chart, {{QStringLiteral("1"), QStringLiteral("办公楼")}});
        CloseAccountDialog(chart);
    });
    ASSERT_EQ(scenario.Count(QStringLiteral("Select Count(*) From SUBT Where KNO='1601-1'")), 1);
    const double cost =
        scenario.Number(QStringLiteral("Select Sum(F*MY) From P0 Where KNO='1601-1' And MK='4'"));
    ASSERT_GT(cost, 0);

    // 固定资产卡片, double-click: the group account's code 1601 typed into the chooser's list, a
    // key each half second, Alt+O; the card typed, Ctrl+S.
    ui::ListControl* forms = ClickFormRow(scenario, kLedgerModule, QStringLiteral("固定资产卡片"));
    ASSERT_NE(forms, nullptr);
    scenario.Messages().Clear();
    WithModalDialog([&] { DoubleClickRow(*forms, forms->GetSelectedRows().value(0)); },
                    [](QWidget* window) {
                        auto* browser = dynamic_cast<CAccountDlg*>(window);
                        ASSERT_NE(browser, nullptr);
                        ASSERT_TRUE(WaitUntilActive(browser));
                        QAbstractItemView* list = browser->GetList().ActiveView();
                        QTRY_VERIFY(list->hasFocus());
                        PressKeysAtPace(list, QStringLiteral("1601"), 500);
                        PressAlt(browser, Qt::Key_O);
                        QTRY_VERIFY(!browser->isVisible());
                    });
    ASSERT_EQ(main->GetChildFrames().size(), 1u);
    auto* doc = dynamic_cast<CAstCardDoc*>(main->GetActiveChildFrame()->GetActiveDocument());
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->m_group.Code(), QStringLiteral("1601"));
    EXPECT_EQ(scenario.Messages().Texts(), QStringList{});
    Card* form = doc->FormView();
    ASSERT_NE(form, nullptr);
    for (const auto& field : kCard) Retype(form, field.id, QString::fromUtf8(field.text));
    ShowActive(main);
    QTest::keyClick(Control(form, Card::kRemarks), Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(scenario.Count(QStringLiteral("Select Count(*) From AST Where KNO='1601-1' And "
                                            "MO='1602' And ZO='6602'")),
              1);
    ASSERT_TRUE(ChooseMenuItem(main, {QStringLiteral("文件(&F)"), QStringLiteral("关闭(&C)")}));
    QTRY_VERIFY(main->GetChildFrames().empty());

    // 设置 → 计提固定资产折旧: day 31, Z and Alt+B for the number, Alt+S; "凭证生成完毕！".
    scenario.Messages().Answer(platform::app::IDOK);
    QString number;
    WithModalDialog(
        [&] {
            ChooseMenuItem(main, {kSettings, QStringLiteral("计提固定资产折旧...")});
        },
        [&](QWidget* dialog) {
            Retype(dialog, CMakeVoucherDlg::kDay, QStringLiteral("31"));
            Retype(dialog, CMakeVoucherDlg::kNumber, QStringLiteral("Z"));
            PressAlt(dialog, Qt::Key_B);
            Retype(dialog, CMakeVoucherDlg::kAttachments, QStringLiteral("1"));
            QTRY_VERIFY(LineEdit(dialog, CMakeVoucherDlg::kNumber)->text() != u"Z");
            number = LineEdit(dialog, CMakeVoucherDlg::kNumber)->text();
            PressAlt(dialog, Qt::Key_S);
            QTRY_VERIFY(!dialog->isVisible());
        });
    EXPECT_EQ(scenario.Messages().Texts(), QStringList{QStringLiteral("凭证生成完毕！")});
    const double monthly = std::round((cost - 4800) / 96 * 100) / 100;
    const QString lines = QStringLiteral(
        "Select Sum(MY) From P0 Where TT='03' And CER='%1' And "
        "KNO='%2' And F=%3");
    EXPECT_NEAR(scenario.Number(lines.arg(number, QStringLiteral("6602")).arg(1)), monthly, 0.005);
    EXPECT_NEAR(scenario.Number(lines.arg(number, QStringLiteral("1602")).arg(-1)), monthly, 0.005);
}

}  // namespace assets_road
