// The README's road to another account set, walked by keys: Alt+1 opens the login, whose list
// holds the account sets below its root folder. After the first start that root is the first
// account set's own folder, and its field takes no typing: Alt+B (浏览) with the folder above
// typed into the folder browser makes that the root, and every account set below it is listed.
// Another set there is clicked and opened with Alt+O; the next login starts from the same root,
// where the first set is one click away.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QTest>
#include <functional>

#include "shell/login/LoginDlg.h"
#include "shell/login/YearFileList.h"
#include "shell/mainframe/QvMainFrm.h"
#include "tests/app/scenario/RoadDriving.h"
#include "tests/app/scenario/Scenario.h"
#include "tests/support/DialogDriving.h"
#include "tests/support/ListDriving.h"
#include "tests/support/Waiting.h"

using namespace scenario;

namespace account_set_road {

QString Absolute(const QString& path) {
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

// The paths the login's list shows, as absolute paths.
QStringList ListedFiles(QWidget* login) {
    auto* files = dynamic_cast<CYearFileList*>(Control(login, CLoginDlg::kFileList));
    QStringList listed;
    if (files)
        for (int row = 0; row < files->GetItemCount(); ++row)
            listed << Absolute(files->GetItemText(row, 2));
    return listed;
}

QString RootFolder(QWidget* login) {
    return LineEdit(login, CLoginDlg::kRootFolderEdit)->text();
}

// Alt+1 in the main window: the login, handed to `drive`, which closes it.
void InTheLogin(Scenario& scenario, const std::function<void(QWidget*)>& drive) {
    WithModalDialog(
        [&] {
            ShowActive(scenario.Frame());
            QTest::keyClick(scenario.Frame(), Qt::Key_1, Qt::AltModifier);
        },
        [&](QWidget* login) {
            ASSERT_NE(qobject_cast<CLoginDlg*>(login), nullptr) << "not the login";
            drive(login);
        });
}

// In the login: Alt+B, the folder typed into the folder browser, Enter: the new root, whose years
// are listed, 2007 chosen.
void BrowseTo(QWidget* login, const QString& root) {
    WithModalDialog([&] { PressAlt(login, Qt::Key_B); },
                    [&](QWidget* browser) { TypeFolderAndEnter(browser, root); });
    EXPECT_EQ(Absolute(RootFolder(login)), Absolute(root));
    EXPECT_EQ(qobject_cast<QComboBox*>(Control(login, CLoginDlg::kYearBox))->currentText(),
              QStringLiteral("2007"));
}

// In the login: the year file's row clicked, Alt+O (the operator logged in is proposed, and he
// has no password).
void LogInTo(QWidget* login, const QString& file) {
    const int row = int(ListedFiles(login).indexOf(Absolute(file)));
    ASSERT_GE(row, 0) << ListedFiles(login).join(u' ').toStdString();
    auto* files = dynamic_cast<CYearFileList*>(Control(login, CLoginDlg::kFileList));
    ClickRow(*files, row);
    EXPECT_TRUE(qobject_cast<QComboBox*>(Control(login, CLoginDlg::kOperatorBox))
                    ->currentText()
                    .startsWith(QStringLiteral("101 ")));
    PressAlt(login, Qt::Key_O);
    QTRY_VERIFY(!login->isVisible());
}

TEST(TheAccountSetRoad, ListsTheAccountSetsBelowTheRootThatTheFolderBrowserChose) {
    Scenario scenario;
    ASSERT_TRUE(scenario.Start());
    const QString first = Scenario::YearPath(2007);
    const QString dataRoot = QFileInfo(Scenario::SetFolder()).absolutePath();
    // A branch's account set beside the first one, made by 系统 → 建立新年度数据文件.
    const QString branch = dataRoot + QStringLiteral("/分公司");
    ASSERT_TRUE(QDir().mkpath(branch));
    ASSERT_TRUE(scenario.MakeYearFile(branch, 2007));
    const QString second = branch + QStringLiteral("/2007.kvd");
    ASSERT_EQ(Absolute(scenario.App().GetSession().GetFilePath()), Absolute(first));

    // Alt+1: the root is the first account set's own folder, where 新建 made it, and its field
    // takes no typing; Alt+B to the folder above, Enter: both sets are listed; the branch's
    // clicked, Alt+O.
    InTheLogin(scenario, [&](QWidget* login) {
        QLineEdit* root = LineEdit(login, CLoginDlg::kRootFolderEdit);
        EXPECT_EQ(Absolute(root->text()), Absolute(Scenario::SetFolder()));
        EXPECT_TRUE(root->isReadOnly());
        EXPECT_EQ(ListedFiles(login), QStringList{Absolute(first)});
        BrowseTo(login, dataRoot);
        const QStringList listed = ListedFiles(login);
        EXPECT_TRUE(listed.contains(Absolute(first)) && listed.contains(Absolute(second)))
            << listed.join(u' ').toStdString();
        LogInTo(login, second);
    });
    EXPECT_EQ(Absolute(scenario.App().GetSession().GetFilePath()), Absolute(second));

    // The next login starts from that root: the first set is clicked, Alt+O.
    InTheLogin(scenario, [&](QWidget* login) {
        EXPECT_EQ(Absolute(RootFolder(login)), Absolute(dataRoot));
        LogInTo(login, first);
    });
    EXPECT_EQ(Absolute(scenario.App().GetSession().GetFilePath()), Absolute(first));
}

}  // namespace account_set_road
