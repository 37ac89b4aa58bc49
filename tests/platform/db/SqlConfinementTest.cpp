// Statements typed by a user cannot leave the open file nor weaken it, and every connection runs
// in defensive mode.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QFile>

#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlConfinement.h"
#include "tests/platform/db/TempDatabase.h"

namespace {

using namespace platform::db;

// Checks that a confinement on a connection refuses statements that would reach other files, alter
// settings or end the caller's transaction, while ordinary work on the open file goes on. The
// fixture supplies the open database and a second, closed one as a target to attach. State gathers
// settings, counts and transaction depth into one text, which is compared before and after each
// attempt. The last test checks defensive mode through the SQLite handle itself.
class SqlConfinementTest : public ::testing::Test {
protected:
    void SetUp() override {
        t.Run({"CREATE TABLE SysCsTab(CS LONG,CSN LONG,CSNA CHAR(200),CSVAL CHAR(200))",
               "Insert Into SysCsTab Values(0,0,'日志开关','1')"});
        other = Database::Create(t.Path("2006.kvd"));
        other->Execute("CREATE TABLE SysCsTab(CS LONG,CSN LONG,CSNA CHAR(200),CSVAL CHAR(200))");
        other->Execute("Insert Into SysCsTab Values(9,9,'别的年度','x')");
        other->Close();
    }

    // What a confined statement could have changed about the connection and the file.
    QString State() {
        // Rows joins columns with '|' and rows with ';'. Field 1 of the database list is therefore
        // the name of the first database, and counting the ';' further down shows an attached one.
        return t.Rows("PRAGMA database_list").section(u'|', 1, 1) + u',' +
               t.Rows("PRAGMA journal_mode") + u',' + t.Rows("PRAGMA synchronous") + u',' +
               t.Rows("PRAGMA writable_schema") + u',' + t.Rows("PRAGMA foreign_keys") + u',' +
               t.Rows("PRAGMA locking_mode") + u',' +
               QString::number(t.Rows("PRAGMA database_list").count(u';')) + u',' +
               t.Rows("Select Count(*) From SysCsTab") + u',' +
               t.Rows("Select Count(*) From sqlite_master") + u',' +
               QString::number(t.db().TransDepth());
    }

    test::TempDatabase t;
    // Declared after t and so destroyed before it: the database object goes before the temporary
    // one whose path it uses.
    std::unique_ptr<Database> other;
};

TEST_F(SqlConfinementTest, EscapesAreRefusedAndChangeNothing) {
    const QString otherPath = t.Path("2006.kvd");
    const QString escapes[] = {
        "ATTACH '" + otherPath + "' AS o",
        "ATTACH DATABASE '" + t.Path("new.kvd") + "' AS n",
        "ATTACH ':memory:' AS m",
        "DETACH o",
        "VACUUM",
        "VACUUM INTO '" + t.Path("copy.kvd") + "'",
        "PRAGMA journal_mode=OFF",
        "PRAGMA main.journal_mode=MEMORY",
        "PRAGMA writable_schema=ON",
        "PRAGMA writable_schema=RESET",
        "PRAGMA synchronous=OFF",
        "PRAGMA locking_mode=EXCLUSIVE",
        "PRAGMA foreign_keys=ON",
        "PRAGMA schema_version=1",
        "PRAGMA user_version=7",
        "PRAGMA cache_size=1",
        "PRAGMA temp_store_directory='/tmp'",
        "PRAGMA optimize",
        "PRAGMA wal_checkpoint",
        "Select load_extension('/tmp/x.so')",
        "Insert Into SysCsTab(CS) Select load_extension('x')",
        "COMMIT",
        "ROLLBACK",
        "BEGIN",
        "END",
        "SAVEPOINT s",
        "RELEASE trans0",
        "ROLLBACK TO trans0",
    };
    const QString before = State();
    for (const QString& sql : escapes) {
        // An open transaction gives COMMIT, ROLLBACK and the statements on trans0 something to act
        // on. Without one they could fail for that reason alone.
        t.db().BeginTrans();
        QString refused;
        // Stays -1 when nothing is thrown, which then fails the comparison with NotAllowed.
        int kind = -1;
        {
            // The block ends the confinement before the Rollback below, which must not run under
            // it.
            SqlConfinement confined(t.db());
            try {
                // A statement may be stopped by Check on its text or later when it runs; either
                // way it must end as NotAllowed.
                confined.Check(sql);
                if (sql.startsWith(QStringLiteral("Select")))
                    Recordset(t.db(), sql);
                else
                    t.db().Execute(sql);
            } catch (const DbException& error) {
                kind = int(error.Kind());
                // Must be read here, while the confinement still exists.
                refused = confined.Refused();
            }
        }
        EXPECT_EQ(kind, int(DbError::NotAllowed)) << sql.toStdString();
        EXPECT_FALSE(refused.isEmpty()) << sql.toStdString();
        t.db().Rollback();
        // Comparing after the rollback catches what a rollback does not undo, such as
        // writable_schema, and also a change in the transaction depth.
        EXPECT_EQ(State(), before) << sql.toStdString();
    }
    // ATTACH and VACUUM INTO create their target file, so its absence shows that neither ran.
    EXPECT_FALSE(QFile::exists(t.Path("new.kvd")));
    EXPECT_FALSE(QFile::exists(t.Path("copy.kvd")));
    auto reopened = Database::Open(otherPath);
    EXPECT_EQ(Recordset(*reopened, "Select RTrim(CsNa) From SysCsTab").GetText(0), "别的年度");
}

TEST_F(SqlConfinementTest, TheFilesOwnDataAndReadingPragmasStayOpen) {
    t.db().BeginTrans();
    {
        SqlConfinement confined(t.db());
        confined.Check("Update SysCsTab Set CsVal='0' Where CS=0");
        // The word stands inside a text literal here, so a plain search for forbidden words would
        // refuse this wrongly.
        confined.Check("Select 'VACUUM' From SysCsTab");
        t.db().Execute("Update SysCsTab Set CsVal='0' Where CS=0");
        t.db().Execute("CREATE TABLE Mine(A LONG)");
        t.db().Execute("Insert Into Mine Select CS From SysCsTab");
        EXPECT_EQ(t.Rows("Select name From pragma_table_info('SysCsTab')"), "CS;CSN;CSNA;CSVAL");
        EXPECT_EQ(t.Rows("PRAGMA journal_mode"), "truncate");
        EXPECT_EQ(t.Rows("PRAGMA integrity_check"), "ok");
        EXPECT_EQ(t.Rows("PRAGMA index_list(SysCsTab)"), "");
        // The two entries are SysCsTab and Mine, the table just created under the confinement.
        EXPECT_EQ(t.Rows("Select Count(*) From sqlite_master"), "2");
        EXPECT_TRUE(confined.Refused().isEmpty());
    }
    t.db().CommitTrans();
    EXPECT_EQ(t.Rows("Select RTrim(CsVal) From SysCsTab"), "0");
    EXPECT_TRUE(t.db().HasTable("Mine"));
    // Outside the confinement the layer's own statements run as before.
    t.db().BeginTrans();
    // A nested level is rolled back and the outer one committed, which must work again now that
    // the confinement has ended.
    t.db().BeginTrans();
    t.db().Rollback();
    t.db().CommitTrans();
    EXPECT_EQ(t.Rows("PRAGMA user_version=3"), "");
    EXPECT_EQ(t.Rows("PRAGMA user_version"), "3");
}

TEST_F(SqlConfinementTest, EveryConnectionIsDefensive) {
    auto opened = Database::Open(t.db().Name());
    auto readOnly = Database::Open(t.db().Name(), true);
    for (Database* db : {&t.db(), opened.get(), readOnly.get()}) {
        // Starts at -1 so that a call that leaves it untouched cannot pass for 1.
        int defensive = -1;
        // A value of -1 asks for the setting without changing it; SQLite writes the present state
        // to the last argument.
        sqlite3_db_config(db->Handle(), SQLITE_DBCONFIG_DEFENSIVE, -1, &defensive);
        EXPECT_EQ(defensive, 1);
    }
    // Even the layer's own connection cannot write the schema table by hand.
    sqlite3_exec(t.db().Handle(), "PRAGMA writable_schema=ON", nullptr, nullptr, nullptr);
    EXPECT_THROW(t.db().Execute("Update sqlite_master Set sql='garbage' Where name='SysCsTab'"),
                 DbException);
    sqlite3_exec(t.db().Handle(), "PRAGMA writable_schema=OFF", nullptr, nullptr, nullptr);
    EXPECT_EQ(t.Rows("PRAGMA integrity_check"), "ok");
    EXPECT_EQ(t.Rows("Select RTrim(CsNa) From SysCsTab"), "日志开关");
}

}  // namespace
