// The list-view base: initial update, the trimmed menu, open as modify, and the update handlers
// the frame asks.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QMenu>
#include <QTest>

#include "platform/app/CommandTarget.h"
#include "tests/support/DialogDriving.h"
#include "tests/support/ListDriving.h"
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

class ListView : public ::testing::Test {
protected:
    void SetUp() override {
        view.resize(500, 200);
        view.OnInitialUpdate();
        ShowActive(&view);
    }
    bool Enabled(int id) {
        platform::app::CommandState state(id);
        EXPECT_TRUE(view.OnUpdateCommand(state)) << id;
        return state.IsEnabled();
    }

    CardListView view;
    ListControl& list = view.GetListCtrl();
};

TEST_F(ListView, ShowsTheDefaultColumnsAndTheFilledRows) {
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
    const QList<QAction*> actions = view.GetContextMenu()->actions();
    ASSERT_EQ(actions.size(), std::size(expected));
    for (int i = 0; i < actions.size(); ++i) EXPECT_EQ(MenuCommandOf(actions[i]), expected[i]);
}

TEST_F(ListView, DoubleClickAndEnterOpenTheRowForModification) {
    DoubleClickRow(list, 1);
    EXPECT_EQ(view.modified, QStringList{QStringLiteral("002")});
    ClickRow(list, 0);
    QTest::keyClick(list.ActiveView(), Qt::Key_Return);
    EXPECT_EQ(view.modified, (QStringList{QStringLiteral("002"), QStringLiteral("001")}));
    view.OnCommand(ID_LIST_OPEN);  // the frame's open command
    EXPECT_EQ(view.modified.size(), 3);
}

TEST_F(ListView, UpdateHandlersFollowTheEnableRules) {
    EXPECT_TRUE(Enabled(ID_LIST_NEW));
    EXPECT_FALSE(Enabled(ID_LIST_DELETE));
    EXPECT_FALSE(Enabled(ID_EDIT_REPEAT));
    ClickRow(list, 1);
    EXPECT_TRUE(Enabled(ID_LIST_DELETE));
    EXPECT_TRUE(view.OnCommand(ID_EDIT_SELECT_ALL));
    EXPECT_EQ(list.GetSelectedCount(), 2);
    // Copy, cut and paste are left to views that map them; view styles are always there.
    platform::app::CommandState copy(ID_EDIT_COPY);
    EXPECT_FALSE(view.OnUpdateCommand(copy));
    EXPECT_FALSE(view.OnCommand(ID_EDIT_COPY));
    EXPECT_TRUE(view.OnCommand(ID_VIEW_LIST));
    EXPECT_EQ(list.GetViewStyle(), ListControl::kListView);
}

TEST_F(ListView, PrintNeedsAPrintTitleBesidesTheDatabase) {
    CardListView withDatabase;
    withDatabase.database = QStringLiteral("/账套/2024.kvd");
    withDatabase.OnInitialUpdate();
    int id = 0;
    QString title;
    EXPECT_FALSE(withDatabase.GetPrintIdentity(id, title));
    platform::app::CommandState print(ID_FILE_PRINT);
    EXPECT_TRUE(withDatabase.OnUpdateCommand(print));
    EXPECT_FALSE(print.IsEnabled());
    withDatabase.printTitle = true;
    EXPECT_TRUE(withDatabase.GetPrintIdentity(id, title));
    EXPECT_EQ(id, 9003);
    EXPECT_EQ(title, QStringLiteral("卡片列表"));
    platform::app::CommandState pageSetup(ID_FILE_PAGE_SETUP);
    EXPECT_TRUE(withDatabase.OnUpdateCommand(pageSetup));
    EXPECT_TRUE(pageSetup.IsEnabled());
}

}  // namespace
