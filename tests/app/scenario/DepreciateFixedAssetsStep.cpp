// The office building as a fixed asset: its own account under 1601 (which takes the opening
// balance of 1601 with it), its card kept in the card form and printed, and the depreciation of
// March run into a voucher on 6602 and 1602.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <cmath>

#include "assets/cards/AstCardDoc.h"
#include "assets/form/AstCardFrmView.h"
#include "assets/list/AstCardListView.h"
#include "core/text/NumberFormat.h"
#include "ledger/accounts/dialogs/AccountDlg.h"
#include "ledger/accounts/dialogs/AccountEditDlg.h"
#include "platform/app/ChildFrame.h"
#include "platform/app/FrameworkCommands.h"
#include "platform/app/MessageCodes.h"
#include "platform/print/PrintCommands.h"
#include "platform/print/PrintTargets.h"
#include "shell/app/SystemCommands.h"
#include "shell/mainframe/QvMainFrm.h"
#include "shell/makevoucher/MakeVoucherDlg.h"
#include "tests/app/scenario/Scenario.h"
#include "tests/app/scenario/ScenarioData.h"
#include "tests/app/scenario/Steps.h"
#include "tests/app/scenario/VoucherWindow.h"
#include "tests/app/scenario/WindowDriving.h"
#include "tests/support/ComboDriving.h"
#include "tests/support/DialogDriving.h"
#include "tests/support/ListDriving.h"
#include "tests/support/MenuDriving.h"
#include "tests/support/Screenshots.h"
#include "tests/ui/print/PdfProbe.h"
#include "ui/lists/CCatalogListCtrl.h"

using namespace scenario;

namespace {

using CardView = CAstCardFrmView;

const QString kGroup = QStringLiteral("1601");
// Must stay equal to kGroup, a hyphen and the "1" typed as the new account's code in
// OpenTheBuildingsAccount; the log text, the card's row and the printed page are all looked up by
// this full code.
const QString kBuilding = QStringLiteral("1601-1");  // the first sub-account of 1601
const QString kBuildingName = QStringLiteral("办公楼");
const QString kAccumulated = QStringLiteral("1602");
const QString kExpense = QStringLiteral("6602");

// The card as typed into the form, control by control.
constexpr double kResidual = 4800.00;
// The life and the residual value appear twice: as numbers here, for the expected monthly figure
// and the query on the saved card, and as text in kCard, for typing. Change both together.
constexpr double kLifeYears = 8;
// The fields are filled in array order by KeepTheCard, each text read as UTF-8.
const struct {
    int id;
    const char* text;
} kCard[] = {
    {CardView::kCode, "1601-1"},
    {CardView::kFeatures, "砖混结构三层"},
    {CardView::kPlace, "厂区东侧"},
    {CardView::kDepartment, "行政部"},
    {CardView::kQuantity, "1"},
    {CardView::kUnit, "幢"},
    {CardView::kPrice, "115000.00"},
    {CardView::kInstallation, "5000.00"},
    {CardView::kResidual, "4800.00"},
    {CardView::kAccumulated, "1602"},
    {CardView::kExpense, "6602"},
    {CardView::kPurchase, "200506"},
    {CardView::kLife, "8"},
    {CardView::kPeriod, "1"},
    {CardView::kRemarks, "2005年6月建成"},
};

// The posted balance of a ledger account before March, from the year's data.
double BalanceBeforeMarch(const QString& code) {
    // Debits count as positive and credits as negative, so a credit account such as 1602 gives a
    // negative result. The code must match exactly, which leaves sub-accounts out. No month is
    // checked: every voucher in kVouchers counts, so that table must not reach into March.
    double balance = 0;
    for (const scenario::Opening& opening : scenario::kOpenings)
        if (Of(opening.code) == code) balance += opening.amount;
    for (const scenario::Voucher& voucher : scenario::kVouchers)
        for (const scenario::Line& line : voucher.lines)
            if (Of(line.account) == code) balance += line.amount;
    return balance;
}

// Types the text into the field, or chooses it in a drop-down list that takes no typing.
void Set(QWidget* form, int id, const QString& text) {
    // The cast gives null for a control that is no combo box; such a control, like an editable
    // combo box, gets its text typed.
    auto* combo = qobject_cast<QComboBox*>(Control(form, id));
    if (combo && !combo->isEditable())
        ASSERT_TRUE(ChooseInDropDown(combo, text));
    else
        Retype(form, id, text);
}

// Picks the account in the account browser.
void ChooseAccount(QWidget* window, const QString& code) {
    // The code is looked up in the level the browser shows on opening, so only an account listed
    // there can be picked. The row is clicked first because the open button takes the chosen
    // account.
    auto* chart = dynamic_cast<CAccountDlg*>(window);
    ASSERT_NE(chart, nullptr);
    const int row = RowOf(chart->GetList(), code);
    ASSERT_GE(row, 0) << code.toStdString();
    ClickRow(chart->GetList(), row);
    ClickButton(chart, CAccountDlg::kOpen);
}

// The building gets its own account below 1601: the first sub-account takes over what 1601 held.
void OpenTheBuildingsAccount(Scenario& scenario) {
    // The general ledger's tab makes the 设置 menu its own.
    ASSERT_TRUE(scenario.ClickModuleTab(kLedgerModule));
    // The first function opens the dialog and the second drives it while it is open, so the second
    // has to close the dialog before the command can return.
    WithModalDialog([&] { ASSERT_TRUE(scenario.Command(shell::ID_ACCOUNTS)); },
                    [&](QWidget* window) {
                        auto* chart = dynamic_cast<CAccountDlg*>(window);
                        ASSERT_NE(chart, nullptr);
                        // Clicking the row chooses 1601 for the step down. Should the row be
                        // missing, the check of GetCurrentCode below fails.
                        for (int row = 0; row < chart->GetList().GetItemCount(); ++row)
                            if (chart->GetList().GetItemText(row, 0) == kGroup)
                                ClickRow(chart->GetList(), row);
                        // Going down one level makes 1601 the parent of whatever is created next,
                        // which is why just the last part of the code, "1", is typed into the edit
                        // dialog.
                        ClickButton(chart, CAccountDlg::kDown);
                        EXPECT_EQ(chart->GetCurrentCode(), kGroup);
                        // One handler for each dialog, in order of appearance: confirming the
                        // first account brings up an empty edit dialog for another, and the second
                        // handler cancels that one.
                        WithModalDialogs(
                            [&] { ClickButton(chart, CAccountDlg::kNew); },
                            {[&](QWidget* edit) {
                                 Retype(edit, CAccountEditDlg::kCode, QStringLiteral("1"));
                                 Retype(edit, CAccountEditDlg::kName, kBuildingName);
                                 ClickButton(edit, platform::app::IDOK);
                             },
                             [](QWidget* edit) { ClickButton(edit, platform::app::IDCANCEL); }});
                        ClickButton(chart, CAccountDlg::kClose);  // back to the top level
                        ClickButton(chart, CAccountDlg::kClose);
                    });
    scenario.ExpectLogged(100, QStringLiteral("增加科目：%1(%2)").arg(kBuildingName, kBuilding));
    // The pattern 1601* matches the group itself as well as 1601-1, hence two rows.
    EXPECT_EQ(scenario.Count(
                  QStringLiteral("Select Count(*) From SUBT Where KNO Like '%1*'").arg(kGroup)),
              2);
    // Nothing may stay booked on 1601 once it has a sub-account; the next check finds the whole
    // former balance on 1601-1 instead. F is 1 for a debit and -1 for a credit, so F*MY is the
    // signed amount.
    EXPECT_EQ(scenario.Count(QStringLiteral("Select Count(*) From P0 Where KNO='%1'").arg(kGroup)),
              0);
    EXPECT_NEAR(scenario.Number(QStringLiteral("Select Sum(F*MY) From P0 Where KNO='%1' And "
                                               "MK='4'")
                                    .arg(kBuilding)),
                BalanceBeforeMarch(kGroup), 0.005);
}

// The two figures are expectations worked out by the caller and are not typed into the form. They
// are compared with the card's own values and with the printed page.
void KeepTheCard(Scenario& scenario, double cost, double accumulated) {
    // Opening the card document first asks for an account, so the call runs inside WithModalDialog
    // and its result is carried out through a local variable. A document that did not open and one
    // of another type both end as null here, and the one assertion below covers both.
    auto* doc = dynamic_cast<CAstCardDoc*>([&]() -> CQvDoc* {
        CQvDoc* opened = nullptr;
        WithModalDialog(
            [&] { opened = scenario.OpenFromModuleBar(1, CAstCardDoc::kTemplateNo, 0, false); },
            [&](QWidget* window) { ChooseAccount(window, kGroup); });
        return opened;
    }());
    ASSERT_NE(doc, nullptr);
    scenario.ExpectLogged(14, QStringLiteral("打开文档：固定资产卡片"));
    CAstCardFrmView* form = doc->FormView();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(qobject_cast<QLineEdit*>(Control(form, CardView::kGroupName))->text(),
              QStringLiteral("固定资产"));
    // The list has to start empty, so that the single row found after saving is surely the new
    // card.
    EXPECT_EQ(doc->ListView()->GetListCtrl().GetItemCount(), 0);

    for (const auto& field : kCard) Set(form, field.id, QString::fromUtf8(field.text));
    // The accumulated-depreciation account is picked from the chart.
    WithModalDialog([&] { ClickButton(form, CardView::kAccumulatedButton); },
                    [&](QWidget* window) { ChooseAccount(window, kAccumulated); });
    EXPECT_EQ(qobject_cast<QLineEdit*>(Control(form, CardView::kAccumulated))->text(),
              kAccumulated);
    // The expected monthly figure is computed as a straight line, so the card must use this method
    // for the voucher's amounts to agree.
    auto* method = qobject_cast<QComboBox*>(Control(form, CardView::kMethod));
    ASSERT_TRUE(ChooseInDropDown(method, QStringLiteral("平均年限法")));
    EXPECT_EQ(method->currentText(), QStringLiteral("平均年限法"));
    ASSERT_TRUE(scenario.Command(platform::app::ID_FILE_SAVE));
    // The typed values are looked for in the stored row: BT is compared with the purchase month,
    // uy with the life, zy with the residual value, mmy with the price and Amy with the
    // installation cost. Money is compared within half a cent because it is stored as a floating
    // number.
    EXPECT_EQ(
        scenario.Count(
            QStringLiteral(
                "Select Count(*) From AST Where KNO='%1' And MO='%2' And ZO='%3' And K='0' And "
                "BT='200506' And uy=%4 And zt=1 And Abs(zy-%5)<0.005 And nu=1 And "
                "Abs(mmy-115000)<0.005 And Abs(Amy-5000)<0.005")
                .arg(kBuilding, kAccumulated, kExpense)
                .arg(kLifeYears)
                .arg(kResidual)),
        1);
    // The list shows the new card, chosen.
    ASSERT_EQ(doc->ListView()->GetListCtrl().GetItemCount(), 1);
    // The name was never typed into the form; it was given to account 1601-1 when that was
    // created.
    EXPECT_EQ(doc->ListView()->GetListCtrl().GetItemText(0, 1), kBuildingName);
    // Cost and accumulated depreciation come from the ledger's balances.
    EXPECT_NEAR(doc->m_card.cost, cost, 0.005);
    EXPECT_NEAR(doc->m_card.depreciated, accumulated, 0.005);

    ExpectScreenshot(scenario.Frame(), QStringLiteral("tour-06-asset-card"));

    const QString pdf = Scenario::PdfPath(QStringLiteral("asset-card"));
    {
        // The scripted target lives just for this block, around the print command, and the PDF is
        // read after it has ended.
        platform::print::ScriptedPrintTargets targets;
        targets.PrintToPdf(pdf);
        // File Print prints the card while the form has the focus.
        ShowActive(form->window());
        Control(form, CardView::kRemarks)->setFocus();
        ASSERT_TRUE(scenario.Command(platform::print::ID_FILE_PRINT));
    }
    const QStringList pages = PdfPageTexts(pdf);
    ASSERT_EQ(pages.size(), 1);
    QString page = pages[0];
    // Text taken from a PDF can have spaces between its pieces, so they are removed before the
    // search; the expected texts contain none.
    page.remove(u' ');
    // The English locale groups thousands, as the printed card does: 4800 is looked for as
    // 4,800.00.
    const QLocale english(QLocale::English);
    for (const QString& text :
         {QStringLiteral("固定资产卡片"), kBuilding, QStringLiteral("固定资产/") + kBuildingName,
          QStringLiteral("砖混结构三层"), QStringLiteral("行政部"), QStringLiteral("平均年限法"),
          QStringLiteral("累计折旧"), QStringLiteral("管理费用"), english.toString(cost, 'f', 2),
          english.toString(accumulated, 'f', 2), english.toString(kResidual, 'f', 2),
          QStringLiteral("200506")})
        EXPECT_TRUE(page.contains(text)) << text.toStdString() << "\n" << page.toStdString();

    for (auto* child : scenario.Frame()->GetChildFrames()) child->close();
    EXPECT_TRUE(scenario.Frame()->GetChildFrames().empty());
}

}  // namespace

// The order matters: the account must exist before the card can name it, and the card must be
// saved before the run can depreciate it. An ASSERT in a helper leaves just that helper, so
// HasFailure is asked after each part to stop the step here.
void DepreciateFixedAssets(Scenario& scenario) {
    // The accountant keeps the fixed assets.
    for (auto* child : scenario.Frame()->GetChildFrames()) child->close();
    // Emptied here so that the later check for "no message before the run" covers this step alone.
    scenario.Messages().Clear();
    ASSERT_TRUE(scenario.LogInAs(Of(kAccountant.number)));
    scenario.SetToday(QDate(2007, 3, 31), QTime(17, 0));
    // The figures the run must reach, from the year's data: the building's cost is what 1601
    // held, its accumulated depreciation the credit balance of 1602; straight line over its life.
    const double cost = BalanceBeforeMarch(kGroup);
    const double accumulated = -BalanceBeforeMarch(kAccumulated);
    // For a cost of 120000.00, the card's price plus installation, this is (120000 - 4800) / (12 *
    // 8) = 1200.00 a month.
    const double monthly = RoundTo((cost - kResidual) / (12 * kLifeYears), 2);
    // A charge near zero would let the comparisons below, with their tolerance of half a cent,
    // pass without a real amount. The next check makes sure a full month's charge still fits into
    // cost less residual value.
    ASSERT_GT(monthly, 0.01);
    ASSERT_LE(accumulated + monthly, cost - kResidual) << "the card would be fully depreciated";

    OpenTheBuildingsAccount(scenario);
    if (::testing::Test::HasFailure()) return;
    KeepTheCard(scenario, cost, accumulated);
    if (::testing::Test::HasFailure()) return;

    // The month's depreciation as a transfer voucher.
    QString number;
    EXPECT_EQ(scenario.Messages().Texts(), QStringList()) << "no message before the run";
    // The answer is queued before the run, because the message appears while the command is still
    // at work.
    scenario.Messages().Answer(platform::app::IDOK);  // "凭证生成完毕！"
    WithModalDialog([&] { ASSERT_TRUE(scenario.Command(shell::ID_DEPRECIATION)); },
                    [&](QWidget* dialog) {
                        auto edit = [&](int id) {
                            return qobject_cast<QLineEdit*>(Control(dialog, id));
                        };
                        EXPECT_EQ(edit(CMakeVoucherDlg::kMonth)->text(), QStringLiteral("03"));
                        Retype(dialog, CMakeVoucherDlg::kDay, QStringLiteral("31"));
                        // The letter alone is typed, and the next-number button completes it to
                        // the next number of that series. The result is read back from the field,
                        // since the queries below need it.
                        Retype(dialog, CMakeVoucherDlg::kNumber, QStringLiteral("Z"));
                        ClickButton(dialog, CMakeVoucherDlg::kNextNumber);
                        number = edit(CMakeVoucherDlg::kNumber)->text();
                        Retype(dialog, CMakeVoucherDlg::kAttachments, QStringLiteral("1"));
                        ClickButton(dialog, platform::app::IDOK);
                    });
    EXPECT_EQ(scenario.Messages().Texts(), QStringList{QStringLiteral("凭证生成完毕！")});
    scenario.Messages().Clear();
    EXPECT_EQ(number, QStringLiteral("Z001"));  // the first transfer voucher of March
    // The shared tail of the queries that follow; it starts with a space so that it can be joined
    // directly to a select list.
    const QString voucher = QStringLiteral(" From P0 Where TT='03' And CER='%1'").arg(number);
    EXPECT_EQ(scenario.Count(QStringLiteral("Select Count(*) From CERDIR Where TT='03' And "
                                            "CER='%1' And T='20070331' And MK='0'")
                                 .arg(number)),
              1);
    EXPECT_EQ(scenario.Count("Select Count(*)" + voucher), 2);
    const QString memo = QStringLiteral("计提03月折旧");
    // The debit side: the whole month's charge on the expense account. RTrim drops any padding
    // from the stored memo before it is compared.
    EXPECT_NEAR(
        scenario.Number(
            "Select Sum(MY)" + voucher +
            QStringLiteral(" And KNO='%1' And F=1 And RTrim(MRY)='%2'").arg(kExpense, memo)),
        monthly, 0.005);
    // The credit names the card it was charged to.
    EXPECT_NEAR(scenario.Number("Select Sum(MY)" + voucher +
                                QStringLiteral(" And KNO='%1' And F=-1 And RTrim(MRY)='%2(%3)'")
                                    .arg(kAccumulated, memo, kBuilding)),
                monthly, 0.005);
    // Debits and credits of the voucher must cancel out.
    EXPECT_NEAR(scenario.Number("Select Sum(F*MY)" + voucher), 0, 0.005);
}
