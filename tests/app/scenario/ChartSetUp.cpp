/*
 * Enters the scenario's chart, its currency with two rates, the accounts' attributes and the
 * opening balances through the program's dialogs, then compares the log and the stored rows with
 * the constants that were typed in. The chart has to exist before attributes and balances can be
 * set on its accounts, and the currency before an account can choose it. The helpers share one
 * convention: an account is looked up starting from the dialog's top level, and the dialog is
 * brought back there before the next one.
 */
#include "tests/app/scenario/ChartSetUp.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QTreeView>
#include <cmath>

#include "ledger/accounts/dialogs/AccountAttrDlg.h"
#include "ledger/accounts/dialogs/AccountDlg.h"
#include "ledger/accounts/dialogs/AccountEditDlg.h"
#include "ledger/currencies/dialogs/CurrencyDlg.h"
#include "ledger/currencies/dialogs/CurrencyEditDlg.h"
#include "shell/app/SystemCommands.h"
#include "tests/app/scenario/Scenario.h"
#include "tests/app/scenario/ScenarioData.h"
#include "tests/app/scenario/WindowDriving.h"
#include "tests/support/ComboDriving.h"
#include "tests/support/DialogDriving.h"
#include "tests/support/ListDriving.h"
#include "tests/support/Screenshots.h"
#include "tests/support/Waiting.h"
#include "ui/lists/CCatalogListCtrl.h"

using namespace platform::app;
using namespace scenario;

namespace {

// The Settings commands of the general ledger.
constexpr int kCurrenciesCommand = shell::ID_CURRENCIES;
constexpr int kAccountsCommand = shell::ID_ACCOUNTS;
constexpr int kOpeningBalancesCommand = shell::ID_OPENING_BALANCES;

// Cuts the code at its last dash, so "12-3" gives "12". An empty result is the test for a
// top-level account throughout this code.
QString ParentOf(const QString& code) {
    const int dash = code.lastIndexOf(u'-');
    return dash < 0 ? QString() : code.left(dash);
}

// Drops the sign and keeps two decimals, so -1234.5 becomes "1234.50"; the direction is chosen
// with a separate button.
QString Amount(double value) {
    return QString::number(std::abs(value), 'f', 2);
}

// Shows the level the account is on (a top-level account: the top level) and selects its row.
void GoTo(CAccountDlg& dialog, const QString& code) {
    // The dialog must be at the top level here, because the parent is looked up in the rows now
    // shown. One step down is made, so a code with two dashes would not find its parent.
    const QString parent = ParentOf(code);
    if (!parent.isEmpty()) {
        const int row = RowOf(dialog.GetList(), parent);
        ASSERT_GE(row, 0) << parent.toStdString();
        ClickRow(dialog.GetList(), row);
        ClickButton(&dialog, CAccountDlg::kDown);
    }
    const int row = RowOf(dialog.GetList(), code);
    ASSERT_GE(row, 0) << code.toStdString();
    ClickRow(dialog.GetList(), row);
}

// Back to the top level from the level of the account.
void Leave(CAccountDlg& dialog, const QString& code) {
    // At the top level the same button would close the dialog, so it is clicked only after a step
    // down.
    if (!ParentOf(code).isEmpty()) ClickButton(&dialog, CAccountDlg::kClose);
}

// Adds the accounts under the level shown, one edit dialog after the other.
void AddAccounts(CAccountDlg& dialog, const std::vector<const Account*>& accounts) {
    // The callbacks keep pointers to the accounts, not copies; the callers pass addresses of
    // kChart's own elements, which outlive the dialogs.
    std::vector<std::function<void(QWidget*)>> edits;
    for (const Account* account : accounts)
        edits.push_back([account](QWidget* edit) {
            const QString code = Of(account->code);
            // Only the part below the parent is typed: "12-3" gives "3". Without a dash
            // lastIndexOf returns -1, the start becomes 0 and the whole code is typed.
            Retype(edit, CAccountEditDlg::kCode, code.mid(code.lastIndexOf(u'-') + 1));
            Retype(edit, CAccountEditDlg::kName, Of(account->name));
            ClickButton(edit, IDOK);
        });
    // The edit dialog opens again after each OK, so a last callback cancels the blank one.
    edits.push_back([](QWidget* edit) { ClickButton(edit, IDCANCEL); });
    WithModalDialogs([&] { ClickButton(&dialog, CAccountDlg::kNew); }, edits);
}

// The chart as stored: "code name FZ FZN" a line.
std::string StoredChart(Scenario& scenario) {
    // The rows are fetched account by account in kChart's order, so the text can be compared
    // directly with ExpectedChart. A row in Subt that kChart does not have would not show up here.
    QStringList rows;
    for (const Account& account : kChart)
        rows << scenario
                    .Text(QStringLiteral("Select RTrim(KNO)+' '+RTrim(NA)+' '+RTrim(FZ)+' '+"
                                         "RTrim(FZN) From Subt Where KNO='%1'")
                              .arg(Of(account.code)))
                    .trimmed();
    return rows.join(u'\n').toStdString();
}

std::string ExpectedChart(bool withAttributes) {
    QStringList rows;
    for (const Account& account : kChart) {
        // The kind is 0 for a plain account, 1 with a unit and 2 with a currency, followed by that
        // unit or currency. Trimming drops the space left when nothing follows, just as
        // StoredChart does.
        QString kind = QStringLiteral("0 ");
        if (withAttributes && *account.unit) kind = QStringLiteral("1 ") + Of(account.unit);
        if (withAttributes && *account.currency) kind = QStringLiteral("2 ") + Of(account.currency);
        rows << (Of(account.code) + u' ' + Of(account.name) + u' ' + kind).trimmed();
    }
    return rows.join(u'\n').toStdString();
}

}  // namespace

void EnterTheChart(Scenario& scenario) {
    scenario.InDialog(kAccountsCommand, [&](QWidget* modal) {
        auto* dialog = qobject_cast<CAccountDlg*>(modal);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("设置或修改账户"));
        // The whole top level is entered in one run, so that each parent is in the list when its
        // sub-accounts are added.
        std::vector<const Account*> top;
        for (const Account& account : kChart)
            if (ParentOf(Of(account.code)).isEmpty()) top.push_back(&account);
        AddAccounts(*dialog, top);
        // The sub-accounts, level by level under their parents.
        for (const Account* parent : top) {
            // Gathers the direct children of this top-level account, so the loop covers two
            // levels. A deeper account would not be entered, and the count at the end would
            // differ.
            std::vector<const Account*> children;
            for (const Account& account : kChart)
                if (ParentOf(Of(account.code)) == Of(parent->code)) children.push_back(&account);
            if (children.empty()) continue;
            GoTo(*dialog, Of(parent->code));
            ClickButton(dialog, CAccountDlg::kDown);
            AddAccounts(*dialog, children);
            // Goes back up to the top level, where the next parent is looked up; the same button
            // after the loop closes the dialog.
            ClickButton(dialog, CAccountDlg::kClose);
        }
        ClickButton(dialog, CAccountDlg::kClose);
    });
    // Top-level accounts first, then the sub-accounts.
    for (bool top : {true, false})
        for (const Account& account : kChart)
            if (ParentOf(Of(account.code)).isEmpty() == top)
                scenario.ExpectLogged(
                    100,
                    QStringLiteral("增加科目：%1(%2)").arg(Of(account.name), Of(account.code)));
    // The count catches surplus rows, which the comparison by known codes cannot see.
    EXPECT_EQ(scenario.Count(QStringLiteral("Select Count(*) From Subt")), qint32(kChart.size()));
    EXPECT_EQ(StoredChart(scenario), ExpectedChart(false));
}

void SetUpTheCurrency(Scenario& scenario) {
    scenario.InDialog(kCurrenciesCommand, [&](QWidget* modal) {
        auto* dialog = qobject_cast<CCurrencyDlg*>(modal);
        ASSERT_NE(dialog, nullptr);
        WithModalDialogs([&] { ClickButton(dialog, CCurrencyDlg::kNew); },
                         {[](QWidget* edit) {
                              // Typed as a plain number without leading zeros, so "01" would be
                              // typed as "1"; the log and the table are still expected to hold the
                              // code as kCurrency writes it.
                              Retype(edit, CCurrencyEditDlg::kCode,
                                     QString::number(Of(kCurrency).toInt()));
                              Retype(edit, CCurrencyEditDlg::kName, Of(kCurrencyName));
                              Retype(edit, CCurrencyEditDlg::kAccount, Of(kExchangeAccount));
                              ClickButton(edit, CCurrencyEditDlg::kConfirm);
                          },
                          [](QWidget* edit) { ClickButton(edit, IDCANCEL); }});
        // The rates are added in the rate list, for the selected currency.
        ShowActive(dialog);
        // The New button serves both lists, and the active one decides which edit dialog opens.
        // The wait makes sure the rate list has taken over before the button is clicked.
        dialog->GetRateList()->ReportView()->setFocus();
        QTRY_VERIFY(!dialog->IsCurrencyListActive());
        const struct {
            int month;
            double rate;
        } rates[] = {{1, kJanuaryRate}, {2, kFebruaryRate}};
        std::vector<std::function<void(QWidget*)>> edits;
        for (const auto& rate : rates)
            edits.push_back([rate](QWidget* edit) {
                Retype(edit, CRateEditDlg::kYear, QStringLiteral("2007"));
                Retype(edit, CRateEditDlg::kMonth, QString::number(rate.month));
                Retype(edit, CRateEditDlg::kDay, QStringLiteral("1"));
                Retype(edit, CRateEditDlg::kForeign, QStringLiteral("100"));
                // The rate is entered as the home amount for 100 foreign units: a rate of 7.5 is
                // typed as 750.00 against 100. The checks below get it back as MY2/MY1, which
                // holds for rates of up to four decimals.
                Retype(edit, CRateEditDlg::kHome, QString::number(rate.rate * 100, 'f', 2));
                ClickButton(edit, CRateEditDlg::kConfirm);
            });
        edits.push_back([](QWidget* edit) { ClickButton(edit, IDCANCEL); });
        WithModalDialogs([&] { ClickButton(dialog, CCurrencyDlg::kNew); }, edits);
        EXPECT_EQ(dialog->GetRateList()->GetItemCount(), 2);
        ClickButton(dialog, IDCANCEL);
    });
    scenario.ExpectLogged(20,
                          QStringLiteral("设置外币(%1)：%2").arg(Of(kCurrency), Of(kCurrencyName)));
    scenario.ExpectLogged(20,
                          QStringLiteral("设置外币(%1)的汇率，时间：20070101").arg(Of(kCurrency)));
    scenario.ExpectLogged(20,
                          QStringLiteral("设置外币(%1)的汇率，时间：20070201").arg(Of(kCurrency)));
    EXPECT_EQ(
        scenario.Text(QStringLiteral("Select RTrim(WNO)+' '+RTrim(NA)+' '+RTrim(HO) From Wbt")),
        Of(kCurrency) + u' ' + Of(kCurrencyName) + u' ' + Of(kExchangeAccount));
    EXPECT_DOUBLE_EQ(
        scenario.Number(QStringLiteral("Select MY2/MY1 From Wbr Where WNO='%1' And T='20070101'")
                            .arg(Of(kCurrency))),
        kJanuaryRate);
    EXPECT_DOUBLE_EQ(
        scenario.Number(QStringLiteral("Select MY2/MY1 From Wbr Where WNO='%1' And T='20070201'")
                            .arg(Of(kCurrency))),
        kFebruaryRate);
}

void GiveTheAccountsTheirAttributes(Scenario& scenario) {
    scenario.InDialog(kAccountsCommand, [&](QWidget* modal) {
        auto* dialog = qobject_cast<CAccountDlg*>(modal);
        ASSERT_NE(dialog, nullptr);
        for (const Account& account : kChart) {
            // Plain accounts are passed over; their kind stays 0, which the comparison of the
            // whole chart at the end confirms.
            if (!*account.unit && !*account.currency) continue;
            GoTo(*dialog, Of(account.code));
            WithModalDialog([&] { ClickButton(dialog, CAccountDlg::kAttributes); },
                            [&](QWidget* attributes) {
                                if (*account.unit) {
                                    ClickButton(attributes, CAccountAttrDlg::kQuantity);
                                    Retype(attributes, CAccountAttrDlg::kUnit, Of(account.unit));
                                } else {
                                    ClickButton(attributes, CAccountAttrDlg::kCurrency);
                                    auto* list = qobject_cast<QComboBox*>(
                                        Control(attributes, CAccountAttrDlg::kCurrencyList));
                                    // The space after the code ends the match there, so that "1"
                                    // would not also find an entry beginning with "10".
                                    const int item = list->findText(Of(account.currency) + u' ',
                                                                    Qt::MatchStartsWith);
                                    // findText returns -1 when no entry matches.
                                    ASSERT_GE(item, 0);
                                    ASSERT_TRUE(ChooseInDropDown(list, list->itemText(item)));
                                }
                                ClickButton(attributes, IDOK);
                            });
            // Returns to the top level, where GoTo starts for the next account and where the
            // screenshot is taken.
            Leave(*dialog, Of(account.code));
        }
        // The chart's top level with the quantity account selected.
        ExpectScreenshot(dialog, QStringLiteral("tour-01-chart"));
        ClickButton(dialog, CAccountDlg::kClose);
    });
    for (const Account& account : kChart)
        if (*account.unit || *account.currency)
            scenario.ExpectLogged(100,
                                  QStringLiteral("修改科目：%1的属性。").arg(Of(account.code)));
    EXPECT_EQ(StoredChart(scenario), ExpectedChart(true));
}

void EnterTheOpeningBalances(Scenario& scenario) {
    double debit = 0, credit = 0;
    // A positive amount is a debit, any other a credit. Openings of 500 and -500 add 500 to each
    // side, and these sums are later compared with the totals the dialog shows.
    for (const Opening& opening : kOpenings)
        (opening.amount > 0 ? debit : credit) += std::abs(opening.amount);

    scenario.InDialog(kOpeningBalancesCommand, [&](QWidget* modal) {
        auto* dialog = qobject_cast<CAccountDlg*>(modal);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("设置修改账户、调整年初账户余额"));
        for (const Opening& opening : kOpenings) {
            GoTo(*dialog, Of(opening.code));
            WithModalDialog(
                [&] { ClickButton(dialog, CAccountDlg::kModify); },
                [&](QWidget* edit) {
                    ClickButton(edit, opening.amount > 0 ? CAccountEditDlg::kDebit
                                                         : CAccountEditDlg::kCredit);
                    // One field takes either the quantity or the foreign amount, the quantity
                    // first if it is not zero. With both zero the field is left untouched.
                    const double units = opening.quantity ? opening.quantity : opening.foreign;
                    if (units)
                        Retype(edit, CAccountEditDlg::kQuantity, QString::number(std::abs(units)));
                    Retype(edit, CAccountEditDlg::kAmount, Amount(opening.amount));
                    // Takes the focus out of the amount field before OK, as when a user moves on
                    // to another field.
                    Control(edit, CAccountEditDlg::kName)->setFocus();
                    ClickButton(edit, IDOK);
                });
            // The log is checked for each account in turn while the dialog is still open, and it
            // names the amount without its direction.
            scenario.ExpectLogged(101, QStringLiteral("将(%1)的期初余额修改成：%2")
                                           .arg(Of(opening.code), Amount(opening.amount)));
            Leave(*dialog, Of(opening.code));
        }
        // The totals of the top level: debit, credit and their difference.
        const auto shown = [&](int id) {
            return qobject_cast<QLabel*>(Control(dialog, id))
                ->text()
                .remove(u',')
                .trimmed()
                .toDouble();
        };
        EXPECT_DOUBLE_EQ(shown(CAccountDlg::kDebitTotal), debit);
        EXPECT_DOUBLE_EQ(shown(CAccountDlg::kCreditTotal), credit);
        EXPECT_DOUBLE_EQ(shown(CAccountDlg::kBalance), 0);
        ClickButton(dialog, CAccountDlg::kClose);
    });
    // This checks the scenario's own constants, not the program: an uneven set of openings would
    // make the zero difference expected above impossible.
    EXPECT_DOUBLE_EQ(debit, credit) << "the opening balances must balance";

    // One opening row an account, with its direction, amount and quantity (dollars).
    for (const Opening& opening : kOpenings) {
        // Openings share P0 with the voucher entries; the empty CER picks out the opening row.
        const QString where =
            QStringLiteral(" From P0 Where KNO='%1' And Trim(CER)=''").arg(Of(opening.code));
        EXPECT_EQ(scenario.Count("Select Count(*)" + where), 1) << Of(opening.code).toStdString();
        // The product restores the signed amount: F -1 and MY 500 give -500, the way kOpenings
        // writes a credit.
        EXPECT_DOUBLE_EQ(scenario.Number("Select F*MY" + where), opening.amount)
            << Of(opening.code).toStdString();
        // The quantity is compared without its sign, and an account with neither quantity nor
        // foreign amount must show 0.
        EXPECT_DOUBLE_EQ(scenario.Number("Select Sum(NU)" + where),
                         std::abs(opening.quantity ? opening.quantity : opening.foreign))
            << Of(opening.code).toStdString();
    }
}
