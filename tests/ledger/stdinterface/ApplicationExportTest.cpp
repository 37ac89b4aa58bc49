// The application's export of the standard interface over the real ledger, as 系统 →
// 导出标准接口数据 runs it: the folder takes the new export whole or keeps the one it held. With
// the disk failing at each write, sync and rename of the export in turn, the message names the file
// that failed and the folder holds exactly the previous export, never a new index beside an old
// data file.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <map>
#include <set>
#include <vector>

#include "ledger/stdinterface/LedgerStdInterface.h"
#include "platform/app/MessageCodes.h"
#include "tests/ledger/model/support/StdInterfaceBooks.h"
#include "tests/ledger/support/LedgerFixture.h"
#include "tests/shell/support/ShownMainFrame.h"
#include "tests/support/DialogDriving.h"
#include "tests/support/DiskFaultRuns.h"
#include "tests/support/FailingDisk.h"
#include "tests/support/MenuDriving.h"
#include "ui/dialogs/CFolderBrowseDlg.h"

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
        CQvMainFrm* main = ShowMainFrame(app);
        WithModalDialog(
            [&] {
                EXPECT_TRUE(ChooseMenuItem(
                    main, {QStringLiteral("系统(&X)"), QStringLiteral("导出标准接口数据 ...")}));
            },
            [&](QWidget* browser) {
                Retype(browser, CFolderBrowseDlg::kPathEdit, folder);
                ClickButton(browser, platform::app::IDOK);
            });
        return messages.Texts();
    }
    QString Told() const { return QStringLiteral("标准接口数据已导出到：\n") + folder; }

    FolderBytes InFolder() const {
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
    void ChangeTheBooks() {
        Db().Execute(QStringLiteral("Insert Into Wbt(WNO,NA,HO) Values('0002','欧元','')"));
        AddAccountRow(Db(), "1002-1-1", "美元定期", "2", "0001");
        AddVoucherRow(Db(), "04", "0001", "4");
        AddLineRow(Db(), "04", "0001", 1, "四月", "1001", 1, 12, 0, "4");
        AddLineRow(Db(), "04", "0001", 2, "四月", "2001", -1, 12, 0, "4");
    }

    QString folder;
};

// Each write, sync and rename of the export failing in turn, the disk full or with an I/O error:
// the message names the file whose call failed and says the folder is as it was, which it is,
// byte for byte; every run the disk let through holds the new export whole.
TEST_F(ApplicationExportTest, AFailedExportNamesTheFileAndLeavesThePreviousExport) {
    ASSERT_EQ(Export(), QStringList{Told()});
    const FolderBytes previous = InFolder();
    ChangeTheBooks();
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

}  // namespace
