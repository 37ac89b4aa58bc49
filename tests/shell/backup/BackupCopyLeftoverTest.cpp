// What a backup's copy to its medium leaves beside the backup when its program is killed while it
// writes where the copy has a name of its own from the start (without /proc: a chroot, a container,
// a rescue system): the next backup to that file through 系统 → 数据备份 ... removes it once no
// program writes there, and nothing else of the folder's, a link or a folder of such a name, or a
// file of a name only like it.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProcess>
#include <iostream>
#include <memory>

#include "shell/backup/BackupRestoreDlg.h"
#include "shell/yearfiles/YearFileBuilds.h"
#include "tests/shell/backup/BackupFixture.h"
#include "tests/shell/support/ShownMainFrame.h"
#include "tests/support/DatabaseRows.h"
#include "tests/support/DialogDriving.h"
#include "tests/support/FolderEntries.h"
#include "tests/support/MenuDriving.h"
#include "tests/support/PlantedLinks.h"
#include "tests/support/WithoutProc.h"
#include "ui/dialogs/CFolderBrowseDlg.h"

namespace {

using platform::app::IDCANCEL;
using platform::app::IDOK;
using platform::app::IDYES;

class BackupCopyLeftoverTest : public BackupFixture {
protected:
    QString Medium() { return Folder(QStringLiteral("介质")); }
    // The backup's file on the medium, as the dialog names it for the unit "U" on 10 May 2007.
    QString Target() { return Medium() + QStringLiteral("/U20070510_2007_kvd.bak"); }
    QString LockFileName() const { return QStringLiteral(".U20070510_2007_kvd.bak.lock"); }
    QStringList Parts() {
        return QDir(Medium()).entryList({QStringLiteral("U20070510_2007_kvd.bak.*.part")},
                                        QDir::Files | QDir::Hidden | QDir::System);
    }

    // Another program's backup of the year, without /proc, writing its copy to the target: the
    // child once it has written its first bytes there; null when the machine gives no namespace
    // to cover /proc in.
    std::unique_ptr<QProcess> StartWritingCopy(MissingProc how) {
        auto child = std::make_unique<QProcess>();
        child->start(
            QCoreApplication::applicationDirPath() + QStringLiteral("/shell_archive_kill_child"),
            {QStringLiteral("noproc-backup"), YearPath(2007), Target(),
             how == MissingProc::Covered ? QStringLiteral("covered") : QStringLiteral("failing")});
        EXPECT_TRUE(child->waitForStarted());
        QByteArray said;
        while (!said.contains("writing\n") && child->state() == QProcess::Running) {
            child->waitForReadyRead(10000);
            said += child->readAllStandardOutput();
        }
        if (!said.contains("writing\n")) {
            child->waitForFinished();
            if (child->exitCode() == kNoNamespaceHere) {
                std::cout << "[  NOTE    ] this machine gives no namespace to cover /proc in\n";
                return nullptr;
            }
            ADD_FAILURE() << "the child ended with " << child->exitCode() << ": "
                          << child->readAllStandardError().toStdString();
            return nullptr;
        }
        return child;
    }

    // 系统 → 数据备份 ...: 卸出数据, the medium chosen with the browse button, 拷贝 (是 when asked
    // to replace the backup there), then 关闭. Whether the dialog said 备份成功.
    bool BackUp() {
        messages.Clear();
        if (QFile::exists(Target())) messages.Answer(IDYES);
        bool copied = false;
        CQvMainFrm* main = ShowMainFrame(app);
        WithModalDialog(
            [&] {
                EXPECT_TRUE(ChooseMenuItem(
                    main, {QStringLiteral("系统(&X)"), QStringLiteral("数据备份 ...")}));
            },
            [&](QWidget* dialog) {
                ClickButton(dialog, IDOK);
                WithModalDialog([&] { ClickButton(dialog, CBackupRestoreDlg::kBrowseButton); },
                                [&](QWidget* browser) {
                                    Retype(browser, CFolderBrowseDlg::kPathEdit, Medium());
                                    ClickButton(browser, IDOK);
                                });
                ClickButton(dialog, IDOK);
                copied = Tip(dialog).startsWith(QStringLiteral("    备份成功"));
                ClickButton(dialog, IDCANCEL);
            });
        return copied;
    }
    static QString Tip(const QWidget* dialog) {
        const QWidget* tip = Control(dialog, CBackupRestoreDlg::kTipText);
        if (const auto* label = qobject_cast<const QLabel*>(tip)) return label->text();
        if (const auto* text = qobject_cast<const QPlainTextEdit*>(tip)) return text->toPlainText();
        return {};
    }
    // The medium holds the whole backup of the year as it is, and else nothing but its lock file.
    void ExpectTheWholeBackupAlone() {
        QStringList names = QDir(Medium()).entryList(QDir::AllEntries | QDir::Hidden |
                                                     QDir::System | QDir::NoDotAndDotDot);
        names.removeOne(LockFileName());
        EXPECT_EQ(names, QStringList{QFileInfo(Target()).fileName()});
        EXPECT_EQ(FileBytes(Target()), FileBytes(UnloadArchivePath(YearPath(2007))));
    }
};

// A backup killed while it copies, without /proc: its copy stays under its own name beside the
// backup; the next backup to that file leaves the whole backup there and nothing of the copy.
TEST_F(BackupCopyLeftoverTest, WithoutProcACopyKilledWhileWritingGoesWithTheNextBackup) {
    for (const MissingProc how : {MissingProc::Covered, MissingProc::Failing}) {
        SCOPED_TRACE(how == MissingProc::Covered ? "/proc covered" : "/proc failing every call");
        const std::unique_ptr<QProcess> child = StartWritingCopy(how);
        if (!child) continue;
        ASSERT_EQ(Parts().size(), 1) << QDir(Medium()).entryList().join(u' ').toStdString();
        child->kill();
        ASSERT_TRUE(child->waitForFinished());
        ASSERT_EQ(Parts().size(), 1) << "a killed copy leaves its file";

        EXPECT_TRUE(BackUp()) << messages.Texts().join(u'|').toStdString();
        ExpectTheWholeBackupAlone();
    }
}

// Another program still writes its copy to the same file beside a copy a killed program left: a
// backup leaves both while that program lives, and the next one, once it is gone, neither.
TEST_F(BackupCopyLeftoverTest, ACopyAnotherProgramStillWritesStaysUntilItIsGone) {
    const std::unique_ptr<QProcess> child = StartWritingCopy(MissingProc::Failing);
    ASSERT_TRUE(child);
    const QString killed = Target() + QStringLiteral(".5eed0001.part");
    {
        QFile file(killed);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("the copy of a killed backup");
    }
    const QStringList parts = Parts();
    ASSERT_EQ(parts.size(), 2);

    EXPECT_TRUE(BackUp()) << messages.Texts().join(u'|').toStdString();
    EXPECT_EQ(Parts(), parts) << "removed while its program writes there";
    EXPECT_EQ(FileBytes(Target()), FileBytes(UnloadArchivePath(YearPath(2007))));

    child->kill();
    ASSERT_TRUE(child->waitForFinished());
    EXPECT_TRUE(BackUp()) << messages.Texts().join(u'|').toStdString();
    ExpectTheWholeBackupAlone();
}

// Beside the backup: a copy a killed backup left, links and a folder of a copy's name, and the
// person's files of names only like a copy's (among them a name a build of another kind of file
// would leave). The next backup removes the killed copy alone; the links, what they lead to and
// the folder with what it holds stay as they were.
TEST_F(BackupCopyLeftoverTest, OnlyARegularFileOfACopysOwnNameGoes) {
    const QString target = Target();
    const QString killed = target + QStringLiteral(".5eed0001.part");
    for (const QString& name :
         {killed, target + QStringLiteral(".0123ABCD.part"),
          target + QStringLiteral(".0123abc.part"), target + QStringLiteral(".0123abcd0.part"),
          target + QStringLiteral(".0123abcg.part"), target + QStringLiteral(".0123abcd.part.txt"),
          target + QStringLiteral("0123abcd.part"), target + QStringLiteral(".part"),
          target + QStringLiteral(".我的.0123abcd.part"), target + QStringLiteral(".42.new"),
          target + QStringLiteral(".42.0123abcd.new"), target + QStringLiteral(".42.new-journal"),
          Medium() + QStringLiteral("/U20070510_2007_kvd.ba.0123abcd.part"),
          Medium() + QStringLiteral("/V20070510_2007_kvd.bak.0123abcd.part")}) {
        QFile file(name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << name.toStdString();
        file.write("mine");
    }
    PlantedLinks links(app.Folder() + QStringLiteral("/elsewhere"));
    links.ToFile(target + QStringLiteral(".0123abcd.part"));
    links.ToNowhere(target + QStringLiteral(".89abcdef.part"));
    links.ToFolder(target + QStringLiteral(".76543210.part"), QStringLiteral("inside"));
    ASSERT_TRUE(QDir().mkpath(target + QStringLiteral(".0badcafe.part")));
    {
        QFile inside(target + QStringLiteral(".0badcafe.part/notes.txt"));
        ASSERT_TRUE(inside.open(QIODevice::WriteOnly));
        inside.write("mine");
    }
    FolderEntries before = EntriesOfFolder(Medium());
    const FolderEntries folder = EntriesOfFolder(target + QStringLiteral(".0badcafe.part"));

    EXPECT_TRUE(BackUp()) << messages.Texts().join(u'|').toStdString();
    FolderEntries after = EntriesOfFolder(Medium());
    EXPECT_EQ(after.count(QFileInfo(killed).fileName()), 0u) << "the killed backup's copy stays";
    EXPECT_EQ(after[QFileInfo(target).fileName()], FileBytes(UnloadArchivePath(YearPath(2007))));
    after.erase(QFileInfo(target).fileName());
    after.erase(LockFileName());
    before.erase(QFileInfo(killed).fileName());
    EXPECT_EQ(after, before);
    EXPECT_EQ(EntriesOfFolder(target + QStringLiteral(".0badcafe.part")), folder);
    links.ExpectUntouched();
}

}  // namespace
