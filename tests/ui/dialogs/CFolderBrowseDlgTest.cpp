// The folder browser: its tree filled on demand and OK with its checks and folder creation.
#include <gtest/gtest.h>

#include <QDir>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include "platform/app/Message.h"
#include "platform/app/ScriptedMessages.h"
#include "tests/support/DialogDriving.h"
#include "tests/support/ListDriving.h"
#include "tests/ui/images/BmpBuilder.h"
#include "ui/dialogs/CFolderBrowseDlg.h"

namespace {

using platform::app::IDNO;
using platform::app::IDOK;
using platform::app::IDYES;
using platform::app::ScriptedMessages;

void SetPath(QWidget* dialog, const QString& path) {
    Retype(dialog, 1013, path);
}

// The cast result is used unchecked, so control 1013 must be a QLineEdit.
QString Path(QWidget* dialog) {
    return qobject_cast<QLineEdit*>(Control(dialog, 1013))->text();
}

// Looks at direct children only and returns the first whose column 0 matches exactly. The result
// is null when there is none, so a caller has to check it before clicking the item.
QTreeWidgetItem* Child(QTreeWidgetItem* parent, const QString& text) {
    for (int i = 0; i < parent->childCount(); ++i) {
        if (parent->child(i)->text(0) == text) return parent->child(i);
    }
    return nullptr;
}

// Keeps the order of the tree, so comparing the list with an expected one checks number and order
// of the children too.
QStringList ChildTexts(QTreeWidgetItem* parent) {
    QStringList texts;
    for (int i = 0; i < parent->childCount(); ++i) texts << parent->child(i)->text(0);
    return texts;
}

TEST(CFolderBrowseDlg, RefusesAnEmptyPathOrABadName) {
    CFolderBrowseDlg browser(QString(), nullptr);
    ShowActive(&browser);
    // Has to exist before the first click, since it records the messages that OK raises.
    ScriptedMessages messages;
    SetPath(&browser, QString());
    ClickButton(&browser, 1);
    // The asterisk is what makes this name unacceptable. The path is refused before any question
    // about creating a folder, so no answer is queued.
    SetPath(&browser, QStringLiteral("/tmp/a*b"));
    ClickButton(&browser, 1);
    // Exactly one message per refused click; the assertion also guards the indexing below.
    ASSERT_EQ(messages.Texts().size(), 2);
    EXPECT_EQ(messages.Texts()[0], QStringLiteral("没有指定文件夹名！"));
    EXPECT_EQ(messages.Shown()[0].icon, platform::app::MB_ICONSTOP);
    // Only the beginning is compared, as the message goes on after it.
    EXPECT_TRUE(messages.Texts()[1].startsWith(QStringLiteral("文件名不能包含以下字母！")));
    EXPECT_TRUE(browser.isVisible());
}

TEST(CFolderBrowseDlg, CreatesEveryMissingLevelWhenTheUserAgrees) {
    QTemporaryDir dir;
    // Only the temporary folder exists, so three nested levels have to be created by one
    // confirmation.
    const QString path = dir.filePath(QStringLiteral("账套/2024/备份"));
    CFolderBrowseDlg browser(QString(), nullptr);
    ShowActive(&browser);
    ScriptedMessages messages;
    // The question comes up while Enter is being handled, so its answer must be queued beforehand.
    messages.Answer(IDYES);
    SetPath(&browser, path);
    PressEnter(&browser);  // Enter confirms at once in the folder browser
    EXPECT_EQ(messages.Texts(),
              QStringList{QStringLiteral("文件夹“%1”不存在，要创建它吗？").arg(path)});
    EXPECT_TRUE(QDir(path).exists());
    EXPECT_FALSE(browser.isVisible());
    EXPECT_EQ(browser.result(), IDOK);
    EXPECT_EQ(browser.GetFolder(), path);
}

TEST(CFolderBrowseDlg, AnsweringNoClosesWithThePathAsTyped) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("新建"));
    CFolderBrowseDlg browser(QString(), nullptr);
    ShowActive(&browser);
    ScriptedMessages messages;
    // No declines the creation, not the dialog: it still closes with IDOK and returns the path.
    // Code that uses GetFolder after IDOK must therefore expect a folder that does not exist.
    messages.Answer(IDNO);
    SetPath(&browser, path);
    ClickButton(&browser, 1);
    EXPECT_EQ(browser.result(), IDOK);
    EXPECT_EQ(browser.GetFolder(), path);
    EXPECT_FALSE(QDir(path).exists());
}

TEST(CFolderBrowseDlg, StaysOpenWhenTheFoldersCannotBeCreated) {
    QTemporaryDir dir;
    // A plain file takes the name of the parent folder, so creating "档案/2024" below it must fail,
    // whatever the rights of the user running the test.
    ASSERT_TRUE(WriteFile(dir.filePath(QStringLiteral("档案")), "not a folder"));
    const QString path = dir.filePath(QStringLiteral("档案/2024"));
    CFolderBrowseDlg browser(QString(), nullptr);
    ShowActive(&browser);
    ScriptedMessages messages;
    messages.Answer(IDYES);
    SetPath(&browser, path);
    ClickButton(&browser, 1);
    // The first message is the question answered with yes, the second reports the failure. The
    // dialog then stays open so that another path can be entered.
    ASSERT_EQ(messages.Texts().size(), 2);
    EXPECT_EQ(messages.Texts()[1], QStringLiteral("创建文件夹失败！"));
    EXPECT_EQ(messages.Shown()[1].icon, platform::app::MB_ICONSTOP);
    EXPECT_TRUE(browser.isVisible());
}

TEST(CFolderBrowseDlg, TreeFillsOnDemandAndVirtualFoldersKeepThePath) {
    const QDir home = QDir::home();  // private to the test process
    // Made before the browser is built, so that the folder is on disk when the tree reads the home
    // folder.
    ASSERT_TRUE(home.mkpath(QStringLiteral("资料/凭证")));
    CFolderBrowseDlg browser(QStringLiteral("/preset/path"), nullptr);
    ShowActive(&browser);
    EXPECT_EQ(Path(&browser), QStringLiteral("/preset/path"));  // not the selected home folder

    auto* tree = qobject_cast<QTreeWidget*>(Control(&browser, 1014));
    ASSERT_EQ(tree->topLevelItemCount(), 2);
    QTreeWidgetItem* homeItem = tree->topLevelItem(0);
    QTreeWidgetItem* computer = tree->topLevelItem(1);
    EXPECT_EQ(computer->text(0), QStringLiteral("计算机"));
    // The home item is not expanded by the test, so its children must be there once the dialog is
    // shown.
    QTreeWidgetItem* papers = Child(homeItem, QStringLiteral("资料"));
    ASSERT_NE(papers, nullptr);

    // Selecting a real folder writes its path into the edit, replacing the preset one, and its
    // subfolder is in the tree by then.
    ClickItem(*tree, papers);
    EXPECT_EQ(Path(&browser), home.filePath(QStringLiteral("资料")));
    EXPECT_EQ(ChildTexts(papers), QStringList{QStringLiteral("凭证")});

    ClickItem(*tree, computer);  // no file-system path
    EXPECT_EQ(Path(&browser), home.filePath(QStringLiteral("资料")));
    QTest::keyClick(tree, Qt::Key_Right);  // opens the current item
    EXPECT_TRUE(computer->isExpanded());
    EXPECT_TRUE(ChildTexts(computer).contains(QStringLiteral("文件系统")));

    // A folder is enumerated once: a folder made later shows only after reopening.
    ASSERT_TRUE(home.mkpath(QStringLiteral("资料/账簿")));
    // The children of this folder were already read at the first click, so opening it now does not
    // pick up the new "账簿".
    ClickItem(*tree, papers);
    QTest::keyClick(tree, Qt::Key_Right);
    // Proves that the folder really was opened, so the missing entry cannot be put down to a key
    // press without effect.
    ASSERT_TRUE(papers->isExpanded());
    EXPECT_EQ(ChildTexts(papers), QStringList{QStringLiteral("凭证")});
}

}  // namespace
