// Every command the main window and the application handle can be reached by a person: a menu
// item, a toolbar button, a context-menu entry or a key, with each module of the module bar
// chosen in turn. Commands that are reached another way, or need not be, are listed with the
// reason in the allowed set below.

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QMdiArea>

#include "platform/app/FrameworkCommands.h"
#include "platform/app/WindowMenu.h"
#include "shell/app/SystemCommands.h"
#include "shell/mainframe/QvMainFrm.h"
#include "shell/mainframe/QvTemplateBox.h"
#include "tests/app/scenario/Scenario.h"
#include "tests/support/Reachability.h"

using namespace platform::app;

namespace {

// Commands of the main frame and the application that no item of their own reaches.
const CommandSet kAllowedInMainWindow = {
    // "Command 1": the default button of a module pane's list (a double click or Enter on a row)
    // sends it, and it means File Open.
    1,
    // The framework's other help commands, answered so that they do nothing: the program has no
    // help file, and F1 (帮助主题) is the one help item its menus show.
    platform::app::ID_HELP_CONTENTS,
    platform::app::ID_CONTEXT_HELP,
    platform::app::ID_DEFAULT_HELP,
    // The main frame arranges the document windows; its commands stand in the 窗口 menu of every
    // document window's menu bar (the report window's test reaches them there). With no window
    // open there is nothing to arrange and the main window's own menus have no 窗口 menu.
    platform::app::ID_WINDOW_ARRANGE,
    platform::app::ID_WINDOW_CASCADE,
    platform::app::ID_WINDOW_TILE,
};

// The widgets of the main window a person right-clicks: the empty MDI area and the lists and
// trees of the module bar's panes.
QList<QWidget*> MainContextOwners(CQvMainFrm& frame) {
    QList<QWidget*> owners{frame.GetMdiArea()->viewport()};
    if (CQvTemplateBox* bar = frame.GetModuleBar())
        for (QAbstractItemView* list : bar->findChildren<QAbstractItemView*>())
            if (list->isVisibleTo(&frame)) owners << list->viewport();
    return owners;
}

}  // namespace

TEST(CommandReachability, EveryCommandOfTheMainWindowHasAnItemAButtonOrAKey) {
    Scenario scenario;
    ASSERT_TRUE(scenario.Start());
    CQvMainFrm& frame = *scenario.Frame();

    CommandSet reachableAnywhere;
    for (int module = 0; module < frame.GetModuleBar()->GetTabBar()->count(); ++module) {
        frame.SelectModule(module);
        reachableAnywhere.merge(ReachableCommands(&frame, MainContextOwners(frame)));
    }

    // The Settings menus of the modules reach the application's module commands.
    EXPECT_TRUE(reachableAnywhere.count(shell::ID_ACCOUNTS));               // 会计科目
    EXPECT_TRUE(reachableAnywhere.count(shell::ID_SINGLE_ENTRY_ACCOUNTS));  // 设置账户
    const CommandSet handledByMain = HandledCommands({&frame, &scenario.App()});
    EXPECT_EQ(ListCommands(Unreachable(handledByMain, reachableAnywhere, kAllowedInMainWindow)),
              "");
}
