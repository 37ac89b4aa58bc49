// A change watch tells whether the file changed since it began: every committed write of any
// connection, the watched connection's own writes before they are committed, and nothing that
// leaves the file as it was (reading, a transaction rolled back by another connection); another
// program's commit a moment later.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QFile>
#include <chrono>
#include <thread>

#include "platform/db/ChangeWatch.h"
#include "platform/db/Database.h"
#include "platform/db/Transaction.h"
#include "tests/platform/db/TempDatabase.h"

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

}  // namespace
