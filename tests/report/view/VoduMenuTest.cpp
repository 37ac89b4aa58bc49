// The report window's own menu bar (menu 304) in the main window: its menus while a report window
// is active, the enabling and check marks of its items, the recent report files and the list of
// open windows.

#include <QAction>
#include <QMenu>
#include <QPointer>
#include <QTest>
#include <QToolBar>

#include "platform/app/FrameworkCommands.h"
#include "platform/app/RecentFileList.h"
#include "platform/app/WindowMenu.h"
#include "report/ReportCommands.h"
#include "report/calculation/ReportViewCommands.h"
#include "report/format/FormatDialogs.h"
#include "shell/app/SystemCommands.h"
#include "shell/mainframe/QvMainFrm.h"
#include "tests/report/view/ReportWindowFixture.h"
#include "tests/support/DialogDriving.h"
#include "tests/support/MenuDriving.h"
#include "tests/support/Reachability.h"
#include "tests/support/Waiting.h"
#include "ui/frames/CommandIds.h"

namespace {

class VoduMenuTest : public ReportWindowFixture {
protected:
    static QStringList Path(const char* menu, const char* item) {
        return {QString::fromUtf8(menu), QString::fromUtf8(item)};
    }
    bool Enabled(const char* menu, const char* item) {
        return IsMenuItemEnabled(&main, Path(menu, item));
    }
    bool Checked(const char* menu, const char* item) {
        QAction* action = MenuItem(&main, Path(menu, item));
        return action && action->isChecked();
    }
};

}  // namespace

TEST_F(VoduMenuTest, AReportWindowShowsTheReportMenusWithTheirEnablingAndCheckMarks) {
    const QStringList mainMenus = MenuTitles(&main);
    doc = reports->OpenReport(QString(), true, -1, QString(), false);
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(MenuTitles(&main), (QStringList{"文件(&F)", "编辑(&E)", "格式(&O)", "填制(&R)",
                                              "查看(&V)", "窗口(&W)", "帮助(&H)"}));

    // A new report has no cell: rows and columns can be added, nothing else be done to it.
    EXPECT_TRUE(Enabled("格式(&O)", "增加行、栏 ..."));
    const struct {
        const char* menu;
        const char* item;
    } needCells[] = {{"格式(&O)", "删除行、栏 ..."},     {"格式(&O)", "设置行高、栏宽 ..."},
                     {"格式(&O)", "字体 ..."},           {"文件(&F)", "页面设置(&U)..."},
                     {"文件(&F)", "打印(&P)..."},        {"文件(&F)", "保存(&S)"},
                     {"文件(&F)", "保存成文本文档 ..."}, {"填制(&R)", "报表加密..."},
                     {"填制(&R)", "变量表..."},          {"编辑(&E)", "取数公式编辑状态"}};
    for (const auto& item : needCells) EXPECT_FALSE(Enabled(item.menu, item.item)) << item.item;
    WithModalDialog([&] { ChooseMenuItem(&main, Path("格式(&O)", "增加行、栏 ...")); },
                    [](QWidget* dialog) {
                        TypeInto(dialog, CRowColumnDlg::kRowCount, QStringLiteral("3"));
                        TypeInto(dialog, CRowColumnDlg::kColumnCount, QStringLiteral("2"));
                        ClickButton(dialog, platform::app::IDOK);
                    });
    ASSERT_EQ(Data().nRowNum, 3);
    for (const auto& item : needCells) EXPECT_TRUE(Enabled(item.menu, item.item)) << item.item;
    // Calculation and the sub-table's text need a sub-table.
    EXPECT_FALSE(Enabled("填制(&R)", "报表计算(&R)..."));
    EXPECT_FALSE(Enabled("编辑(&E)", "子表正文编辑状态"));

    // The edit states, print directions and storage forms carry their check marks.
    EXPECT_TRUE(Checked("编辑(&E)", "母表正文编辑状态"));
    ASSERT_TRUE(ChooseMenuItem(&main, Path("编辑(&E)", "审核公式编辑状态")));
    EXPECT_TRUE(Checked("编辑(&E)", "审核公式编辑状态"));
    EXPECT_FALSE(Checked("编辑(&E)", "母表正文编辑状态"));
    ASSERT_TRUE(ChooseMenuItem(&main, Path("编辑(&E)", "逐行打印状态(&H)")));
    EXPECT_TRUE(Checked("编辑(&E)", "逐行打印状态(&H)"));
    ASSERT_TRUE(ChooseMenuItem(&main, Path("编辑(&E)", "逐栏打印状态(&L)")));
    EXPECT_FALSE(Checked("编辑(&E)", "逐行打印状态(&H)"));
    EXPECT_TRUE(Checked("编辑(&E)", "逐栏打印状态(&L)"));
    EXPECT_TRUE(Checked("编辑(&E)", "表保存格式：数据库"));
    ASSERT_TRUE(ChooseMenuItem(&main, Path("编辑(&E)", "表保存格式：文件")));
    EXPECT_TRUE(Checked("编辑(&E)", "表保存格式：文件"));
    EXPECT_FALSE(Checked("编辑(&E)", "表保存格式：数据库"));
    EXPECT_EQ(doc->bDatabase, 0);

    // The View menu shows which bars are visible and hides them.
    auto* child = qobject_cast<CVoduChildFrm*>(main.GetActiveChildFrame());
    ASSERT_NE(child, nullptr);
    EXPECT_TRUE(Checked("查看(&V)", "工具栏(&T)"));
    ASSERT_TRUE(ChooseMenuItem(&main, Path("查看(&V)", "工具栏(&T)")));
    EXPECT_TRUE(child->GetToolBar()->isHidden());
    EXPECT_FALSE(Checked("查看(&V)", "工具栏(&T)"));
    EXPECT_TRUE(Checked("查看(&V)", "对话栏(&D)"));

    // Closed through the File menu (its question answered No): the main window's menus return.
    messages.Answer(platform::app::IDNO);
    ASSERT_TRUE(ChooseMenuItem(&main, Path("文件(&F)", "关闭(&C)")));
    QTRY_VERIFY(main.GetChildFrames().empty());
    EXPECT_EQ(MenuTitles(&main), mainMenus);
    EXPECT_EQ(messages.Texts(), QStringList{"新建报表存盘吗？"});
    doc = nullptr;
}

TEST_F(VoduMenuTest, ARecentReportFileOpensFromTheFileMenuAndTheWindowMenuListsTheWindows) {
    const QString path = QDir(dir.path()).filePath(QStringLiteral("资产.QXR"));
    ASSERT_TRUE(ReportGrid(3, 4).SaveFile(path));
    doc = reports->OpenReport(QString(), true, -1, QString(), false);
    ASSERT_NE(doc, nullptr);
    QMenu* file = MenuItem(&main, {QStringLiteral("文件(&F)")})->menu();
    // Nothing opened yet: no recent file.
    EXPECT_FALSE(MenuItemTexts(file).join(u' ').contains(QStringLiteral("&1")));
    ASSERT_NE(reports->OpenReport(path, false, -1, QString(), false), nullptr);
    ASSERT_EQ(main.GetChildFrames().size(), 2u);
    // Closed again, it stays on the list and opens from it.
    ASSERT_TRUE(ChooseMenuItem(&main, {QStringLiteral("文件(&F)"), QStringLiteral("关闭(&C)")}));
    QTRY_COMPARE(main.GetChildFrames().size(), size_t(1));
    const QString item = QStringLiteral("&1 资产.QXR");
    EXPECT_TRUE(MenuItemTexts(file).contains(item)) << MenuItemTexts(file).join(u'|').toStdString();
    ASSERT_TRUE(ChooseMenuItem(&main, {QStringLiteral("文件(&F)"), item}));
    ASSERT_EQ(main.GetChildFrames().size(), 2u);
    auto* reopened = dynamic_cast<CVoduDoc*>(main.GetActiveDocument());
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->pathName, path);

    // The Window menu lists both windows, the active one checked; choosing the other activates it.
    QMenu* window = MenuItem(&main, {QStringLiteral("窗口(&W)")})->menu();
    const QStringList texts = MenuItemTexts(window);
    ASSERT_EQ(texts.size(), 5) << texts.join(u'|').toStdString();
    EXPECT_EQ(texts[3], QStringLiteral("&1 新报表"));
    EXPECT_EQ(texts[4], QStringLiteral("&2 资产.QXR"));
    for (QAction* action : window->actions()) {
        if (action->text() == texts[4]) {
            EXPECT_TRUE(action->isChecked());
        }
    }
    ASSERT_TRUE(ChooseMenuItem(&main, {QStringLiteral("窗口(&W)"), texts[3]}));
    EXPECT_EQ(main.GetActiveDocument(), doc);
}

TEST_F(VoduMenuTest, EveryCommandTheReportWindowHandlesIsWithinAPersonsReach) {
    // Four recent files, so that each of the File menu's four recent-file items shows.
    for (int i = 1; i <= 4; ++i)
        platform::app::AddRecentFile(QDir(dir.path()).filePath(QStringLiteral("%1.QXR").arg(i)));
    doc = reports->OpenReport(QString(), true, -1, QString(), false);
    ASSERT_NE(doc, nullptr);
    WithModalDialog([&] { ChooseMenuItem(&main, Path("格式(&O)", "增加行、栏 ...")); },
                    [](QWidget* dialog) {
                        TypeInto(dialog, CRowColumnDlg::kRowCount, QStringLiteral("3"));
                        TypeInto(dialog, CRowColumnDlg::kColumnCount, QStringLiteral("3"));
                        ClickButton(dialog, platform::app::IDOK);
                    });
    auto* child = qobject_cast<CVoduChildFrm*>(main.GetActiveChildFrame());
    ASSERT_NE(child, nullptr);
    CVoduView* pane = child->GetSplitter()->Pane(0, 0);
    const CommandSet handled = HandledCommands({pane, doc, child});
    const CommandSet reachable = ReachableCommands(&main, {pane});
    // The help finder and the default help are what F1 (57670, in the Help menu) runs.
    const CommandSet allowed = {platform::app::ID_HELP_CONTENTS, platform::app::ID_DEFAULT_HELP};
    EXPECT_EQ(Unreachable(handled, reachable, allowed), CommandSet{})
        << ListCommands(Unreachable(handled, reachable, allowed));
    // The main frame's window commands are reached through this window's 窗口 menu.
    for (int id : {platform::app::ID_WINDOW_ARRANGE, platform::app::ID_WINDOW_CASCADE,
                   platform::app::ID_WINDOW_TILE})
        EXPECT_TRUE(reachable.count(id)) << id;
    // The commands the issue found out of reach are among them.
    for (int id : {report::ID_INSERT_ROWS_COLUMNS, report::ID_DELETE_ROWS_COLUMNS, report::ID_SIZES,
                   ui::ID_FILE_PAGE_SETUP, shell::ID_VARIABLES, report::ID_PASSWORDS,
                   report::ID_FILE_FORM, report::ID_DATABASE_FORM, report::ID_SAVE_AS_TEXT})
        EXPECT_TRUE(reachable.count(id)) << id;
}

TEST_F(VoduMenuTest, EveryKeyTheReportMenusShowIsBoundOnceAndCtrlF4Closes) {
    ASSERT_NE(Open(ReportGrid(3, 3)), nullptr);
    AmbiguousShortcuts ambiguous;
    // Keys that open other windows or another login are left to their own tests; every other key
    // is pressed in the focused pane, the dialogs it opens cancelled.
    const QList<QKeySequence> elsewhere = {
        QKeySequence(QStringLiteral("Ctrl+N")), QKeySequence(QStringLiteral("Ctrl+O")),
        QKeySequence(QStringLiteral("Alt+1")), QKeySequence(QStringLiteral("Ctrl+F4"))};
    for (const ShownKey& key : MenuBarKeys(&main)) {
        if (elsewhere.contains(key.keys)) continue;
        ASSERT_EQ(main.GetActiveChildFrame(), frame) << key.item.toStdString();
        PressKeys(view, key.keys);
    }
    EXPECT_EQ(ambiguous.Keys(), QStringList{});
    QPointer<CVoduChildFrm> closing = frame;
    PressKeys(view, QKeySequence(QStringLiteral("Ctrl+F4")));
    EXPECT_EQ(ambiguous.Keys(), QStringList{});
    QTRY_VERIFY(closing.isNull() || !closing->isVisible());
    frame = nullptr;
}
