// The chart of accounts over the ledger's real tables: the first sub-account takes over its
// parent's entries and references, deleting hands them back, renumbering carries every table that
// names an account (and nothing that only starts with the same digits), the in-use tests, the
// batch change of the accounting kind and the column rules. The single-entry chart runs on XM and
// PX made here as that module lays them out.

#include <gtest/gtest.h>

#include <QStringList>
#include <QTemporaryDir>
#include <functional>

#include "core/catalog/QvDataArray.h"
#include "core/data/SingleQueries.h"
#include "core/system/MessageSink.h"
#include "ledger/ZwDataType.h"
#include "ledger/accounts/ZwSubt.h"
#include "ledger/schema/LedgerSchema.h"
#include "platform/app/ScriptedMessages.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "tests/shell/support/ShellTestApp.h"

using platform::db::Database;

namespace {

// Works on a bare data file without a session: the helpers write rows straight by SQL and read
// them back as sorted text lists, so a test can compare whole tables at once. The flag given to
// CZwSubt picks the tables, 1 for Subt and P0, 0 for XM and PX.
class ZwSubtTest : public ::testing::Test {
public:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        db = Database::Create(dir.path() + QStringLiteral("/2007.kvd"));
        CreateLedgerTables(*db);
        // The single-entry chart and its entries, with the columns of SUBT and P0.
        db->Execute(QStringLiteral(
            "CREATE TABLE XM(KNO CHAR(25),NA CHAR(30),CLAS LONG,OP CHAR(1),FZ CHAR(1),"
            "FZN CHAR(10),DL CHAR(1),DLF LONG,DLW LONG,K0 CHAR(1),K1 CHAR(1),DW CHAR(1))"));
        db->Execute(QStringLiteral("CREATE INDEX XM ON XM(KNO)"));
        db->Execute(QStringLiteral("CREATE INDEX XM1 ON XM(CLAS,KNO)"));
        db->Execute(QStringLiteral(
            "CREATE TABLE PX(T CHAR(8),CER CHAR(4),RN LONG,MRY CHAR(40),KNO CHAR(25),F LONG,"
            "MY DOUBLE,NU DOUBLE,MK CHAR(1),TT CHAR(2),OPNO CHAR(3),LY CHAR(1),bz CHAR(1))"));
    }

    // The level is counted from the hyphens, so 1002-2-1 gets 3. The row does not pass through
    // CZwSubt::Insert, so a sub-account added this way takes nothing over from its parent. Tests
    // that want the takeover have to insert through the class.
    void Add(const QString& table, const QString& code, const QString& op = "0",
             const QString& fz = "0") {
        db->Execute("Insert Into " + table + "(KNO,NA,CLAS,OP,FZ,FZN,DL,DLF,DLW) Values('" + code +
                    "','名" + code + "'," + QString::number(code.count('-') + 1) + ",'" + op +
                    "','" + fz + "','','0',0,0)");
    }
    void AddAccounts(const QStringList& codes, const QString& table = "Subt") {
        for (const QString& code : codes) Add(table, code);
    }
    // A voucher line and an opening row of the account.
    void AddEntries(const QString& code, const QString& table = "P0") {
        // The two rows differ in the voucher number and in the mark, 1 against 4. A move that
        // looked for just one kind would leave the other behind and change the counts.
        db->Execute("Insert Into " + table +
                    "(T,CER,RN,MRY,KNO,F,MY,MK,TT) Values('20070105','0001',1,'摘要','" + code +
                    "',1,100,'1','01')");
        db->Execute("Insert Into " + table +
                    "(T,CER,RN,MRY,KNO,F,MY,MK,TT) Values('20070101','',0,'上年结转','" + code +
                    "',1,500,'4','01')");
    }
    // Every other table that names an account gets one row naming the code.
    void AddReferences(const QString& code) {
        db->Execute("Insert Into Wbt(WNO,NA,HO) Values('0001','美元','" + code + "')");
        db->Execute("Insert Into PzMakerKno(Fn,Rn,ZWNO) Values(1,1,'" + code + "')");
        db->Execute("Insert Into PM(T,CER,RN,KNO,F,MY,TT) Values('20070105','0001',1,'" + code +
                    "',1,1,'01')");
        // The asset card names the code in three columns, so a move has to rewrite all three and
        // not stop at the first match in the row.
        db->Execute("Insert Into AST(KNO,MO,ZO) Values('" + code + "','" + code + "','" + code +
                    "')");
    }
    QStringList Column(const QString& sql) {
        QStringList values;
        for (platform::db::Recordset set(*db, sql); !set.IsEOF(); set.MoveNext())
            values << set.GetText(0);
        return values;
    }
    // The codes every referring table holds, "table.column=code", in a fixed order.
    QStringList References() {
        QStringList all;
        const char* const columns[][2] = {{"P0", "KNO"}, {"Wbt", "HO"},  {"PzMakerKno", "ZWNO"},
                                          {"PM", "KNO"}, {"AST", "KNO"}, {"AST", "MO"},
                                          {"AST", "ZO"}};
        for (const auto& c : columns) {
            const QString table = QString::fromLatin1(c[0]);
            const QString column = QString::fromLatin1(c[1]);
            // Sorting inside each column makes the list independent of the order in which rows
            // were written. Repeated codes are kept, so a lost or doubled row shows as well as a
            // wrong code.
            for (const QString& v :
                 Column("Select " + column + " From " + table + " Order By " + column))
                all << table + "." + column + "=" + v;
        }
        return all;
    }
    QStringList Chart(const QString& table = "Subt") {
        QStringList rows;
        // A line reads code:level. The hyphen sorts before the digits, so 1001-1 stands before
        // 10011 in the expected lists.
        for (platform::db::Recordset set(*db, "Select KNO,CLAS From " + table + " Order By KNO");
             !set.IsEOF(); set.MoveNext())
            rows << set.GetText(0) + ":" + set.GetText(1);
        return rows;
    }
    qint32 Count(const QString& sql) { return QuerySingleLong(*db, sql); }

    // Relation mark and accounting kind are set to 0, which means none, so the account carries
    // nothing that would by itself count as use.
    static CZwSubt Account(int flag, const QString& code) {
        CZwSubt account(flag);
        account.SetCode(code);
        account.SetName("名" + code);
        account.SetText(CZwSubt::kOp, "0");
        account.SetText(CZwSubt::kFz, "0");
        return account;
    }

    // Members are destroyed in reverse order, so the database is closed before its directory is
    // removed. The other order would try to delete a file still open.
    QTemporaryDir dir;
    std::unique_ptr<Database> db;
    // What the catalogue would have shown.
    QStringList shown;
    // The handler is installed while the fixture is being constructed and keeps a pointer to it.
    // It answers OK at once, so a message cannot hold up the run, and TearDown puts the earlier
    // handler back before the fixture goes away.
    MessageHandler previous =
        SetMessageHandler([this](const QString& text, const QString&, int, int) {
            shown << text;
            return platform::io::IDOK;
        });
    void TearDown() override { SetMessageHandler(std::move(previous)); }
};

TEST_F(ZwSubtTest, FirstSubAccountTakesOverEveryReferenceAndTheSecondMovesNothing) {
    AddAccounts({"1001", "10011"});
    AddEntries("1001");
    AddEntries("10011");
    AddReferences("1001");

    // 1001 is a leaf with entries until now. Once it has a sub-account it can no longer hold them,
    // so Insert rewrites its code wherever it is named. 10011 begins with the same digits but is
    // another account and keeps both its rows.
    CZwSubt first = Account(1, "1001-1");
    ASSERT_TRUE(first.Insert(*db, false));
    EXPECT_EQ(Count("Select Count(*) From P0 Where KNO='1001'"), 0);
    EXPECT_EQ(Count("Select Count(*) From P0 Where KNO='1001-1'"), 2);
    EXPECT_EQ(Count("Select Count(*) From P0 Where KNO='1001-1' And MK='4'"), 1);
    EXPECT_EQ(Count("Select Count(*) From P0 Where KNO='10011'"), 2);
    const QStringList moved = {"P0.KNO=1001-1", "P0.KNO=1001-1",  "P0.KNO=10011",
                               "P0.KNO=10011",  "Wbt.HO=1001-1",  "PzMakerKno.ZWNO=1001-1",
                               "PM.KNO=1001-1", "AST.KNO=1001-1", "AST.MO=1001-1",
                               "AST.ZO=1001-1"};
    EXPECT_EQ(References(), moved);

    // The entries already sit on 1001-1, so the parent has nothing left to give and the second
    // insertion just adds a chart row.
    CZwSubt second = Account(1, "1001-2");
    ASSERT_TRUE(second.Insert(*db, false));
    EXPECT_EQ(References(), moved);
    EXPECT_EQ(Chart(), (QStringList{"1001:1", "1001-1:2", "1001-2:2", "10011:1"}));
}

TEST_F(ZwSubtTest, DeletingTheOnlySubAccountHandsItsEntriesBackAndASiblingRefuses) {
    AddAccounts({"1001", "1002"});
    AddEntries("1001");
    // Inserting through the class moves both entries from 1001 to 1001-1. The deletion can then
    // run the same move backwards, because 1001 becomes a leaf again.
    ASSERT_TRUE(Account(1, "1001-1").Insert(*db, false));
    CZwSubt only = Account(1, "1001-1");
    ASSERT_TRUE(only.Delete(*db, false));
    EXPECT_EQ(Chart(), (QStringList{"1001:1", "1002:1"}));
    EXPECT_EQ(Count("Select Count(*) From P0 Where KNO='1001'"), 2);

    AddAccounts({"1002-1", "1002-2"});
    AddEntries("1002-1");
    // With 1002-2 beside it, 1002 would still be a parent after the deletion and could not take
    // the entries back. The account is therefore refused, and the second argument true lets the
    // reason be shown.
    CZwSubt referenced = Account(1, "1002-1");
    EXPECT_FALSE(referenced.Delete(*db, true));
    EXPECT_EQ(shown, QStringList{"“1002-1”已被引用，不能删除！"});
    EXPECT_EQ(Count("Select Count(*) From Subt Where KNO='1002-1'"), 1);

    // An unreferenced account goes with its subtree.
    AddAccounts({"1002-2-1"});
    CZwSubt unused = Account(1, "1002-2");
    EXPECT_TRUE(unused.Delete(*db, false));
    EXPECT_EQ(Chart(), (QStringList{"1001:1", "1002:1", "1002-1:2"}));
}

TEST_F(ZwSubtTest, RenumberingRewritesTheSubtreeInEveryTableButNotSimilarCodes) {
    AddAccounts({"1002", "1002-3", "10021"});
    AddEntries("1002-3");
    AddEntries("10021");
    AddReferences("1002-3");
    db->Execute(QStringLiteral("Insert Into PzMakerKno(Fn,Rn,ZWNO) Values(2,1,'10021')"));

    // The record is loaded first and the new one copied from it, so that the code is the one field
    // that differs. Modify needs both: the old code finds the rows, the new one replaces the
    // beginning of theirs, as 1002-3 to 1009-3.
    CZwSubt old(1);
    old.SetCode("1002");
    ASSERT_EQ(old.LoadFirst(*db, CQvData::kWhereKey, false), 1);
    CZwSubt renamed(old);
    renamed.SetCode("1009");
    ASSERT_TRUE(renamed.Modify(*db, old, false));

    EXPECT_EQ(Chart(), (QStringList{"10021:1", "1009:1", "1009-3:2"}));
    // The code 10021 starts with the characters of 1002 but has no hyphen after them, so it is not
    // below that account. A plain prefix test would have turned it into 10091.
    EXPECT_EQ(References(),
              (QStringList{"P0.KNO=10021", "P0.KNO=10021", "P0.KNO=1009-3", "P0.KNO=1009-3",
                           "Wbt.HO=1009-3", "PzMakerKno.ZWNO=10021", "PzMakerKno.ZWNO=1009-3",
                           "PM.KNO=1009-3", "AST.KNO=1009-3", "AST.MO=1009-3", "AST.ZO=1009-3"}));
}

TEST_F(ZwSubtTest, SingleEntryChartMovesOnlyItsOwnTables) {
    AddAccounts({"1002", "1002-3"}, "XM");
    AddEntries("1002-3", "PX");
    // The general ledger gets the same codes as the single-entry chart, so a renumbering that
    // reached into the wrong tables would change them and be seen. The references are recorded
    // before and compared afterwards.
    AddAccounts({"1002", "1002-3"});
    AddReferences("1002-3");
    const QStringList before = References();

    CZwSubt old(0);
    old.SetCode("1002");
    ASSERT_EQ(old.LoadFirst(*db, CQvData::kWhereKey, false), 1);
    CZwSubt renamed(old);
    renamed.SetCode("1009");
    ASSERT_TRUE(renamed.Modify(*db, old, false));

    EXPECT_EQ(Chart("XM"), (QStringList{"1009:1", "1009-3:2"}));
    EXPECT_EQ(Column("Select KNO From PX"), (QStringList{"1009-3", "1009-3"}));
    EXPECT_EQ(References(), before);
    EXPECT_EQ(Chart(), (QStringList{"1002:1", "1002-3:2"}));

    // The general ledger's tables are not consulted either: a PM row alone does not hold it.
    AddAccounts({"2001"}, "XM");
    db->Execute(QStringLiteral("Insert Into PM(KNO) Values('2001')"));
    CZwSubt single = Account(0, "2001");
    EXPECT_TRUE(single.Delete(*db, false));
}

TEST_F(ZwSubtTest, AnAccountIsInUseThroughEachKindOfReference) {
    struct Case {
        const char* name;
        std::function<void(ZwSubtTest&)> setUp;
        bool inUse;
    };
    // The account tested is 3001, with 3001-1 below it. Use of the sub-account counts as use of
    // the parent, both by entries and by a relation mark, while a mark of 0 and entries on 30011
    // do not.
    const std::vector<Case> cases = {
        {"nothing", [](ZwSubtTest&) {}, false},
        {"sub-account entry", [](ZwSubtTest& t) { t.AddEntries("3001-1"); }, true},
        {"sub-account relation mark",
         [](ZwSubtTest& t) { t.db->Execute("Update Subt Set OP='b' Where KNO='3001-1'"); }, true},
        {"relation mark 0 is none",
         [](ZwSubtTest& t) { t.db->Execute("Update Subt Set OP='0' Where KNO='3001-1'"); }, false},
        {"gain/loss account",
         [](ZwSubtTest& t) { t.db->Execute("Insert Into Wbt(WNO,HO) Values('0001','3001')"); },
         true},
        {"project entry",
         [](ZwSubtTest& t) { t.db->Execute("Insert Into PM(KNO) Values('3001')"); }, true},
        {"asset card depreciation account",
         [](ZwSubtTest& t) { t.db->Execute("Insert Into AST(ZO) Values('3001')"); }, true},
        {"a similar code only", [](ZwSubtTest& t) { t.AddEntries("30011"); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture serves all cases in turn, so the tables they write to are emptied first.
        // Otherwise a row from one case would make the next account look used.
        for (const char* table : {"Subt", "P0", "Wbt", "PM", "AST"})
            db->Execute(QStringLiteral("Delete From %1").arg(QLatin1String(table)));
        AddAccounts({"3001", "3001-1"});
        c.setUp(*this);
        CZwSubt account = Account(1, "3001");
        EXPECT_EQ(account.IsReferenced(*db), c.inUse);
    }
}

TEST_F(ZwSubtTest, BatchQuantityAccountingReachesLeavesOnly) {
    AddAccounts({"1401", "1401-1", "1402"});
    CZwSubt chart(1);
    CTextArray codes;
    codes.Add("1401");
    codes.Add("1402");
    CQvDataArray records;
    // Records are made for the listed codes, in the order of the list. 1401-1 is left out on
    // purpose, so the batch has no record for it even though its parent is included.
    chart.MakeRecordsForCodes(codes, records);
    ASSERT_EQ(records.GetSize(), 2);
    EXPECT_EQ(records[1].m_textValues.GetAt(CZwSubt::kKno), "1402");
    EXPECT_EQ(records[1].m_options.GetAt(0), 1);

    // Two records describe the change: flags marks with 1 the columns to be written, values holds
    // what goes into them.
    CZwSubt flags(1);
    flags.SetText(CZwSubt::kFz, "1");
    flags.SetText(CZwSubt::kFzn, "1");
    CZwSubt values(1);
    values.SetText(CZwSubt::kFz, "1");
    values.SetText(CZwSubt::kFzn, "吨");
    chart.ModifyRecords(*db, flags, values, records);

    // 1401 has a sub-account, so its accounting kind stays 0 although the unit is written. 1402 is
    // a leaf and takes both. 1401-1 was not in the batch and keeps its empty unit.
    EXPECT_EQ(Column("Select KNO+':'+FZ+':'+FZN From Subt Order By KNO"),
              (QStringList{"1401:0:吨", "1401-1:0:", "1402:1:吨"}));
}

TEST_F(ZwSubtTest, ColumnRulesRefuseTooLongCodesAndTooManyLevels) {
    AddAccounts({"1001"});
    struct Case {
        QString code;
        bool accepted;
    };
    // Thirteen levels of one digit take 1 + 12 * 2 = 25 characters, which also fills the code
    // column exactly. The next level brings the code to 27.
    const QString deep13 = "1" + QString("-1").repeated(12);
    const QString deep14 = "1" + QString("-1").repeated(13);
    const std::vector<Case> cases = {
        {"1001-" + QString(20, '1'), true},   // 25 characters
        {"1001-" + QString(21, '1'), false},  // 26 characters
        {deep13, true},
        {deep14, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code.toStdString());
        CZwSubt account = Account(1, c.code);
        EXPECT_EQ(account.ValidateFields(false), c.accepted);
    }
    // Insert applies the column rules by itself, so a caller that has not validated first still
    // gets a refusal, and the chart keeps its single row.
    CZwSubt tooLong = Account(1, "1001-" + QString(21, '1'));
    EXPECT_FALSE(tooLong.Insert(*db, false));
    EXPECT_EQ(Count("Select Count(*) From Subt"), 1);
}

TEST_F(ZwSubtTest, CurrencyNameIsReadWithTheCodeBound) {
    // The doubled apostrophe is SQL's way of writing one inside a literal, so the stored name is
    // O'Dollar.
    db->Execute(QStringLiteral("Insert Into Wbt(WNO,NA,HO) Values('0001','O''Dollar','')"));
    EXPECT_EQ(GetCurrencyName("0001", *db), "O'Dollar");
    EXPECT_EQ(GetCurrencyName("0002", *db), "");
    // Pasted into the statement, this text would close the literal and make the condition true for
    // the row above. Bound as a value it is merely a code that no currency has, and the answer is
    // empty just as for 0002.
    EXPECT_EQ(GetCurrencyName("' Or '1'='1", *db), "");
}

}  // namespace

namespace {

TEST_F(ZwSubtTest, AFailingReferenceMoveLeavesChartAndReferencesAsTheyWere) {
    AddAccounts({"1001"});
    AddEntries("1001");
    AddReferences("1001");
    const QStringList before = References();
    // The last table the move rewrites refuses.
    db->Execute(QStringLiteral(
        "CREATE TRIGGER StopAst BEFORE UPDATE ON AST BEGIN SELECT RAISE(ABORT,'stop'); END"));
    // The trigger strikes after other tables have been rewritten. The insertion and the moves
    // therefore have to be one transaction: the exception reaches the caller, the new chart row is
    // gone and the references are back on 1001.
    CZwSubt first = Account(1, "1001-1");
    EXPECT_ANY_THROW(first.Insert(*db, false));
    EXPECT_EQ(Chart(), QStringList{"1001:1"});
    EXPECT_EQ(References(), before);
}

// A later module that names accounts in a table of its own under the key "SUBT".
class AccountLinkModule : public TestDataType {
public:
    AccountLinkModule() : TestDataType(2) {}
    // The two lists run in parallel: the table at one position belongs to the column at the same
    // position, so they have to grow together. For a key of another kind the module adds nothing.
    void GetKeyReferences(const QString& kind, CTextArray& tables, CTextArray& columns) override {
        if (kind != u"SUBT") return;
        tables.Add(QStringLiteral("LinkTab"));
        columns.Add(QStringLiteral("ZWNO"));
    }
};

// Runs the chart inside an open session with two registered modules, since the list of referring
// tables is gathered from them and a bare data file has none to ask.
class ZwSubtModuleTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(app.Start());
        // The year file has to be made before the session opens it. Db() gives the database of
        // that session, so it can be used after this set-up and not before.
        MakeYearFile(app, app.Folder() + QStringLiteral("/2007.kvd"), 2007);
        ASSERT_TRUE(app.GetSession().Open(app.Folder() + QStringLiteral("/2007.kvd"),
                                          QStringLiteral("101"), true, QStringLiteral("kvd")));
    }
    Database& Db() { return *app.GetDataFileDatabase(); }

    // The application is given factories and makes the modules itself. The link module stands
    // beside the ledger's own, so its table is known to CZwSubt solely through what it reports.
    ShellTestApp app{{[] { return std::make_unique<CZwDataType>(); },
                      [] { return std::make_unique<AccountLinkModule>(); }}};
    platform::app::ScriptedMessages messages;
};

TEST_F(ZwSubtModuleTest, ReferencesOfRegisteredModulesAreTestedAndMoved) {
    // The module merely names LinkTab, so the table is created here. One row names the account and
    // one a code that just begins alike.
    Db().Execute(QStringLiteral("CREATE TABLE LinkTab(ZWNO CHAR(25))"));
    Db().Execute(
        QStringLiteral("Insert Into Subt(KNO,NA,CLAS,OP,FZ) Values('1001','现金',1,'0','0')"));
    Db().Execute(QStringLiteral("Insert Into LinkTab(ZWNO) Values('1001')"));
    Db().Execute(QStringLiteral("Insert Into LinkTab(ZWNO) Values('10011')"));

    CZwSubt account(1);
    account.SetCode("1001");
    // There are no entries and no relation mark, so the row in LinkTab is the single thing that
    // can make the account count as used.
    EXPECT_TRUE(account.IsReferenced(Db()));

    CZwSubt first(1);
    first.SetCode("1001-1");
    first.SetName("人民币");
    first.SetText(CZwSubt::kOp, "0");
    // Two moves follow each other on the same row: the insertion turns 1001 into 1001-1, then the
    // renumbering of the parent turns that into 1009-1.
    ASSERT_TRUE(first.Insert(Db(), false));
    CZwSubt old(1);
    old.SetCode("1001");
    ASSERT_EQ(old.LoadFirst(Db(), CQvData::kWhereKey, false), 1);
    CZwSubt renamed(old);
    renamed.SetCode("1009");
    ASSERT_TRUE(renamed.Modify(Db(), old, false));
    // The table has two rows, so the smallest and the largest value show both. In text order 10011
    // comes before 1009-1, because the fourth characters are 1 and 9.
    EXPECT_EQ(QuerySingleText(Db(), QStringLiteral("Select Min(ZWNO) From LinkTab")), "10011");
    EXPECT_EQ(QuerySingleText(Db(), QStringLiteral("Select Max(ZWNO) From LinkTab")), "1009-1");
}

}  // namespace
