// The reachability helper of the tests: it must see every way a person triggers a command in a
// window (menu bar with its submenus, shown toolbars, keys of shown widgets, a context menu that
// opens on a right click) and nothing a person cannot use (hidden toolbars, items without ids).

#include <gtest/gtest.h>

#include <QContextMenuEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

#include "platform/app/CommandAction.h"
#include "platform/app/CommandTarget.h"
#include "report/ReportCommands.h"
#include "tests/support/DialogDriving.h"
#include "tests/support/Reachability.h"

using platform::app::AddCommand;
using platform::app::CreateCommandAction;

namespace {

// A widget that builds its context menu when right-clicked and runs it modally, as the views do.
class MenuOnRightClick : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void contextMenuEvent(QContextMenuEvent* event) override {
        QMenu menu(this);
        AddCommand(&menu, 301, QStringLiteral("剪切"));
        QMenu* more = menu.addMenu(QStringLiteral("更多"));
        AddCommand(more, 302, QStringLiteral("子目"));
        menu.exec(event->globalPos());
    }
};

}  // namespace

TEST(CommandReachability, SeesMenusShownToolbarsKeysAndContextMenus) {
    QMainWindow window;
    QMenu* file = window.menuBar()->addMenu(QStringLiteral("文件(&F)"));
    AddCommand(file, 101, QStringLiteral("新建(&N)"));
    file->addSeparator();
    AddCommand(file->addMenu(QStringLiteral("最近")), 102, QStringLiteral("1 a.kvd"));
    file->addAction(QStringLiteral("没有命令号"));

    QToolBar* shown = window.addToolBar(QStringLiteral("shown"));
    shown->addAction(CreateCommandAction(201, QStringLiteral("打印"), shown));
    QToolBar* hidden = window.addToolBar(QStringLiteral("hidden"));
    hidden->addAction(CreateCommandAction(202, QStringLiteral("预览"), hidden));
    hidden->hide();

    auto* central = new MenuOnRightClick(&window);
    window.setCentralWidget(central);
    central->addAction(CreateCommandAction(401, QStringLiteral("计算器\tF12"), central));
    central->addAction(CreateCommandAction(402, QStringLiteral("无键"), central));
    ShowActive(&window);

    EXPECT_EQ(MenuBarCommands(&window), (CommandSet{101, 102}));
    EXPECT_EQ(ToolBarCommands(&window), (CommandSet{201}));
    EXPECT_EQ(ShortcutCommands(&window), (CommandSet{401}));
    EXPECT_EQ(ContextMenuCommands(central), (CommandSet{301, 302}));
    EXPECT_EQ(ContextMenuCommands(shown), CommandSet{});
    EXPECT_EQ(ReachableCommands(&window, {central}), (CommandSet{101, 102, 201, 301, 302, 401}));
}

TEST(CommandReachability, ReportsHandledCommandsNeitherReachableNorAllowed) {
    platform::app::CommandTarget view;
    platform::app::CommandTarget frame;
    view.Commands().On(1, [] {});
    view.Commands().On(2, {}, [](platform::app::CommandState&) {});  // a state alone
    frame.Commands().On(3, [] {});
    frame.Commands().On(4, [] {});
    frame.Commands().On(0xE140, [] {});
    const CommandSet handled = HandledCommands({&view, &frame});
    EXPECT_EQ(handled, (CommandSet{1, 2, 3, 4, 0xE140}));
    EXPECT_EQ(Unreachable(handled, {1, 2, 0xE140}, {4}), CommandSet{3});
    EXPECT_EQ(ListCommands({report::ID_INSERT_ROWS_COLUMNS, report::ID_DELETE_ROWS_COLUMNS}),
              "43302, 43317");
}
