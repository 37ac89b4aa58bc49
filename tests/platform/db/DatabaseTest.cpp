// Database files: opening, widths, transactions and table definitions.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cmath>

#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlText.h"
#include "platform/db/Transaction.h"
#include "tests/platform/db/TempDatabase.h"
#include "tests/support/FailingDisk.h"
#include "tests/support/PlantedLinks.h"

using namespace platform::db;
using platform::db::test::FailingDisk;

namespace {

TEST(Database, CreateAndOpenRefuseWhatTheyCannotUse) {
    test::TempDatabase t;
    EXPECT_THROW(Database::Create(t.Path(QStringLiteral("会计/2007.kvd"))), DbException);
    EXPECT_THROW(Database::Create(t.db().Name()), DbException);
    EXPECT_THROW(Database::Open(t.Path("missing.kvd")), DbException);

    QFile junk(t.Path("junk.kvd"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write(QByteArray(4096, 'x'));
    junk.close();
    EXPECT_THROW(Database::Open(junk.fileName()), DbException);

    t.Run({"CREATE TABLE T(A LONG)", "Insert Into T Values(1)"});
    auto readOnly = Database::Open(t.db().Name(), true);
    EXPECT_EQ(readOnly->Name(), t.db().Name());
    EXPECT_EQ(readOnly->TableNames(), QStringList{"T"});
    EXPECT_THROW(readOnly->Execute("Insert Into T Values(2)"), DbException);
    readOnly->Close();
    EXPECT_FALSE(readOnly->IsOpen());
    EXPECT_THROW(readOnly->Execute("Delete From T"), DbException);
}

// A link planted under the name of a file being made, in the moment after Create looked at the
// name and before the engine opens it: nothing is made or written through it. A folder reached
// through a link is no link under the name: the file is made in it.
TEST(Database, CreateNeverMakesAFileThroughALinkPlantedAfterItsLook) {
    test::TempDatabase t;
    PlantedLinks links(t.Path("elsewhere"));
    FailingDisk disk;
    for (const bool toNowhere : {false, true}) {
        SCOPED_TRACE(toNowhere ? "a link that leads nowhere" : "a link to a file");
        const QString path = t.Path(toNowhere ? "2008.kvd.new" : "2009.kvd.new");
        bool planted = false;
        disk.BeforeLookUp([&](const QString& name) {
            if (QFileInfo(name).fileName() != QFileInfo(path).fileName() || planted) return;
            planted = true;
            if (toNowhere)
                links.ToNowhere(path);
            else
                links.ToFile(path);
        });
        EXPECT_THROW(Database::Create(path), DbException);
        EXPECT_TRUE(planted);
        EXPECT_TRUE(PlantedLinks::IsLink(path));
    }
    disk.BeforeLookUp(nullptr);
    links.ExpectUntouched();

    ASSERT_TRUE(QDir().mkpath(t.Path("folder")));
    PlantedLinks::Link(t.Path("folder"), t.Path("through"));
    Database::Create(t.Path("through/2010.kvd"))->Execute("CREATE TABLE T(A LONG)");
    EXPECT_EQ(Database::Open(t.Path("folder/2010.kvd"))->TableNames(), QStringList{"T"});
}

TEST(Database, WidthChecksCountGbkBytesAndOptionsDecideWhatThrows) {
    test::TempDatabase t;
    Database& db = t.db();
    db.Execute("CREATE TABLE OPR(OPNO CHAR(3),NA CHAR(8),PSD CHAR(10))");
    db.Execute("INSERT INTO OPR(OPNO,NA) VALUES('101','管理员ab')");  // exactly 8 bytes
    try {
        db.Execute("INSERT INTO OPR(OPNO,NA) VALUES('102','管理员abc')");
        ADD_FAILURE() << "9 GBK bytes went into CHAR(8)";
    } catch (const DbException& e) {
        EXPECT_FALSE(e.Message().isEmpty());
        EXPECT_EQ(e.Sql(), QStringLiteral("INSERT INTO OPR(OPNO,NA) VALUES('102','管理员abc')"));
    }
    EXPECT_THROW(db.Execute("Update OPR Set OPNO='1001'"), DbException);

    // Without failure on error a refused row is skipped; a statement that cannot run still
    // throws.
    for (int options : {0, 1}) {
        db.Execute("INSERT INTO OPR(OPNO,NA) VALUES('103','管理员abc')", options);
        EXPECT_EQ(db.RecordsAffected(), 0);
        EXPECT_THROW(db.Execute("INSERT INTO NOPE VALUES(1)", options), DbException);
        EXPECT_THROW(db.Execute("INSERT INTO OPR VALUES(", options), DbException);
    }
    db.Execute("Update OPR Set NA=NA+'长长' ", 0);
    EXPECT_EQ(db.RecordsAffected(), 0);
    EXPECT_EQ(t.Rows("Select OPNO,NA From OPR"), QStringLiteral("101|管理员ab"));
}

TEST(Database, NestedTransactionsRollBackTheirOwnWork) {
    test::TempDatabase t;
    Database& db = t.db();
    db.Execute("CREATE TABLE T(A LONG)");
    db.BeginTrans();
    db.Execute("Insert Into T Values(1)");
    db.BeginTrans();
    db.Execute("Insert Into T Values(2)");
    EXPECT_EQ(db.TransDepth(), 2);
    db.Rollback();
    db.BeginTrans();
    db.Execute("Insert Into T Values(3)");
    db.CommitTrans();
    db.CommitTrans();
    EXPECT_EQ(db.TransDepth(), 0);
    EXPECT_EQ(t.Rows("Select A From T Order By A"), "1;3");

    // An outer roll-back takes the committed inner work with it.
    db.BeginTrans();
    db.BeginTrans();
    db.Execute("Insert Into T Values(4)");
    db.CommitTrans();
    db.Rollback();
    EXPECT_EQ(t.Rows("Select Count(*) From T"), "2");
    EXPECT_THROW(db.CommitTrans(), DbException);
    EXPECT_THROW(db.Rollback(), DbException);

    // A scoped transaction left by an exception leaves nothing behind.
    try {
        Transaction trans(db);
        db.Execute("Insert Into T Values(5)");
        db.Execute("Insert Into NoSuchTable Values(6)");
        trans.Commit();
    } catch (const DbException&) {
    }
    EXPECT_EQ(db.TransDepth(), 0);
    EXPECT_EQ(t.Rows("Select Count(*) From T"), "2");
    {
        Transaction trans(db);
        db.Execute("Insert Into T Values(7)");
        trans.Commit();
    }
    EXPECT_EQ(t.Rows("Select Count(*) From T"), "3");

    // Uncommitted work does not survive closing the file.
    db.BeginTrans();
    db.Execute("Delete From T");
    db.Close();
    auto reopened = Database::Open(t.Path("test.kvd"));
    platform::db::Recordset rs(*reopened, "Select Count(*) From T");
    EXPECT_EQ(rs.GetLong(0), 3);
}

TEST(Database, TableDefinitionsReportWhatTheSystemDeclared) {
    test::TempDatabase t;
    Database& db = t.db();
    db.Execute(
        "CREATE TABLE SYSTAB(NA CHAR(40),KJ CHAR(8),\t\tAN CHAR(10),PY LONG,MM LONG,"
        "JT CHAR(3),T1 CHAR(8),T13 CHAR(8))");
    db.Execute("CREATE TABLE Misc(S SHORT, D DOUBLE, M MEMO, W DATETIME, T TEXT, B BIT)");
    EXPECT_EQ(db.TableNames(), (QStringList{"SYSTAB", "Misc"}));
    EXPECT_TRUE(db.HasTable("systab"));
    EXPECT_FALSE(db.HasTable("SYSCSTAB"));
    EXPECT_THROW(db.Columns("SYSCSTAB"), DbException);

    const auto systab = db.Columns("SysTab");
    ASSERT_EQ(systab.size(), 8u);
    EXPECT_EQ(systab[0].name, "NA");
    EXPECT_EQ(systab[0].kind, ColumnKind::Text);
    EXPECT_EQ(systab[0].width, 40);
    EXPECT_EQ(systab[3].kind, ColumnKind::Long);

    const auto misc = db.Columns("MISC");
    const std::vector<std::pair<ColumnKind, int>> expected = {
        {ColumnKind::Integer, 2}, {ColumnKind::Double, 8}, {ColumnKind::Memo, 0},
        {ColumnKind::Date, 8},    {ColumnKind::Text, 255}, {ColumnKind::Other, 0}};
    ASSERT_EQ(misc.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(misc[i].kind, expected[i].first) << i;
        EXPECT_EQ(misc[i].width, expected[i].second) << i;
    }

    db.Execute("INSERT INTO SYSTAB(NA,PY) VALUES('单位',2007)");
    db.AddColumn("SYSTAB", {"BZ", ColumnKind::Text, 4}, "'0'");
    db.AddColumn("SYSTAB", {"NX", ColumnKind::Long, 0}, "3");
    db.AddColumn("SYSTAB", {"ND", ColumnKind::Double, 0}, QString());
    EXPECT_EQ(t.Rows("Select RTrim(BZ),NX,ND From SYSTAB"), "0|3|");
    const auto added = db.Columns("SYSTAB");
    ASSERT_EQ(added.size(), 11u);
    EXPECT_EQ(added[8].kind, ColumnKind::Text);
    EXPECT_EQ(added[8].width, 4);
    // The added text column has the width check and the collation of the others.
    EXPECT_THROW(db.Execute("Update SYSTAB Set BZ='12345'"), DbException);
    EXPECT_EQ(t.Rows("Select Count(*) From SYSTAB Where BZ='0   '"), "1");
    EXPECT_THROW(db.AddColumn("SYSTAB", {"BZ", ColumnKind::Text, 4}, "''"), DbException);
}

TEST(Database, ImmediateTransactionRefusesAFileAnotherConnectionWritesAndThenTakesIt) {
    test::TempDatabase t;
    t.Run({"CREATE TABLE PX(KNO CHAR(25))", "Insert Into PX Values('1001')"});
    auto other = Database::Open(t.db().Name());
    other->BeginTrans();
    other->Execute("Insert Into PX Values('1002')");
    // The other connection holds the write lock: no transaction is left open here.
    EXPECT_THROW(ImmediateTransaction(t.db(), ImmediateTransaction::kShortBusyTimeoutMs),
                 DbException);
    EXPECT_EQ(t.db().TransDepth(), 0);
    other->Rollback();
    {
        ImmediateTransaction transaction(t.db(), ImmediateTransaction::kShortBusyTimeoutMs);
        t.db().Execute("Delete From PX");
        // Now the other connection cannot write while this one has not ended.
        EXPECT_THROW(other->BeginImmediateTrans(10), DbException);
        {
            ImmediateTransaction nested(t.db(), 10);  // a savepoint of the open transaction
            t.db().Execute("Insert Into PX Values('1003')");
        }
        transaction.Commit();
    }
    EXPECT_EQ(t.Rows("Select KNO From PX"), "");
}

// A plain transaction reads and then writes (a check, then the write it allows): it holds the
// write lock from its start, so another program's write waits instead of slipping in between;
// a read-only connection still begins one.
TEST(Database, EveryTransactionHoldsTheWriteLockFromItsStart) {
    test::TempDatabase t;
    t.Run({"CREATE TABLE PX(KNO CHAR(25))"});
    auto other = Database::Open(t.db().Name());
    sqlite3_busy_timeout(other->Handle(), 0);
    {
        Transaction transaction(t.db());
        EXPECT_THROW(other->Execute("Insert Into PX Values('1002')"), DbException);
        t.db().Execute("Insert Into PX Values('1001')");
        transaction.Commit();
    }
    EXPECT_EQ(t.Rows("Select KNO From PX"), "1001");
    auto readOnly = Database::Open(t.db().Name(), true);
    Transaction reading(*readOnly);
    other->Execute("Insert Into PX Values('1003')");
    reading.Commit();
}

TEST(Database, DroppedColumnGoesWithItsValuesAndARollBackBringsItBack) {
    test::TempDatabase t;
    Database& db = t.db();
    t.Run({"CREATE TABLE P0(KNO CHAR(25),MY DOUBLE)", "Insert Into P0 Values('1001',5)"});
    db.AddColumn("P0", {"CER0", ColumnKind::Text, 10}, QString());
    db.BeginTrans();
    db.DropColumn("P0", "cer0");
    EXPECT_EQ(db.Columns("P0").size(), 2u);
    db.Rollback();
    EXPECT_EQ(t.Rows("Select KNO,CER0 From P0"), "1001|");
    db.DropColumn("P0", "CER0");
    EXPECT_EQ(t.Rows("Select KNO,MY From P0"), "1001|5");
    EXPECT_EQ(t.Rows("Select CER0 From P0"), "!");
    EXPECT_THROW(db.DropColumn("P0", "CER0"), DbException);
}

TEST(Database, ExecuteRunsOneStatementThatIsNotASelect) {
    test::TempDatabase t;
    Database& db = t.db();
    db.Execute("CREATE TABLE T(A LONG);");
    EXPECT_THROW(db.Execute(""), DbException);
    EXPECT_THROW(db.Execute("Select A From T"), DbException);
    EXPECT_THROW(db.Execute("Delete From T; Drop Table T"), DbException);
    EXPECT_TRUE(db.HasTable("T"));
}

// Reads a setting of the connection with SQLite's own pragma, beside the layer.
int Pragma(Database& db, const char* name) {
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db.Handle(), (QByteArray("PRAGMA ") + name).constData(), -1, &stmt, nullptr);
    const int value = sqlite3_step(stmt) == SQLITE_ROW ? sqlite3_column_int(stmt, 0) : -999;
    sqlite3_finalize(stmt);
    return value;
}

TEST(Database, ConnectionsKeepARollbackJournalAndStartWithA2MbPageCache) {
    test::TempDatabase t;
    t.Run({"CREATE TABLE T(A LONG)"});
    for (const auto& db : {Database::Open(t.db().Name()), Database::Open(t.db().Name(), true)}) {
        const bool writes = sqlite3_db_readonly(db->Handle(), "main") == 0;
        EXPECT_EQ(Pragma(*db, "cache_size"), -2000);  // 2 MB: no fresh memory for one scan
        EXPECT_EQ(Pragma(*db, "temp_store"), 2);      // memory
        EXPECT_EQ(Pragma(*db, "synchronous"), 2);     // full
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db->Handle(), "PRAGMA journal_mode", -1, &stmt, nullptr);
        ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
        // A writer keeps its journal between transactions (never WAL: files are shared).
        EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)),
                     writes ? "truncate" : "delete");
        sqlite3_finalize(stmt);
    }
}

TEST(Database, ThePageCacheGrowsBetweenQuestionsOnceTheConnectionHasReadWhatTheGrownCacheHolds) {
    test::TempDatabase t;
    t.Run({"CREATE TABLE Small(A LONG)", "Insert Into Small Values(1)"});
    // 9,000 rows of one page each: 36 MB of pages, more than the grown cache holds.
    ASSERT_EQ(sqlite3_exec(t.db().Handle(),
                           "CREATE TABLE Big(B BLOB); WITH RECURSIVE N(X) AS (SELECT 1 UNION ALL "
                           "SELECT X+1 FROM N WHERE X<9000) INSERT INTO Big SELECT zeroblob(3900) "
                           "FROM N",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    const QString path = t.db().Name();
    const auto read = [](Database& db, const char* sql) { Recordset rows(db, sql); };
    // A question ends when the program goes back to its event loop.
    const auto endQuestion = [] { QCoreApplication::processEvents(); };
    const char* readAll = "Select Sum(Length(B)) From Big";
    {
        // Little read, many questions: the cache stays small.
        auto db = Database::Open(path);
        for (int i = 0; i < 200; ++i) {
            read(*db, "Select A From Small");
            endQuestion();
        }
        EXPECT_EQ(Pragma(*db, "cache_size"), -2000);
    }
    for (const bool readOnly : {false, true}) {
        auto db = Database::Open(path, readOnly);
        {
            Recordset big(*db, readAll);
            EXPECT_EQ(big.GetLong(0), 9000 * 3900);
        }
        // The rest of the question that read the file through runs with the small cache, its
        // reading of the file again included.
        for (const char* sql : {"Select A From Small", readAll, "Select A From Small"}) {
            read(*db, sql);
            EXPECT_EQ(Pragma(*db, "cache_size"), -2000) << sql;
        }
        // The next question grows it before its first statement.
        endQuestion();
        EXPECT_EQ(Pragma(*db, "cache_size"), -2000);
        read(*db, "Select A From Small");
        EXPECT_EQ(Pragma(*db, "cache_size"), -32000);
    }
    {
        // A reader of a part of a table keeps its own cache.
        auto db = Database::OpenReader(path);
        read(*db, readAll);
        endQuestion();
        read(*db, "Select A From Small");
        EXPECT_EQ(Pragma(*db, "cache_size"), -1024);
    }
    {
        // A connection that fills a file keeps the larger cache it was given, questions or not.
        auto db = Database::Open(path);
        db->UseBuildPageCache();
        read(*db, readAll);
        endQuestion();
        read(*db, "Select A From Small");
        EXPECT_EQ(Pragma(*db, "cache_size"), -64000);
    }
}

TEST(Database, ACompactedCopyHoldsEveryRowAndPassesTheIntegrityCheck) {
    test::TempDatabase t;
    t.Run({"CREATE TABLE T(A LONG, S CHAR(10))", "Insert Into T Values(1,'一')",
           "Insert Into T Values(2,'二')", "Delete From T Where A=1"});
    EXPECT_TRUE(t.db().IsIntact());
    const QString copy = t.Path(QStringLiteral("副本 'a'.kvd"));
    t.db().CompactInto(copy);
    EXPECT_THROW(t.db().CompactInto(copy), DbException);  // never over an existing file
    auto compacted = Database::Open(copy, true);
    EXPECT_TRUE(compacted->IsIntact());
    Recordset rs(*compacted, "Select A, S From T");
    ASSERT_FALSE(rs.IsEOF());
    EXPECT_EQ(rs.GetLong(0), 2);
    EXPECT_EQ(rs.GetText(1), QStringLiteral("二"));
    rs.MoveNext();
    EXPECT_TRUE(rs.IsEOF());
    t.db().Close();
    EXPECT_FALSE(t.db().IsIntact());
}

// A file attached to a connection is written by the connection's transactions together with its
// own file: a commit the disk fails at any of its writes, syncs and truncates, full or with an
// I/O error, leaves both files changed or neither, as the next program to open them finds them.
// A file detached keeps no journal beside it.
TEST(Database, AnAttachedFileIsCommittedWithTheConnectionsOwnOrNotAtAll) {
    test::TempDatabase t;
    const QString own = t.Path(QStringLiteral("own.slg"));
    const QString attached = t.Path(QStringLiteral("own.slg.1.held"));
    const auto make = [&] {
        for (const QString& path : {own, attached}) {
            QFile::remove(path);
            QFile::remove(path + QStringLiteral("-journal"));
        }
        Database::Create(own)->Execute("Create Table T(A Long)");
        const std::unique_ptr<Database> other = Database::Create(attached);
        other->Execute("Create Table U(B Long)");
        other->Execute("Insert Into U Values(1)");
    };
    // The rows of both files, as another program reads them: "<T>|<U>".
    const auto found = [&] {
        const std::unique_ptr<Database> a = Database::Open(own);
        const std::unique_ptr<Database> b = Database::Open(attached);
        return QStringLiteral("%1|%2")
            .arg(Recordset(*a, "Select Count(*) From T").GetLong(0))
            .arg(Recordset(*b, "Select Count(*) From U").GetLong(0));
    };
    FailingDisk disk;
    int failedRuns = 0;
    for (const auto fault : {FailingDisk::Fault::Full, FailingDisk::Fault::IoError}) {
        for (int n = 1;; ++n) {
            SCOPED_TRACE(n);
            make();
            bool failed = false;
            {
                const std::unique_ptr<Database> db = Database::Open(own);
                db->Attach(attached, QStringLiteral("held"));
                disk.FailAt(n, fault);
                try {
                    Transaction transaction(*db);
                    db->Execute("Insert Into T Values(1)");
                    db->Execute("Delete From held.U");
                    transaction.Commit();
                } catch (const DbException&) {
                }
                failed = disk.Failed();
                disk.RoomAgain();
                if (!failed) {
                    db->Detach(QStringLiteral("held"));
                    EXPECT_THROW(Recordset(*db, "Select Count(*) From held.U"), DbException);
                }
            }
            if (!failed) {
                EXPECT_EQ(found(), "1|0");
                EXPECT_FALSE(QFileInfo::exists(attached + QStringLiteral("-journal")));
                break;
            }
            ++failedRuns;
            const QString rows = found();
            EXPECT_TRUE(rows == u"0|1" || rows == u"1|0") << rows.toStdString();
        }
    }
    EXPECT_GT(failedRuns, 4);
}

TEST(Database, DefinitionsRolledBackAreForgottenAndChangeNoRows) {
    test::TempDatabase t;
    Database& db = t.db();
    db.Execute("CREATE TABLE T(A LONG)");
    db.Execute("Insert Into T Values(1)");
    db.Execute("Insert Into T Select A+1 From T");
    EXPECT_EQ(db.RecordsAffected(), 1);
    // A table definition changes no rows, whatever the statement before it changed.
    db.Execute("CREATE TABLE U(B CHAR(4))");
    EXPECT_EQ(db.RecordsAffected(), 0);
    db.Execute("Update T Set A=A+1");
    EXPECT_EQ(db.RecordsAffected(), 2);
    db.Execute("CREATE INDEX T ON T(A)");
    EXPECT_EQ(db.RecordsAffected(), 0);
    db.Execute("Update T Set A=0 Where A<0");
    EXPECT_EQ(db.RecordsAffected(), 0);

    // The roll-back winds the schema version back; the next definition brings it to the number
    // the rolled-back one had.
    for (bool nested : {false, true}) {
        const QString name = nested ? "Y2" : "Y1";
        const QString other = nested ? "Z2" : "Z1";
        if (nested) db.BeginTrans();
        db.BeginTrans();
        db.Execute("CREATE TABLE " + name + "(A LONG)");
        EXPECT_TRUE(db.HasTable(name));
        db.Rollback();
        db.Execute("CREATE TABLE " + other + "(A LONG)");
        EXPECT_FALSE(db.HasTable(name)) << nested;
        EXPECT_TRUE(db.HasTable(other)) << nested;
        EXPECT_EQ(db.Columns(other).size(), 1u);
        EXPECT_FALSE(db.TableNames().contains(name));
        if (nested) db.CommitTrans();
    }
    EXPECT_EQ(db.TableNames(), (QStringList{"T", "U", "Z1", "Z2"}));
}

TEST(Database, TextsInDoubleQuotesAreTexts) {
    test::TempDatabase t;
    t.Run({"CREATE TABLE SUBT(KNO CHAR(25),NA CHAR(30))", "CREATE INDEX SUBT ON SUBT(KNO)",
           "Insert Into SUBT Values('1002','银行存款')",
           "Insert Into SUBT Values('1002-01','工行')",
           "Insert Into SUBT Values('1002-02','It''s')", "Insert Into SUBT Values('10021','x')"});
    EXPECT_EQ(t.Rows("Select \"ab\"+\"cd\", \"it's\", \"say \"\"hi\"\"\", 'a\"b'"),
              "abcd|it's|say \"hi\"|a\"b");
    EXPECT_EQ(t.Rows("Select KNO From SUBT Where KNO Like \"1002-*\" Order By KNO"),
              "1002-01;1002-02");
    EXPECT_TRUE(t.Rows("EXPLAIN QUERY PLAN Select NA From SUBT Where KNO Like \"1002-*\"")
                    .contains("SUBT_idx"));
    EXPECT_EQ(t.Rows("Select KNO From SUBT Where NA=\"It's\""), "1002-02");
    EXPECT_EQ(t.Rows("Select Count(*) From SUBT Where KNO=\"KNO\""), "0");
    t.db().Execute("Update SUBT Set NA=\"现金\"+'1' Where KNO=\"1002\"");
    EXPECT_EQ(t.db().RecordsAffected(), 1);
    EXPECT_EQ(t.Rows("Select NA From SUBT Where KNO='1002'"), "现金1");
    EXPECT_EQ(t.Rows("Select \"unclosed"), "!");
    // The layer's own definitions still name tables and columns in double quotes.
    t.db().AddColumn("SUBT", {"BZ", ColumnKind::Text, 4}, "'0'");
    EXPECT_EQ(t.Rows("Select Count(*) From SUBT Where BZ='0'"), "4");
}

TEST(SqlText, QuotesAndDoublesSurviveTheRoundTrip) {
    test::TempDatabase t;
    Database& db = t.db();
    db.Execute("CREATE TABLE T(S CHAR(40), D DOUBLE)");
    const QString text = QStringLiteral("O'Brien's '';--");
    const double values[] = {0.1,   1.23456789,          -2.5e-300,
                             1e300, 123456789.123456789, std::nextafter(1.0, 2.0)};
    for (double v : values)
        db.Execute(
            QStringLiteral("Insert Into T Values('%1',%2)").arg(QuoteText(text), FormatDouble(v)));
    Recordset rs(db, "Select S, D From T");
    for (double v : values) {
        ASSERT_FALSE(rs.IsEOF());
        EXPECT_EQ(rs.GetText("s"), text);
        EXPECT_EQ(rs.GetDouble("D"), v);
        rs.MoveNext();
    }
    EXPECT_EQ(QuoteText("abc"), "abc");
    // A quoted name names its table and column, in definitions and in the dialect's statements
    // alike (where double quotes enclose texts), whatever quotes it holds.
    const QString table = QStringLiteral("a\"b`c"), column = QStringLiteral("d`e");
    EXPECT_EQ(QuoteName(table), QStringLiteral("`a\"b``c`"));
    db.Execute(
        QStringLiteral("CREATE TABLE %1(%2 CHAR(4))").arg(QuoteName(table), QuoteName(column)));
    EXPECT_TRUE(db.HasTable(table));
    db.Execute(
        QStringLiteral("Insert Into %1(%2) Values('x')").arg(QuoteName(table), QuoteName(column)));
    Recordset names(
        db,
        QStringLiteral("Select %2 From %1 Where %2='X'").arg(QuoteName(table), QuoteName(column)));
    ASSERT_FALSE(names.IsEOF());
    EXPECT_EQ(names.GetText(0), "x");
    EXPECT_EQ(FormatDouble(0.1), "0.1");
    EXPECT_EQ(FormatDouble(-3), "-3");
}

}  // namespace
