// What an export killed part-way left in the standard interface's folder, met through 系统 →
// 导出标准接口数据 ... and 导入标准接口数据 ... as a person meets it: the recovery acts only inside
// the folder, never through a link, and leaves a person's look-alike folders alone; on a FUSE mount
// (a removed open file kept under a hidden name) and on a share without byte locks, exports and
// imports in a row leave nothing behind; in a folder the person may only read, the whole export
// beside a leftover is imported; a leftover that cannot be removed is said; a leftover whose
// program is gone is cleared and the export beside it imported. Where /proc cannot be reached, a
// killed export is put back and the next export placed all the same.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <functional>
#include <iostream>
#include <map>

#include "core/data/SingleQueries.h"
#include "core/files/GbkTextFile.h"
#include "platform/app/MessageCodes.h"
#include "platform/app/ScriptedMessages.h"
#include "platform/db/SqlText.h"
#include "shell/mainframe/QvMainFrm.h"
#include "tests/shell/support/ShellTestApp.h"
#include "tests/shell/support/ShownMainFrame.h"
#include "tests/support/DialogDriving.h"
#include "tests/support/FailingDisk.h"
#include "tests/support/FolderEntries.h"
#include "tests/support/MenuDriving.h"
#include "tests/support/OrdinaryUser.h"
#include "tests/support/PlantedLinks.h"
#include "tests/support/WithoutProc.h"
#include "ui/dialogs/CFolderBrowseDlg.h"

using platform::db::Database;
using platform::db::test::FailingDisk;

namespace {

// A module whose share of the standard interface is one section and one data file, which its
// import copies into a table of the rebuilt file.
class RecoveryModule : public TestDataType {
public:
    RecoveryModule() : TestDataType(1) {}

    void CreateTables(Database& database) override {
        database.Execute(QStringLiteral("Create Table Kemu(KNO Char(20),NA Char(40))"));
    }
    QString GetStdInterfaceIndex() override {
        return QStringLiteral("[科目]\n文件名=会计科目.txt\n字段数=1\n字段=科目名称,0,1\n");
    }
    QStringList ExportStdInterface(const QString& folder) override {
        const QString path = QDir(folder).filePath(QStringLiteral("会计科目.txt"));
        return WriteGbkTextFile(path, QStringLiteral("现金 银行\n")) ? QStringList()
                                                                     : QStringList{path};
    }
    void ImportStdInterface(const QString&, const QString& folder, Database& database) override {
        QString text;
        ReadGbkTextFile(QDir(folder).filePath(QStringLiteral("会计科目.txt")), text);
        database.Execute(QStringLiteral("Insert Into Kemu(KNO,NA) Values('1','%1')")
                             .arg(platform::db::QuoteText(text.trimmed())));
    }
};

class RecoveryTestApp : public ShellTestApp {
public:
    RecoveryTestApp() : ShellTestApp({[] { return std::make_unique<RecoveryModule>(); }}) {}
    // The login after an import: the operator goes on in the rebuilt file.
    bool OpenDataFile(const QString&) override { return true; }
};

void PutBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// Gives the folder and everything in it the mode (files lose the search bits).
void ChmodTree(const QString& folder, mode_t mode) {
    QDirIterator entries(
        folder,
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot | QDir::NoSymLinks,
        QDirIterator::Subdirectories);
    while (entries.hasNext()) {
        const QFileInfo entry(entries.next());
        ::chmod(QFile::encodeName(entry.filePath()).constData(),
                entry.isDir() ? mode : mode & 0666);
    }
    ::chmod(QFile::encodeName(folder).constData(), mode);
}

class StdInterfaceRecoveryTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(app.Start());
        MakeYearFile(app, YearPath(), 2007);
        ASSERT_EQ(
            app.GetSession().Open(YearPath(), QStringLiteral("101"), false, QStringLiteral("kvd")),
            1);
        exchange = app.Folder() + QStringLiteral("/exchange");
        beside = app.Folder() + QStringLiteral("/beside");
        ASSERT_TRUE(QDir().mkpath(exchange));
        ASSERT_TRUE(QDir().mkpath(beside));
        for (const char* name : {"Format.int", "会计科目.txt", "a.txt"})
            PutBytes(beside + u'/' + QString::fromUtf8(name), QByteArray("beside ") + name);
        besideFiles = EntriesOfFolder(beside);
        StartAgain();
    }

    QString YearPath() const { return app.Folder() + QStringLiteral("/2007.kvd"); }
    // The open year's own account, which an import replaces.
    void StartAgain() {
        app.GetDataFileDatabase()->Execute(QStringLiteral("Delete From Kemu"));
        app.GetDataFileDatabase()->Execute(
            QStringLiteral("Insert Into Kemu(KNO,NA) Values('9','旧科目')"));
    }
    QString Account() {
        return QuerySingleText(*app.GetDataFileDatabase(),
                               QStringLiteral("Select RTrim(NA) From Kemu"));
    }

    // 系统 → `command`, the folder typed over the browser's path and OK; what the program said.
    QStringList Choose(const QString& command) {
        CQvMainFrm* main = ShowMainFrame(app);
        WithModalDialog(
            [&] {
                EXPECT_TRUE(ChooseMenuItem(main, {QStringLiteral("系统(&X)"), command}));
            },
            [&](QWidget* browser) {
                Retype(browser, CFolderBrowseDlg::kPathEdit, exchange);
                ClickButton(browser, platform::app::IDOK);
            });
        return messages.Texts();
    }
    QStringList Export() {
        messages.Clear();
        return Choose(QStringLiteral("导出标准接口数据 ..."));
    }
    // 是 to the import's question.
    QStringList Import() {
        messages.Clear();
        messages.Answer(platform::app::IDYES);
        return Choose(QStringLiteral("导入标准接口数据 ..."));
    }
    QString Told() const { return QStringLiteral("标准接口数据已导出到：\n") + exchange; }
    // The import asked its question and said nothing more; the year holds the folder's account.
    bool ImportedWhole(const QStringList& said) {
        return said.size() == 1 && said[0].startsWith(QStringLiteral("单位名称：")) &&
               Account() == QStringLiteral("现金 银行");
    }
    // What an export killed in the folder left: its staging folder with the hold's file nobody
    // holds, its new index, and its kept and added folders, empty: nothing had moved yet.
    QString Leftover(const QString& name = QStringLiteral(".5eed0001.part")) {
        const QString staging = exchange + u'/' + name;
        EXPECT_TRUE(QDir().mkpath(staging + QStringLiteral("/.kept")));
        EXPECT_TRUE(QDir().mkpath(staging + QStringLiteral("/.added")));
        PutBytes(staging + QStringLiteral("/.held"), QByteArray());
        PutBytes(staging + QStringLiteral("/Format.int"), "[帐套]\r\n");
        return staging;
    }

    RecoveryTestApp app;
    platform::app::ScriptedMessages messages;
    QString exchange;
    QString beside;
    std::map<QString, QByteArray> besideFiles;
};

// What an export killed in the folder left, made over: its added or kept folder a link to a folder
// beside, or to the books' folder above (the year file's). Nothing is taken or removed through
// it, and the import of the whole export in the folder goes on.
TEST_F(StdInterfaceRecoveryTest, ALinkInALeftStagingFolderReachesNothingAndTheImportGoesOn) {
    const struct {
        const char* link;
        const char* target;  // from the staging folder
    } cases[] = {
        {".added", "../../beside"},
        {".added", "../.."},  // the books' folder, where the year file is
        {".kept", "../../beside"},
    };
    ASSERT_EQ(Export(), QStringList{Told()});
    const auto exported = EntriesOfFolder(exchange);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.link) + " -> " + c.target);
        StartAgain();
        const QString staging = Leftover();
        const QString link = staging + u'/' + QString::fromUtf8(c.link);
        ASSERT_TRUE(QDir(link).removeRecursively());
        PlantedLinks::Link(QString::fromUtf8(c.target), link);
        EXPECT_TRUE(ImportedWhole(Import())) << messages.Texts().join(u'|').toStdString();
        EXPECT_EQ(EntriesOfFolder(exchange), exported);
        EXPECT_EQ(EntriesOfFolder(beside), besideFiles);
    }
}

// Hidden folders of the person's with names like a staging folder's, a real one of such a name
// without the hold's file, and a link of such a name to a folder beside: an export and an import
// leave them and what the link leads to as they were.
TEST_F(StdInterfaceRecoveryTest, LookAlikesOfAStagingFolderStayUntouched) {
    for (const char* name : {".old.part", ".zzzzzzzz.part", ".0badcafe.part"}) {
        const QString lookAlike = exchange + u'/' + QString::fromUtf8(name);
        ASSERT_TRUE(QDir().mkpath(lookAlike));
        PutBytes(lookAlike + QStringLiteral("/notes.txt"), "mine");
    }
    PutBytes(exchange + QStringLiteral("/.zzzzzzzz.part/.held"), QByteArray());
    PlantedLinks::Link(beside, exchange + QStringLiteral("/.1234abcd.part"));
    const auto lookAlikes = [&] {
        std::map<QString, std::map<QString, QByteArray>> found;
        for (const char* name : {".old.part", ".zzzzzzzz.part", ".0badcafe.part"})
            found[QString::fromUtf8(name)] =
                EntriesOfFolder(exchange + u'/' + QString::fromUtf8(name));
        found[QStringLiteral("exchange")] = EntriesOfFolder(exchange);
        found[QStringLiteral("beside")] = EntriesOfFolder(beside);
        return found;
    };
    auto before = lookAlikes();

    ASSERT_EQ(Export(), QStringList{Told()});
    auto after = lookAlikes();
    for (const char* name : {"Format.int", "会计科目.txt"})
        EXPECT_EQ(after[QStringLiteral("exchange")].erase(QString::fromUtf8(name)), 1u) << name;
    EXPECT_EQ(after, before);
    before = lookAlikes();
    EXPECT_TRUE(ImportedWhole(Import())) << messages.Texts().join(u'|').toStdString();
    EXPECT_EQ(lookAlikes(), before);
}

// A FUSE mount (exFAT, NTFS) keeps a file removed while it is open under a hidden name until it
// is closed; a share may take no byte locks. Two exports and an import in a row work there and
// leave the folder holding the export alone.
TEST_F(StdInterfaceRecoveryTest, FoldersThatKeepRemovedOpenFilesOrTakeNoLocksKeepOnlyTheExport) {
    for (const bool fuse : {true, false}) {
        SCOPED_TRACE(fuse ? "a FUSE mount" : "a share without byte locks");
        ASSERT_TRUE(QDir(exchange).removeRecursively());
        ASSERT_TRUE(QDir().mkpath(exchange));
        StartAgain();
        FailingDisk disk;
        if (fuse)
            disk.Lack(FailingDisk::kRemovingOpenFiles);
        else
            disk.RefuseLocksIn(exchange);
        EXPECT_EQ(Export(), QStringList{Told()});
        EXPECT_EQ(Export(), QStringList{Told()});
        EXPECT_TRUE(ImportedWhole(Import())) << messages.Texts().join(u'|').toStdString();
        EXPECT_EQ(QDir(exchange).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                           QDir::NoDotAndDotDot),
                  (QStringList{"Format.int", "会计科目.txt"}));
    }
}

// A folder the person may only read, holding a whole export beside what an export killed there
// left: the import reads the whole export and leaves the clearing to a program that may write.
TEST_F(StdInterfaceRecoveryTest, AFolderThePersonMayOnlyReadImportsTheWholeExportBesideALeftover) {
    ASSERT_EQ(Export(), QStringList{Told()});
    const QString staging = Leftover();
    const auto before = EntriesOfFolder(exchange);
    ChmodTree(app.Folder(), 0777);
    ChmodTree(exchange, 0555);
    const int failures = AsAnOrdinaryUser([&] {
        const QStringList said = Import();
        return ImportedWhole(said) ? 0 : 1;
    });
    ChmodTree(exchange, 0755);
    EXPECT_EQ(failures, 0) << "(255: the child could not become an ordinary user)";
    EXPECT_EQ(EntriesOfFolder(exchange), before);
    EXPECT_TRUE(QFileInfo::exists(staging + QStringLiteral("/.held")));
}

// What an export killed in the folder left, which the recovery cannot remove, or whose hold's file
// the person may not open: the import names it with the cause, says that the folder's export is
// whole, and imports nothing.
TEST_F(StdInterfaceRecoveryTest, ALeftStagingFolderThatCannotGoOrWhoseHoldCannotBeOpenedIsSaid) {
    ASSERT_EQ(Export(), QStringList{Told()});
    const QString staging = Leftover();
    const auto refusal = [&](const QString& named, int error) {
        return QStringList{QStringLiteral("不能恢复文件夹中上次中断的导出：\n") + named + u'\n' +
                           qt_error_string(error) +
                           QStringLiteral("\n\n文件夹中的标准接口数据仍是完整的。")};
    };
    {
        FailingDisk disk;
        disk.RefuseRemoving(staging, EBUSY);
        messages.Clear();
        EXPECT_EQ(Choose(QStringLiteral("导入标准接口数据 ...")), refusal(staging, EBUSY));
        EXPECT_EQ(Account(), QStringLiteral("旧科目"));
    }

    Leftover();
    ChmodTree(app.Folder(), 0777);
    ASSERT_EQ(::chmod(QFile::encodeName(staging + QStringLiteral("/.held")).constData(), 0), 0);
    const QStringList expected = refusal(staging + QStringLiteral("/.held"), EACCES);
    const int failures = AsAnOrdinaryUser([&] {
        messages.Clear();
        const QStringList said = Choose(QStringLiteral("导入标准接口数据 ..."));
        return (said == expected ? 0 : 1) | (Account() == QStringLiteral("旧科目") ? 0 : 2);
    });
    EXPECT_EQ(failures, 0) << "(255: the child could not become an ordinary user)";
    EXPECT_TRUE(QFileInfo::exists(staging + QStringLiteral("/Format.int")));
}

// What an export killed in the folder left, whose program is gone: its staging folder, with the
// hold's file nobody holds, beside the whole export. The import clears it away and imports the
// export; the folder holds the export alone.
TEST_F(StdInterfaceRecoveryTest, ALeftoverWhoseProgramIsGoneIsClearedAndTheExportBesideImports) {
    ASSERT_EQ(Export(), QStringList{Told()});
    const auto exported = EntriesOfFolder(exchange);
    StartAgain();
    Leftover();
    EXPECT_TRUE(ImportedWhole(Import())) << messages.Texts().join(u'|').toStdString();
    EXPECT_EQ(EntriesOfFolder(exchange), exported);
}

// Where /proc cannot be reached (a chroot, a container, a rescue system started without it):
// what an export killed before its index took its name left is put back by the import, which
// imports the export the folder held before, and the next export is written and placed.
TEST_F(StdInterfaceRecoveryTest, WithoutProcAKilledExportIsPutBackAndTheNextExportWorks) {
    ASSERT_EQ(Export(), QStringList{Told()});
    const auto exported = EntriesOfFolder(exchange);
    for (const MissingProc how : {MissingProc::Covered, MissingProc::Failing}) {
        SCOPED_TRACE(how == MissingProc::Covered ? "/proc covered" : "/proc failing every call");
        ASSERT_TRUE(QDir(exchange).removeRecursively());
        ASSERT_TRUE(QDir().mkpath(exchange));
        for (const auto& [name, bytes] : exported) PutBytes(exchange + u'/' + name, bytes);
        // The year as the import in the child before rebuilt it.
        ASSERT_TRUE(
            app.GetSession().Open(YearPath(), QStringLiteral("101"), false, QStringLiteral("kvd")));
        StartAgain();
        // The folder's files stepped aside into the kept folder, a data file of the killed
        // export in their place, its index still in the staging folder.
        const QString staging = Leftover();
        for (const char* name : {"Format.int", "会计科目.txt"})
            ASSERT_TRUE(
                QFile::rename(exchange + u'/' + QString::fromUtf8(name),
                              staging + QStringLiteral("/.kept/") + QString::fromUtf8(name)));
        PutBytes(exchange + QStringLiteral("/会计科目.txt"), "killed export's");
        enum { kNotImported = 1, kNotPutBack = 2, kNotExported = 4, kNotTheExportAlone = 8 };
        const int failures = WithoutProc(how, [&] {
            int failed = 0;
            if (!ImportedWhole(Import())) failed |= kNotImported;
            if (EntriesOfFolder(exchange) != exported) failed |= kNotPutBack;
            if (Export() != QStringList{Told()}) failed |= kNotExported;
            if (QDir(exchange).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                         QDir::NoDotAndDotDot) !=
                QStringList{"Format.int", "会计科目.txt"})
                failed |= kNotTheExportAlone;
            return failed;
        });
        if (failures == kNoNamespaceHere) {
            std::cout << "[  NOTE    ] this machine gives no namespace to cover /proc in\n";
            continue;
        }
        EXPECT_FALSE(failures & kNotImported) << "the import did not import the export";
        EXPECT_FALSE(failures & kNotPutBack) << "the folder did not get its export back";
        EXPECT_FALSE(failures & kNotExported) << "the next export failed";
        EXPECT_FALSE(failures & kNotTheExportAlone) << "something stayed beside the export";
        EXPECT_LT(failures, 16) << "the child ended with " << failures;
    }
}

}  // namespace
