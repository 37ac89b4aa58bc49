// A change watch tells whether the file changed since it began: every committed write of any
// connection, the watched connection's own writes before they are committed, and nothing that
// leaves the file as it was (reading, a transaction rolled back by another connection); another
// program's commit a moment later, also after a program killed inside its commit and in WAL mode.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <chrono>
#include <csignal>
#include <functional>
#include <memory>
#include <thread>

#include "platform/db/ChangeWatch.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "tests/platform/db/TempDatabase.h"
#include "tests/support/OtherProgram.h"

using namespace platform::db;

namespace {

TEST(ChangeWatch, SeesEveryWriteToTheFileAndNothingElse) {
    test::TempDatabase temp;
    Database& db = temp.db();
    temp.Run({"CREATE TABLE t(k CHAR(10), v DOUBLE)", "INSERT INTO t VALUES('a', 1)"});
    auto other = Database::Open(db.Name());

    {
        ChangeWatch watch(db);
        EXPECT_EQ(temp.Single("SELECT Sum(v) FROM t"), "1");
        EXPECT_FALSE(watch.Changed()) << "a read";
        // Another connection's transaction that is rolled back leaves the file as it was.
        other->BeginTrans();
        other->Execute(QStringLiteral("INSERT INTO t VALUES('b', 2)"));
        other->Rollback();
        EXPECT_FALSE(watch.Changed()) << "a rolled-back write elsewhere";
        // A committed write of another connection.
        other->Execute(QStringLiteral("UPDATE t SET v = 3"));
        EXPECT_TRUE(watch.Changed()) << "a committed write elsewhere";
        EXPECT_TRUE(watch.Changed()) << "asked again";
    }
    {
        // The watched connection's own write, seen before it is committed.
        ChangeWatch watch(db);
        Transaction transaction(db);
        db.Execute(QStringLiteral("INSERT INTO t VALUES('c', 4)"));
        EXPECT_TRUE(watch.Changed()) << "an uncommitted own write";
        transaction.Commit();
    }
    {
        // Writes through a third connection that opens and closes while the watch waits, and a
        // change of the schema alone.
        ChangeWatch watch(*other);
        EXPECT_FALSE(watch.Changed());
        Database::Open(db.Name())->Execute(QStringLiteral("DELETE FROM t WHERE k = 'a'"));
        EXPECT_TRUE(watch.Changed()) << "a write through a connection since closed";
        ChangeWatch schema(*other);
        db.Execute(QStringLiteral("CREATE INDEX t1 ON t(k)"));
        EXPECT_TRUE(schema.Changed()) << "a new index";
    }
}

// A connection the layer did not open stands for another program: its commit is seen once the
// watch looks at the file again, which it does at the latest after kRecheck.
TEST(ChangeWatch, SeesAnotherProgramsCommitAMomentLater) {
    test::TempDatabase temp;
    Database& db = temp.db();
    temp.Run({"CREATE TABLE n(v DOUBLE)", "INSERT INTO n VALUES(1)"});
    sqlite3* program = nullptr;
    ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(db.Name()).constData(), &program,
                              SQLITE_OPEN_READWRITE, nullptr),
              SQLITE_OK);
    ChangeWatch watch(db);
    EXPECT_FALSE(watch.Changed());
    ASSERT_EQ(sqlite3_exec(program, "UPDATE n SET v = 2", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close_v2(program);
    const auto deadline = std::chrono::steady_clock::now() + 100 * ChangeWatch::kRecheck;
    while (!watch.Changed() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(ChangeWatch::kRecheck / 4);
    EXPECT_TRUE(watch.Changed());
}

// Another program on the file: a connection the layer did not open.
using Program = OtherProgram;

// A program that dies inside its commit: every page it changed is in the file, the file's
// header among them, and its journal is left for the next reader to undo it.
void DieInsideACommit(const QString& path, const char* sql) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The database file's sync comes after its pages are written and before the journal
        // is done with.
        static sqlite3_vfs* disk = sqlite3_vfs_find(nullptr);
        static sqlite3_vfs dying = *disk;
        static sqlite3_io_methods dyingFile;
        dying.zName = "dying";
        dying.xOpen = [](sqlite3_vfs*, const char* name, sqlite3_file* file, int flags,
                         int* outFlags) {
            const int rc = disk->xOpen(disk, name, file, flags, outFlags);
            if (rc == SQLITE_OK && (flags & SQLITE_OPEN_MAIN_DB) && file->pMethods) {
                dyingFile = *file->pMethods;
                dyingFile.xSync = [](sqlite3_file*, int) {
                    raise(SIGKILL);
                    return SQLITE_IOERR;
                };
                file->pMethods = &dyingFile;
            }
            return rc;
        };
        sqlite3_vfs_register(&dying, 0);
        sqlite3* db = nullptr;
        sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, "dying");
        sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
        _exit(1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "it did not die committing";
    ASSERT_GT(QFileInfo(path + "-journal").size(), 0) << "no journal left to undo it";
}

// A figure kept while the file is unchanged, as a calculation run keeps its sums: the watch
// begins before the figure is read.
class KeptFigure {
public:
    explicit KeptFigure(Database& db) : db_(db) {}
    QString Read() {
        if (!watch_ || watch_->Changed()) {
            watch_ = std::make_unique<ChangeWatch>(db_);
            Recordset rs(db_, QStringLiteral("SELECT Sum(v) FROM n"));
            figure_ = rs.GetText(0);
        }
        return figure_;
    }

private:
    Database& db_;
    std::unique_ptr<ChangeWatch> watch_;
    QString figure_;
};

// Whatever happened to the file before, a figure read once another program's commit has
// returned and the watch's interval has passed is the new one.
TEST(ChangeWatch, AFigureReadAfterAnotherProgramsCommitAndTheIntervalIsTheNewOne) {
    const std::pair<const char*, std::function<void(const QString&, Program&)>> cases[] = {
        {"nothing", [](const QString&, Program&) {}},
        {"a program killed inside its commit",
         [](const QString& path, Program&) { DieInsideACommit(path, "UPDATE n SET v = 5"); }},
        {"a switch to WAL mode",
         [](const QString&, Program& other) { ASSERT_TRUE(other.Run("PRAGMA journal_mode=WAL")); }},
    };
    for (const auto& [what, before] : cases) {
        SCOPED_TRACE(what);
        test::TempDatabase temp;
        temp.Run({"CREATE TABLE n(v DOUBLE)", "INSERT INTO n VALUES(1)"});
        const QString path = temp.db().Name();
        Program other(path);
        before(path, other);
        KeptFigure figure(temp.db());
        EXPECT_EQ(figure.Read(), "1");
        for (const char* value : {"2", "3"}) {
            ASSERT_TRUE(other.Run(QByteArray("UPDATE n SET v = ").append(value).constData()));
            std::this_thread::sleep_for(ChangeWatch::kRecheck);
            EXPECT_EQ(figure.Read(), value);
        }
    }
}

}  // namespace
