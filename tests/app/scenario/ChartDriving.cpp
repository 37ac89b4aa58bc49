/*
 * Drives the account dialog as a user does, with menu choices, clicks on rows and Alt keys. Moves
 * that change the level wait for the dialog's current code, which is empty at the top level and
 * names the parent account below it. A failed ASSERT leaves just the function or callback it
 * stands in, so the caller's next move still runs.
 */
#include "tests/app/scenario/ChartDriving.h"

#include <gtest/gtest.h>

#include <QTest>
#include <functional>

#include "ledger/accounts/dialogs/AccountDlg.h"
#include "ledger/accounts/dialogs/AccountEditDlg.h"
#include "shell/mainframe/QvMainFrm.h"
#include "tests/app/scenario/RoadDriving.h"
#include "tests/app/scenario/WindowDriving.h"
#include "tests/support/DialogDriving.h"
#include "tests/support/ListDriving.h"
#include "tests/support/MenuDriving.h"
#include "tests/support/Waiting.h"
#include "ui/lists/CCatalogListCtrl.h"

namespace scenario {

void InTheChart(CQvMainFrm* main, const std::function<void(CAccountDlg*)>& moves) {
    WithModalDialog(
        [&] {
            ASSERT_TRUE(ChooseMenuItem(
                main, {QStringLiteral("设置(&S)"), QStringLiteral("会计科目(&S)...")}));
        },
        [&](QWidget* window) {
            auto* chart = dynamic_cast<CAccountDlg*>(window);
            ASSERT_NE(chart, nullptr) << "not the account dialog";
            moves(chart);
        });
}

void ClickAccount(CAccountDlg* dialog, const QString& code) {
    const int row = RowOf(dialog->GetList(), code);
    ASSERT_GE(row, 0) << code.toStdString();
    ClickRow(dialog->GetList(), row);
}

void GoInto(CAccountDlg* dialog, const QString& code) {
    ClickAccount(dialog, code);
    PressAlt(dialog, Qt::Key_I);
    // Waits until the sub-level is shown, since a row looked up earlier could still come from the
    // old list.
    QTRY_COMPARE(dialog->GetCurrentCode(), code);
}

void AddAccounts(CAccountDlg* dialog, const std::vector<std::pair<QString, QString>>& accounts) {
    std::vector<std::function<void(QWidget*)>> edits;
    for (const auto& [code, name] : accounts)
        edits.push_back([code = code, name = name](QWidget* edit) {
            Retype(edit, CAccountEditDlg::kCode, code);
            Retype(edit, CAccountEditDlg::kName, name);
            PressAlt(edit, Qt::Key_S);
        });
    // One callback more than there are accounts, for the blank dialog after the last save: two
    // accounts make three dialogs, and the count below expects 3.
    edits.push_back([](QWidget* edit) { PressAlt(edit, Qt::Key_X); });
    EXPECT_EQ(WithModalDialogs([&] { PressAlt(dialog, Qt::Key_A); }, edits), int(edits.size()));
}

void CloseAccountDialog(CAccountDlg* dialog) {
    // Pressed just from a sub-level, because the same key closes the dialog at the top level.
    if (!dialog->GetCurrentCode().isEmpty()) PressAlt(dialog, Qt::Key_X);
    QTRY_VERIFY(dialog->GetCurrentCode().isEmpty());
    PressAlt(dialog, Qt::Key_X);
    QTRY_VERIFY(!dialog->isVisible());
}

}  // namespace scenario
