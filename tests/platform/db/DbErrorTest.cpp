// Engine failures as they really happen, sorted into the kinds a user is told about.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QFile>
#include <functional>

#include "platform/db/Database.h"
#include "platform/db/EngineErrorText.h"
#include "platform/db/Recordset.h"
#include "tests/platform/db/TempDatabase.h"

namespace {

using namespace platform::db;

// Hands back a copy of the exception, so a test can go on using a real engine failure after the
// action is over. ADD_FAILURE marks the test failed without leaving the function, which is why a
// value with an empty text still has to be returned.
DbException ErrorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const DbException& error) {
        return error;
    }
    ADD_FAILURE() << "no engine error";
    return DbException(QString());
}

// Keeps the kind alone. An action that throws nothing yields Other, but the failure is recorded
// first, so such a case cannot pass unnoticed.
DbError KindOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const DbException& error) {
        return error.Kind();
    }
    ADD_FAILURE() << "no engine error";
    return DbError::Other;
}

TEST(DbError, ClassifiesWhatTheEngineRefuses) {
    test::TempDatabase t;
    Database& db = t.db();
    db.Execute("CREATE TABLE OPR(OPNO CHAR(3),NA CHAR(8))");
    // Bears the name of its own table, which plain SQLite refuses, so Execute has to cope with
    // that here. Its uniqueness is what turns the second '101' below into a refused value.
    db.Execute("CREATE UNIQUE INDEX OPR ON OPR(OPNO)");
    db.Execute("Insert Into OPR Values('101','管理员')");
    // The refused values each break one limit: nine characters go into CHAR(8), Mid counts
    // positions from 1 and gets 0, 1e12 is beyond the 2147483647 of a 32-bit Long, and the bracket
    // in '[a' is never closed.
    const struct {
        const char* sql;
        DbError kind;
    } cases[] = {
        {"Selct * From OPR", DbError::Syntax},
        {"Select * From OPR Where", DbError::Syntax},
        {"Select 'abc", DbError::Syntax},
        {"", DbError::Syntax},
        {"Select 1; Select 2", DbError::Syntax},
        {"Select Nofunction(1)", DbError::Syntax},
        {"Select * From Nowhere", DbError::NoSuchTable},
        {"Update Nowhere Set NA='x'", DbError::NoSuchTable},
        {"Select Nocolumn From OPR", DbError::NoSuchColumn},
        {"Update OPR Set NA='名字太长了的操作员'", DbError::RefusedValue},
        {"Insert Into OPR Values('101','重复')", DbError::RefusedValue},
        {"Select Mid(NA,0) From OPR", DbError::RefusedValue},
        {"Select CLng('x')", DbError::RefusedValue},
        {"Select CLng(1e12)", DbError::RefusedValue},
        {"Select Count(*) From OPR Where NA Like '[a'", DbError::RefusedValue},
    };
    for (const auto& c : cases) {
        const QString sql = QString::fromUtf8(c.sql);
        // The test is case-sensitive and takes the whole word, so "Selct" and the empty statement
        // go to Execute, while "Select 'abc" goes through a Recordset.
        const bool select = sql.startsWith(QStringLiteral("Select"));
        EXPECT_EQ(KindOf([&] { select ? void(Recordset(db, sql)) : db.Execute(sql); }), c.kind)
            << c.sql;
    }
}

TEST(DbError, ClassifiesWhatHappensToTheFile) {
    test::TempDatabase t;
    // The connection of t stays open through all the steps below, and they share its file, so each
    // step has to undo its locks before the next.
    t.Run({"CREATE TABLE T(A LONG, S CHAR(200))", "Insert Into T Values(1,'x')"});
    const QString path = t.db().Name();

    EXPECT_EQ(KindOf([&] { Database::Open(t.Path("missing.kvd")); }), DbError::CannotOpen);
    QFile junk(t.Path("junk.kvd"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    // Sixteen bytes of header text open every SQLite database. A page full of 'x' lacks them, so
    // the file exists and can be read but is no database.
    junk.write(QByteArray(4096, 'x'));
    junk.close();
    EXPECT_EQ(KindOf([&] { Database::Open(junk.fileName()); }), DbError::Damaged);

    auto readOnly = Database::Open(path, true);
    EXPECT_EQ(KindOf([&] { readOnly->Execute("Insert Into T Values(2,'y')"); }), DbError::ReadOnly);
    readOnly->Close();

    // Another program writes: this one meets a locked file.
    auto second = Database::Open(path);
    // The lock is held by this same thread, so waiting could never end it. With no timeout the
    // insert fails at once.
    sqlite3_busy_timeout(second->Handle(), 0);
    // The open transaction holds the write lock from its insert until Rollback, which also takes
    // row 3 away again.
    t.db().BeginTrans();
    t.db().Execute("Insert Into T Values(3,'z')");
    EXPECT_EQ(KindOf([&] { second->Execute("Insert Into T Values(4,'w')"); }), DbError::Busy);
    t.db().Rollback();

    // The file is full: no page may be added.
    t.db().Execute("Insert Into T Values(5,'" + QString(150, u'a') + "')");
    // SQLite does not set this limit below the present size, so the file stays as large as it is,
    // or two pages at most if it is smaller.
    sqlite3_exec(t.db().Handle(), "PRAGMA max_page_count=2", nullptr, nullptr, nullptr);
    EXPECT_EQ(KindOf([&] {
                  // The first rows may still fit into free space on the last page. The loop ends
                  // at the first insert that needs a new page, since the exception leaves the
                  // lambda.
                  for (int i = 0; i < 100; ++i)
                      t.db().Execute("Insert Into T Values(6,'" + QString(150, u'b') + "')");
              }),
              DbError::DiskFull);

    // Another program renames a new file over the open one.
    second->Close();
    // Built under another name and closed before the rename, with the same table, so that the
    // insert fails because the file was exchanged and not because T is absent.
    auto replacement = Database::Create(t.Path("new.kvd"));
    replacement->Execute("CREATE TABLE T(A LONG, S CHAR(200))");
    replacement->Close();
    ASSERT_EQ(std::rename(QFile::encodeName(t.Path("new.kvd")).constData(),
                          QFile::encodeName(path).constData()),
              0);
    EXPECT_EQ(KindOf([&] { t.db().Execute("Insert Into T Values(7,'v')"); }), DbError::Replaced);
}

// Only a fault of the disk may come after the commit went through, so only then is the file read
// back: a busy file, a read-only one or a refused value left it as it was, even when the file
// holds what the change would have written (another program made the same change).
TEST(DbError, OnlyAFaultOfTheDiskReadsTheFailedChangeBack) {
    test::TempDatabase t;
    t.Run({"CREATE TABLE T(A LONG)"});
    auto second = Database::Open(t.db().Name());
    sqlite3_busy_timeout(second->Handle(), 0);
    t.db().BeginTrans();
    t.db().Execute("Insert Into T Values(1)");
    // Taken while the first connection holds the lock. The commit that follows leaves the very row
    // in the file that this insert wanted to write.
    const DbException busy = ErrorOf([&] { second->Execute("Insert Into T Values(1)"); });
    t.db().CommitTrans();

    const QString stored = QStringLiteral("数据文件中已经保存了这次修改，不必再做一次。");
    const QString notStored = QStringLiteral("数据文件中没有保存这次修改。");
    const QString unknown = QStringLiteral(
        "无法读出数据文件中现有的内容，请重新打开数据文件，查看这次修改是否已经保存后再做。");
    // Thrown by the reading itself, not by the change. It must not escape from
    // ReadBackFailedChange, and its text must not replace that of the first error.
    const DbException readFails(QStringLiteral("disk I/O error"), {}, 10);
    // What the reading callback does: returns true, returns false, or throws.
    enum Reading { Holds, HoldsNot, Fails };
    // The last number of each error is SQLite's result code, whose low byte is the basic one: 1034
    // is 4*256+10, an I/O error, and 1032 is 4*256+8, a read-only one. Only 10 and 13 lead to a
    // reading.
    const struct {
        const char* name;
        DbException error;
        // Rows that must not be read back say Holds on purpose: a reading made by mistake would
        // report the change as stored and fail the row.
        Reading reading;
        bool readBack;
        bool isStored;
        QString told;
    } cases[] = {
        {"busy", busy, Holds, false, false, notStored},
        {"locked table", DbException(QStringLiteral("database table is locked"), {}, 6), Holds,
         false, false, notStored},
        {"read-only", DbException(QStringLiteral("attempt to write a readonly database"), {}, 8),
         Holds, false, false, notStored},
        {"replaced", DbException(QStringLiteral("attempt to write a readonly database"), {}, 1032),
         Holds, false, false, notStored},
        {"refused value", DbException(QStringLiteral("UNIQUE constraint failed"), {}, 2067), Holds,
         false, false, notStored},
        {"damaged", DbException(QStringLiteral("database disk image is malformed"), {}, 11), Holds,
         false, false, notStored},
        {"full, stored", DbException(QStringLiteral("database or disk is full"), {}, 13), Holds,
         true, true, stored},
        {"full, not stored", DbException(QStringLiteral("database or disk is full"), {}, 13),
         HoldsNot, true, false, notStored},
        {"full, unreadable", DbException(QStringLiteral("database or disk is full"), {}, 13), Fails,
         true, false, unknown},
        {"sync failed, stored", DbException(QStringLiteral("disk I/O error"), {}, 1034), Holds,
         true, true, stored},
        {"I/O error, not stored", DbException(QStringLiteral("disk I/O error"), {}, 10), HoldsNot,
         true, false, notStored},
        {"I/O error, unreadable", DbException(QStringLiteral("disk I/O error"), {}, 10), Fails,
         true, false, unknown},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        bool readBack = false;
        const FailedChange failed = ReadBackFailedChange(c.error, [&] {
            // Set before the throw, so a reading that fails still counts as made.
            readBack = true;
            if (c.reading == Fails) throw readFails;
            return c.reading == Holds;
        });
        EXPECT_EQ(readBack, c.readBack);
        EXPECT_EQ(failed.stored, c.isStored);
        // The user is told the first error, then, after an empty line, what became of the change.
        EXPECT_EQ(failed.text, EngineErrorText(c.error) + QStringLiteral("\n\n") + c.told);
    }
    EXPECT_EQ(busy.Kind(), DbError::Busy);
}

}  // namespace
