// The list-view base in a document window: initial update, the trimmed menu, open as modify, and
// the frame's menus that its update handlers enable.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QMenu>
#include <QTest>

#include "platform/app/ChildFrame.h"
#include "platform/app/CommandAction.h"
#include "platform/app/DocTemplate.h"
#include "platform/app/Document.h"
#include "platform/app/MainFrame.h"
#include "tests/support/CommandDriving.h"
#include "tests/support/DialogDriving.h"
#include "tests/support/ListDriving.h"
#include "tests/support/MenuDriving.h"
#include "ui/frames/CommandIds.h"
#include "ui/lists/CQvListView.h"
#include "ui/lists/ListMenus.h"

namespace {

using namespace ui;

// A view that overrides only the row filling and OnModify.
class CardListView : public CQvListView {
public:
    QString database;
    bool printTitle = false;
    QStringList modified;

    QString GetSettingsDatabase() override { return database; }
    bool GetPrintTitle(int& printId, QString& title) override {
        printId = 9003;
        title = QStringLiteral("卡片列表");
        return printTitle;
    }
    void FillRows() override {
        AppendRow({QStringLiteral("001"), QStringLiteral("办公楼"), QStringLiteral("北京")});
        AppendRow({QStringLiteral("002"), QStringLiteral("汽车"), QStringLiteral("上海")});
    }
    void OnModify() override { modified << GetListCtrl().GetItemText(GetFirstSelected(), 0); }
};

// The view in a document window of a main frame whose menus carry the list commands, as a
// module's menus carry them for its list view.
class ListView : public ::testing::Test {
protected:
    ListView()
        : docTemplate(
              9003, [] { return new platform::app::Document; },
              [this] {
                  auto* made = new CardListView;
                  made->database = database;
                  return made;
              }) {
        using platform::app::AddCommand;
        AddCommand(&file, ID_FILE_PRINT, QStringLiteral("打印(&P)..."));
        AddCommand(&file, ID_FILE_PAGE_SETUP, QStringLiteral("打印页面设置(&U)..."));
        AddCommand(&edit, ID_EDIT_COPY, QStringLiteral("复制(&C)"));
        AddCommand(&edit, ID_EDIT_SELECT_ALL, QStringLiteral("全选(&A)"));
        AddCommand(&edit, ID_EDIT_REPEAT, QStringLiteral("查找下一个(&E)"));
        AddCommand(&records, ID_LIST_NEW, QStringLiteral("新增(&N)..."));
        AddCommand(&records, ID_LIST_OPEN, QStringLiteral("打开(&O)..."));
        AddCommand(&records, ID_LIST_DELETE, QStringLiteral("删除(&R)"));
        AddCommand(&viewMenu, ID_VIEW_LIST, QStringLiteral("列表(&L)"));
        docTemplate.SetMenus({&file, &edit, &records, &viewMenu});
        // Without a document the frame shows its 文件 menu, as the program's frame does.
        frame.SetDefaultMenus({&file});
        frame.resize(800, 500);
    }
    void SetUp() override {
        ShowActive(&frame);
        view = &Open(QString());
    }
    // A new document's window, maximised, with its view made for the settings database.
    CardListView& Open(const QString& settingsDatabase) {
        database = settingsDatabase;
        platform::app::Document* document = docTemplate.OpenDocumentFile(QString());
        EXPECT_NE(document, nullptr);
        frame.GetActiveChildFrame()->showMaximized();
        return *static_cast<CardListView*>(document->GetViews().front());
    }
    // Whether the command's item shows enabled in its opened menu.
    bool Enabled(int id) { return IsMenuItemEnabled(&frame, CommandMenuPath(&frame, id)); }

    // The menus outlive the frame and the documents, which close with the template.
    QMenu file{QStringLiteral("文件(&F)")};
    QMenu edit{QStringLiteral("编辑(&E)")};
    QMenu records{QStringLiteral("记录(&R)")};
    QMenu viewMenu{QStringLiteral("查看(&V)")};
    QString database;
    platform::app::MainFrame frame;
    platform::app::DocTemplate docTemplate;
    CardListView* view = nullptr;
    ListControl& List() { return view->GetListCtrl(); }
};

TEST_F(ListView, ShowsTheDefaultColumnsAndTheFilledRows) {
    ListControl& list = List();
    EXPECT_EQ(list.GetViewStyle(), ListControl::kReportView);
    ASSERT_EQ(list.GetColumnCount(), 3);
    const std::pair<const char*, int> columns[] = {{"代码", 80}, {"名称", 150}, {"地址", 200}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(list.GetColumnName(i), QString::fromUtf8(columns[i].first));
        EXPECT_EQ(list.GetColumnWidth(i), columns[i].second);
    }
    EXPECT_EQ(list.GetItemCount(), 2);
    EXPECT_EQ(list.GetItemText(1, 2), QStringLiteral("上海"));
}

TEST_F(ListView, MenuHasNoFindNextHelpCalculatorOrPrintItems) {
    const int expected[] = {ui::ID_LIST_NEW,
                            ui::ID_LIST_OPEN,
                            ui::ID_LIST_MODIFY,
                            ui::ID_LIST_DELETE,
                            0,
                            ui::ID_EDIT_CUT,
                            ui::ID_EDIT_COPY,
                            ui::ID_EDIT_PASTE,
                            ui::ID_EDIT_SELECT_ALL,
                            ui::ID_LIST_INVERT_SELECTION,
                            ui::ID_EDIT_FIND,
                            ui::ID_FILE_PRINT_SETUP,
                            0,
                            ui::ID_VIEW_LARGE_ICONS,
                            ui::ID_VIEW_SMALL_ICONS,
                            ui::ID_VIEW_LIST,
                            ui::ID_VIEW_DETAILS};
    const QList<QAction*> actions = view->GetContextMenu()->actions();
    ASSERT_EQ(actions.size(), std::size(expected));
    for (int i = 0; i < actions.size(); ++i) EXPECT_EQ(MenuCommandOf(actions[i]), expected[i]);
}

TEST_F(ListView, DoubleClickAndEnterOpenTheRowForModification) {
    ListControl& list = List();
    DoubleClickRow(list, 1);
    EXPECT_EQ(view->modified, QStringList{QStringLiteral("002")});
    ClickRow(list, 0);
    QTest::keyClick(list.ActiveView(), Qt::Key_Return);
    EXPECT_EQ(view->modified, (QStringList{QStringLiteral("002"), QStringLiteral("001")}));
    ASSERT_TRUE(PressCommand(&frame, ID_LIST_OPEN));  // the frame's open command
    EXPECT_EQ(view->modified.size(), 3);
}

TEST_F(ListView, TheFramesMenusFollowTheEnableRules) {
    ListControl& list = List();
    EXPECT_TRUE(Enabled(ID_LIST_NEW));
    EXPECT_FALSE(Enabled(ID_LIST_DELETE));
    EXPECT_FALSE(Enabled(ID_EDIT_REPEAT));
    ClickRow(list, 1);
    EXPECT_TRUE(Enabled(ID_LIST_DELETE));
    ASSERT_TRUE(PressCommand(&frame, ID_EDIT_SELECT_ALL));
    EXPECT_EQ(list.GetSelectedCount(), 2);
    // Copy, cut and paste are left to views that map them: nothing along the route takes copy;
    // view styles are always there.
    EXPECT_FALSE(Enabled(ID_EDIT_COPY));
    ASSERT_TRUE(PressCommand(&frame, ID_VIEW_LIST));
    EXPECT_EQ(list.GetViewStyle(), ListControl::kListView);
}

TEST_F(ListView, PrintNeedsAPrintTitleBesidesTheDatabase) {
    CardListView& withDatabase = Open(QStringLiteral("/账套/2024.kvd"));
    int id = 0;
    QString title;
    EXPECT_FALSE(withDatabase.GetPrintIdentity(id, title));
    EXPECT_FALSE(Enabled(ID_FILE_PRINT));
    withDatabase.printTitle = true;
    EXPECT_TRUE(withDatabase.GetPrintIdentity(id, title));
    EXPECT_EQ(id, 9003);
    EXPECT_EQ(title, QStringLiteral("卡片列表"));
    EXPECT_TRUE(Enabled(ID_FILE_PAGE_SETUP));
}

}  // namespace
