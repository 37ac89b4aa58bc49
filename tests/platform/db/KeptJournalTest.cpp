// A writing connection keeps its journal between transactions; the journal must never be taken
// for one to play back, must go when the file is closed, and must still undo the work of a
// program killed in the middle of a transaction, also when another program deleted the kept
// journal in between.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>

#include "platform/db/Database.h"
#include "platform/db/DbException.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "tests/platform/db/TempDatabase.h"

using namespace platform::db;

namespace {

QString JournalOf(const Database& db) {
    return db.Name() + QStringLiteral("-journal");
}

// The descriptors of this program open on the file's journal, also when it is deleted.
int OpenJournalDescriptors(const QString& path) {
    const QString journal = QFileInfo(path).canonicalFilePath() + QStringLiteral("-journal");
    int count = 0;
    const QDir fds(QStringLiteral("/proc/self/fd"));
    for (const QFileInfo& fd : fds.entryInfoList(QDir::Files | QDir::System))
        count += fd.symLinkTarget().startsWith(journal) ? 1 : 0;
    return count;
}

QString Single(Database& db, const QString& sql) {
    Recordset rs(db, sql);
    return rs.IsEOF() ? QStringLiteral("<eof>") : rs.GetText(0);
}

QString JournalMode(Database& db) {
    return Single(db, QStringLiteral("PRAGMA journal_mode"));
}

TEST(KeptJournal, WritersKeepAnEmptyJournalUntilTheFileIsClosed) {
    test::TempDatabase t;
    const QString path = t.db().Name();
    t.Run({"CREATE TABLE T(A LONG)"});
    EXPECT_EQ(JournalMode(t.db()), "truncate");
    auto reader = Database::Open(path, true);
    EXPECT_EQ(JournalMode(*reader), "delete");  // a read-only connection writes no journal
    reader->Close();

    // Between transactions the journal stays, empty: nothing to play back.
    t.Run({"Insert Into T Values(1)"});
    ASSERT_TRUE(QFileInfo::exists(JournalOf(t.db())));
    EXPECT_EQ(QFileInfo(JournalOf(t.db())).size(), 0);
    t.db().Close();
    EXPECT_FALSE(QFileInfo::exists(path + "-journal"));
    EXPECT_EQ(OpenJournalDescriptors(path), 0);

    // A transaction still open at the close is undone, and the journal goes all the same.
    auto db = Database::Open(path);
    db->BeginTrans();
    db->Execute("Insert Into T Values(2)");
    db->Close();
    EXPECT_FALSE(QFileInfo::exists(path + "-journal"));
    db = Database::Open(path);
    EXPECT_EQ(Single(*db, "Select Count(*) From T"), "1");

    // A recordset that outlives the close keeps the connection; the journal waits for the next
    // close of the file.
    db->Execute("Insert Into T Values(3)");
    {
        Recordset open(*db, "Select A From T Order By A");
        db->Close();
        EXPECT_TRUE(QFileInfo::exists(path + "-journal"));
        EXPECT_EQ(open.GetText(0), "1");
    }
    db = Database::Open(path);
    db->Execute("Insert Into T Values(4)");
    db->Close();
    EXPECT_FALSE(QFileInfo::exists(path + "-journal"));
    EXPECT_EQ(OpenJournalDescriptors(path), 0);
}

TEST(KeptJournal, ABuiltFileIsClosedWithoutItsJournalAndRefusedWithWorkUncommitted) {
    for (const bool inTransaction : {false, true}) {
        SCOPED_TRACE(inTransaction ? "a transaction still open" : "all committed");
        test::TempDatabase t;
        const QString path = t.Path(QStringLiteral("2008.kvd.new"));
        auto db = Database::Create(path);
        db->Execute("CREATE TABLE T(A LONG)");
        db->Execute("Insert Into T Values(1)");
        if (inTransaction) {
            db->BeginTrans();
            db->Execute("Insert Into T Values(2)");
        }
        ASSERT_TRUE(QFileInfo::exists(path + "-journal"));
        if (inTransaction)
            EXPECT_THROW(db->CloseBuiltFile(), DbException);
        else
            EXPECT_NO_THROW(db->CloseBuiltFile());
        EXPECT_FALSE(db->IsOpen());
        EXPECT_FALSE(QFileInfo::exists(path + "-journal"));
        EXPECT_EQ(OpenJournalDescriptors(path), 0);
        auto reader = Database::Open(path, true);
        EXPECT_EQ(Single(*reader, "Select Count(*) From T"), "1");
    }
}

TEST(KeptJournal, AConnectionClosingWhileAnotherWritesLeavesThatOnesJournal) {
    test::TempDatabase t;
    const QString path = t.db().Name();
    t.Run({"CREATE TABLE T(A LONG)", "Insert Into T Values(1)"});
    auto other = Database::Open(path);
    {
        Transaction writing(*other);
        other->Execute("Update T Set A=2");
        t.db().Close();
        ASSERT_TRUE(QFileInfo::exists(path + "-journal"));
        writing.Commit();
    }
    EXPECT_EQ(Single(*other, "Select A From T"), "2");
    other->Close();
    EXPECT_FALSE(QFileInfo::exists(path + "-journal"));
    auto db = Database::Open(path);
    EXPECT_EQ(Single(*db, "Select A From T"), "2");
    EXPECT_TRUE(db->IsIntact());
}

// The journal is written in blocks; rolling back reads it whole, also when it is larger than a
// block and parts of it are still being gathered.
TEST(KeptJournal, LargeTransactionsRollBackWholeAtEveryLevel) {
    test::TempDatabase t;
    Database& db = t.db();
    t.Run({"CREATE TABLE T(N LONG, S CHAR(250))"});
    {
        Transaction fill(db);
        for (int i = 0; i < 6000; ++i)
            db.Execute(
                QStringLiteral("Insert Into T Values(%1,'%2')").arg(i).arg(QString(240, 'a')));
        fill.Commit();
    }
    // Whole blocks: every page of the file changes in one transaction, committed, then rolled
    // back.
    for (const bool commit : {true, false}) {
        Transaction all(db);
        db.Execute(QStringLiteral("Update T Set S='%1', N=N+1").arg(QString(240, 'z')));
        if (commit) {
            all.Commit();
            db.Execute(QStringLiteral("Update T Set S='%1', N=N-1").arg(QString(240, 'a')));
        }
    }
    EXPECT_EQ(Single(db, "Select Count(*) From T Where S Like 'a*'"), "6000");
    // A small cache writes pages into the file while the journal is still being gathered.
    sqlite3_exec(db.Handle(), "PRAGMA cache_size=20", nullptr, nullptr, nullptr);
    {
        Transaction outer(db);
        db.Execute("Update T Set N=N+1 Where N<100");
        {
            Transaction inner(db);
            db.Execute(QStringLiteral("Update T Set S='%1'").arg(QString(240, 'b')));
            db.Execute("Delete From T Where N>=3000");
        }  // rolled back
        EXPECT_EQ(Single(db, "Select Count(*) From T Where S Like 'b*'"), "0");
        EXPECT_EQ(Single(db, "Select Count(*) From T"), "6000");
        db.Execute(QStringLiteral("Update T Set S='%1' Where N>=5000").arg(QString(240, 'c')));
    }  // rolled back
    EXPECT_EQ(Single(db, "Select Sum(N) From T"), QString::number(5999 * 6000 / 2));
    EXPECT_EQ(Single(db, "Select Count(*) From T Where S Like 'a*'"), "6000");
    EXPECT_TRUE(db.IsIntact());
}

// A program killed in the middle of a transaction, after some of its pages reached the file,
// through a journal kept from its own earlier transaction: the next program that opens the file
// sees the last committed state, whole. Another program may have deleted the kept journal in
// between, or deleted it and left an empty one of its own: the killed program's journal must
// then be the one under the journal's name, not the file it had kept open.
TEST(KeptJournal, AKilledProgramsPagesAreUndoneThroughAKeptJournal) {
    const std::pair<const char*, std::function<void(const QString&)>> cases[] = {
        {"kept", [](const QString&) {}},
        {"deleted", [](const QString& journal) { QFile::remove(journal); }},
        {"deleted and made anew",
         [](const QString& journal) {
             QFile::remove(journal);
             QFile made(journal);
             made.open(QIODevice::WriteOnly);
         }},
    };
    for (const auto& [what, between] : cases) {
        SCOPED_TRACE(what);
        QTemporaryDir dir;
        const QString path = dir.filePath("2007.kvd");
        {
            auto db = Database::Create(path);
            db->Execute("CREATE TABLE T(N LONG, S CHAR(200))");
            Transaction fill(*db);
            for (int i = 0; i < 3000; ++i)
                db->Execute(
                    QStringLiteral("Insert Into T Values(%1,'%2')").arg(i).arg(QString(150, 'a')));
            fill.Commit();
        }
        ASSERT_FALSE(QFileInfo::exists(path + "-journal"));
        const QByteArray before = [&] {
            QFile file(path);
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        }();

        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Two transactions: the first leaves the journal kept, the second takes it up. A
            // cache of a few pages makes the second write pages into the file before its end;
            // the program then dies without committing or closing.
            auto db = Database::Open(path);
            db->Execute("Update T Set N=N+1 Where N=0");
            if (!QFileInfo::exists(path + "-journal")) _exit(2);
            between(path + "-journal");
            sqlite3_exec(db->Handle(), "PRAGMA cache_size=5", nullptr, nullptr, nullptr);
            db->BeginTrans();
            db->Execute(QStringLiteral("Update T Set S='%1', N=-N").arg(QString(190, 'b')));
            QFile file(path);
            const bool written = file.open(QIODevice::ReadOnly) && file.readAll() != before;
            _exit(written ? 0 : 3);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        ASSERT_EQ(WEXITSTATUS(status), 0) << "the killed program wrote nothing into the file";
        ASSERT_TRUE(QFileInfo::exists(path + "-journal"));

        auto db = Database::Open(path);
        EXPECT_EQ(Single(*db, "Select Count(*) From T Where N<0 Or S Like 'b*'"), "0");
        EXPECT_EQ(Single(*db, "Select Sum(N) From T"), QString::number(2999 * 3000 / 2 + 1));
        EXPECT_TRUE(db->IsIntact());
        db->Execute("Update T Set N=0 Where N=1 And S Like 'a*'");
        db->Close();
        EXPECT_FALSE(QFileInfo::exists(path + "-journal"));
    }
}

// The program writes a year file in its rollback-journal mode only. A file another program
// switched to WAL mode and left so, with commits still in its WAL, is switched back whole when
// the program opens it; one another program still has open in WAL mode is refused, saying why.
TEST(KeptJournal, AFileInWalModeIsSwitchedBackOrRefused) {
    QTemporaryDir dir;
    const QString path = dir.filePath("2007.kvd");
    Database::Create(path)->Execute("CREATE TABLE T(A LONG)");
    const QByteArray name = QFile::encodeName(path);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        sqlite3* other = nullptr;
        sqlite3_open_v2(name.constData(), &other, SQLITE_OPEN_READWRITE, nullptr);
        const bool done = sqlite3_exec(other, "PRAGMA journal_mode=WAL; INSERT INTO T VALUES(1)",
                                       nullptr, nullptr, nullptr) == SQLITE_OK;
        _exit(done ? 0 : 1);  // gone without closing: the WAL keeps the row
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ASSERT_GT(QFileInfo(path + "-wal").size(), 0);
    {
        auto db = Database::Open(path);
        EXPECT_EQ(JournalMode(*db), "truncate");
        EXPECT_EQ(Single(*db, "Select Count(*) From T"), "1");
        db->Execute("Insert Into T Values(2)");
        EXPECT_TRUE(db->IsIntact());
    }
    EXPECT_FALSE(QFileInfo::exists(path + "-wal"));

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open_v2(name.constData(), &other, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "PRAGMA journal_mode=WAL; INSERT INTO T VALUES(3)", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
    try {
        Database::Open(path);
        ADD_FAILURE() << "a file open in WAL mode elsewhere was opened to be written";
    } catch (const DbException& error) {
        EXPECT_TRUE(error.Message().startsWith(
            QStringLiteral("年度数据文件正被其他程序以WAL方式打开，本程序不能以这种方式写入。")))
            << error.Message().toStdString();
        EXPECT_EQ(error.Kind(), DbError::Busy);
    }
    sqlite3_close_v2(other);
    auto db = Database::Open(path);
    EXPECT_EQ(JournalMode(*db), "truncate");
    EXPECT_EQ(Single(*db, "Select Sum(A) From T"), "6");
}

}  // namespace
