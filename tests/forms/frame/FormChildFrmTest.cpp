// The form child frame: its status bar with the operator, its own bars behind the View menu and
// the form menu bar built once around the module's popups.

#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>

#include "forms/FormsCommands.h"
#include "platform/app/CommandAction.h"
#include "platform/app/FrameworkCommands.h"
#include "shell/app/SystemCommands.h"
#include "tests/forms/support/FormsFixture.h"
#include "tests/support/MenuDriving.h"
#include "tests/support/Screenshots.h"
#include "ui/frames/CommandIds.h"

using namespace platform::app;

namespace {

// Opens voucher forms inside the main frame and checks what the child frame adds around them:
// status bar panes, toolbar, and the menu bar shared by the module's forms. OpenVoucher goes
// through the module and returns the frame, and MenuBarTitles reads what the main frame shows at
// that moment. Commands are sent to the main frame, which acts on the active child, so the order
// in which forms are opened or activated decides which frame responds. FormScript supplies the
// columns, rows and write permission of the opened documents.
class FormChildFrmTest : public FormsFixture {
protected:
    void SetUp() override {
        FormsFixture::SetUp();
        ShowMainFrame();
        // Set before a form is opened, because the status bar takes the name when the frame is
        // created.
        app.GetSession().SetOperatorName(QStringLiteral("管理员"));
        FormScript::Get().columns = {Column(101, 1010, 2, QStringLiteral("摘要/STRING/LEFT"))};
    }
    // Takes the index of the module's entry. The result is null when no document opens or its
    // first frame is of another class, so callers assert it before use.
    CFormChildFrm* OpenVoucher(int form) {
        CQvDoc* document =
            Module().vouchers->OpenForm(Module().vouchers->m_entries[form], 1, true, false);
        if (!document) return nullptr;
        return dynamic_cast<CFormChildFrm*>(document->GetFrames().front());
    }
    QStringList MenuBarTitles() const {
        QStringList titles;
        for (QAction* action : app.GetQvMainFrm()->menuBar()->actions()) titles << action->text();
        return titles;
    }
};

TEST_F(FormChildFrmTest, TheStatusBarNamesTheOperatorOfTheFramesCreation) {
    CFormChildFrm* frame = OpenVoucher(0);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->GetPaneText(1), QStringLiteral("操作：101,管理员"));
    EXPECT_EQ(frame->GetPaneText(2), QStringLiteral("大写"));
    EXPECT_EQ(frame->GetToolBar()->actions().size(), 3);
    // The name changes while the frame is open, and the pane is expected to keep the old one.
    app.GetSession().SetOperatorName(QStringLiteral("别人"));
    EXPECT_EQ(frame->GetPaneText(1), QStringLiteral("操作：101,管理员"));

    // 工具栏(&G) and 状态栏(&S) show and hide the frame's own bars.
    CQvMainFrm* main = app.GetQvMainFrm();
    EXPECT_TRUE(main->QueryCommandState(ui::ID_VIEW_TOOLBAR).IsChecked());
    ASSERT_TRUE(main->RouteCommand(ui::ID_VIEW_STATUS_BAR));
    // isHidden reports an explicit hide and does not depend on whether the parent windows are on
    // screen, unlike isVisible.
    EXPECT_TRUE(frame->GetStatusBar()->isHidden());
    EXPECT_FALSE(main->QueryCommandState(ui::ID_VIEW_STATUS_BAR).IsChecked());
    ASSERT_TRUE(main->RouteCommand(ui::ID_VIEW_STATUS_BAR));
    EXPECT_FALSE(frame->GetStatusBar()->isHidden());
}

TEST_F(FormChildFrmTest, TheMenuBarIsTheFormMenuAroundTheModulesPopupsBuiltOnce) {
    CFormChildFrm* frame = OpenVoucher(0);
    ASSERT_NE(frame, nullptr);
    const QStringList expected{"文件(&F)", "编辑(&E)", "凭证(&P)",
                               "查看(&V)", "窗口(&W)", "帮助(&H)"};
    // Polls until the titles match, since the menu bar may change after the form has opened.
    QTRY_COMPARE(MenuBarTitles(), expected);
    // The pointers are kept for the comparison after the rebuild, where equal pointers prove the
    // same menu objects and not just equal titles.
    const QList<QMenu*> menus = Module().vouchers->GetMenus();
    ASSERT_EQ(menus.size(), 6);
    EXPECT_EQ(CommandIdOf(menus[0]->actions().front()), shell::ID_RELOGIN);
    QMenu* view = menus[3];
    const QAction* toolBar = FindCommandAction(view, ui::ID_VIEW_TOOLBAR);
    const QAction* statusBar = FindCommandAction(view, ui::ID_VIEW_STATUS_BAR);
    // Both are dereferenced next, so a missing command has to stop the test here.
    ASSERT_TRUE(toolBar && statusBar);
    EXPECT_EQ(toolBar->text(), QStringLiteral("工具栏(&G)"));
    EXPECT_EQ(statusBar->text(), QStringLiteral("状态栏(&S)"));
    EXPECT_EQ(FindCommandAction(view, shell::ID_MAIN_TOOLBAR), nullptr);
    // The main frame's own View menu keeps its commands.
    EXPECT_NE(FindCommandAction(app.GetQvMainFrm()->GetDefaultMenus()[2], shell::ID_MAIN_TOOLBAR),
              nullptr);

    // Neither an explicit rebuild nor a second form of the same module may create new popups.
    frame->RebuildMenuBar();
    CFormChildFrm* second = OpenVoucher(1);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(Module().vouchers->GetMenus(), menus);
    QTRY_COMPARE(MenuBarTitles(), expected);

    // Documents commands: save is enabled only for writable documents; the properties sheet is
    // there, the save-as-text wizard waits for its dialog.
    CQvMainFrm* main = app.GetQvMainFrm();
    EXPECT_FALSE(main->QueryCommandState(ID_FILE_SAVE).IsEnabled());
    // Changed while the forms are open; the next query follows at once, so the save state is
    // worked out on request and not fixed at opening.
    FormScript::Get().readOnly = false;
    EXPECT_TRUE(main->QueryCommandState(ID_FILE_SAVE).IsEnabled());
    EXPECT_TRUE(main->QueryCommandState(forms::ID_PROPERTIES).IsEnabled());
    EXPECT_FALSE(main->QueryCommandState(forms::ID_SAVE_AS_TEXT).IsEnabled());
}

TEST_F(FormChildFrmTest, TheWindowMenuListsTheFormWindowsAndTheViewMenuCheckMarksTheBars) {
    CFormChildFrm* first = OpenVoucher(0);
    CFormChildFrm* second = OpenVoucher(1);
    ASSERT_TRUE(first && second);
    CQvMainFrm* main = app.GetQvMainFrm();
    // The check marks below depend on which frame is active, so the second one must have become
    // active first.
    QTRY_COMPARE(main->GetActiveChildFrame(), second);
    QMenu* window = Module().vouchers->GetMenus()[4];
    ASSERT_EQ(window->title(), QStringLiteral("窗口(&W)"));
    const QStringList texts = MenuItemTexts(window);
    // Three fixed entries come first, so the windows start at index 3, numbered in the order they
    // were opened.
    ASSERT_EQ(texts.size(), 5) << texts.join(u'|').toStdString();
    EXPECT_EQ(texts[3], QStringLiteral("&1 ") + first->windowTitle());
    EXPECT_EQ(texts[4], QStringLiteral("&2 ") + second->windowTitle());
    QList<QAction*> entries;
    // Actions are matched by text because their positions in the menu need not agree with those in
    // the list of texts.
    for (QAction* action : window->actions())
        if (texts.mid(3).contains(action->text())) entries << action;
    ASSERT_EQ(entries.size(), 2);
    EXPECT_FALSE(entries[0]->isChecked());
    EXPECT_TRUE(entries[1]->isChecked());
    // Also prepares the rest of the test: the first frame becomes active, so the toolbar hidden
    // further down is its own.
    entries[0]->trigger();
    EXPECT_EQ(main->GetActiveChildFrame(), first);

    // The View menu checks the toolbar while it shows, and not once it is hidden.
    QMenu* view = Module().vouchers->GetMenus()[3];
    QAction* toolBar = FindCommandAction(view, ui::ID_VIEW_TOOLBAR);
    // The result is dropped; the call is made so that the menu brings its check marks up to date
    // before they are read. The same holds after the toolbar is hidden.
    MenuItemTexts(view);
    EXPECT_TRUE(toolBar->isChecked());
    toolBar->trigger();
    EXPECT_TRUE(first->GetToolBar()->isHidden());
    MenuItemTexts(view);
    EXPECT_FALSE(toolBar->isChecked());
}

TEST_F(FormChildFrmTest, ScreenshotOfAFormFrame) {
    FormScript::Get().rows = {{"期初余额"}, {"提现"}};
    Module().list.selected = {0};
    // Goes through the list's selection like a user would, unlike OpenVoucher, which names the
    // entry directly.
    Module().OpenSelectedForm();
    ASSERT_EQ(app.GetQvMainFrm()->GetChildFrames().size(), 1u);
    auto* frame = dynamic_cast<CFormChildFrm*>(app.GetQvMainFrm()->GetChildFrames().front());
    ASSERT_NE(frame, nullptr);
    EXPECT_FALSE(app.IsTemplateBoxVisible());
    // Visibility and position settle in the event loop, so both are polled before the picture is
    // taken.
    QTRY_VERIFY(frame->isVisible());
    // The maximised frame takes the place the module bar left.
    QTRY_VERIFY(frame->GetToolBar()->mapTo(app.GetQvMainFrm(), QPoint()).x() < 20);
    EXPECT_FALSE(SaveScreenshot(app.GetQvMainFrm(), QStringLiteral("form-child-frame")).isEmpty());
}

}  // namespace
