// The tree base: menu 302, keys and double clicks gated by the enable rules, and clipboard rows
// carrying the selected item's path.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QTest>

#include "tests/support/DialogDriving.h"
#include "tests/support/ListDriving.h"
#include "ui/frames/CommandIds.h"
#include "ui/lists/CQvTreeCtrl.h"
#include "ui/lists/Clipboard.h"
#include "ui/lists/ListMenus.h"

namespace {

using namespace ui;

// Drives a small tree through clicks and keys and records which hooks it calls, so the tests can
// tell a command that ran from one that the enable rules held back. Every command counts as
// supported unless a test puts it in the refused set. Pasting reads the clipboard back into the
// tree's own fields, which lets one tree act as both source and target of a copy. The format and
// database given here reappear in the expected clipboard texts.
class RecordingTree : public CQvTreeCtrl {
public:
    QStringList calls;
    QStringList pasted;
    bool pastedCut = false;
    QSet<int> refused;

    unsigned GetClipboardFormat() override { return 0x219; }
    QString GetSettingsDatabase() override { return QStringLiteral("/账套/2024.kvd"); }
    bool IsCommandSupported(int id) override { return !refused.contains(id); }
    void OnOpen() override { calls << QStringLiteral("open"); }
    void OnDelete() override { calls << QStringLiteral("delete"); }
    void OnNew() override { calls << QStringLiteral("new"); }
    void OnPaste() override {
        calls << QStringLiteral("paste");
        ReadClipboardRows(pasted, pastedCut);
    }
};

class TreeCtrl : public ::testing::Test {
protected:
    // Builds a chain three deep, a over b over c, and beside it a root item without children.
    // Everything is expanded, so c can be clicked and b has something to fold.
    void SetUp() override {
        tree.InitTree();
        a = tree.InsertItem(QStringLiteral("资产负债表"));
        b = tree.InsertItem(QStringLiteral("月报"), -1, -1, a);
        c = tree.InsertItem(QStringLiteral("2024年1月"), -1, -1, b);
        other = tree.InsertItem(QStringLiteral("利润表"));
        tree.expandAll();
        tree.resize(300, 200);
        ShowActive(&tree);
    }
    void Key(int key, Qt::KeyboardModifiers modifiers = {}) {
        QTest::keyClick(&tree, Qt::Key(key), modifiers);
    }

    RecordingTree tree;
    // These items belong to the tree, which deletes them. They are set afresh for each test.
    QTreeWidgetItem* a;
    QTreeWidgetItem* b;
    QTreeWidgetItem* c;
    QTreeWidgetItem* other;
};

TEST_F(TreeCtrl, MenuHoldsItsCommandsInOrder) {
    const int expected[] = {ui::ID_LIST_NEW,
                            ui::ID_LIST_OPEN,
                            ui::ID_LIST_MODIFY,
                            ui::ID_LIST_DELETE,
                            0,
                            ui::ID_EDIT_CUT,
                            ui::ID_EDIT_COPY,
                            ui::ID_EDIT_PASTE,
                            0,
                            ui::ID_HELP_TOPICS,
                            ui::ID_CALCULATOR};
    const QList<QAction*> actions = tree.GetContextMenu()->actions();
    // Stops on a mismatch, as the loop indexes the expected ids by menu position, with 0 for a
    // separator.
    ASSERT_EQ(actions.size(), std::size(expected));
    for (int i = 0; i < actions.size(); ++i) EXPECT_EQ(MenuCommandOf(actions[i]), expected[i]);
    EXPECT_EQ(tree.GetContextMenu()->title(), QStringLiteral("树视右键菜单"));
}

TEST_F(TreeCtrl, CopyPutsThePathFromTheRootDown) {
    ClickItem(tree, c);
    Key(Qt::Key_C, Qt::ControlModifier);
    QString raw;
    ASSERT_TRUE(GetTextFromClipboard(raw, nullptr, 0x219));
    // Only c is selected, yet its parents are written too, root first and one per line after the
    // head. The path is what identifies an item in a tree.
    EXPECT_EQ(raw, QStringLiteral("复制/账套/2024.kvd\n资产负债表\n月报\n2024年1月\n"));

    Key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(tree.pasted, (QStringList{QStringLiteral("资产负债表"), QStringLiteral("月报"),
                                        QStringLiteral("2024年1月")}));
    EXPECT_EQ(tree.GetSourceDatabase(), QStringLiteral("/账套/2024.kvd"));

    // Cut rows are taken off the clipboard by the paste that reads them.
    ClickItem(tree, other);
    Key(Qt::Key_X, Qt::ControlModifier);
    Key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_TRUE(tree.pastedCut);
    // A root item's path is just itself. The earlier three entries are gone, so reading replaces
    // the list instead of adding to it.
    EXPECT_EQ(tree.pasted, QStringList{QStringLiteral("利润表")});
    EXPECT_FALSE(tree.IsCommandEnabled(ID_EDIT_PASTE));
}

TEST_F(TreeCtrl, CopyWithoutSelectionWritesOnlyTheHead) {
    tree.clearSelection();
    // Without a selection Ctrl+C and the menu's 复制 are refused (the enable rules): only code
    // that sends the command itself copies, and it gets the head.
    QGuiApplication::clipboard()->clear();
    Key(Qt::Key_C, Qt::ControlModifier);
    EXPECT_FALSE(HasClipboardFormat(0x219));
    // Sending the command directly skips the enable rules that stopped the key press above.
    tree.SendCommand(ID_EDIT_COPY);
    QString raw;
    ASSERT_TRUE(GetTextFromClipboard(raw, nullptr, 0x219));
    EXPECT_EQ(raw, QStringLiteral("复制/账套/2024.kvd\n"));
    QStringList rows;
    // Starts as true so that the false expected below proves the call wrote it.
    bool cut = true;
    // A head without rows is still a valid reading: it succeeds with an empty list.
    EXPECT_TRUE(tree.ReadClipboardRows(rows, cut));
    EXPECT_TRUE(rows.isEmpty());
    EXPECT_FALSE(cut);
}

TEST_F(TreeCtrl, DoubleClickOpensOnlyAnItemWithoutChildren) {
    DoubleClickItem(tree, b);
    EXPECT_TRUE(tree.calls.isEmpty());
    EXPECT_FALSE(b->isExpanded());  // the parent only folds
    DoubleClickItem(tree, other);
    EXPECT_EQ(tree.calls, QStringList{QStringLiteral("open")});
    // Unlike the list, whose double click opens without asking, the tree checks the rules first,
    // so the count stays at 1.
    tree.refused = {ID_LIST_OPEN};
    DoubleClickItem(tree, other);
    EXPECT_EQ(tree.calls.size(), 1);
}

TEST_F(TreeCtrl, RightClickSelectsTheItemBeforeTheMenuOpens) {
    // With nothing selected beforehand, only the right click itself can select the item and so
    // enable delete.
    tree.clearSelection();
    bool deleteEnabled = false;
    WithPopupMenu([&] { RightClickItem(tree, other); },
                  [&](QMenu* menu) {
                      // Noted before the item is chosen, because choosing it ends the menu.
                      deleteEnabled = FindMenuCommand(*menu, ID_LIST_DELETE)->isEnabled();
                      EXPECT_TRUE(ChooseMenuCommand(menu, ID_LIST_DELETE));
                  });
    EXPECT_TRUE(deleteEnabled);
    EXPECT_EQ(tree.GetSelectedItem(), other);
    EXPECT_EQ(tree.calls, QStringList{QStringLiteral("delete")});
}

TEST_F(TreeCtrl, KeysCallTheirHooksOnlyWhileEnabled) {
    tree.clearSelection();
    Key(Qt::Key_Delete);
    Key(Qt::Key_O, Qt::ControlModifier);
    Key(Qt::Key_N, Qt::ControlModifier);
    // Delete and open need a selected item and are dropped. New does not.
    EXPECT_EQ(tree.calls, QStringList{QStringLiteral("new")});
    ClickItem(tree, c);
    tree.refused = {ID_LIST_NEW};
    Key(Qt::Key_Delete);
    Key(Qt::Key_N, Qt::ControlModifier);
    Key(Qt::Key_O, Qt::ControlModifier);
    // The record was not cleared, so its first entry is from before the click. The refused Ctrl+N
    // adds no second one.
    EXPECT_EQ(tree.calls, (QStringList{QStringLiteral("new"), QStringLiteral("delete"),
                                       QStringLiteral("open")}));
}

}  // namespace
