// Every command a form window handles can be reached by a person while that window is active: the
// form menu bar, the window's toolbar, the keys and the context menus of its panes. The forms are
// opened as a person opens them: a click on the module's tab and on the form's row, then Enter or
// File New, a query dialog answered with what it proposes.

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QDialog>
#include <QPushButton>
#include <QTabBar>
#include <algorithm>
#include <functional>

#include "forms/templatelist/QvTemplateList.h"
#include "forms/templates/FormDataType.h"
#include "ledger/accounts/dialogs/AccountDlg.h"
#include "platform/app/ChildFrame.h"
#include "platform/app/Document.h"
#include "platform/app/FrameworkCommands.h"
#include "platform/app/View.h"
#include "shell/mainframe/QvMainFrm.h"
#include "shell/mainframe/QvTemplateBox.h"
#include "tests/app/scenario/Scenario.h"
#include "tests/app/scenario/ScenarioData.h"
#include "tests/app/scenario/Steps.h"
#include "tests/support/DialogDriving.h"
#include "tests/support/ListDriving.h"
#include "tests/support/MenuDriving.h"
#include "tests/support/Reachability.h"
#include "tests/support/Waiting.h"

using namespace platform::app;

namespace {

// Handled by a form window, reached another way.
const CommandSet kAllowedInFormWindow = {
    // The framework's help commands besides F1 (帮助主题, the help item the menus show), as in
    // the main window: answered so that they do nothing.
    ID_HELP_CONTENTS,
    ID_DEFAULT_HELP,
    ID_CONTEXT_HELP,
    // Printing straight to the default printer, without the print dialog: the program's own
    // print runs ask for it, no item does.
    57608,
    // Keys the voucher view takes in its own key handler: F2 and F11 (review or cancel it).
    43201,
    43705,
    // "含本账户账簿记录": the context menu of the single-entry ledger's books has it; the same view
    // in the general ledger answers it without offering it.
    43513,
};

// A query dialog answered with its default button, as Enter presses it; a dialog that stays open
// is cancelled.
void AnswerWithDefault(QWidget* dialog) {
    for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
        if (!button->isDefault() || !button->isEnabled()) continue;
        button->click();
        break;
    }
    if (auto* modal = qobject_cast<QDialog*>(dialog); modal && modal->isVisible()) modal->reject();
}

// The book query: the cash account's book of January.
void AskForTheCashBook(QWidget* dialog) {
    TypeInto(dialog, CAccountDlg::kAccountText, QStringLiteral("1001"));
    ClickButton(dialog, CAccountDlg::kOpen);
}

// Forms of the general ledger's list and how a person opens them: the voucher window and books of
// three kinds of view (the book, the balances table, the list of accounts).
struct Form {
    int module;  // the module's number (1 general ledger, 2 single-entry ledger)
    const char* name;
    bool create;                          // File New on the row instead of Enter (File Open)
    std::function<void(QWidget*)> query;  // answers the form's query dialog; none without one
};
const Form kForms[] = {
    {1, "记账凭证", true, {}},
    {1, "会计账簿", false, AskForTheCashBook},
    {1, "账簿余额及发生额表", false, AnswerWithDefault},
    {1, "账户表", false, {}},
};

// Opens the form; the frame it opened, null when none did.
ChildFrame* Open(Scenario& scenario, const Form& form) {
    CQvMainFrm* main = scenario.Frame();
    // The offscreen platform gives the activation back to no window when one closes.
    ShowActive(main);
    auto* module = dynamic_cast<CFormDataType*>(scenario.App().FindDataType(form.module));
    auto* list = module ? dynamic_cast<CQvTemplateList*>(module->GetTemplateList()) : nullptr;
    if (!list) return nullptr;
    const std::vector<CQvDataType*>& modules = scenario.App().GetDataTypes();
    const int tab = int(std::find(modules.begin(), modules.end(), module) - modules.begin());
    QTabBar* tabs = main->GetModuleBar()->GetTabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(tab).center());
    QTRY_VERIFY(list->isVisible());
    int row = 0;
    while (row < list->GetItemCount() && list->GetItemText(row, 0) != QString::fromUtf8(form.name))
        ++row;
    if (row == list->GetItemCount()) return nullptr;
    ClickRow(*list, row);
    const auto before = main->GetChildFrames();
    WithModalDialogs(
        [&] {
            if (form.create)
                ChooseMenuItem(main, {QStringLiteral("文件(&F)"), QStringLiteral("新建(&N)")});
            else
                QTest::keyClick(list->ActiveView(), Qt::Key_Return);
        },
        form.query ? std::vector<std::function<void(QWidget*)>>{form.query}
                   : std::vector<std::function<void(QWidget*)>>{});
    for (ChildFrame* frame : main->GetChildFrames())
        if (std::find(before.begin(), before.end(), frame) == before.end()) return frame;
    return nullptr;
}

}  // namespace

TEST(CommandReachability, EveryCommandOfAFormWindowHasAnItemAButtonOrAKey) {
    Scenario scenario;
    ASSERT_TRUE(scenario.Start());
    SetUpTheBooks(scenario);
    // The administrator holds only the system right, the bookkeeper those of his work; the
    // accountant holds the right to every form.
    ASSERT_TRUE(scenario.LogInAs(scenario::Of(scenario::kAccountant.number)));
    ASSERT_FALSE(::testing::Test::HasFailure());
    CQvMainFrm* main = scenario.Frame();

    for (const Form& form : kForms) {
        ChildFrame* frame = Open(scenario, form);
        if (!frame) {
            ADD_FAILURE() << "no window for " << form.name;
            continue;
        }
        QTRY_COMPARE(main->GetActiveChildFrame(), frame);
        std::vector<CommandTarget*> targets{frame->GetActiveDocument(), frame};
        QList<QWidget*> panes;
        for (View* view : frame->GetActiveDocument()->GetViews()) {
            targets.push_back(view);
            panes << view;
        }
        const CommandSet missing = Unreachable(
            HandledCommands(targets), ReachableCommands(main, panes), kAllowedInFormWindow);
        EXPECT_EQ(ListCommands(missing), "") << form.name;
        ASSERT_TRUE(ChooseMenuItem(main, {QStringLiteral("文件(&F)"), QStringLiteral("关闭(&C)")}));
        QTRY_VERIFY(main->GetChildFrames().empty());
    }
}
