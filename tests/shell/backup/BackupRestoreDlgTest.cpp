// Dialog 817 driven as a user drives it: unloading and copying a backup, browsing for the folder,
// listing the usable archives of a folder, restoring, and the refusals that keep the data file.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include "core/data/ParamRow.h"
#include "platform/io/BackupMedium.h"
#include "platform/io/Paths.h"
#include "shell/backup/BackupRestoreDlg.h"
#include "shell/backup/CommonFileBox.h"
#include "shell/backup/DataFileReorganization.h"
#include "shell/backup/DataFileRestore.h"
#include "shell/backup/QvMDBBak.h"
#include "shell/yearfiles/YearFileBuilds.h"
#include "tests/shell/backup/BackupFixture.h"
#include "tests/support/DatabaseRows.h"
#include "tests/support/DialogDriving.h"
#include "tests/support/DiskFaultRuns.h"
#include "tests/support/OtherProgram.h"
#include "tests/support/PlantedLinks.h"

namespace {

using platform::app::IDCANCEL;
using platform::app::IDNO;
using platform::app::IDOK;
using platform::app::IDYES;
using platform::db::test::FailingDisk;

class BackupRestoreDlgTest : public BackupFixture {
protected:
    void RememberFolder(const QString& folder) {
        CParamRow row;
        row.Set(9006, 1, QString(), folder);
        CParamRow().InsertParam(row, app.GetParamDatabase(), platform::db::Database::FailOnError);
    }
    QString RememberedFolder() { return CParamRow(app.GetParamDatabase()).GetValueText(9006, 1); }

    static QString Text(const QWidget* dialog, int id) {
        QWidget* control = Control(dialog, id);
        if (auto* edit = qobject_cast<QLineEdit*>(control)) return edit->text();
        if (auto* text = qobject_cast<QPlainTextEdit*>(control)) return text->toPlainText();
        if (auto* button = qobject_cast<QPushButton*>(control)) return button->text();
        if (auto* label = qobject_cast<QLabel*>(control)) return label->text();
        return {};
    }
    static QStringList Items(const QWidget* dialog) {
        auto* list = qobject_cast<QComboBox*>(Control(dialog, CBackupRestoreDlg::kBackupList));
        QStringList items;
        for (int i = 0; list && i < list->count(); ++i) items << list->itemText(i);
        return items;
    }

    // Presses the browse button and picks the folder in the folder browser.
    static void BrowseTo(QWidget* dialog, const QString& folder) {
        WithModalDialog([&] { ClickButton(dialog, CBackupRestoreDlg::kBrowseButton); },
                        [&](QWidget* browser) {
                            qobject_cast<QLineEdit*>(Control(browser, 1013))->setText(folder);
                            ClickButton(browser, IDOK);
                        });
    }

    // An archive of the year file as it is now, under the path.
    void Backup(const QString& path) {
        ASSERT_TRUE(CQvMDBBak(app.GetDataFileDatabase()).SaveToFile(path));
    }
};

TEST_F(BackupRestoreDlgTest, BackupUnloadsThenCopiesADatedArchiveIntoTheRememberedFolder) {
    const QString folder = Folder(QStringLiteral("备份盘"));
    RememberFolder(folder);  // without a final separator
    CBackupRestoreDlg dialog(CBackupRestoreDlg::kBackup);
    ShowActive(&dialog);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("数据备份"));
    EXPECT_EQ(Text(&dialog, IDOK), QStringLiteral("&S.卸出数据"));
    EXPECT_EQ(Text(&dialog, CBackupRestoreDlg::kTargetPath),
              YearPath(2007) + QStringLiteral(".bak"));
    EXPECT_EQ(Text(&dialog, CBackupRestoreDlg::kFolderText), app.Folder() + u'/');
    EXPECT_TRUE(
        Text(&dialog, CBackupRestoreDlg::kTipText).startsWith(QStringLiteral("    备份数据前")));
    EXPECT_FALSE(Control(&dialog, CBackupRestoreDlg::kBackupList)->isVisible());
    EXPECT_FALSE(Control(&dialog, CBackupRestoreDlg::kBrowseButton)->isEnabled());

    ClickButton(&dialog, IDOK);
    EXPECT_EQ(dialog.GetStep(), CBackupRestoreDlg::kUnloaded);
    EXPECT_TRUE(QFile::exists(YearPath(2007) + QStringLiteral(".bak")));
    const QString target = folder + QStringLiteral("/U20070510_2007_kvd.bak");
    EXPECT_EQ(Text(&dialog, CBackupRestoreDlg::kTargetPath), target);
    EXPECT_EQ(Text(&dialog, IDOK), QStringLiteral("&S.拷贝"));
    EXPECT_TRUE(Text(&dialog, CBackupRestoreDlg::kTipText)
                    .startsWith(QStringLiteral("    已成功地卸出数据！")));
    EXPECT_TRUE(Text(&dialog, CBackupRestoreDlg::kTipText)
                    .contains(QStringLiteral("系统为您默认“%1/”，").arg(folder)));
    EXPECT_TRUE(Control(&dialog, CBackupRestoreDlg::kBrowseButton)->isEnabled());
    EXPECT_EQ(Text(&dialog, IDCANCEL), QStringLiteral("&X.取消"));

    ClickButton(&dialog, IDOK);
    EXPECT_EQ(dialog.GetStep(), CBackupRestoreDlg::kCopied);
    EXPECT_EQ(Text(&dialog, IDCANCEL), QStringLiteral("&X.关闭"));
    EXPECT_EQ(FileBytes(target), FileBytes(YearPath(2007) + QStringLiteral(".bak")));
    EXPECT_TRUE(
        Text(&dialog, CBackupRestoreDlg::kTipText).startsWith(QStringLiteral("    备份成功")));

    // Copying again asks before replacing the copy; No keeps it.
    messages.Answer(IDNO).Answer(IDYES);
    ClickButton(&dialog, IDOK);
    ClickButton(&dialog, IDOK);
    EXPECT_EQ(messages.Texts(),
              (QStringList{QStringLiteral("“%1”已存在，覆盖它吗？").arg(target),
                           QStringLiteral("“%1”已存在，覆盖它吗？").arg(target)}));
    using Row = std::pair<int, QString>;
    EXPECT_EQ(LogRows(), (std::vector<Row>{{22, QStringLiteral("成功地进行了数据备份。")},
                                           {22, QStringLiteral("成功地进行了数据备份。")}}));
    EXPECT_TRUE(dialog.isVisible());
}

TEST_F(BackupRestoreDlgTest, WithoutARememberedFolderTheCopyGoesToTheDefaultMedium) {
    // No removable volume is mounted for the test's user: the folder "备份" under the data root.
    const QString medium = platform::io::DataRoot() + QStringLiteral("/备份/");
    QDir(medium).removeRecursively();
    EXPECT_EQ(CBackupRestoreDlg::DefaultFolder(), medium);
    EXPECT_TRUE(QFileInfo(medium).isDir());  // made on first use

    CBackupRestoreDlg dialog(CBackupRestoreDlg::kBackup);
    ShowActive(&dialog);
    auto* target = qobject_cast<QLineEdit*>(Control(&dialog, CBackupRestoreDlg::kTargetPath));
    EXPECT_TRUE(target->isReadOnly());
    EXPECT_EQ(target->palette().color(QPalette::Base), target->palette().color(QPalette::Window));
    ClickButton(&dialog, IDOK);
    const QString tip = Text(&dialog, CBackupRestoreDlg::kTipText);
    EXPECT_TRUE(tip.contains(QStringLiteral("系统为您默认“%1”，").arg(medium)))
        << tip.toStdString();
    EXPECT_FALSE(tip.contains(QStringLiteral("软盘")));
    ClickButton(&dialog, IDOK);
    EXPECT_TRUE(messages.Texts().isEmpty()) << messages.Texts().join(u'|').toStdString();
    EXPECT_EQ(dialog.GetStep(), CBackupRestoreDlg::kCopied);
    EXPECT_EQ(FileBytes(medium + QStringLiteral("U20070510_2007_kvd.bak")),
              FileBytes(YearPath(2007) + QStringLiteral(".bak")));
}

TEST(BackupMedium, AFolderThatIsNoMountPointIsNoVolume) {
    QTemporaryDir base;
    QDir(base.path()).mkpath(QStringLiteral("U盘"));  // an empty mount point left behind
    EXPECT_EQ(platform::io::BackupMediumFolder({base.path(), base.path() + "/无此目录"}),
              platform::io::DataRoot() + QStringLiteral("/备份/"));
}

TEST_F(BackupRestoreDlgTest, CopyingIntoAMissingFolderKeepsTheStep) {
    CBackupRestoreDlg dialog(CBackupRestoreDlg::kBackup);
    ShowActive(&dialog);
    ClickButton(&dialog, IDOK);
    // No folder remembered: the medium's default.
    EXPECT_EQ(Text(&dialog, CBackupRestoreDlg::kTargetPath),
              CBackupRestoreDlg::DefaultFolder() + QStringLiteral("U20070510_2007_kvd.bak"));

    const QString missing = app.Folder() + QStringLiteral("/无此目录/");
    RememberFolder(missing);
    CBackupRestoreDlg again(CBackupRestoreDlg::kBackup);
    ShowActive(&again);
    ClickButton(&again, IDOK);
    ClickButton(&again, IDOK);
    EXPECT_EQ(messages.Texts(), QStringList{QStringLiteral("“%1”不存在！").arg(missing)});
    EXPECT_EQ(messages.Shown()[0].icon, platform::app::MB_ICONEXCLAMATION);
    EXPECT_EQ(again.GetStep(), CBackupRestoreDlg::kUnloaded);
    EXPECT_TRUE(LogRows().empty());
}

TEST_F(BackupRestoreDlgTest, BrowsingChoosesAndRemembersTheFolder) {
    const QString folder = Folder(QStringLiteral("介质"));
    CBackupRestoreDlg dialog(CBackupRestoreDlg::kBackup);
    ShowActive(&dialog);
    ClickButton(&dialog, IDOK);
    BrowseTo(&dialog, folder);
    EXPECT_EQ(Text(&dialog, CBackupRestoreDlg::kFolderText), folder + u'/');
    EXPECT_EQ(Text(&dialog, CBackupRestoreDlg::kTargetPath),
              folder + QStringLiteral("/U20070510_2007_kvd.bak"));
    EXPECT_EQ(RememberedFolder(), folder + u'/');
}

TEST_F(BackupRestoreDlgTest, RestoreListsTheUsableArchivesAndRestoresTheSelectedOne) {
    const QString folder = Folder(QStringLiteral("介质"));
    const QString good = folder + QStringLiteral("/U20070510_2007_kvd.bak");
    Backup(good);
    Folder(QStringLiteral("介质/下级"));
    Backup(folder + QStringLiteral("/下级/A_2007_KVD.bak"));
    // Never listed: another data year, a title that does not end in the extension, no archive.
    {
        CQvMDBBak otherYear(app.GetDataFileDatabase());
        otherYear.m_year = 2008;
        ASSERT_TRUE(otherYear.SaveToFile(folder + QStringLiteral("/U20080510_2008_kvd.bak")));
    }
    Backup(folder + QStringLiteral("/notes.bak"));
    QFile(folder + QStringLiteral("/text_kvd.bak")).open(QIODevice::WriteOnly);
    const DatabaseRows kept = KeptRows();
    Db().Execute(QStringLiteral("DELETE FROM P1 WHERE KNO='1002'"));
    const DatabaseRows changed = KeptRows();

    CBackupRestoreDlg dialog(CBackupRestoreDlg::kRestore);
    ShowActive(&dialog);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("数据恢复"));
    EXPECT_FALSE(Control(&dialog, IDOK)->isEnabled());
    EXPECT_FALSE(Control(&dialog, CBackupRestoreDlg::kTargetPath)->isVisible());
    EXPECT_EQ(Text(&dialog, CBackupRestoreDlg::kFolderText), CBackupRestoreDlg::DefaultFolder());

    BrowseTo(&dialog, folder);
    EXPECT_EQ(Items(&dialog), (QStringList{good, folder + QStringLiteral("/下级/A_2007_KVD.bak")}));
    EXPECT_TRUE(Control(&dialog, IDOK)->isEnabled());
    EXPECT_FALSE(Control(&dialog, CBackupRestoreDlg::kBrowseButton)->isEnabled());
    EXPECT_EQ(Text(&dialog, IDOK), QStringLiteral("&S.恢复数据"));
    const QString tip = Text(&dialog, CBackupRestoreDlg::kTipText);
    EXPECT_TRUE(tip.startsWith(QStringLiteral("    这是一个可用备份件：")));
    for (const QString& line :
         {QStringLiteral("    原始数据文件名：") + YearPath(2007),
          QStringLiteral("    数据文件的主体：U"), QStringLiteral("    原备份人：管理员(101)"),
          QStringLiteral("    备份时间：2007年5月10日9时5分")})
        EXPECT_TRUE(tip.contains(line)) << line.toStdString();
    EXPECT_TRUE(messages.Texts().isEmpty()) << messages.Texts().join(u'\n').toStdString();

    ClickButton(&dialog, IDOK);
    EXPECT_EQ(messages.Texts(), QStringList{QStringLiteral("数据恢复成功！\n  请退出重新注册。")});
    EXPECT_EQ(dialog.GetStep(), CBackupRestoreDlg::kRestored);
    EXPECT_EQ(Text(&dialog, IDOK), QStringLiteral("&S.重新注册"));
    EXPECT_FALSE(Control(&dialog, IDCANCEL)->isEnabled());
    EXPECT_FALSE(Control(&dialog, CBackupRestoreDlg::kBackupList)->isEnabled());
    EXPECT_EQ(KeptRows(), kept);
    EXPECT_TRUE(app.GetDataFileDatabase()->IsOpen());
    // The copy taken before the restore has its own name and the rows before it.
    EXPECT_EQ(ReadDatabaseRows(PreRestoreCopyPath(YearPath(2007)))[QStringLiteral("P1")],
              changed.at(QStringLiteral("P1")));
    EXPECT_EQ(LogRows(),
              (std::vector<std::pair<int, QString>>{{23, QStringLiteral("成功地进行了数据恢复")}}));

    ClickButton(&dialog, IDOK);
    EXPECT_EQ(dialog.result(), IDOK);
    EXPECT_FALSE(dialog.isVisible());
}

TEST_F(BackupRestoreDlgTest, TheCopyBeforeARestoreNeverReplacesTheArchive) {
    // The unload archive lies beside the data file under the name "<file>.bak".
    const QString unloaded = YearPath(2007) + QStringLiteral(".bak");
    Backup(unloaded);
    const QByteArray archive = FileBytes(unloaded);
    Db().Execute(QStringLiteral("DELETE FROM P1"));

    ASSERT_TRUE(RestoreDataFile(app, unloaded));
    EXPECT_EQ(FileBytes(unloaded), archive);
    EXPECT_EQ(ReadDatabaseRows(YearPath(2007))[QStringLiteral("P1")].size(), 2);
    EXPECT_TRUE(
        ReadDatabaseRows(PreRestoreCopyPath(YearPath(2007)))[QStringLiteral("P1")].isEmpty());
}

// Links planted under the names a backup and a restore write beside the year's file: the unloaded
// archive, the copy kept before the restore, the rebuilt file and its journal. The backup and the
// restore succeed, each of those names holds what the program wrote there, and nothing is written
// through a link.
TEST_F(BackupRestoreDlgTest, TheNamesOfABackupAndARestoreAreNeverWrittenThroughALink) {
    PlantedLinks links(app.Folder() + QStringLiteral("/elsewhere"));
    const QString unloaded = YearPath(2007) + QStringLiteral(".bak");
    for (const QString& name : {unloaded, PreRestoreCopyPath(YearPath(2007)),
                                YearPath(2007) + QStringLiteral(".restoring"),
                                YearPath(2007) + QStringLiteral(".restoring-journal")})
        links.ToFile(name);
    const DatabaseRows kept = KeptRows();
    {
        CBackupRestoreDlg dialog(CBackupRestoreDlg::kBackup);
        ShowActive(&dialog);
        ClickButton(&dialog, IDOK);
        EXPECT_EQ(dialog.GetStep(), CBackupRestoreDlg::kUnloaded);
    }
    EXPECT_FALSE(PlantedLinks::IsLink(unloaded));
    const QString folder = Folder(QStringLiteral("介质"));
    ASSERT_TRUE(QFile::copy(unloaded, folder + QStringLiteral("/U20070510_2007_kvd.bak")));
    Db().Execute(QStringLiteral("DELETE FROM P1"));
    const DatabaseRows changed = KeptRows();

    CBackupRestoreDlg dialog(CBackupRestoreDlg::kRestore);
    ShowActive(&dialog);
    BrowseTo(&dialog, folder);
    ClickButton(&dialog, IDOK);
    EXPECT_EQ(messages.Texts(), QStringList{QStringLiteral("数据恢复成功！\n  请退出重新注册。")});
    EXPECT_EQ(KeptRows(), kept);
    EXPECT_FALSE(PlantedLinks::IsLink(PreRestoreCopyPath(YearPath(2007))));
    EXPECT_EQ(ReadDatabaseRows(PreRestoreCopyPath(YearPath(2007)))[QStringLiteral("P1")],
              changed.at(QStringLiteral("P1")));
    links.ExpectUntouched();
}

TEST_F(BackupRestoreDlgTest, AnotherIdentityAnsweredNoLeavesTheFileByteForByte) {
    const QString folder = Folder(QStringLiteral("介质"));
    Db().Execute(QStringLiteral("UPDATE SYSTAB SET AN='ID-2'"));
    Backup(folder + QStringLiteral("/U20070510_2007_kvd.bak"));
    Db().Execute(QStringLiteral("UPDATE SYSTAB SET AN='ID-1'"));
    const QByteArray before = FileBytes(YearPath(2007));

    CBackupRestoreDlg dialog(CBackupRestoreDlg::kRestore);
    ShowActive(&dialog);
    BrowseTo(&dialog, folder);
    messages.Answer(IDNO);
    ClickButton(&dialog, IDOK);
    EXPECT_EQ(messages.Texts(), QStringList{QStringLiteral(
                                    "当前数据文件的标识码为：“ID-1”，\n备份件的标识码为：“ID-2”，\n"
                                    "两者不一致！\n用备份件替换当前数据文件吗？")});
    EXPECT_EQ(messages.Shown()[0].buttons, platform::app::MB_YESNO | platform::app::MB_DEFBUTTON2);
    EXPECT_EQ(FileBytes(YearPath(2007)), before);
    EXPECT_TRUE(app.GetDataFileDatabase()->IsOpen());
    EXPECT_EQ(dialog.GetStep(), CBackupRestoreDlg::kRestoreStart);
    EXPECT_TRUE(LogRows().empty());

    messages.Clear();
    messages.Answer(IDYES);
    ClickButton(&dialog, IDOK);
    EXPECT_EQ(dialog.GetStep(), CBackupRestoreDlg::kRestored);
    EXPECT_EQ(app.GetSession().GetIdentityCode(), QStringLiteral("ID-2"));
}

TEST_F(BackupRestoreDlgTest, AFailedRestoreSaysSoAndKeepsTheFileOpen) {
    const QString folder = Folder(QStringLiteral("介质"));
    // An archive without operators would leave a file nobody can log in to.
    Db().Execute(QStringLiteral("DELETE FROM OPR"));
    Backup(folder + QStringLiteral("/U20070510_2007_kvd.bak"));
    Db().Execute(QStringLiteral("INSERT INTO OPR(OPNO,NA,PSD) VALUES('101','管理员','')"));
    const QByteArray before = FileBytes(YearPath(2007));

    CBackupRestoreDlg dialog(CBackupRestoreDlg::kRestore);
    ShowActive(&dialog);
    BrowseTo(&dialog, folder);
    ClickButton(&dialog, IDOK);
    EXPECT_EQ(messages.Texts(),
              QStringList{QStringLiteral("数据恢复失败！\n  系统将试图复原原数据！")});
    EXPECT_EQ(messages.Shown()[0].icon, platform::app::MB_ICONSTOP);
    EXPECT_EQ(FileBytes(YearPath(2007)), before);
    EXPECT_TRUE(app.GetDataFileDatabase()->IsOpen());
    EXPECT_EQ(dialog.GetStep(), CBackupRestoreDlg::kRestoreStart);
    EXPECT_EQ(LogRows(),
              (std::vector<std::pair<int, QString>>{{23, QStringLiteral("数据恢复失败。")}}));
}

// Another program (a tool that does not look at the year's lock) is changing the year's file as
// the restore comes to replace it: its journal stands beside the file. The restore never puts the
// archive's file beside that journal, which the engine would play back into it; it says why,
// and the file with the other program's change and the journal stay.
TEST_F(BackupRestoreDlgTest, ARestoreNeverReplacesAFileBesideTheJournalOfAChangeUnderWay) {
    const QString folder = Folder(QStringLiteral("介质"));
    Backup(folder + QStringLiteral("/U20070510_2007_kvd.bak"));
    const QString journal = YearPath(2007) + QStringLiteral("-journal");
    OtherProgram other(YearPath(2007));
    ASSERT_TRUE(other.Run("BEGIN; INSERT INTO P1 VALUES('1003',1,1.5,2.5,'另一程序')"));
    ASSERT_GT(QFileInfo(journal).size(), 0);
    // The other program's change is committed while the user reads what failed.
    messages.Answer(IDOK, [&] { EXPECT_TRUE(other.Run("COMMIT")); });

    CBackupRestoreDlg dialog(CBackupRestoreDlg::kRestore);
    ShowActive(&dialog);
    BrowseTo(&dialog, folder);
    ClickButton(&dialog, IDOK);
    ASSERT_EQ(messages.Texts().size(), 2) << messages.Texts().join(u'|').toStdString();
    const QStringList lines = messages.Texts()[0].split(u'\n');
    EXPECT_EQ(lines[0], QStringLiteral("删除当前数据文件失败！"));
    ASSERT_GE(lines.size(), 3) << messages.Texts()[0].toStdString();
    EXPECT_TRUE(lines[2].endsWith(journal)) << lines[2].toStdString();
    EXPECT_EQ(messages.Texts()[1], QStringLiteral("数据恢复失败！\n  系统将试图复原原数据！"));
    EXPECT_EQ(dialog.GetStep(), CBackupRestoreDlg::kRestoreStart);
    EXPECT_TRUE(app.GetDataFileDatabase()->IsOpen());
    EXPECT_EQ(ReadDatabaseRows(YearPath(2007))[QStringLiteral("P1")].size(), 3);
}

// Every write of a restore, the close of the rebuilt file included, failed in turn: each run
// either puts the whole rebuilt file in the data file's place or says that it failed and why, the
// file as it was and open again; none leaves the rebuilt file behind.
TEST_F(BackupRestoreDlgTest, ARestoreTheDiskFailsIsToldWithItsCauseAndKeepsTheFile) {
    const QString folder = Folder(QStringLiteral("介质"));
    Backup(folder + QStringLiteral("/U20070510_2007_kvd.bak"));
    const DatabaseRows archived = KeptRows();
    Db().Execute(QStringLiteral("DELETE FROM P1 WHERE KNO='1002'"));
    app.GetSession().CloseDatabase();
    const DatabaseRows before = ReadDatabaseRows(YearPath(2007));
    const QByteArray original = FileBytes(YearPath(2007));
    ASSERT_TRUE(ReopenDataFile(app.GetSession(), YearPath(2007)));
    const QString rebuilt = YearPath(2007) + QStringLiteral(".restoring");
    const QStringList failures = {QStringLiteral("创建当前年度数据文件失败！"),
                                  QStringLiteral("删除当前数据文件失败！")};
    FailingDisk disk(FailingDisk::Calls::WritesAndDeletes);
    int told = 0;
    // The dialog is ready to restore before the disk fails: choosing the folder writes only the
    // program's parameters. After a restore that failed it is still at its first step with the
    // archive chosen, and the next run presses OK again, as a person would; only a restore that
    // succeeded needs the dialog opened anew.
    std::unique_ptr<CBackupRestoreDlg> dialog;
    platform::db::test::FailEachCall(
        disk,
        [&] {
            const bool again = dialog && dialog->GetStep() == CBackupRestoreDlg::kRestoreStart;
            if (!again) dialog.reset();
            app.GetSession().CloseDatabase();
            ASSERT_TRUE(PutFileBack(YearPath(2007), original));
            ASSERT_TRUE(ReopenDataFile(app.GetSession(), YearPath(2007)));
            if (!again) {
                dialog = std::make_unique<CBackupRestoreDlg>(CBackupRestoreDlg::kRestore);
                ShowActive(dialog.get());
                BrowseTo(dialog.get(), folder);
            }
            messages.Clear();
        },
        [&] { ClickButton(dialog.get(), IDOK); },
        [&](FailingDisk::Fault fault) {
            EXPECT_EQ(platform::db::test::WholeFileFaults(YearPath(2007)), QString());
            EXPECT_FALSE(QFileInfo::exists(rebuilt));
            EXPECT_FALSE(QFileInfo::exists(rebuilt + QStringLiteral("-journal")));
            ASSERT_NE(app.GetDataFileDatabase(), nullptr);
            EXPECT_TRUE(app.GetDataFileDatabase()->IsOpen());
            const QStringList texts = platform::db::test::WithoutLogNote(messages.Texts());
            if (texts == QStringList{QStringLiteral("数据恢复成功！\n  请退出重新注册。")}) {
                EXPECT_EQ(KeptRows(), archived);
                return;
            }
            ++told;
            ASSERT_EQ(texts.size(), 2) << texts.join(u'|').toStdString();
            EXPECT_EQ(texts[1], QStringLiteral("数据恢复失败！\n  系统将试图复原原数据！"));
            const QStringList lines = texts[0].split(u'\n');
            EXPECT_TRUE(failures.contains(lines[0])) << texts[0].toStdString();
            // The cause follows, as the engine gave it.
            ASSERT_GE(lines.size(), 3) << texts[0].toStdString();
            EXPECT_EQ(lines[1], platform::db::test::FaultSentence(fault));
            EXPECT_EQ(ReadDatabaseRows(YearPath(2007)), before);
        },
        [&] {
            EXPECT_EQ(platform::db::test::WholeFileFaults(YearPath(2007)), QString());
            EXPECT_EQ(KeptRows(), archived);
        });
    EXPECT_GT(told, 0);
}

TEST_F(BackupRestoreDlgTest, TheFileBoxOnlyLooks) {
    CBackupRestoreDlg dialog(CBackupRestoreDlg::kRestore);
    ShowActive(&dialog);
    bool openDisabled = false;
    WithModalDialog([&] { ClickButton(&dialog, CBackupRestoreDlg::kFileBoxButton); },
                    [&](QWidget* box) {
                        EXPECT_NE(qobject_cast<CCommonFileBox*>(box), nullptr);
                        auto* buttons = box->findChild<QDialogButtonBox*>();
                        openDisabled =
                            buttons && !buttons->button(QDialogButtonBox::Open)->isEnabled();
                        qobject_cast<QDialog*>(box)->reject();
                    });
    EXPECT_TRUE(openDisabled);
    EXPECT_EQ(dialog.GetStep(), CBackupRestoreDlg::kRestoreStart);
}

}  // namespace
