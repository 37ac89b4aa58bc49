// The README's road through backup and restore, walked by menus and keys as operator 101: 系统 →
// 数据备份 unloads the year file (卸出数据), the folder browser (浏览) is given the medium's folder
// by keys, and 拷贝 copies the archive there; the books change; 系统 → 数据恢复 offers nothing
// before 浏览, then lists the medium's archive, 恢复数据 restores it (the replaced file kept beside
// it), and 重新注册 leads to the login. The year file holds again, row by row, what was backed up.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QPlainTextEdit>

#include "platform/app/MessageCodes.h"
#include "platform/io/Paths.h"
#include "shell/backup/BackupRestoreDlg.h"
#include "shell/login/LoginDlg.h"
#include "shell/mainframe/QvMainFrm.h"
#include "shell/yearfiles/YearFileBuilds.h"
#include "shell/yearfiles/YearFileInfoDlg.h"
#include "tests/app/scenario/RestoredRows.h"
#include "tests/app/scenario/RoadDriving.h"
#include "tests/app/scenario/Scenario.h"
#include "tests/app/scenario/ScenarioData.h"
#include "tests/app/scenario/Steps.h"
#include "tests/support/DatabaseRows.h"
#include "tests/support/DialogDriving.h"
#include "tests/support/MenuDriving.h"
#include "tests/support/Waiting.h"

using namespace scenario;

namespace backup_road {

const QString kSystem = QStringLiteral("系统(&X)");

QString TipText(const QWidget* dialog) {
    return qobject_cast<QPlainTextEdit*>(Control(dialog, CBackupRestoreDlg::kTipText))
        ->toPlainText();
}

QString Supervisor(Scenario& scenario) {
    return scenario.Text(QStringLiteral("Select RTrim(KJ) From SYSTAB"));
}

TEST(TheBackupRoad, CopiesTheYearFileToAMediumAndRestoresItFromThere) {
    Scenario scenario;
    ASSERT_TRUE(scenario.Start());
    SetUpTheBooks(scenario);
    ASSERT_FALSE(::testing::Test::HasFailure());
    Scenario::SetToday(QDate(2007, 3, 20), QTime(17, 30));
    ASSERT_TRUE(LogInByMenu(scenario, QStringLiteral("101")));
    CQvMainFrm* main = scenario.Frame();
    const QString yearFile = Scenario::YearPath(2007);
    const QString medium = platform::io::DataRoot() + QStringLiteral("/备份介质");
    ASSERT_TRUE(QDir().mkpath(medium));
    const DatabaseRows backedUp = ReadDatabaseRows(yearFile);
    const QString supervisor = Supervisor(scenario);
    scenario.Messages().Clear();

    // 系统 → 数据备份: Alt+S (卸出数据); Alt+B (浏览), the medium's folder, Enter; Alt+S (拷贝);
    // Alt+X.
    WithModalDialog(
        [&] {
            ASSERT_TRUE(ChooseMenuItem(main, {kSystem, QStringLiteral("数据备份 ...")}));
        },
        [&](QWidget* dialog) {
            ASSERT_EQ(dialog->windowTitle(), QStringLiteral("数据备份"));
            PressAlt(dialog, Qt::Key_S);
            QTRY_VERIFY(TipText(dialog).contains(QStringLiteral("已成功地卸出数据")));
            WithModalDialog([&] { PressAlt(dialog, Qt::Key_B); },
                            [&](QWidget* browser) { TypeFolderAndEnter(browser, medium); });
            PressAlt(dialog, Qt::Key_S);
            QTRY_VERIFY(TipText(dialog).contains(QStringLiteral("备份成功")));
            PressAlt(dialog, Qt::Key_X);
            QTRY_VERIFY(!dialog->isVisible());
        });
    EXPECT_EQ(scenario.Messages().Texts(), QStringList{});
    const QString copy = medium + u'/' + Of(kUnitName) + QStringLiteral("20070320_2007_kvd.bak");
    ASSERT_TRUE(QFileInfo::exists(copy))
        << QDir(medium).entryList(QDir::Files).join(u' ').toStdString();
    EXPECT_EQ(FileBytes(copy), FileBytes(yearFile + QStringLiteral(".bak")));

    // The books change after the backup: 系统 → 年度文件信息, another chief accountant, Alt+S.
    WithModalDialog(
        [&] {
            ASSERT_TRUE(ChooseMenuItem(main, {kSystem, QStringLiteral("年度文件信息 ...")}));
        },
        [](QWidget* dialog) {
            Retype(dialog, CYearFileInfoDlg::kSupervisor, QStringLiteral("赵主管"));
            PressAlt(dialog, Qt::Key_S);
            QTRY_VERIFY(!dialog->isVisible());
        });
    ASSERT_EQ(Supervisor(scenario), QStringLiteral("赵主管"));

    // 系统 → 数据恢复: 恢复数据 is grey until Alt+B (浏览) has found the medium's archives; Alt+S
    // (恢复数据), "数据恢复成功！…" answered; Alt+S (重新注册); Alt+O in the login.
    const int used = WithModalDialogs(
        [&] {
            ASSERT_TRUE(ChooseMenuItem(main, {kSystem, QStringLiteral("数据恢复 ...")}));
        },
        {[&](QWidget* dialog) {
             ASSERT_EQ(dialog->windowTitle(), QStringLiteral("数据恢复"));
             auto* ok = qobject_cast<QAbstractButton*>(Control(dialog, platform::app::IDOK));
             EXPECT_FALSE(ok->isEnabled());
             WithModalDialog([&] { PressAlt(dialog, Qt::Key_B); },
                             [&](QWidget* browser) { TypeFolderAndEnter(browser, medium); });
             auto* list = qobject_cast<QComboBox*>(Control(dialog, CBackupRestoreDlg::kBackupList));
             ASSERT_EQ(list->count(), 1);
             EXPECT_EQ(list->currentText(), copy);
             EXPECT_TRUE(
                 TipText(dialog).contains(QStringLiteral("数据文件的主体：") + Of(kUnitName)))
                 << TipText(dialog).toStdString();
             EXPECT_EQ(ok->text(), QStringLiteral("&S.恢复数据"));
             PressAlt(dialog, Qt::Key_S);
             QTRY_COMPARE(scenario.Messages().Texts(),
                          QStringList{QStringLiteral("数据恢复成功！\n  请退出重新注册。")});
             EXPECT_EQ(ok->text(), QStringLiteral("&S.重新注册"));
             PressAlt(dialog, Qt::Key_S);
         },
         [](QWidget* login) {
             ASSERT_NE(qobject_cast<CLoginDlg*>(login), nullptr);
             PressAlt(login, Qt::Key_O);
         }});
    EXPECT_EQ(used, 2);

    // The year file is the backed-up one again, the replaced one lies beside it.
    ASSERT_NE(scenario.App().GetDataFileDatabase(), nullptr);
    EXPECT_EQ(scenario.App().GetSession().GetOperatorNo(), QStringLiteral("101"));
    EXPECT_EQ(Supervisor(scenario), supervisor);
    ExpectRestoredRows(ReadDatabaseRows(yearFile), backedUp);
    EXPECT_EQ(Scenario::FileRows(PreRestoreCopyPath(yearFile),
                                 QStringLiteral("SELECT RTRIM(KJ) FROM SYSTAB")),
              (std::vector<QVariantList>{{QStringLiteral("赵主管")}}));
}

}  // namespace backup_road
