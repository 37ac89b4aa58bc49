// Dialog 813 and the year files of an account set: listing, creating the first file of a folder,
// deriving a later one from the nearest year, refusing bad folders and years, deleting a year; a
// creation the disk fails under, and what killed creations left.

#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>
#include <cstring>

#include "core/files/FileRename.h"
#include "core/months/BusinessMonths.h"
#include "platform/db/EngineErrorText.h"
#include "platform/io/FileUseLock.h"
#include "shell/yearfiles/NewYearFileDlg.h"
#include "shell/yearfiles/YearFiles.h"
#include "tests/shell/support/AdminFixture.h"
#include "tests/support/DatabaseRows.h"
#include "tests/support/DialogDriving.h"
#include "tests/support/DiskFaultRuns.h"
#include "tests/support/PlantedLinks.h"

namespace {

using platform::app::IDNO;
using platform::app::IDYES;
using platform::db::Database;
using platform::db::DbError;
using platform::db::DbException;
using platform::db::EngineErrorSentence;
using platform::db::test::FailingDisk;
using platform::io::FileUseLock;

class NewYearFileDlgTest : public AdminFixture {
protected:
    QString SetFolder() const { return app.Folder() + QStringLiteral("/账套"); }
    QString SetPath(int year) const { return SetFolder() + QStringLiteral("/%1.kvd").arg(year); }
    void MakeSetYear(int year) {
        QDir().mkpath(SetFolder());
        MakeYearFile(app, SetPath(year), year);
    }

    void Open() {
        ShowActive(&dialog);
        Edit(1155)->setText(SetFolder());
    }
    QLineEdit* Edit(int id) { return qobject_cast<QLineEdit*>(Control(&dialog, id)); }
    QStringList Listed() {
        auto* list = qobject_cast<QListWidget*>(Control(&dialog, 1157));
        QStringList years;
        for (int i = 0; i < list->count(); ++i) years << list->item(i)->text();
        return years;
    }
    // Types the year and confirms the creation.
    void Create(const QString& year) {
        Edit(1105)->clear();
        TypeInto(&dialog, 1105, year);
        messages.Answer(IDYES);
        ClickButton(&dialog, 1);
    }
    // The files of the set's folder whose names start with the year's file name, but for the
    // journal the file may keep beside it: the file, and what its creation builds ("2008.kvd.new"
    // and the journal of that).
    QStringList FilesOfYear(int year) {
        QStringList names = QDir(SetFolder())
                                .entryList({QStringLiteral("%1.kvd*").arg(year)},
                                           QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
        names.removeAll(QStringLiteral("%1.kvd-journal").arg(year));
        return names;
    }
    // What is wrong with the year's file as the next program that opens it finds it: empty when
    // it opens, the engine's check finds nothing and the header holds the year.
    QString Faults(int year) {
        try {
            const std::unique_ptr<Database> file = Database::Open(SetPath(year));
            if (!file->IsIntact()) return QStringLiteral("integrity_check fails");
            const qint32 held = QuerySingleLong(*file, QStringLiteral("Select PY+0 From SYSTAB"));
            return held == year ? QString() : QStringLiteral("holds the year %1").arg(held);
        } catch (const DbException& error) {
            return error.Message();
        }
    }
    // Empty files under the names, in the set's folder.
    void Put(const QStringList& names) {
        QDir().mkpath(SetFolder());
        for (const QString& name : names) {
            QFile file(SetFolder() + u'/' + name);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << name.toStdString();
        }
    }
    // A journal that the engine takes as the record of a change under way and plays back into a
    // file of its name: a copy of the journal of another database, made while a change of that
    // database had written part of its pages.
    void PutHotJournal(const QString& journal) {
        QTemporaryDir other;
        const QByteArray donor = QFile::encodeName(other.filePath(QStringLiteral("donor.db")));
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(donor.constData(), &db), SQLITE_OK);
        const auto run = [db](const char* sql) {
            return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
        };
        ASSERT_TRUE(
            run("PRAGMA journal_mode=DELETE; CREATE TABLE T(X TEXT);"
                "WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I+1 FROM N WHERE I<400) "
                "INSERT INTO T SELECT printf('%0300d', I) FROM N;"
                "PRAGMA cache_size=1; BEGIN; UPDATE T SET X='changed';"));
        ASSERT_TRUE(QFile::copy(QFile::decodeName(donor) + QStringLiteral("-journal"), journal));
        run("ROLLBACK");
        sqlite3_close(db);
        ASSERT_GT(QFileInfo(journal).size(), 0);
    }
    QStringList Calendar(Database& database) {
        CParamItemArray items;
        LoadBusinessMonths(items, database);
        QStringList dates;
        for (int i = 0; i < items.GetSize(); ++i) dates << items[i].CsVal;
        return dates;
    }

    CNewYearFileDlg dialog;
};

TEST_F(NewYearFileDlgTest, OpensOnTheFolderOfTheOpenFileWithItsYears) {
    MakeYearFile(app, YearPath(2006), 2006);
    QFile::copy(YearPath(2006), app.Folder() + QStringLiteral("/12345.kvd"));      // not four
    QFile(app.Folder() + QStringLiteral("/2005.kvd")).open(QIODevice::WriteOnly);  // not a file
    ShowActive(&dialog);
    EXPECT_EQ(Edit(1155)->text(), app.Folder());
    EXPECT_EQ(Listed(), (QStringList{"2006", "2007"}));
}

TEST_F(NewYearFileDlgTest, FirstFileOfAFolderGetsTheDefaultRowsAndNoLogRow) {
    Open();
    EXPECT_TRUE(Listed().isEmpty());
    Create(QStringLiteral("2007"));

    ASSERT_EQ(messages.Texts().size(), 2);
    EXPECT_EQ(messages.Texts()[0],
              QStringLiteral("真的要在：\n%1\n位置下建立2007年的数据文件吗？").arg(SetFolder()));
    EXPECT_EQ(messages.Texts()[1],
              QStringLiteral("年度文件“%1/2007.kvd” 创建成功！").arg(SetFolder()));
    EXPECT_EQ(dialog.GetFolder(), SetFolder() + u'/');
    EXPECT_EQ(dialog.GetYear(), QStringLiteral("2007"));
    EXPECT_EQ(Listed(), QStringList{"2007"});
    EXPECT_TRUE(Edit(1105)->text().isEmpty());
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(LogRows().empty());

    const std::unique_ptr<Database> created = Database::Open(SetPath(2007));
    EXPECT_EQ(QuerySingleLong(*created, QStringLiteral("Select PY+0 From SYSTAB Where MM=0")),
              2007);
    EXPECT_EQ(QuerySingleLong(*created, QStringLiteral("Select Count(*) From OPR")), 2);
    EXPECT_EQ(Calendar(*created).first(), QStringLiteral("20070101"));
    EXPECT_EQ(Calendar(*created).last(), QStringLiteral("20071231"));
}

TEST_F(NewYearFileDlgTest, LaterFileIsDerivedFromTheNearestYearWithItsCalendarMoved) {
    MakeSetYear(2005);
    MakeSetYear(2008);
    {
        const std::unique_ptr<Database> source = Database::Open(SetPath(2005));
        source->Execute(QStringLiteral("Update SYSTAB Set NA='源单位',MM=12"));
        source->Execute(QStringLiteral("Update OPR Set PSD='pw' Where OPNO='102'"));
        source->Execute(QStringLiteral("Insert Into OPR(OPNO,NA,PSD) Values('103','王五','')"));
        source->Execute(
            QStringLiteral("Update SysCsTab Set CsVal='20041226' Where CS=4 And CsN=1"));
        source->Execute(
            QStringLiteral("Insert Into SysCsTab(CS,CSN,CSNA,CSVAL) Values(9000,1,'a','b')"));
        source->Execute(
            QStringLiteral("Insert Into SysCsTab(CS,CSN,CSNA,CSVAL) Values(6,1,'a','b')"));
        source->Execute(
            QStringLiteral("Insert Into SysCsTab(CS,CSN,CSNA,CSVAL) Values(7,1,'a','b')"));
    }
    Open();
    Create(QStringLiteral("2007"));
    EXPECT_EQ(Listed(), (QStringList{"2005", "2007", "2008"}));

    const std::unique_ptr<Database> derived = Database::Open(SetPath(2007));
    EXPECT_EQ(QuerySingleText(*derived, QStringLiteral("Select RTrim(NA) From SYSTAB")),
              QStringLiteral("源单位"));
    EXPECT_EQ(QuerySingleLong(*derived, QStringLiteral("Select PY*100+MM From SYSTAB")), 200700);
    EXPECT_EQ(
        QuerySingleText(*derived, QStringLiteral("Select RTrim(PSD) From OPR Where OPNO='102'")),
        QStringLiteral("pw"));
    EXPECT_EQ(QuerySingleLong(*derived, QStringLiteral("Select Count(*) From OPR")), 3);
    const QStringList calendar = Calendar(*derived);
    EXPECT_EQ(calendar[0], QStringLiteral("20061226"));
    EXPECT_EQ(calendar[1], QStringLiteral("20070201"));
    EXPECT_EQ(calendar[12], QStringLiteral("20071231"));
    EXPECT_EQ(QuerySingleLong(
                  *derived, QStringLiteral("Select Count(*) From SysCsTab Where CS=9000 Or CS=6")),
              0);
    EXPECT_EQ(QuerySingleLong(*derived, QStringLiteral("Select Count(*) From SysCsTab Where CS=7")),
              1);
    EXPECT_EQ(LogRows(), (std::vector<std::pair<int, QString>>{{5, "建立年数据文件：2007"}}));
}

TEST(YearFiles, SourceYearIsTheNearestBeforeOrTheFirstAfter) {
    const struct {
        QStringList years;
        const char* year;
        const char* source;
    } cases[] = {
        {{"2006", "2007"}, "2008", "2007"},
        {{"2006", "2007"}, "2005", "2006"},
        {{"2008", "2005"}, "2007", "2005"},
        {{"2004", "2006", "2009"}, "2008", "2006"},
        {{}, "2007", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ChooseSourceYear(c.years, QString::fromLatin1(c.year)),
                  QString::fromLatin1(c.source))
            << c.year;
}

TEST_F(NewYearFileDlgTest, TwentyNinthOfFebruaryBecomesTheLastDayOfFebruary) {
    MakeSetYear(2008);
    {
        const std::unique_ptr<Database> source = Database::Open(SetPath(2008));
        source->Execute(
            QStringLiteral("Update SysCsTab Set CsVal='20080229' Where CS=4 And CsN=3"));
    }
    EXPECT_EQ(CreateYearFile(SetFolder() + u'/', QStringLiteral("2009"), QStringLiteral("kvd"),
                             {QStringLiteral("2008")}),
              QString());
    EXPECT_EQ(CreateYearFile(SetFolder() + u'/', QStringLiteral("2012"), QStringLiteral("kvd"),
                             {QStringLiteral("2008")}),
              QString());
    const std::unique_ptr<Database> common = Database::Open(SetPath(2009));
    EXPECT_EQ(Calendar(*common)[2], QStringLiteral("20090228"));
    const std::unique_ptr<Database> leap = Database::Open(SetPath(2012));
    EXPECT_EQ(Calendar(*leap)[2], QStringLiteral("20120229"));
}

TEST_F(NewYearFileDlgTest, FailedCreationLeavesNoFileBehind) {
    MakeSetYear(2006);
    const QString folder = SetFolder() + u'/';
    // A source without header.
    {
        const std::unique_ptr<Database> source = Database::Open(SetPath(2006));
        source->Execute(QStringLiteral("Delete From SYSTAB"));
    }
    EXPECT_EQ(CreateYearFile(folder, QStringLiteral("2007"), QStringLiteral("kvd"), {"2006"}),
              QStringLiteral("从年度文件“%1”拷贝信息失败！").arg(SetPath(2006)));
    // A module whose default rows fail.
    app.Module(3)->defaultRowStatements = {QStringLiteral("Insert Into MISSING(x) Values(1)")};
    const QString refused =
        CreateYearFile(folder, QStringLiteral("2010"), QStringLiteral("kvd"), {});
    EXPECT_TRUE(refused.startsWith(QStringLiteral("创建年度文件“") + folder +
                                   QStringLiteral("2010.kvd” 失败！\n") +
                                   EngineErrorSentence(DbError::NoSuchTable) + u'\n'))
        << refused.toStdString();
    EXPECT_EQ(QDir(SetFolder()).entryList(QDir::Files), QStringList{"2006.kvd"});

    // An existing file of that name is refused and stays as it was.
    QFile other(SetPath(2011));
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.write("keep");
    other.close();
    // The refusal names what is in the way.
    const QStringList existing =
        CreateYearFile(folder, QStringLiteral("2011"), QStringLiteral("kvd"), {}).split(u'\n');
    EXPECT_EQ(existing[0],
              QStringLiteral("创建年度文件“") + folder + QStringLiteral("2011.kvd” 失败！"));
    ASSERT_EQ(existing.size(), 3);
    EXPECT_EQ(existing[2], SetPath(2011) + QStringLiteral(": ") + qt_error_string(EEXIST));
    ASSERT_TRUE(other.open(QIODevice::ReadOnly));
    EXPECT_EQ(other.readAll(), QByteArray("keep"));
    EXPECT_TRUE(LogRows().empty());
}

TEST_F(NewYearFileDlgTest, ACreationTheDiskFailsIsToldWithItsCauseAndLeavesNoFile) {
    const QString made = QStringLiteral("年度文件“%1/2008.kvd” 创建成功！").arg(SetFolder());
    for (const bool derived : {false, true}) {
        SCOPED_TRACE(derived ? "derived from 2007" : "the folder's first file");
        QDir(SetFolder()).removeRecursively();
        if (derived) MakeSetYear(2007);
        const QStringList failures = {
            QStringLiteral("创建年度文件“%1/2008.kvd” 失败！").arg(SetFolder()),
            QStringLiteral("打开年度文件“%1/2007.kvd” 失败！").arg(SetFolder()),
            QStringLiteral("从年度文件“%1/2007.kvd”拷贝信息失败！").arg(SetFolder()),
        };
        FailingDisk disk(FailingDisk::Calls::WritesAndDeletes);
        int told = 0;
        int whole = 0;
        const int runs = platform::db::test::FailEachCall(
            disk,
            [&] {
                QFile::remove(SetPath(2008));
                QFile::remove(SetPath(2008) + QStringLiteral("-journal"));
                messages.Clear();
                ShowActive(&dialog);
                Retype(&dialog, CNewYearFileDlg::kFolder, SetFolder());
            },
            [&] { Create(QStringLiteral("2008")); },
            [&](FailingDisk::Fault fault) {
                const QStringList texts = platform::db::test::WithoutLogNote(messages.Texts());
                ASSERT_EQ(texts.size(), 2) << texts.join(u'|').toStdString();
                const QStringList lines = texts[1].split(u'\n');
                if (texts[1] == made) {
                    ++whole;
                    // The file takes its name complete, with its statistics: opening it writes
                    // nothing, so that no fault can come after it was built. Only a journal the
                    // close could not remove, emptied, is no loss: the close removes it itself.
                    EXPECT_TRUE(disk.FailedRemoval())
                        << "the file was written to after it was built";
                    EXPECT_EQ(Faults(2008), QString());
                    EXPECT_EQ(FilesOfYear(2008), QStringList{"2008.kvd"});
                } else {
                    ++told;
                    EXPECT_TRUE(failures.contains(lines[0])) << texts[1].toStdString();
                    // The cause follows, as the engine gave it.
                    ASSERT_GE(lines.size(), 3) << texts[1].toStdString();
                    EXPECT_EQ(lines[1], EngineErrorSentence(fault == FailingDisk::Fault::Full
                                                                ? DbError::DiskFull
                                                                : DbError::IoError));
                    EXPECT_EQ(FilesOfYear(2008), QStringList());
                    EXPECT_FALSE(Listed().contains(QStringLiteral("2008")));
                }
                if (derived) {
                    EXPECT_EQ(Faults(2007), QString());
                }
            },
            [&] {
                EXPECT_EQ(Faults(2008), QString());
                EXPECT_EQ(FilesOfYear(2008), QStringList{"2008.kvd"});
            });
        // Only a derived file is logged.
        EXPECT_EQ(runs > told + whole, derived) << "faults that fell on the operation log";
        EXPECT_GT(told, 0);
    }
}

// The rename that gives the built file the year's name, refused by the system: the disk full,
// an I/O error, the name taken at that moment, an operation the file system does not permit.
// Nothing is left under the year's name (an empty file there would refuse every later creation
// of the year), the message names the cause, and the next creation of the year succeeds. The
// same in a folder whose file system has neither the no-replace rename nor hard links (the
// shared folder of a virtual machine), where the file takes the year's name by a plain rename.
TEST_F(NewYearFileDlgTest, ARenameTheSystemRefusesLeavesNothingUnderTheYearsName) {
    MakeSetYear(2007);
    const struct {
        int error;
        DbError told;
    } cases[] = {{ENOSPC, DbError::DiskFull},
                 {EIO, DbError::IoError},
                 {EEXIST, DbError::Other},
                 {EPERM, DbError::Other}};
    FailingDisk disk;
    for (const unsigned lacks : {0u, FailingDisk::kNoReplaceRename | FailingDisk::kHardLinks}) {
        SCOPED_TRACE(lacks ? "a share" : "a local disk");
        disk.Lack(lacks);
        for (const auto& c : cases) {
            SCOPED_TRACE(std::strerror(c.error));
            QFile::remove(SetPath(2008));
            messages.Clear();
            ShowActive(&dialog);
            Retype(&dialog, CNewYearFileDlg::kFolder, SetFolder());
            disk.FailRenameAt(1, c.error);
            Create(QStringLiteral("2008"));
            EXPECT_TRUE(disk.RenameFailed());
            disk.RoomAgain();
            ASSERT_EQ(messages.Texts().size(), 2) << messages.Texts().join(u'|').toStdString();
            const QStringList lines = messages.Texts()[1].split(u'\n');
            EXPECT_EQ(lines[0],
                      QStringLiteral("创建年度文件“%1/2008.kvd” 失败！").arg(SetFolder()));
            ASSERT_GE(lines.size(), 3) << messages.Texts()[1].toStdString();
            EXPECT_EQ(lines[1], EngineErrorSentence(c.told));
            EXPECT_TRUE(lines[2].endsWith(qt_error_string(c.error))) << lines[2].toStdString();
            EXPECT_FALSE(NameExists(SetPath(2008)));
            EXPECT_EQ(FilesOfYear(2008), QStringList());
            EXPECT_FALSE(Listed().contains(QStringLiteral("2008")));

            messages.Clear();
            Create(QStringLiteral("2008"));
            EXPECT_EQ(messages.Texts().last(),
                      QStringLiteral("年度文件“%1/2008.kvd” 创建成功！").arg(SetFolder()));
            EXPECT_EQ(Faults(2008), QString());
        }
    }
}

// Links planted under every name the creation of a year touches, each leading to a file of its
// own elsewhere: the built file and its journal, the year's journal, the year's lock file, and the
// year's name itself. None of those files is written, made or has its mode changed; a link under
// the year's name refuses the creation, with its cause, and stays.
TEST_F(NewYearFileDlgTest, LinksUnderTheNamesOfACreationAreNeverFollowed) {
    MakeSetYear(2007);
    PlantedLinks links(app.Folder() + QStringLiteral("/elsewhere"));
    for (const char* name :
         {"2008.kvd.new", "2008.kvd.new-journal", "2008.kvd-journal", ".2008.kvd.lock"})
        links.ToFile(SetFolder() + u'/' + QString::fromLatin1(name));
    for (const char* name : {"2009.kvd.new", "2009.kvd-journal", ".2009.kvd.lock", "2010.kvd"})
        links.ToNowhere(SetFolder() + u'/' + QString::fromLatin1(name));

    Open();
    Create(QStringLiteral("2008"));
    EXPECT_EQ(messages.Texts().last(),
              QStringLiteral("年度文件“%1/2008.kvd” 创建成功！").arg(SetFolder()));
    EXPECT_EQ(Faults(2008), QString());
    EXPECT_FALSE(PlantedLinks::IsLink(SetPath(2008)));
    messages.Clear();
    Create(QStringLiteral("2009"));
    EXPECT_EQ(messages.Texts().last(),
              QStringLiteral("年度文件“%1/2009.kvd” 创建成功！").arg(SetFolder()));
    EXPECT_EQ(Faults(2009), QString());

    messages.Clear();
    Create(QStringLiteral("2010"));
    const QStringList lines = messages.Texts().last().split(u'\n');
    EXPECT_EQ(lines[0], QStringLiteral("创建年度文件“%1/2010.kvd” 失败！").arg(SetFolder()));
    EXPECT_GE(lines.size(), 3);
    EXPECT_TRUE(PlantedLinks::IsLink(SetPath(2010)));
    links.ExpectUntouched();
}

// A journal left under the name of a year that has no file (a program killed long ago) would be
// played back by the engine into the file that takes the name: it goes before the rename. One
// that the file system refuses to remove refuses the creation, and the message says why.
TEST_F(NewYearFileDlgTest, AJournalLeftUnderTheYearsNameIsNotPlayedBackIntoTheNewFile) {
    MakeSetYear(2007);
    const QString journal = SetPath(2008) + QStringLiteral("-journal");
    PutHotJournal(journal);
    const QByteArray left = FileBytes(journal);
    Open();
    {
        FailingDisk disk;
        disk.RefuseRemoving(journal, EIO);
        Create(QStringLiteral("2008"));
    }
    ASSERT_EQ(messages.Texts().size(), 2) << messages.Texts().join(u'|').toStdString();
    const QStringList lines = messages.Texts()[1].split(u'\n');
    EXPECT_EQ(lines[0], QStringLiteral("创建年度文件“%1/2008.kvd” 失败！").arg(SetFolder()));
    ASSERT_GE(lines.size(), 3) << messages.Texts()[1].toStdString();
    EXPECT_EQ(lines[1], EngineErrorSentence(DbError::IoError));
    EXPECT_EQ(lines[2], QStringLiteral("%1: %2").arg(journal, qt_error_string(EIO)));
    EXPECT_FALSE(NameExists(SetPath(2008)));
    EXPECT_EQ(FileBytes(journal), left);

    messages.Clear();
    Create(QStringLiteral("2008"));
    EXPECT_EQ(messages.Texts().last(),
              QStringLiteral("年度文件“%1/2008.kvd” 创建成功！").arg(SetFolder()));
    EXPECT_EQ(Faults(2008), QString());
    EXPECT_EQ(FilesOfYear(2008), QStringList{"2008.kvd"});
}

TEST_F(NewYearFileDlgTest, ACreationRemovesWhatKilledCreationsLeftButNotThoseStillRunning) {
    MakeSetYear(2007);
    // Killed while building 2009, and while building 2010 once its file was gone; the same year;
    // a journal left beside the year's file that another program has open.
    Put({"2009.kvd.new", "2009.kvd.new-journal", "2010.kvd.new-journal", "2008.kvd.new",
         "2008.kvd.new-journal", "2007.kvd.new-journal"});
    FileUseLock using2007;
    ASSERT_EQ(using2007.Lock(SetPath(2007), FileUseLock::Shared), FileUseLock::Locked);
    // Another program builds 2011 (it holds that year's lock); other names are not ours.
    Put({"2011.kvd.new", "2011.kvd.new-journal", "2012.kvd.new.old", "abcd.kvd.new", "2012.kvd.bak",
         "2012.txt.new"});
    FileUseLock building;
    ASSERT_EQ(building.Lock(SetPath(2011), FileUseLock::Exclusive), FileUseLock::Locked);

    Open();
    Create(QStringLiteral("2008"));
    EXPECT_EQ(messages.Texts().last(),
              QStringLiteral("年度文件“%1/2008.kvd” 创建成功！").arg(SetFolder()));
    EXPECT_EQ(QDir(SetFolder()).entryList(QDir::Files, QDir::Name),
              (QStringList{"2007.kvd", "2008.kvd", "2011.kvd.new", "2011.kvd.new-journal",
                           "2012.kvd.bak", "2012.kvd.new.old", "2012.txt.new", "abcd.kvd.new"}));

    // Nor is a year built twice at once.
    messages.Clear();
    Create(QStringLiteral("2011"));
    EXPECT_EQ(messages.Texts().last(),
              QStringLiteral("创建年度文件“%1/2011.kvd” 失败！\n").arg(SetFolder()) +
                  EngineErrorSentence(DbError::Busy));
    EXPECT_EQ(FilesOfYear(2011), (QStringList{"2011.kvd.new", "2011.kvd.new-journal"}));

    building.Unlock();
    messages.Clear();
    Create(QStringLiteral("2011"));
    EXPECT_EQ(messages.Texts().last(),
              QStringLiteral("年度文件“%1/2011.kvd” 创建成功！").arg(SetFolder()));
    EXPECT_EQ(FilesOfYear(2011), QStringList{"2011.kvd"});
}

TEST_F(NewYearFileDlgTest, NewIsEnabledOnlyForAnUnlistedYearFrom1990) {
    ShowActive(&dialog);
    const struct {
        const char* typed;
        const char* shown;
        bool enabled;
    } cases[] = {{"199", "199", false},  {"1989", "1989", false}, {"2007", "2007", false},
                 {"20a8", "208", false}, {"1990", "1990", true},  {"2008", "2008", true},
                 {"20089", "2008", true}};
    for (const auto& c : cases) {
        Edit(1105)->clear();
        TypeInto(&dialog, 1105, QString::fromLatin1(c.typed));
        EXPECT_EQ(Edit(1105)->text(), QString::fromLatin1(c.shown));
        EXPECT_EQ(Control(&dialog, 1)->isEnabled(), c.enabled) << c.typed;
    }
}

TEST_F(NewYearFileDlgTest, BadFolderTextsAreRefusedAndMissingLevelsCreated) {
    const QString deep = app.Folder() + QStringLiteral("/一/二/三");
    EXPECT_EQ(PrepareYearFolder(deep), deep + u'/');
    EXPECT_TRUE(QDir(deep).exists());
    EXPECT_EQ(PrepareYearFolder(QStringLiteral("\\") + app.Folder().mid(1)), app.Folder() + u'/');
    for (const QString& bad : {QStringLiteral("账套"), app.Folder() + QStringLiteral("//b"),
                               app.Folder() + QStringLiteral("/a?b"), QString()})
        EXPECT_EQ(PrepareYearFolder(bad), QString()) << bad.toStdString();

    ShowActive(&dialog);
    Edit(1155)->setText(QStringLiteral("相对/路径"));
    TypeInto(&dialog, 1105, QStringLiteral("2008"));
    ClickButton(&dialog, 1);  // refused before any question
    EXPECT_EQ(messages.Texts().last(), QStringLiteral("账套文件夹名无效！"));
    EXPECT_EQ(dialog.GetFolder(), QString());
}

TEST_F(NewYearFileDlgTest, APlainNameGoesUnderTheRootTheFieldStartsAt) {
    // As the login dialog opens it on a first start: no year data file is open.
    app.GetSession().CloseDatabase();
    const QString root = app.Folder() + QStringLiteral("/数据根/");
    QDir().mkpath(root);
    CNewYearFileDlg first(nullptr, root);
    ShowActive(&first);
    EXPECT_EQ(qobject_cast<QLineEdit*>(Control(&first, 1155))->text(), root);

    qobject_cast<QLineEdit*>(Control(&first, 1155))->setText(QStringLiteral("测试公司"));
    TypeInto(&first, 1105, QStringLiteral("2026"));
    messages.Answer(IDYES);
    ClickButton(&first, 1);
    ASSERT_EQ(messages.Texts().size(), 2) << messages.Texts().join(u'|').toStdString();
    EXPECT_EQ(messages.Texts()[0],
              QStringLiteral("真的要在：\n%1测试公司/\n位置下建立2026年的数据文件吗？").arg(root));
    EXPECT_EQ(first.GetFolder(), root + QStringLiteral("测试公司/"));
    EXPECT_TRUE(QFile::exists(root + QStringLiteral("测试公司/2026.kvd")));
}

TEST_F(NewYearFileDlgTest, AnInvalidFolderIsRefusedBeforeTheQuestion) {
    const QString root = app.Folder() + u'/';
    const struct {
        QString typed;
        QString resolved;
    } cases[] = {
        {QStringLiteral("甲"), root + QStringLiteral("甲/")},
        {QStringLiteral("\\") + app.Folder().mid(1) + QStringLiteral("\\乙"),
         root + QStringLiteral("乙/")},
        {QStringLiteral("a*b"), QString()},
        {QStringLiteral("a:b"), QString()},
        {QStringLiteral("相对/路径"), QString()},
        {QStringLiteral(".."), QString()},
        {root + QStringLiteral("a//b"), QString()},
        {QStringLiteral("   "), QString()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CNewYearFileDlg::ResolveFolder(c.typed, root), c.resolved)
            << c.typed.toStdString();
    // Below a file nothing can be made.
    QFile file(root + QStringLiteral("文件"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    EXPECT_EQ(CNewYearFileDlg::ResolveFolder(QStringLiteral("文件"), root), QString());
    EXPECT_EQ(CNewYearFileDlg::ResolveFolder(root + QStringLiteral("文件/下"), root), QString());

    ShowActive(&dialog);
    Edit(1155)->setText(QStringLiteral("a*b"));
    TypeInto(&dialog, 1105, QStringLiteral("2008"));
    ClickButton(&dialog, 1);
    EXPECT_EQ(messages.Texts(), QStringList{QStringLiteral("账套文件夹名无效！")});
    EXPECT_EQ(dialog.focusWidget(), Control(&dialog, 1155));
    EXPECT_EQ(dialog.GetFolder(), QString());
}

TEST_F(NewYearFileDlgTest, AFolderNameGbkCannotHoldIsRefusedBeforeTheQuestion) {
    // The field itself takes no such character, but a plain name goes under the root the login
    // came from, which another program may have named so. Its backups could never be written.
    app.GetSession().CloseDatabase();
    for (const QString& character : {QStringLiteral("\U0001F600"), QStringLiteral("€")}) {
        SCOPED_TRACE(character.toStdString());
        const QString root = app.Folder() + QStringLiteral("/数据") + character + u'/';
        QDir().mkpath(root);
        CNewYearFileDlg first(nullptr, root);
        ShowActive(&first);
        messages.Clear();
        auto* folder = qobject_cast<QLineEdit*>(Control(&first, 1155));
        folder->clear();
        TypeInto(&first, 1155, QStringLiteral("测试公司"));
        ASSERT_EQ(folder->text(), QStringLiteral("测试公司"));
        TypeInto(&first, 1105, QStringLiteral("2026"));
        ClickButton(&first, 1);
        EXPECT_EQ(messages.Texts(),
                  QStringList{QStringLiteral("账套文件夹名中的字符“%1”不能用GBK编码表示，这样的账套"
                                             "无法备份，请另取一个名称！")
                                  .arg(character)});
        EXPECT_EQ(first.focusWidget(), Control(&first, 1155));
        EXPECT_EQ(first.GetFolder(), QString());
        EXPECT_FALSE(QDir(root + QStringLiteral("测试公司")).exists());
    }
}

TEST_F(NewYearFileDlgTest, DeletingAYearAsksFirstAndNeverTakesTheOpenFile) {
    MakeYearFile(app, YearPath(2006), 2006);
    ShowActive(&dialog);
    auto* list = qobject_cast<QListWidget*>(Control(&dialog, 1157));
    const auto pressDelete = [&](const QString& year, int answer) {
        list->setCurrentItem(list->findItems(year, Qt::MatchExactly).first());
        if (answer) messages.Answer(answer);
        QTest::keyClick(list, Qt::Key_Delete);
    };

    pressDelete(QStringLiteral("2006"), IDNO);
    EXPECT_TRUE(QFile::exists(YearPath(2006)));
    EXPECT_EQ(messages.Texts().last(),
              YearPath(2006) + QStringLiteral("\n真的要删除此年度数据文件吗？"));
    {
        // Another program has the file open: its lock keeps the file.
        platform::io::FileUseLock other;
        ASSERT_EQ(other.Lock(YearPath(2006), platform::io::FileUseLock::Shared),
                  platform::io::FileUseLock::Locked);
        pressDelete(QStringLiteral("2006"), IDYES);
        EXPECT_TRUE(QFile::exists(YearPath(2006)));
        EXPECT_EQ(messages.Texts().last(),
                  QStringLiteral("年度数据文件：\n%1\n正在使用，不能删除！").arg(YearPath(2006)));
    }
    pressDelete(QStringLiteral("2006"), IDYES);
    EXPECT_FALSE(QFile::exists(YearPath(2006)));
    EXPECT_FALSE(QFile::exists(platform::io::FileUseLock::LockFilePath(YearPath(2006))));
    EXPECT_EQ(Listed(), QStringList{"2007"});

    messages.Clear();
    pressDelete(QStringLiteral("2007"), 0);
    EXPECT_EQ(messages.Texts(),
              QStringList{
                  QStringLiteral("年度数据文件：\n%1\n正在使用，不能删除！").arg(YearPath(2007))});
    EXPECT_TRUE(QFile::exists(YearPath(2007)));
    EXPECT_EQ(Listed(), QStringList{"2007"});
}

TEST_F(NewYearFileDlgTest, AdjacentYearFiles) {
    MakeYearFile(app, YearPath(2006), 2006);
    EXPECT_EQ(app.GetSession().GetAdjacentYearFilePath(true), YearPath(2006));
    EXPECT_EQ(app.GetSession().GetAdjacentYearFilePath(false), QString());
}

}  // namespace
