// Renders the lists, trees and find dialogs of the toolkit offscreen into <build>/screenshots,
// as the dialog screenshots do, so that a person can look at what users see, and checks that each
// picture shows what the window holds.
#include <gtest/gtest.h>

#include <QMenu>
#include <QTemporaryDir>

#include "platform/db/Database.h"
#include "tests/support/DialogDriving.h"
#include "tests/support/ListDriving.h"
#include "tests/support/Screenshots.h"
#include "tests/ui/lists/SampleCatalog.h"
#include "tests/ui/lists/SampleLists.h"
#include "ui/frames/CommandIds.h"
#include "ui/lists/CFindTextDlg.h"
#include "ui/lists/CListFindDlg.h"
#include "ui/lists/CQvTreeCtrl.h"
#include "ui/lists/ListControl.h"

namespace {

// Builds each window with sample data, shows it, brings it to a known state with simulated clicks,
// typing or menu commands, and passes it to the screenshot check with a picture name and texts it
// should show. Context menus take a helper with two functions: the first opens the menu, the
// second receives it, takes its picture and closes it. The windows are local to their tests, so
// whatever a window refers to is declared before it.
const QList<QStringList> kVoucherKinds = {
    {QStringLiteral("01"), QStringLiteral("收款凭证"), QStringLiteral("借方必有：1001,1002")},
    {QStringLiteral("02"), QStringLiteral("付款凭证"), QStringLiteral("贷方必有：1001,1002")},
    {QStringLiteral("03"), QStringLiteral("转账凭证"), QStringLiteral("借贷必无：1001,1002")},
    {QStringLiteral("04"), QStringLiteral("记账凭证"), QString()},
};

TEST(ListScreenshots, ListStylesAndMenu) {
    ListHostDlg host(QStringLiteral("凭证类别"));
    host.list->Fill(kVoucherKinds);
    host.list->AddExtendedStyle(ui::ListControl::kGridLines | ui::ListControl::kFullRowSelect |
                                ui::ListControl::kCheckBoxes);
    ShowActive(&host);
    ClickCheckBox(*host.list, 1);
    // Stops the test if the click missed the box, since the pictures that follow are meant to show
    // a ticked row.
    ASSERT_TRUE(host.list->GetItemCheck(1));
    ClickRow(*host.list, 1);  // 02
    ExpectScreenshot(&host, QStringLiteral("list_report_view"),
                     {QStringLiteral("收款凭证"), QStringLiteral("借贷必无：1001,1002")});
    // The pictures share one list and so depend on their order: each menu command changes the view
    // that the next picture shows, and the context menu below opens over the list view.
    EXPECT_TRUE(ChooseListMenuCommand(*host.list, 1, ui::ID_VIEW_LARGE_ICONS));
    ExpectScreenshot(&host, QStringLiteral("list_icon_view"), {QStringLiteral("转账凭证")});
    EXPECT_TRUE(ChooseListMenuCommand(*host.list, 1, ui::ID_VIEW_LIST));
    ExpectScreenshot(&host, QStringLiteral("list_list_view"), {QStringLiteral("记账凭证")});

    WithPopupMenu([&] { RightClickList(*host.list, 1); },
                  [](QMenu* menu) {
                      ExpectScreenshot(menu, QStringLiteral("300_list_context_menu"),
                                       {QStringLiteral("新增(N)...")});
                      // An open popup takes mouse and keyboard input ahead of other windows, so it
                      // is closed as soon as its picture is taken.
                      menu->close();
                  });
}

TEST(ListScreenshots, ListFindDialog) {
    // Declared before the dialog so that it is destroyed after it. A Qt parent deletes the
    // children it still has, which must not happen to one on the stack.
    QWidget owner;
    owner.setWindowTitle(QStringLiteral("凭证类别"));
    CListFindDlg dialog(1, &owner);
    ShowActive(&dialog);
    TypeInto(&dialog, 1000, QStringLiteral("转账"));
    ExpectScreenshot(&dialog, QStringLiteral("803_list_find"), {QStringLiteral("转账")});
}

TEST(ListScreenshots, FindAndReplaceDialog) {
    class View : public CFindTextTarget {
    public:
        // Nothing is typed in this test, yet both pictures expect this text: the dialogs take it
        // from the selected cell as their starting search text.
        QString GetSelectedCellText() const override { return QStringLiteral("应收账款"); }
        platform::db::Database* GetFindDatabase() const override { return nullptr; }
    } view;
    // The flag picks the form: true for finding, false for replacing. Both dialogs use the same
    // view, which has to outlive them.
    CFindTextDlg find(view, true);
    ShowActive(&find);
    ExpectScreenshot(&find, QStringLiteral("851_find"), {QStringLiteral("应收账款")});
    CFindTextDlg replace(view, false);
    ShowActive(&replace);
    ExpectScreenshot(&replace, QStringLiteral("851_replace"), {QStringLiteral("应收账款")});
}

TEST(ListScreenshots, CatalogueBrowser) {
    CatalogFixture catalog;
    // The dashed codes lie one level beneath 1002. The browser fills its list with the children of
    // its current code, not with the whole table.
    CatalogFixture::AddAccounts(*catalog.db, {"1001", "1002", "1002-1", "1002-2", "1122", "2202"});
    // The browser gets a plain pointer to the database that the fixture owns, so the fixture must
    // be destroyed after it.
    AccountBrowser browser(catalog.db.get(), 1, nullptr);
    ShowActive(&browser);
    ExpectScreenshot(&browser, QStringLiteral("catalogue_browser"),
                     {QStringLiteral("1002"), QStringLiteral("名2202")});
    WithPopupMenu([&] { RightClickList(browser.GetList(), 0); },
                  [](QMenu* menu) {
                      ExpectScreenshot(menu, QStringLiteral("300_catalogue_list_menu"),
                                       {QStringLiteral("打印")});
                      menu->close();
                  });
}

TEST(ListScreenshots, Tree) {
    CQvTreeCtrl tree;
    tree.InitTree();
    QTreeWidgetItem* reports = tree.InsertItem(QStringLiteral("报表"));
    // The returned items serve as parents for later inserts: 报表 holds 月报 and 年报, and 月报 holds the
    // two reports.
    QTreeWidgetItem* monthly = tree.InsertItem(QStringLiteral("月报"), -1, -1, reports);
    tree.InsertItem(QStringLiteral("资产负债表"), -1, -1, monthly);
    tree.InsertItem(QStringLiteral("利润表"), -1, -1, monthly);
    tree.InsertItem(QStringLiteral("年报"), -1, -1, reports);
    // 资产负债表 is on the third level and would not be drawn while a level above it is collapsed.
    tree.expandAll();
    tree.resize(260, 180);
    ShowActive(&tree);
    ClickItem(tree, monthly);
    ExpectScreenshot(&tree, QStringLiteral("tree"),
                     {QStringLiteral("资产负债表"), QStringLiteral("年报")});
    WithPopupMenu([&] { RightClickItem(tree, monthly); },
                  [](QMenu* menu) {
                      ExpectScreenshot(menu, QStringLiteral("302_tree_context_menu"),
                                       {QStringLiteral("计算器(B)")});
                      menu->close();
                  });
}

}  // namespace
