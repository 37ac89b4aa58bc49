// The application's export of the standard interface over the real ledger, as 系统 →
// 导出标准接口数据 runs it: the folder takes the new export whole or keeps the one it held. With
// the disk failing at each write, sync and rename of the export in turn, the message names the file
// that failed and the folder holds exactly the previous export, never a new index beside an old
// data file. Another program's export killed at each rename of its placing, or at each removal of
// its clearing, leaves what the next export or import in the folder turns into one whole export
// and nothing beside it; one at work is left alone.

#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSet>
#include <cerrno>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "core/files/ReplacingFile.h"
#include "ledger/stdinterface/LedgerStdInterface.h"
#include "platform/app/MessageCodes.h"
#include "platform/io/Gbk.h"
#include "report/model/VoduData.h"
#include "tests/ledger/model/support/StdInterfaceBooks.h"
#include "tests/ledger/stdinterface/StdInterfaceCommands.h"
#include "tests/ledger/support/LedgerFixture.h"
#include "tests/shell/support/ShownMainFrame.h"
#include "tests/support/DialogDriving.h"
#include "tests/support/DiskFaultRuns.h"
#include "tests/support/FailingDisk.h"

using platform::db::test::FailingDisk;

namespace {

// Every entry of a folder, hidden ones included, with its bytes ("<folder>" for a folder).
using FolderBytes = std::map<QString, QByteArray>;

const QStringList kFiles = {"Format.int", "会计科目.txt", "货币.txt", "凭证.txt", "余额.txt"};

class ApplicationExportTest : public LedgerFixture {
protected:
    void SetUp() override {
        LedgerFixture::SetUp();
        folder = app.Folder() + QStringLiteral("/exchange");
        ASSERT_TRUE(QDir().mkpath(folder));
        AddDamagedFilesBooks(Db());
    }

    // 系统 → 导出标准接口数据 ..., the folder typed into the browser; what the program said.
    QStringList Export() {
        messages.Clear();
        ChooseStdInterfaceCommand(ShowMainFrame(app), QStringLiteral("导出标准接口数据 ..."),
                                  folder);
        return messages.Texts();
    }
    QString Told() const { return QStringLiteral("标准接口数据已导出到：\n") + folder; }
    // 系统 → 导入标准接口数据 ..., the folder typed into the browser; when the import is to
    // rebuild the file, 是 to its question and the login that follows cancelled (the operator goes
    // on in the rebuilt file). What the program said.
    QStringList Import(bool rebuilt) {
        messages.Clear();
        if (rebuilt) messages.Answer(platform::app::IDYES);
        std::vector<std::function<void(QWidget*)>> after;
        if (rebuilt)
            after.push_back([](QWidget* login) { ClickButton(login, platform::app::IDCANCEL); });
        ChooseStdInterfaceCommand(ShowMainFrame(app), QStringLiteral("导入标准接口数据 ..."),
                                  folder, after);
        return messages.Texts();
    }

    FolderBytes InFolder() const { return InFolder(folder); }
    static FolderBytes InFolder(const QString& folder) {
        FolderBytes bytes;
        for (const QFileInfo& entry : QDir(folder).entryInfoList(
                 QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
            QFile file(entry.filePath());
            bytes[entry.fileName()] = entry.isDir()                    ? QByteArray("<folder>")
                                      : file.open(QIODevice::ReadOnly) ? file.readAll()
                                                                       : QByteArray("<unread>");
        }
        return bytes;
    }
    void PutBack(const FolderBytes& bytes) {
        ASSERT_TRUE(QDir(folder).removeRecursively());
        ASSERT_TRUE(QDir().mkpath(folder));
        for (const auto& [name, content] : bytes) {
            QFile file(QDir(folder).filePath(name));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            ASSERT_EQ(file.write(content), content.size());
        }
    }
    // A year that differs from the exported one in every file: a third account level (the
    // index's code structure), a currency, a voucher.
    static void ChangeTheBooks(platform::db::Database& db) {
        db.Execute(QStringLiteral("Insert Into Wbt(WNO,NA,HO) Values('0002','欧元','')"));
        AddAccountRow(db, "1002-1-1", "美元定期", "2", "0001");
        AddVoucherRow(db, "04", "0001", "4");
        AddLineRow(db, "04", "0001", 1, "四月", "1001", 1, 12, 0, "4");
        AddLineRow(db, "04", "0001", 2, "四月", "2001", -1, 12, 0, "4");
    }
    // What of the changed books the books hold, one mark from each of three data files.
    static QString Marks(platform::db::Database& db) {
        const auto count = [&](const char* sql) {
            return QString::number(QuerySingleLong(db, QString::fromUtf8(sql)));
        };
        return count("Select Count(*) From CerDir") + QStringLiteral(" vouchers, ") +
               count("Select Count(*) From Subt Where KNO='1002-1-1'") +
               QStringLiteral(" accounts 1002-1-1, ") +
               count("Select Count(*) From Wbt Where WNO='0002'") +
               QStringLiteral(" currencies 0002");
    }
    // What this program's export holds now, written into a folder of its own.
    FolderBytes OwnExport() {
        const QString own = app.Folder() + QStringLiteral("/own");
        EXPECT_TRUE(QDir(own).removeRecursively());
        EXPECT_TRUE(QDir().mkpath(own));
        EXPECT_EQ(app.ExportStdInterface(own), QString());
        return InFolder(own);
    }
    QStringList StagingFolders() const {
        return QDir(folder).entryList({QStringLiteral(".*.part")}, QDir::Dirs | QDir::Hidden);
    }

    // The year file of another program: a copy of this one's with the books changed.
    QString OtherYear() {
        const QString path = app.Folder() + QStringLiteral("/other/2007.kvd");
        EXPECT_TRUE(QDir().mkpath(QFileInfo(path).path()));
        EXPECT_TRUE(QFile::copy(YearPath(), path));
        ChangeTheBooks(*platform::db::Database::Open(path));
        return path;
    }
    // The other program (ledger_export_kill_child) exporting its year file into the folder, told
    // where to stop.
    std::unique_ptr<QProcess> StartOther(const QString& yearFile, const QStringList& how) {
        auto child = std::make_unique<QProcess>();
        child->setProgram(QCoreApplication::applicationDirPath() +
                          QStringLiteral("/ledger_export_kill_child"));
        child->setArguments(QStringList{yearFile, folder} + how);
        child->start();
        EXPECT_TRUE(child->waitForStarted());
        return child;
    }
    // Runs it to its end; TRUE when it was killed.
    bool KilledOther(const QString& yearFile, const QStringList& how) {
        const std::unique_ptr<QProcess> child = StartOther(yearFile, how);
        EXPECT_TRUE(child->waitForFinished(120000));
        return child->exitStatus() == QProcess::CrashExit;
    }

    QString folder;
};

// Each write, sync and rename of the export failing in turn, the disk full or with an I/O error:
// the message names the file whose call failed and says the folder is as it was, which it is,
// byte for byte; every run the disk let through holds the new export whole.
TEST_F(ApplicationExportTest, AFailedExportNamesTheFileAndLeavesThePreviousExport) {
    ASSERT_EQ(Export(), QStringList{Told()});
    const FolderBytes previous = InFolder();
    ChangeTheBooks(Db());
    FailingDisk disk(FailingDisk::Calls::Writes, FailingDisk::Files::All);
    // The run without a fault: the calls and renames it makes, and the new export.
    std::vector<QString> renamed;  // the file each rename is of
    disk.BeforeRename(
        [&](const QString&, const QString& to) { renamed.push_back(QFileInfo(to).fileName()); });
    disk.FailAt(0, FailingDisk::Fault::Full);
    disk.FailRenameAt(0, 0);
    ASSERT_EQ(Export(), QStringList{Told()});
    const FolderBytes exported = InFolder();
    const int calls = disk.Count();
    const std::vector<QString> renames = renamed;
    disk.BeforeRename(nullptr);
    // The five files and nothing beside them, each unlike the previous export's.
    QStringList names;
    for (const auto& [name, bytes] : exported) names << name;
    EXPECT_EQ(QSet<QString>(names.begin(), names.end()),
              QSet<QString>(kFiles.begin(), kFiles.end()));
    for (const QString& name : kFiles) {
        EXPECT_NE(exported.at(name), previous.at(name)) << name.toStdString();
    }

    // What one failed run said and left, the fault on `name`.
    std::map<QString, std::set<QString>> failedAt;  // file -> the calls that failed on it
    const auto expectFailedOn = [&](const QString& name, const QString& kind) {
        SCOPED_TRACE(name.toStdString());
        const QStringList texts = messages.Texts();
        ASSERT_EQ(texts.size(), 1) << texts.join(u'|').toStdString();
        const QStringList lines = texts[0].split(u'\n');
        ASSERT_GE(lines.size(), 3) << texts[0].toStdString();
        EXPECT_EQ(lines[0], name == u"Format.int" ? QStringLiteral("不能写入格式文件：")
                                                  : QStringLiteral("不能写入标准接口文件："));
        EXPECT_EQ(lines[1], QDir(folder).filePath(name));
        EXPECT_TRUE(texts[0].endsWith(QStringLiteral("\n\n文件夹中原有的标准接口数据没有改动。")))
            << texts[0].toStdString();
        EXPECT_EQ(messages.Shown()[0].icon, platform::app::MB_ICONSTOP);
        EXPECT_EQ(InFolder(), previous);
        failedAt[name].insert(kind);
    };
    for (const auto fault : {FailingDisk::Fault::Full, FailingDisk::Fault::IoError}) {
        for (int n = 1; n <= calls; ++n) {
            SCOPED_TRACE(platform::db::test::FaultAtCall(fault, n, calls));
            PutBack(previous);
            disk.FailAt(n, fault);
            Export();
            const bool failed = disk.Failed();
            const bool sync = disk.FailedSync();
            const QString file = QFileInfo(disk.FailedFile()).fileName();
            disk.RoomAgain();
            if (!failed) continue;
            ASSERT_TRUE(kFiles.contains(file)) << disk.FailedFile().toStdString();
            expectFailedOn(file, sync ? QStringLiteral("sync") : QStringLiteral("write"));
        }
    }
    for (int n = 1; n <= int(renames.size()); ++n) {
        SCOPED_TRACE(QStringLiteral("rename %1 of %2").arg(n).arg(renames.size()).toStdString());
        PutBack(previous);
        disk.FailRenameAt(n, EIO);
        Export();
        ASSERT_TRUE(disk.RenameFailed());
        disk.RoomAgain();
        expectFailedOn(renames[size_t(n - 1)], QStringLiteral("rename"));
    }
    // Every file failed at its write, at its sync and at its taking its name.
    for (const QString& name : kFiles) {
        EXPECT_EQ(failedAt[name], (std::set<QString>{"write", "sync", "rename"}))
            << name.toStdString();
    }

    // With room again the export goes through and replaces the previous one.
    PutBack(previous);
    EXPECT_EQ(Export(), QStringList{Told()});
    EXPECT_EQ(InFolder(), exported);
}

// Another program's export killed just before each rename by which its files step aside from and
// take their names in the folder (the index steps aside, each data file steps aside and takes its
// new file, the new index takes its name), and just after the last: the new index taking its name
// is the moment the export is placed, so the next export or import in the folder puts back the
// previous export before it, or keeps the new one after it, and no staging folder stays. The next
// export then holds this program's export whole; an import takes one whole export.
TEST_F(ApplicationExportTest, AnExportKilledWhilePlacingItsFilesLeavesOneWholeExport) {
    ASSERT_EQ(Export(), QStringList{Told()});
    const FolderBytes previous = InFolder();
    const QString previousMarks = Marks(Db());
    const QString otherYear = OtherYear();
    const QString theirMarks = Marks(*platform::db::Database::Open(otherYear));
    ASSERT_NE(theirMarks, previousMarks);
    const int renames = 2 * int(kFiles.size());
    for (int n = 1; n <= renames + 1; ++n) {
        const bool placed = n > renames;
        SCOPED_TRACE(placed ? QStringLiteral("killed after the last rename").toStdString()
                            : QStringLiteral("killed before rename %1").arg(n).toStdString());
        PutBack(previous);
        ASSERT_TRUE(
            KilledOther(otherYear, {placed ? QStringLiteral("after") : QStringLiteral("before"),
                                    QString::number(placed ? renames : n)}));
        const QStringList staging = StagingFolders();
        ASSERT_EQ(staging.size(), 1);
        // Its whole export, when it was placed, beside its staging folder.
        FolderBytes theirs = InFolder();
        theirs.erase(staging[0]);
        if (n == 4 || n >= renames) {
            const QStringList texts = Import(true);
            ASSERT_EQ(texts.size(), 1) << texts.join(u'|').toStdString();
            EXPECT_TRUE(texts[0].startsWith(QStringLiteral("单位名称：")))
                << texts[0].toStdString();
            EXPECT_EQ(InFolder(), placed ? theirs : previous);
            EXPECT_EQ(Marks(Db()), placed ? theirMarks : previousMarks);
        } else {
            const FolderBytes own = OwnExport();
            EXPECT_EQ(Export(), QStringList{Told()});
            EXPECT_EQ(InFolder(), own);
        }
    }
}

// Another program's export killed just before each removal by which it clears its staging folder
// away once its files have taken their names: the next import through the menu imports that
// export and leaves the folder holding it alone, without even an empty staging folder.
TEST_F(ApplicationExportTest, AnExportKilledWhileClearingItsStagingFolderLeavesNothing) {
    ASSERT_EQ(Export(), QStringList{Told()});
    const FolderBytes previous = InFolder();
    const QString otherYear = OtherYear();
    const QString theirMarks = Marks(*platform::db::Database::Open(otherYear));
    int killed = 0;
    for (int n = 1;; ++n) {
        SCOPED_TRACE(QStringLiteral("killed before removal %1").arg(n).toStdString());
        PutBack(previous);
        if (!KilledOther(otherYear, {QStringLiteral("removing"), QString::number(n)})) break;
        killed = n;
        const QStringList staging = StagingFolders();
        ASSERT_EQ(staging.size(), 1);
        FolderBytes theirs = InFolder();
        theirs.erase(staging[0]);
        const QStringList texts = Import(true);
        ASSERT_EQ(texts.size(), 1) << texts.join(u'|').toStdString();
        EXPECT_TRUE(texts[0].startsWith(QStringLiteral("单位名称："))) << texts[0].toStdString();
        EXPECT_EQ(InFolder(), theirs);
        EXPECT_EQ(Marks(Db()), theirMarks);
    }
    // The kept folder and its five files, the added folder, the hold's file, the staging folder.
    EXPECT_EQ(killed, 9);
}

// Another program at work placing its export into the folder (on a local disk, and in a folder
// whose file system lacks hard links and the rest, as a share does): an export here meanwhile
// leaves its staging folder alone, and the other program's export then takes the folder whole.
TEST_F(ApplicationExportTest, AnExportLeavesAnotherProgramsExportAtWorkAlone) {
    ASSERT_EQ(Export(), QStringList{Told()});
    const QString otherYear = OtherYear();
    const QString otherAccount = QStringLiteral("美元定期");
    for (const bool share : {false, true}) {
        SCOPED_TRACE(share ? "a share" : "a local disk");
        FailingDisk disk;
        if (share)
            disk.Lack(FailingDisk::kNoReplaceRename | FailingDisk::kHardLinks |
                      FailingDisk::kUnnamedFiles);
        const std::unique_ptr<QProcess> other =
            StartOther(otherYear, share ? QStringList{"wait", "share"} : QStringList{"wait"});
        while (!other->canReadLine() && other->state() == QProcess::Running)
            other->waitForReadyRead(10000);
        ASSERT_EQ(other->readLine(), QByteArray("placing\n"));
        const QStringList staging = StagingFolders();
        ASSERT_EQ(staging.size(), 1);
        const QString theirStaging = QDir(folder).filePath(staging[0]);
        const FolderBytes staged = InFolder(theirStaging);

        EXPECT_EQ(Export(), QStringList{Told()});
        EXPECT_EQ(InFolder(theirStaging), staged);
        other->write("go\n");
        other->closeWriteChannel();
        ASSERT_TRUE(other->waitForFinished(120000));
        EXPECT_EQ(other->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(other->exitCode(), 0) << other->readAllStandardError().toStdString();
        const FolderBytes after = InFolder();
        QSet<QString> names;
        for (const auto& [name, bytes] : after) names.insert(name);
        EXPECT_EQ(names, QSet<QString>(kFiles.begin(), kFiles.end()));
        EXPECT_TRUE(
            after.at(QStringLiteral("会计科目.txt")).contains(platform::io::ToGbk(otherAccount)));
    }
}

// A year with a report, whose file the report module writes itself: when it cannot be written,
// the message names it and the folder keeps the export it held.
TEST_F(ApplicationExportTest, AReportFileThatCannotBeWrittenIsNamedAndTheFolderKeepsItsExport) {
    CVoduData report;
    report.sNa = QStringLiteral("资产负债表");
    report.nRowNum = report.nColNum = 1;
    report.SizeArrays();
    report.SaveAll(1, QString(), false, Db());
    report.cellText[0] = QStringLiteral("100");
    report.SaveSubTable(1, QStringLiteral("1"), true, Db());
    ASSERT_EQ(Export(), QStringList{Told()});
    const FolderBytes previous = InFolder();
    ASSERT_EQ(previous.count(QStringLiteral("报表1.txt")), 1u);
    ChangeTheBooks(Db());

    static const QString kReportFile = QStringLiteral("报表1.txt");
    const ReplacingFileCalls system = SetReplacingFileCallsForTests(
        {[](const QString& target, int fd, const void* data, size_t size) -> ssize_t {
             if (QFileInfo(target).fileName() != kReportFile) return ::write(fd, data, size);
             errno = ENOSPC;
             return -1;
         },
         nullptr});
    const QStringList said = Export();
    SetReplacingFileCallsForTests(system);
    EXPECT_EQ(said, QStringList{QStringLiteral("不能写入标准接口文件：\n") +
                                QDir(folder).filePath(kReportFile) +
                                QStringLiteral("\n\n文件夹中原有的标准接口数据没有改动。")});
    EXPECT_EQ(InFolder(), previous);
}

// The new index cannot take its name, nor can the previous one be put back: another program made
// a folder under its name. The message says that the folder holds no index. While the folder is
// there, the next export and an import cannot put the previous export back either: they say so,
// change nothing and go no further. Once it is gone the next export puts the previous index back
// and places its own.
TEST_F(ApplicationExportTest, AnExportThatCannotPutBackSaysSoAndTheNextOnePutsItBack) {
    ASSERT_EQ(Export(), QStringList{Told()});
    const FolderBytes previous = InFolder();
    ChangeTheBooks(Db());
    const QString index = QDir(folder).filePath(QStringLiteral("Format.int"));
    {
        FailingDisk disk;
        // Just before the new index comes out of the export's staging folder to take its name.
        disk.BeforeRename([&](const QString& from, const QString& to) {
            if (to == index &&
                QFileInfo(QFileInfo(from).path()).fileName().endsWith(QStringLiteral(".part")))
                QDir().mkpath(index);
        });
        const QStringList said = Export();
        ASSERT_EQ(messages.Shown().size(), 1u);
        EXPECT_EQ(messages.Shown()[0].icon, platform::app::MB_ICONSTOP);
        EXPECT_EQ(said, QStringList{QStringLiteral("不能写入格式文件：\n") + index + u'\n' +
                                    qt_error_string(EISDIR) +
                                    QStringLiteral("\n\n文件夹中已没有格式文件Format.int，其中的"
                                                   "数据不能导入，请重新导出。")});
    }
    FolderBytes left = previous;
    left[QStringLiteral("Format.int")] = "<folder>";
    ASSERT_EQ(StagingFolders().size(), 1);
    left[StagingFolders()[0]] = "<folder>";
    EXPECT_EQ(InFolder(), left);

    const QString notBack =
        QStringLiteral("不能恢复文件夹中上次中断的导出：\n") + index + u'\n' +
        qt_error_string(EISDIR) +
        QStringLiteral("\n\n文件夹中已没有格式文件Format.int，其中的数据不能导入。");
    EXPECT_EQ(Export(), QStringList{notBack});
    EXPECT_EQ(InFolder(), left);
    const QString marks = Marks(Db());
    EXPECT_EQ(Import(false), QStringList{notBack});
    EXPECT_EQ(InFolder(), left);
    EXPECT_EQ(Marks(Db()), marks);

    ASSERT_TRUE(QDir(folder).rmdir(QStringLiteral("Format.int")));
    const FolderBytes own = OwnExport();
    EXPECT_EQ(Export(), QStringList{Told()});
    EXPECT_EQ(InFolder(), own);
}

}  // namespace
