// The books are set up the way a new unit's are: the administrator names the unit, looks at the
// business months and gives the people their rights; the bookkeeper then sets up the chart, the
// currency with its rates and the opening balances, which must balance, and the voucher
// categories, which a year takes only before its first voucher.

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QTabBar>
#include <QTest>

#include "ledger/categories/dialogs/VoucherCategoryDlg.h"
#include "ledger/categories/dialogs/VoucherCategoryEditDlg.h"
#include "shell/app/SystemCommands.h"
#include "shell/mainframe/QvMainFrm.h"
#include "shell/months/BusinessMonthDlg.h"
#include "shell/months/BusinessMonthListCtrl.h"
#include "shell/operators/OperatorListCtrl.h"
#include "shell/operators/OperatorRightsDlg.h"
#include "shell/operators/RightListCtrl.h"
#include "shell/yearfiles/YearFileInfoDlg.h"
#include "tests/app/scenario/ChartSetUp.h"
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
#include "ui/frames/CommandIds.h"

using namespace platform::app;
using namespace scenario;

namespace {

// The unit's name and supervisor in the year file's header.
void NameTheUnit(Scenario& scenario) {
    // A failed ASSERT inside this callback leaves the callback only, so the log and table checks
    // after the dialog run in any case and report their own failures.
    scenario.InDialog(shell::ID_YEAR_FILE_INFO, [](QWidget* dialog) {
        ASSERT_NE(qobject_cast<CYearFileInfoDlg*>(dialog), nullptr);
        Retype(dialog, CYearFileInfoDlg::kUnitName, Of(kUnitName));
        Retype(dialog, CYearFileInfoDlg::kSupervisor, Of(kSupervisor));
        ClickButton(dialog, IDOK);
    });
    // Both names go into one arg call, which fills %1 and %2 in a single pass, so a percent sign
    // within the first name could not be taken for a place marker.
    scenario.ExpectLogged(
        2, QStringLiteral("修改主体及主管名为：%1 和 %2").arg(Of(kUnitName), Of(kSupervisor)));
    // RTrim takes the padding off the stored texts, and the bar joins the two columns so that one
    // query checks both; the expected text is "示例公司|王经理".
    EXPECT_EQ(scenario.Text(QStringLiteral("Select RTrim(NA)+'|'+RTrim(KJ) From SYSTAB")),
              Of(kUnitName) + u'|' + Of(kSupervisor));
}

// The year's business months are the calendar months: each starts on the first, December ends
// on the 31st.
void CheckTheBusinessMonths(Scenario& scenario) {
    scenario.InDialog(shell::ID_BUSINESS_MONTHS, [](QWidget* modal) {
        auto* dialog = qobject_cast<CBusinessMonthDlg*>(modal);
        ASSERT_NE(dialog, nullptr);
        CBusinessMonthListCtrl& list = *dialog->GetList();
        // Twelve month starts and one closing row make 13. Month m stands in row m - 1, so March
        // is row 2 with "20070301", and row 12 holds the year's last day.
        ASSERT_EQ(list.GetItemCount(), 13);
        for (int month = 1; month <= 12; ++month)
            EXPECT_EQ(list.GetItemText(month - 1, 1),
                      QDate(2007, month, 1).toString(QStringLiteral("yyyyMMdd")));
        EXPECT_EQ(list.GetItemText(12, 1), QStringLiteral("20071231"));
        // The months are only looked at here, so the dialog is left by rejecting it.
        dialog->reject();
    });
}

// The accountant 102 takes his name; the bookkeeper is added with his rights.
void GiveThePeopleTheirRights(Scenario& scenario) {
    scenario.InDialog(shell::ID_OPERATORS, [](QWidget* modal) {
        auto* dialog = qobject_cast<COperatorRightsDlg*>(modal);
        ASSERT_NE(dialog, nullptr);
        COperatorListCtrl& operators = *dialog->GetOperatorList();
        // RowOf gives a negative row when the text is not in the list; the assertion stops the
        // callback before such a row is clicked.
        const int accountant = RowOf(operators, Of(kAccountant.number));
        ASSERT_GE(accountant, 0);
        ClickRow(operators, accountant);
        // Ctrl+M edits the operator of the clicked row, so the click has to come first. Only the
        // name is retyped; the number 102 stays and is what the later queries look for.
        WithModalDialogs([&] { PressListKey(operators, Qt::Key_M, Qt::ControlModifier); },
                         {[](QWidget* edit) {
                             Retype(edit, 1043, Of(kAccountant.name));
                             ClickButton(edit, IDOK);
                         }});
        // Ctrl+N brings up two dialogs in turn: the first takes the bookkeeper's number and name,
        // and after its OK another one follows for a further operator, which is cancelled. Without
        // the second handler that dialog would be left unanswered.
        WithModalDialogs([&] { PressListKey(operators, Qt::Key_N, Qt::ControlModifier); },
                         {[](QWidget* edit) {
                              Retype(edit, 1042, Of(kBookkeeper.number));
                              Retype(edit, 1043, Of(kBookkeeper.name));
                              ClickButton(edit, IDOK);
                          },
                          [](QWidget* edit) { ClickButton(edit, IDCANCEL); }});
        // The row is looked up again by number, since the list has changed with the new operator.
        // The rights ticked below are those of the operator clicked here.
        const int bookkeeper = RowOf(operators, Of(kBookkeeper.number));
        ASSERT_GE(bookkeeper, 0);
        ClickRow(operators, bookkeeper);

        auto* tabs = qobject_cast<QTabBar*>(Control(dialog, COperatorRightsDlg::kTabs));
        CRightListCtrl& rights = *dialog->GetRightList();
        for (const Right& right : kBookkeeperRights) {
            // A code beginning with "00" is a shared right and stays on tab 0, so "0002" skips the
            // search. Others, such as "0111", walk the tabs until the one named 复式账; if there is
            // none, tab ends at the tab count and the assertion below fails.
            const bool shared = Of(right.code).startsWith(QStringLiteral("00"));
            int tab = 0;
            while (!shared && tab < tabs->count() && tabs->tabText(tab) != QStringLiteral("复式账"))
                ++tab;
            ASSERT_LT(tab, tabs->count());
            QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(tab).center());
            // The right is searched for by its name in the list that goes with the chosen tab, so
            // the tab change must have taken effect before RowOf is asked.
            ASSERT_EQ(tabs->currentIndex(), tab);
            const int row = RowOf(rights, Of(right.name));
            ASSERT_GE(row, 0) << QString::fromUtf16(right.name).toStdString();
            // A click on the box turns it over, so a right that is already ticked must be left
            // alone or it would be taken away.
            if (!rights.GetItemCheck(row)) ClickCheckBox(rights, row);
            EXPECT_TRUE(rights.GetItemCheck(row)) << QString::fromUtf16(right.name).toStdString();
        }
        ClickButton(dialog, COperatorRightsDlg::kClose);
    });
    scenario.ExpectLogged(10,
                          QStringLiteral("修改操作员(102)为：%1(102)").arg(Of(kAccountant.name)));
    scenario.ExpectLogged(
        10, QStringLiteral("增加操作员：%1(%2)").arg(Of(kBookkeeper.name), Of(kBookkeeper.number)));
    // One log entry is expected for each right in the table, so a new entry in kBookkeeperRights
    // is checked here without further changes.
    for (const Right& right : kBookkeeperRights)
        scenario.ExpectLogged(
            10, QStringLiteral("为操作员(%1)授权：%2").arg(Of(kBookkeeper.number), Of(right.name)));

    // The codes are joined with "','" and the query supplies the outer quotes, which gives In
    // ('0002','0111',...).
    QStringList granted;
    for (const Right& right : kBookkeeperRights) granted << Of(right.code);
    // The two counts work together: the first allows the bookkeeper ten rows and no more, the
    // second wants ten rows with codes from the table. A right too many fails the first, a wrong
    // one in place of another fails the second.
    EXPECT_EQ(
        scenario.Count(
            QStringLiteral("Select Count(*) From PWR Where OPNO='%1'").arg(Of(kBookkeeper.number))),
        qint32(kBookkeeperRights.size()));
    EXPECT_EQ(scenario.Count(QStringLiteral("Select Count(*) From PWR Where OPNO='%1' And "
                                            "PWR In ('%2')")
                                 .arg(Of(kBookkeeper.number), granted.join(QStringLiteral("','")))),
              qint32(kBookkeeperRights.size()));
    EXPECT_EQ(scenario.Text(QStringLiteral("Select RTrim(NA) From OPR Where OPNO='%1'")
                                .arg(Of(kAccountant.number))),
              Of(kAccountant.name));
}

// The README's step before the first voucher: with the 复式账 tab chosen, 设置 → 凭证分类设置,
// then for each category Alt+A, its letter and name, Alt+S; Alt+X leaves the next blank one and
// Alt+X closes the list.
void MakeTheCategories(Scenario& scenario) {
    // The click on the ledger's voucher row comes before the menu is used, because the 设置 menu has
    // to be the one that offers the voucher categories.
    ASSERT_NE(ClickFormRow(scenario, kLedgerModule, QStringLiteral("记账凭证")), nullptr);
    WithModalDialog(
        [&] {
            ASSERT_TRUE(ChooseMenuItem(
                scenario.Frame(), {QStringLiteral("设置(&S)"), QStringLiteral("凭证分类设置...")}));
        },
        [](QWidget* modal) {
            auto* dialog = qobject_cast<CVoucherCategoryDlg*>(modal);
            ASSERT_NE(dialog, nullptr);
            // One handler is queued per edit dialog in the order they appear: with the two
            // categories X and Z there are three, the last of them for the blank dialog that
            // follows the second save.
            std::vector<std::function<void(QWidget*)>> edits;
            for (const Category& category : kCategories)
                edits.push_back([category](QWidget* edit) {
                    Retype(edit, CVoucherCategoryEditDlg::kCode, Of(category.code));
                    Retype(edit, CVoucherCategoryEditDlg::kName, Of(category.name));
                    PressAlt(edit, Qt::Key_S);
                });
            edits.push_back([](QWidget* edit) { PressAlt(edit, Qt::Key_X); });
            // Alt+A is pressed once only, as each save with Alt+S leads on to the next blank
            // dialog. The returned number must equal the handlers queued, three here, so a dialog
            // that did not appear is noticed.
            EXPECT_EQ(WithModalDialogs([&] { PressAlt(dialog, Qt::Key_A); }, edits),
                      int(edits.size()));
            EXPECT_EQ(dialog->GetList()->GetItemCount(), int(kCategories.size()));
            PressAlt(dialog, Qt::Key_X);
            // The key press may take effect only after further events, so the check waits for the
            // window to go instead of looking once.
            QTRY_VERIFY(!dialog->isVisible());
        });
    // Each category is checked twice, in the log and in the table, where CNO holds the letter and
    // NA the padded name.
    for (const Category& category : kCategories) {
        scenario.ExpectLogged(
            102, QStringLiteral("增加凭证类别：%1(%2)").arg(Of(category.name), Of(category.code)));
        EXPECT_EQ(scenario.Text(QStringLiteral("Select RTrim(NA) From CerCls Where CNO='%1'")
                                    .arg(Of(category.code))),
                  Of(category.name));
    }
}

}  // namespace

void SetUpThePeople(Scenario& scenario) {
    // The three parts need an open main frame. The rights come last and create operator 103, under
    // whom SetUpTheBooks then logs in.
    ASSERT_NE(scenario.Frame(), nullptr);
    NameTheUnit(scenario);
    CheckTheBusinessMonths(scenario);
    GiveThePeopleTheirRights(scenario);
}

void SetUpTheBooks(Scenario& scenario) {
    SetUpThePeople(scenario);
    // A failed ASSERT in SetUpThePeople returns from that function only, so the test's state is
    // asked here. Going on without the bookkeeper or his rights would bring only follow-on
    // failures.
    if (::testing::Test::HasFailure()) return;

    // The administrator holds only the system right: the bookkeeper sets up the books.
    ASSERT_TRUE(scenario.LogInAs(Of(kBookkeeper.number)));
    // The order follows the tables: the currency's exchange account 6603 is an account of the
    // chart, and account 1002-2 names currency 0001, so the chart comes before the currency and
    // the currency before the attributes. The opening balances then need the accounts complete.
    EnterTheChart(scenario);
    SetUpTheCurrency(scenario);
    GiveTheAccountsTheirAttributes(scenario);
    EnterTheOpeningBalances(scenario);
    MakeTheCategories(scenario);
}
