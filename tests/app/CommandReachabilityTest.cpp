// Every command the main window and the application handle can be reached by a person: a menu
// item, a toolbar button, a context-menu entry or a key, with each module of the module bar
// chosen in turn. Commands that are reached another way, or need not be, are listed with the
// reason in the allowed set below.

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAction>
#include <QMdiArea>
#include <QTabBar>
#include <QTest>
#include <QToolBar>
#include <QTreeWidget>

#include "platform/app/CommandAction.h"
#include "platform/app/FrameworkCommands.h"
#include "platform/app/WindowMenu.h"
#include "report/BbDataType.h"
#include "report/tree/VoduTree.h"
#include "report/view/VoduChildFrm.h"
#include "report/view/VoduSplitter.h"
#include "report/view/VoduView.h"
#include "shell/app/SystemCommands.h"
#include "shell/mainframe/QvMainFrm.h"
#include "shell/mainframe/QvTemplateBox.h"
#include "tests/app/scenario/ReportWindow.h"
#include "tests/app/scenario/Scenario.h"
#include "tests/support/DialogDriving.h"
#include "tests/support/MenuDriving.h"
#include "tests/support/Reachability.h"
#include "tests/support/Waiting.h"
#include "ui/frames/CommandIds.h"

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
    // "关于": the report window's toolbar button shows the program's name and version.
    ui::ID_APP_ABOUT,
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

TEST(CommandReachability, TheReportWindowsAboutButtonAndCtrlF4Work) {
    Scenario scenario;
    ASSERT_TRUE(scenario.Start());
    CQvMainFrm* main = scenario.Frame();
    ShowActive(main);
    // A new report from the root of the report tree, as a person makes one.
    ASSERT_NE(scenario::ReportTreeAtItsRoot(scenario), nullptr);
    ASSERT_TRUE(ChooseMenuItem(main, {QStringLiteral("文件(&F)"), QStringLiteral("新建(&N)")}));
    auto* frame = qobject_cast<CVoduChildFrm*>(main->GetActiveChildFrame());
    ASSERT_NE(frame, nullptr);

    // 关于 on the report toolbar shows the program's name and version.
    QAction* about = nullptr;
    QToolBar* aboutBar = nullptr;
    for (QToolBar* bar : frame->findChildren<QToolBar*>())
        for (QAction* action : bar->actions())
            if (platform::app::CommandIdOf(action) == ui::ID_APP_ABOUT) {
                about = action;
                aboutBar = bar;
            }
    ASSERT_NE(about, nullptr);
    QTRY_VERIFY(about->isEnabled());
    scenario.Messages().Clear();
    ActivateForClick(aboutBar);
    QTest::mouseClick(aboutBar->widgetForAction(about), Qt::LeftButton);
    ASSERT_EQ(scenario.Messages().Shown().size(), 1u);
    EXPECT_EQ(scenario.Messages().Shown()[0].text, QStringLiteral("Qelmar财务软件(A4.2标准)"));

    // Ctrl+F4, the key 文件 > 关闭 shows, closes the window; it is bound once.
    AmbiguousShortcuts ambiguous;
    PressKeys(frame->GetSplitter()->Pane(0, 0), QKeySequence(QStringLiteral("Ctrl+F4")));
    EXPECT_EQ(ambiguous.Keys(), QStringList{});
    QTRY_VERIFY(main->GetChildFrames().empty());
}
