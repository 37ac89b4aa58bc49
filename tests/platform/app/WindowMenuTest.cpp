// The window menu of the document windows and the recent-file list of a File menu.

#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QMenu>
#include <QTest>

#include "platform/app/CommandAction.h"
#include "platform/app/FrameworkCommands.h"
#include "platform/app/RecentFileList.h"
#include "platform/app/WindowMenu.h"
#include "tests/platform/app/FrameworkFixture.h"
#include "tests/support/DialogDriving.h"

using namespace platform::app;

namespace {

class WindowMenu : public ::testing::Test, public FrameworkFixture {
protected:
    // The texts of the menu's visible items as it shows them, and which of them are checked.
    static QStringList Shown(QMenu* menu, QStringList* checked = nullptr) {
        emit menu->aboutToShow();
        QStringList texts;
        for (QAction* action : menu->actions()) {
            if (action->isSeparator() || !action->isVisible()) continue;
            texts << action->text();
            if (checked && action->isChecked()) *checked << action->text();
        }
        return texts;
    }
};

}  // namespace

TEST_F(WindowMenu, ListsTheOpenWindowsInOrderAndChecksTheActiveOne) {
    ShowActive(&frame);
    std::unique_ptr<QMenu> menu(CreateWindowMenu(nullptr));
    frame.ConnectMenu(menu.get());
    EXPECT_EQ(Shown(menu.get()), (QStringList{"层叠(&C)", "平铺(&T)", "排列图标(&A)"}));
    EXPECT_FALSE(FindCommandAction(menu.get(), ID_WINDOW_TILE)->isEnabled());

    Document* first = OpenNew();
    first->SetTitle(QStringLiteral("凭证"));
    OpenNew()->SetTitle(QStringLiteral("报表"));
    QStringList checked;
    EXPECT_EQ(Shown(menu.get(), &checked),
              (QStringList{"层叠(&C)", "平铺(&T)", "排列图标(&A)", "&1 凭证", "&2 报表"}));
    EXPECT_EQ(checked, QStringList{"&2 报表"});
    EXPECT_TRUE(FindCommandAction(menu.get(), ID_WINDOW_TILE)->isEnabled());

    // Choosing an entry activates its window; showing the menu again lists each window once.
    Shown(menu.get());
    for (QAction* action : menu->actions())
        if (action->text() == QStringLiteral("&1 凭证")) action->trigger();
    EXPECT_EQ(frame.GetActiveDocument(), first);
    checked.clear();
    EXPECT_EQ(Shown(menu.get(), &checked).size(), 5);
    EXPECT_EQ(checked, QStringList{"&1 凭证"});

    // The window commands reach the MDI area: tiled windows share it side by side.
    FindCommandAction(menu.get(), ID_WINDOW_TILE)->trigger();
    const std::vector<ChildFrame*> frames = frame.GetChildFrames();
    EXPECT_FALSE(frames[0]->geometry().intersects(frames[1]->geometry()));
}

TEST(RecentFileList, KeepsTheFourLatestFilesOnceEachAndShowsThemInTheMenu) {
    for (const char* name : {"a.QXR", "b.QXR", "c.QXR", "a.QXR", "d.QXR", "e.QXR"})
        AddRecentFile(QStringLiteral("/home/u/") + QString::fromLatin1(name));
    EXPECT_EQ(RecentFiles(),
              (QStringList{"/home/u/e.QXR", "/home/u/d.QXR", "/home/u/a.QXR", "/home/u/c.QXR"}));
    RemoveRecentFile(QStringLiteral("/home/u/d.QXR"));

    QMenu menu;
    AddCommand(&menu, ID_FILE_SAVE, QStringLiteral("保存(&S)"));
    AddRecentFileItems(&menu);
    AddCommand(&menu, ID_APP_EXIT, QStringLiteral("退出(&X)"));
    emit menu.aboutToShow();
    QStringList shown;
    for (QAction* action : menu.actions())
        if (action->isVisible() && !action->isSeparator()) shown << action->text();
    // Each item shows the file's name, its tool tip the whole path.
    EXPECT_EQ(shown, (QStringList{"保存(&S)", "&1 e.QXR", "&2 a.QXR", "&3 c.QXR", "退出(&X)"}));
    EXPECT_EQ(menu.actions()[2]->toolTip(), QDir::toNativeSeparators("/home/u/a.QXR"));
    EXPECT_TRUE(menu.toolTipsVisible());
    EXPECT_EQ(CommandIdOf(menu.actions()[2]), ID_FILE_MRU_FILE1 + 1);

    // A name with "&" shows it, not a mnemonic; a very long one shows its ends.
    AddRecentFile(QStringLiteral("/home/u/R&D.QXR"));
    AddRecentFile(QStringLiteral("/home/u/") + QString(80, u'x') + QStringLiteral(".QXR"));
    emit menu.aboutToShow();
    EXPECT_EQ(menu.actions()[2]->text(), QStringLiteral("&2 R&&D.QXR"));
    const QString longText = menu.actions()[1]->text();
    EXPECT_TRUE(longText.startsWith(QStringLiteral("&1 xxx"))) << longText.toStdString();
    EXPECT_TRUE(longText.contains(QStringLiteral("..."))) << longText.toStdString();
    EXPECT_TRUE(longText.endsWith(QStringLiteral("xx.QXR"))) << longText.toStdString();
}
