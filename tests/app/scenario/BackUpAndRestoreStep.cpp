// In March the accountant backs the year file up onto a medium, keeps working, then restores the
// backup over the changed books: every row of every table of the year file comes back as it was
// when the backup was made, and the program logs him in again on the restored file.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QPlainTextEdit>

#include "ledger/vouchers/VoucherStore.h"
#include "platform/app/ChildFrame.h"
#include "platform/app/Message.h"
#include "platform/io/Paths.h"
#include "shell/app/CurrentSession.h"
#include "shell/app/SystemCommands.h"
#include "shell/backup/BackupRestoreDlg.h"
#include "shell/mainframe/QvMainFrm.h"
#include "tests/app/scenario/RestoredRows.h"
#include "tests/app/scenario/Scenario.h"
#include "tests/app/scenario/ScenarioData.h"
#include "tests/app/scenario/Steps.h"
#include "tests/support/DatabaseRows.h"
#include "tests/support/DialogDriving.h"
#include "tests/support/Screenshots.h"

using namespace platform::app;

namespace {

// The medium the copies go to: a folder of its own under the data root.
QString Medium() {
    return platform::io::DataRoot() + QStringLiteral("/备份介质");
}

QString TipText(const QWidget* dialog) {
    return qobject_cast<QPlainTextEdit*>(Control(dialog, CBackupRestoreDlg::kTipText))
        ->toPlainText();
}

// A voucher entered after the backup, which the restore takes away again.
void EnterAnAfterthought(Scenario& scenario) {
    VoucherHeaderRecord header;
    PrepareNewVoucher(header, QStringLiteral("20070320"), SessionOf(scenario.Db()));
    ASSERT_FALSE(header.CER.isEmpty());
    CVoucherLineArray lines;
    lines.Add({QStringLiteral("购买办公用品"), QStringLiteral("6602"), 1, 360, 0, QString()});
    lines.Add({QStringLiteral("购买办公用品"), QStringLiteral("1001"), -1, 360, 0, QString()});
    ASSERT_EQ(SaveVoucher(header, lines, SessionOf(scenario.Db())), 1);
    ASSERT_EQ(scenario.Count(QStringLiteral("Select Count(*) From P0 Where MRY='购买办公用品'")),
              2);
}

}  // namespace

void BackUpAndRestore(Scenario& scenario) {
    Scenario::SetToday(QDate(2007, 3, 20), QTime(17, 30));
    const QString yearFile = Scenario::YearPath(2007);
    ASSERT_TRUE(QDir().mkpath(Medium()));

    // The backup wants no document open: the windows are closed first. The administrator keeps
    // the backups.
    ScriptedMessages messages;
    for (ChildFrame* child : scenario.Frame()->GetChildFrames()) child->close();
    ASSERT_TRUE(scenario.Frame()->GetChildFrames().empty())
        << messages.Texts().join(u'\n').toStdString();
    ASSERT_TRUE(scenario.LogIn(2007));
    const DatabaseRows backedUp = ReadDatabaseRows(yearFile);
    ASSERT_GT(backedUp.at(QStringLiteral("P0")).size(), 0);

    // The backup: unload the year file beside itself, choose the medium, copy.
    const QString unit = scenario.Text(QStringLiteral("Select RTrim(NA) From SYSTAB"));
    const QString copy = Medium() + u'/' + unit + QStringLiteral("20070320_2007_kvd.bak");
    scenario.InDialog(shell::ID_BACKUP, [&](QWidget* dialog) {
        ASSERT_EQ(dialog->windowTitle(), QStringLiteral("数据备份"));
        ClickButton(dialog, IDOK);
        ASSERT_TRUE(TipText(dialog).contains(QStringLiteral("已成功地卸出数据")))
            << TipText(dialog).toStdString() << messages.Texts().join(u'\n').toStdString();
        WithModalDialog(
            [&] { ClickButton(dialog, CBackupRestoreDlg::kBrowseButton); },
            [&](QWidget* browser) { Scenario::AnswerFolderBrowser(browser, Medium()); });
        ClickButton(dialog, IDOK);
        EXPECT_TRUE(TipText(dialog).contains(QStringLiteral("备份成功")));
        ExpectScreenshot(dialog, QStringLiteral("tour-08-backup"));
        ClickButton(dialog, IDCANCEL);
    });
    EXPECT_EQ(FileBytes(copy), FileBytes(yearFile + QStringLiteral(".bak")))
        << QDir(Medium()).entryList(QDir::Files).join(u' ').toStdString();
    scenario.ExpectLogged(22, QStringLiteral("成功地进行了数据备份。"));

    // The bookkeeper goes on with the books after the backup.
    ASSERT_TRUE(scenario.LogInAs(scenario::Of(scenario::kBookkeeper.number)));
    EnterAnAfterthought(scenario);
    if (::testing::Test::HasFailure()) return;
    ASSERT_NE(ReadDatabaseRows(yearFile), backedUp);

    // The administrator restores the medium's archive; the program logs him in again.
    ASSERT_TRUE(scenario.LogIn(2007));
    messages.Clear();
    WithModalDialogs(
        [&] { ASSERT_TRUE(scenario.Command(shell::ID_RESTORE)); },
        {[&](QWidget* dialog) {
             ASSERT_EQ(dialog->windowTitle(), QStringLiteral("数据恢复"));
             WithModalDialog(
                 [&] { ClickButton(dialog, CBackupRestoreDlg::kBrowseButton); },
                 [&](QWidget* browser) { Scenario::AnswerFolderBrowser(browser, Medium()); });
             auto* list = qobject_cast<QComboBox*>(Control(dialog, CBackupRestoreDlg::kBackupList));
             ASSERT_EQ(list->count(), 1);
             EXPECT_EQ(list->currentText(), copy);
             const QString tip = TipText(dialog);
             EXPECT_TRUE(tip.contains(QStringLiteral("数据文件的主体：") + unit))
                 << tip.toStdString();
             EXPECT_TRUE(tip.contains(QStringLiteral("备份时间：2007年3月20日17时30分")))
                 << tip.toStdString();
             ClickButton(dialog, IDOK);
             EXPECT_EQ(messages.Texts(),
                       QStringList{QStringLiteral("数据恢复成功！\n  请退出重新注册。")});
             ClickButton(dialog, IDOK);  // "&S.重新注册"
         },
         [](QWidget* login) { Scenario::AnswerLogin(login, 2007); }});
    scenario.ExpectLogged(23, QStringLiteral("成功地进行了数据恢复"));

    // The program goes on with the restored file; every figure is found again, row by row.
    EXPECT_TRUE(scenario.App().endedWith.empty());
    ASSERT_NE(scenario.App().GetDataFileDatabase(), nullptr);
    ExpectRestoredRows(ReadDatabaseRows(yearFile), backedUp);
    EXPECT_EQ(scenario.Count(QStringLiteral("Select Count(*) From P0 Where MRY='购买办公用品'")),
              0);
}
