// Engine failures as they really happen, sorted into the kinds a user is told about.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QFile>
#include <functional>

#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "tests/platform/db/TempDatabase.h"

namespace {

using namespace platform::db;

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
    db.Execute("CREATE UNIQUE INDEX OPR ON OPR(OPNO)");
    db.Execute("Insert Into OPR Values('101','管理员')");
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
        const bool select = sql.startsWith(QStringLiteral("Select"));
        EXPECT_EQ(KindOf([&] { select ? void(Recordset(db, sql)) : db.Execute(sql); }), c.kind)
            << c.sql;
    }
}

TEST(DbError, ClassifiesWhatHappensToTheFile) {
    test::TempDatabase t;
    t.Run({"CREATE TABLE T(A LONG, S CHAR(200))", "Insert Into T Values(1,'x')"});
    const QString path = t.db().Name();

    EXPECT_EQ(KindOf([&] { Database::Open(t.Path("missing.kvd")); }), DbError::CannotOpen);
    QFile junk(t.Path("junk.kvd"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write(QByteArray(4096, 'x'));
    junk.close();
    EXPECT_EQ(KindOf([&] { Database::Open(junk.fileName()); }), DbError::Damaged);

    auto readOnly = Database::Open(path, true);
    EXPECT_EQ(KindOf([&] { readOnly->Execute("Insert Into T Values(2,'y')"); }), DbError::ReadOnly);
    readOnly->Close();

    // Another program writes: this one meets a locked file.
    auto second = Database::Open(path);
    sqlite3_busy_timeout(second->Handle(), 0);
    t.db().BeginTrans();
    t.db().Execute("Insert Into T Values(3,'z')");
    EXPECT_EQ(KindOf([&] { second->Execute("Insert Into T Values(4,'w')"); }), DbError::Busy);
    t.db().Rollback();

    // The file is full: no page may be added.
    t.db().Execute("Insert Into T Values(5,'" + QString(150, u'a') + "')");
    sqlite3_exec(t.db().Handle(), "PRAGMA max_page_count=2", nullptr, nullptr, nullptr);
    EXPECT_EQ(KindOf([&] {
                  for (int i = 0; i < 100; ++i)
                      t.db().Execute("Insert Into T Values(6,'" + QString(150, u'b') + "')");
              }),
              DbError::DiskFull);

    // Another program renames a new file over the open one.
    second->Close();
    auto replacement = Database::Create(t.Path("new.kvd"));
    replacement->Execute("CREATE TABLE T(A LONG, S CHAR(200))");
    replacement->Close();
    ASSERT_EQ(std::rename(QFile::encodeName(t.Path("new.kvd")).constData(),
                          QFile::encodeName(path).constData()),
              0);
    EXPECT_EQ(KindOf([&] { t.db().Execute("Insert Into T Values(7,'v')"); }), DbError::Replaced);
}

}  // namespace
