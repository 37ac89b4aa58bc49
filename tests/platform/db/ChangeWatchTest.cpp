// A change watch tells whether the file changed since it began: every committed write of any
// connection, the watched connection's own writes before they are committed, and nothing that
// leaves the file as it was (reading, a transaction rolled back by another connection).
#include <gtest/gtest.h>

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

}  // namespace
