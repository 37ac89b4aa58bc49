// The report catalogue: listing order, renaming and renumbering reports, moving sub-tables with
// their nested ones and values, deleting, copying reports and sub-table structures, generating
// month, quarter and unit sub-tables, and changes that fail half way.

#include <sqlite3.h>

#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlText.h"
#include "platform/io/MessageCodes.h"
#include "report/catalog/ReportIdInfo.h"
#include "report/model/VoduData.h"
#include "tests/report/model/support/ReportStorageFixture.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/StatementHook.h"

namespace {

using platform::io::MB_ICONSTOP;

class ReportIdInfoTest : public ReportStorageFixture {
protected:
    void Entry(int no, const QString& subNo, const QString& name = QStringLiteral("n")) {
        database->Execute(
            QStringLiteral("Insert into bbInfo7(nNo,sSubNo,sNa,srptNo) Values(%1,'%2','%3','')")
                .arg(QString::number(no), subNo, name));
    }
    void Value(int no, const QString& subNo, const QString& value = QStringLiteral("v")) {
        database->Execute(
            QStringLiteral("Insert into bbInfo6(nNo,sSubNo,nx,ny,sValue) Values(%1,'%2',1,1,'%3')")
                .arg(QString::number(no), subNo, platform::db::QuoteText(value)));
    }
    // A stored report with a header, a layout row in every table and a variable.
    void Report(int no, const QString& name) {
        CVoduData data;
        data.sNa = name;
        data.nRowNum = 2;
        data.nColNum = 2;
        data.SizeArrays();
        data.cellText[0] = QStringLiteral("t");
        data.colBreaks = {1};
        data.cellBkColor[0] = 255;
        data.variables.variables.Add(CVariable(QStringLiteral("#V"), QStringLiteral("1"), 4, ""));
        data.SaveAll(no, QString(), false, *database);
    }
    QStringList SubNos(int no) {
        ReportIdInfoArray entries;
        ReportIdInfo().List(QStringLiteral("Where nNo=%1 And sSubNo<>'' Order by sSubNo").arg(no),
                            entries, *database);
        QStringList numbers;
        for (const ReportIdInfo& entry : entries) numbers << entry.sSubNo;
        return numbers;
    }
    QStringList ValueSubNos(int no) {
        QStringList numbers;
        platform::db::Recordset set(
            *database,
            QStringLiteral("Select sSubNo From bbInfo6 Where nNo=%1 Order by sSubNo").arg(no));
        for (; !set.IsEOF(); set.MoveNext()) numbers << set.GetText(0);
        return numbers;
    }

    MessageRecorder messages;
};

TEST_F(ReportIdInfoTest, ListingOrdersSubTablesByTheValueOfTheirLastLevel) {
    for (const char* no : {"1", "2", "10", "9", "3\\10", "3\\9", "3\\9\\1", "31"})
        Entry(4, QString::fromLatin1(no));
    ReportIdInfoArray first;
    ReportIdInfo info;
    EXPECT_EQ(info.List(QStringLiteral("Where nNo=4 And sSubNo <>'' And sSubNo Not Like '*\\*' "
                                       "Order by val(sSubNo)"),
                        first, *database),
              5);
    QStringList numbers;
    for (const ReportIdInfo& entry : first) numbers << entry.sSubNo;
    EXPECT_EQ(numbers, (QStringList{"1", "2", "9", "10", "31"}));
    EXPECT_EQ(info, first.last());

    ReportIdInfoArray below;
    info.List(QStringLiteral("Where nNo=4 And sSubNo Like '3\\*' And sSubNo Not Like '3\\*\\*' "
                             "\t\tOrder by val(Mid(sSubNo,3,15))"),
              below, *database);
    ASSERT_EQ(below.size(), 2);
    EXPECT_EQ(below[0].sSubNo, QStringLiteral("3\\9"));
    EXPECT_EQ(below[1].sSubNo, QStringLiteral("3\\10"));

    ReportIdInfo found;
    EXPECT_EQ(found.Find(4, QStringLiteral("10"), first), 3);
    EXPECT_EQ(found.sSubNo, QStringLiteral("10"));
    EXPECT_EQ(found.Find(4, QStringLiteral("11"), first), -1);
    ReportIdInfo loaded(1, "x", "y", "z");
    EXPECT_EQ(loaded.Load(4, QStringLiteral("77"), *database), 0);
    EXPECT_EQ(loaded, ReportIdInfo(1, "x", "y", "z"));

    QString rest;
    EXPECT_EQ(SplitSubTableNo(QStringLiteral("3\\2\\15"), rest), 3);
    EXPECT_EQ(rest, QStringLiteral("2\\15"));
    EXPECT_EQ(SplitSubTableNo(QString(), rest), -1);
    EXPECT_EQ(rest, QString());
}

TEST_F(ReportIdInfoTest, RenumberingAReportMovesItsRowsInEveryTable) {
    Report(5, QStringLiteral("五"));
    Entry(5, QStringLiteral("1"));
    Value(5, QStringLiteral("1"));
    Report(7, QStringLiteral("七"));
    const QList<QString> tables = {"bbInfo",  "bbInfo1", "bbInfo2", "bbInfo3",
                                   "bbInfo4", "bbInfo5", "bbInfo6", "bbInfo7"};
    QMap<QString, int> rowsOf5;
    for (const QString& table : tables) {
        rowsOf5[table] = Rows(table, "nNo=5");
        EXPECT_GT(rowsOf5[table], 0) << table.toStdString();
    }

    // A taken number is refused and nothing changes.
    const DatabaseRows before = AllRows();
    ReportIdInfo old;
    ASSERT_EQ(old.Load(5, QString(), *database), 1);
    ReportIdInfo taken = old;
    taken.nNo = 7;
    taken.sNa = QStringLiteral("改");
    EXPECT_EQ(taken.Update(old, *database), 0);
    EXPECT_EQ(messages.All().size(), 1);
    EXPECT_EQ(messages.All().back().text, QStringLiteral("该报表已存在！"));
    EXPECT_EQ(AllRows(), before);

    ReportIdInfo moved = old;
    moved.nNo = 9;
    moved.sNa = QStringLiteral("九's");
    moved.srptNo = QStringLiteral("U9");
    EXPECT_EQ(moved.Update(old, *database), 1);
    for (const QString& table : tables) {
        EXPECT_EQ(Rows(table, "nNo=5"), 0) << table.toStdString();
        EXPECT_EQ(Rows(table, "nNo=9"), rowsOf5[table]) << table.toStdString();
    }
    EXPECT_EQ(Rows("QVVAR", "nSoft=3 And nNo=9"), 1);
    EXPECT_EQ(Rows("QVVAR", "nSoft=3 And nNo=5"), 0);
    ReportIdInfo reloaded;
    reloaded.Load(9, QString(), *database);
    EXPECT_EQ(reloaded, moved);
    EXPECT_EQ(Text("Select sNa From bbInfo Where nNo=9"), QStringLiteral("九's"));

    // A structural change is refused without a word.
    ReportIdInfo toSub = moved;
    toSub.sSubNo = QStringLiteral("1");
    EXPECT_EQ(toSub.Update(moved, *database), 0);
    EXPECT_EQ(messages.All().size(), 1);
}

TEST_F(ReportIdInfoTest, RenumberingFailingHalfWayLeavesEveryTableAsItWas) {
    Report(5, QStringLiteral("五"));
    const DatabaseRows before = AllRows();
    Raw("CREATE TRIGGER refuse BEFORE UPDATE ON QVVAR BEGIN SELECT RAISE(ABORT, 'refused'); END");
    ReportIdInfo old;
    old.Load(5, QString(), *database);
    ReportIdInfo moved = old;
    moved.nNo = 9;
    EXPECT_THROW(moved.Update(old, *database), platform::db::DbException);
    EXPECT_EQ(database->TransDepth(), 0);
    EXPECT_EQ(AllRows(), before);
}

TEST_F(ReportIdInfoTest, AMoveFailingAtTheValuesLeavesTheCatalogueAsItWas) {
    for (const char* no : {"1", "1\\3"}) {
        Entry(6, QString::fromLatin1(no));
        Value(6, QString::fromLatin1(no));
    }
    const DatabaseRows before = AllRows();
    Raw("CREATE TRIGGER refuse BEFORE UPDATE ON bbInfo6 BEGIN SELECT RAISE(ABORT, 'x'); END");
    ReportIdInfo old;
    old.Load(6, QStringLiteral("1"), *database);
    ReportIdInfo moved = old;
    moved.sSubNo = QStringLiteral("4");
    EXPECT_THROW(moved.Update(old, *database), platform::db::DbException);
    EXPECT_EQ(database->TransDepth(), 0);
    EXPECT_EQ(AllRows(), before);
}

TEST_F(ReportIdInfoTest, MovingASubTableTakesItsNestedOnesAndValuesAlong) {
    for (const char* no : {"1", "1\\3", "1\\3\\4", "2", "13"}) {
        Entry(6, QString::fromLatin1(no));
        Value(6, QString::fromLatin1(no));
    }
    ReportIdInfo old;
    ASSERT_EQ(old.Load(6, QStringLiteral("1"), *database), 1);
    ReportIdInfo moved = old;
    moved.sSubNo = QStringLiteral("2\\7");
    moved.sNa = QStringLiteral("七'");
    EXPECT_EQ(moved.Update(old, *database), 1);
    const QStringList expected{"13", "2", "2\\7", "2\\7\\3", "2\\7\\3\\4"};
    EXPECT_EQ(SubNos(6), expected);
    EXPECT_EQ(ValueSubNos(6), expected);  // never a number turned into 0
    EXPECT_EQ(Text("Select sNa From bbInfo7 Where nNo=6 And sSubNo='2\\7'"), QStringLiteral("七'"));

    // Onto an existing number: refused, nothing changed.
    const DatabaseRows before = AllRows();
    ReportIdInfo clash;
    clash.Load(6, QStringLiteral("2\\7"), *database);
    ReportIdInfo onto = clash;
    onto.sSubNo = QStringLiteral("13");
    EXPECT_EQ(onto.Update(clash, *database), 0);
    ASSERT_EQ(messages.All().size(), 1);
    EXPECT_EQ(messages.All()[0].text, QStringLiteral("该子表已存在！"));
    EXPECT_EQ(AllRows(), before);

    // A move that would make a nested number longer than 15 characters.
    ReportIdInfo tooLong = clash;
    tooLong.sSubNo = QStringLiteral("2\\7\\123456789");  // 2\7\3\4 would need 17
    EXPECT_EQ(tooLong.Update(clash, *database), 0);
    EXPECT_EQ(messages.All().back().text, QStringLiteral("修改成目标表号后表号超长！"));
    EXPECT_EQ(AllRows(), before);

    // Below its own old number: the nested ones follow once.
    ReportIdInfo inner = clash;
    inner.sSubNo = QStringLiteral("2\\7\\9");
    EXPECT_EQ(inner.Update(clash, *database), 1);
    EXPECT_EQ(SubNos(6), (QStringList{"13", "2", "2\\7\\9", "2\\7\\9\\3", "2\\7\\9\\3\\4"}));
}

TEST_F(ReportIdInfoTest, DeletingASubTableKeepsNumbersThatOnlyStartAlike) {
    for (const char* no : {"3", "3\\1", "3\\1\\2", "31", "4"}) {
        Entry(2, QString::fromLatin1(no));
        Value(2, QString::fromLatin1(no));
    }
    ReportIdInfo::DeleteReport(2, QStringLiteral("3"), *database);
    EXPECT_EQ(SubNos(2), (QStringList{"31", "4"}));
    EXPECT_EQ(ValueSubNos(2), (QStringList{"31", "4"}));

    Report(2, QStringLiteral("二"));
    Report(3, QStringLiteral("三"));
    ReportIdInfo::DeleteReport(2, QString(), *database);
    for (const char* table :
         {"bbInfo", "bbInfo1", "bbInfo2", "bbInfo3", "bbInfo4", "bbInfo5", "bbInfo6", "bbInfo7"}) {
        EXPECT_EQ(Rows(QString::fromLatin1(table), "nNo=2"), 0) << table;
    }
    EXPECT_EQ(Rows("bbInfo", "nNo=3"), 1);
    EXPECT_EQ(Rows("QVVAR", "nSoft=3 And nNo=2"), 0);
    EXPECT_EQ(Rows("QVVAR", "nSoft=3 And nNo=3"), 1);
}

TEST_F(ReportIdInfoTest, CopyingAReportIntoTheSameFileGivesTheNextNumberAndOnePrefix) {
    Report(4, QStringLiteral("利润表"));
    database->Execute(QStringLiteral("Update bbInfo7 Set srptNo='R4' Where nNo=4"));
    Entry(4, QStringLiteral("1"), QStringLiteral("一月"));
    Value(4, QStringLiteral("1"), QStringLiteral("it's"));
    int32_t copy = 0;
    EXPECT_EQ(ReportIdInfo::CopyReport(4, copy, *database, *database), 1);
    EXPECT_EQ(copy, 5);
    EXPECT_EQ(Text("Select sNa From bbInfo7 Where nNo=5 And sSubNo=''"),
              QStringLiteral("复件_利润表"));
    EXPECT_EQ(Text("Select srptNo From bbInfo7 Where nNo=5 And sSubNo=''"), QStringLiteral("R4"));
    EXPECT_EQ(Text("Select sNa From bbInfo7 Where nNo=5 And sSubNo='1'"), QStringLiteral("一月"));
    EXPECT_EQ(Text("Select sValue From bbInfo6 Where nNo=5 And sSubNo='1'"),
              QStringLiteral("it's"));
    EXPECT_EQ(Rows("bbInfo5", "nNo=5"), 1);
    EXPECT_EQ(Rows("QVVAR", "nSoft=3 And nNo=5"), 1);

    int32_t again = 0;
    EXPECT_EQ(ReportIdInfo::CopyReport(5, again, *database, *database), 1);
    EXPECT_EQ(again, 6);
    EXPECT_EQ(Text("Select sNa From bbInfo Where nNo=6"), QStringLiteral("复件_利润表"));
    EXPECT_EQ(ReportIdInfo::CopyReport(99, again, *database, *database), 0);

    // Into another file where the number is free: number and name stay.
    auto other = platform::db::Database::Create(dir.path() + QStringLiteral("/2008.kvd"));
    other->Execute(
        QStringLiteral("CREATE TABLE QVVAR(nSoft Long,nNo Long,SVAR CHAR(10),"
                       "SEXP CHAR(200),SNOTE CHAR(60),NTYPE LONG)"));
    CreateReportTables(*other);
    int32_t there = 0;
    EXPECT_EQ(ReportIdInfo::CopyReport(4, there, *other, *database), 1);
    EXPECT_EQ(there, 4);
    EXPECT_EQ(QuerySingleText(*other, QStringLiteral("Select Rtrim(sNa) From bbInfo Where nNo=4")),
              QStringLiteral("利润表"));
}

TEST_F(ReportIdInfoTest, CopyingASubTableStructureRebasesTheNumbers) {
    for (int i = 1; i <= 12; ++i) Entry(2, QString::number(i), QStringLiteral("月"));
    Entry(8, QStringLiteral("5"));
    Entry(8, QStringLiteral("5\\3"), QStringLiteral("old"));
    EXPECT_EQ(
        ReportIdInfo::CopySubTables(2, QString(), 8, QStringLiteral("5"), *database, *database), 1);
    QStringList expected{"5"};
    for (int i = 1; i <= 12; ++i) expected << QStringLiteral("5\\%1").arg(i);
    expected.sort();
    EXPECT_EQ(SubNos(8), expected);
    EXPECT_EQ(Text("Select sNa From bbInfo7 Where nNo=8 And sSubNo='5\\3'"), QStringLiteral("月"));

    EXPECT_EQ(
        ReportIdInfo::CopySubTables(8, QStringLiteral("5"), 3, QString(), *database, *database), 1);
    QStringList months;
    for (int i = 1; i <= 12; ++i) months << QString::number(i);
    months.sort();
    EXPECT_EQ(SubNos(3), months);
    EXPECT_TRUE(messages.All().empty());

    // Entries that would pass 15 characters are skipped and counted.
    int skipped = -1;
    Entry(9, QStringLiteral("1234567890123"));
    EXPECT_EQ(ReportIdInfo::CopySubTables(2, QString(), 9, QStringLiteral("1234567890123"),
                                          *database, *database, &skipped),
              1);
    EXPECT_EQ(skipped, 3);  // 10, 11 and 12
    EXPECT_EQ(SubNos(9).size(), 1 + 9);
    ASSERT_EQ(messages.All().size(), 1);
    EXPECT_TRUE(messages.All()[0].text.startsWith(u'3'));
}

TEST_F(ReportIdInfoTest, GeneratingSubTablesChecksLengthAndExistingOnes) {
    EXPECT_EQ(MakeSubTables(SubTableKind::Month, 1, QString(), *database), 1);
    EXPECT_EQ(Rows("bbInfo7", "nNo=1 And sNa='月'"), 12);
    EXPECT_EQ(Rows("bbInfo7", "nNo=1 And sSubNo='12'"), 1);
    EXPECT_EQ(MakeSubTables(SubTableKind::Month, 1, QString(), *database), 0);
    ASSERT_EQ(messages.All().size(), 1);
    EXPECT_EQ(messages.All()[0].text, QStringLiteral("该表已有子表！"));
    EXPECT_EQ(messages.All()[0].icon, MB_ICONSTOP);

    EXPECT_EQ(MakeSubTables(SubTableKind::Quarter, 1, QStringLiteral("3"), *database), 1);
    EXPECT_EQ(Rows("bbInfo7", "nNo=1 And sSubNo Like '3\\*' And sNa='季'"), 4);

    struct Case {
        SubTableKind kind;
        int parentLength;
        bool allowed;
    };
    const Case cases[] = {{SubTableKind::Month, 12, true},
                          {SubTableKind::Month, 13, false},
                          {SubTableKind::Quarter, 13, true},
                          {SubTableKind::Quarter, 14, false}};
    int report = 10;
    for (const Case& c : cases) {
        const QString parent = QString(c.parentLength, u'1');
        const size_t before = messages.All().size();
        EXPECT_EQ(MakeSubTables(c.kind, ++report, parent, *database), c.allowed ? 1 : 0)
            << c.parentLength;
        EXPECT_EQ(Rows("bbInfo7", QStringLiteral("nNo=%1").arg(report)) > 0, c.allowed);
        if (!c.allowed) {
            ASSERT_EQ(messages.All().size(), before + 1);
            EXPECT_EQ(messages.All().back().text, QStringLiteral("该表子表的长度不够！"));
        }
    }
}

// Another program makes the same sub-tables between the check for existing ones and the first
// insertion: it waits for this one, so the table never gets two sets.
TEST_F(ReportIdInfoTest, SubTablesMadeByAnotherProgramMeanwhileAreNeverDoubled) {
    auto other = platform::db::Database::Open(database->Name());
    sqlite3_busy_timeout(other->Handle(), 0);
    StatementHook hook(*database, QStringLiteral("Insert Into bbinfo7"), [&] {
        other->Execute(
            QStringLiteral("Insert into bbInfo7(nNo,sSubNo,sNa,srptNo) Values(1,'1','月','')"));
    });
    EXPECT_EQ(MakeSubTables(SubTableKind::Month, 1, QString(), *database), 1);
    EXPECT_TRUE(hook.Ran());
    EXPECT_TRUE(hook.ActionRefused());
    EXPECT_EQ(Rows("bbInfo7", "nNo=1 And sSubNo='1'"), 1);
}

TEST_F(ReportIdInfoTest, UnitSubTablesAreNumberedByTheUnitCodesValue) {
    database->Execute(QStringLiteral("Create Table CKDW(KNO Char(20),NA Char(60))"));
    database->Execute(QStringLiteral("Insert Into CKDW(KNO,NA) Values('001','一厂')"));
    database->Execute(QStringLiteral("Insert Into CKDW(KNO,NA) Values('012','十二厂')"));
    EXPECT_EQ(MakeSubTables(SubTableKind::Unit, 4, QStringLiteral("2"), *database), 1);
    EXPECT_EQ(SubNos(4), (QStringList{"2\\1", "2\\12"}));
    EXPECT_EQ(Text("Select sNa From bbInfo7 Where nNo=4 And sSubNo='2\\12'"),
              QStringLiteral("十二厂"));
    // A code whose value has 13 digits leaves no room below a number of 2 characters.
    database->Execute(QStringLiteral("Insert Into CKDW(KNO,NA) Values('1234567890123','x')"));
    EXPECT_EQ(MakeSubTables(SubTableKind::Unit, 5, QStringLiteral("22"), *database), 0);
    EXPECT_EQ(messages.All().back().text, QStringLiteral("该表子表的长度不够！"));
}

TEST_F(ReportIdInfoTest, AFailingGenerationOrDeletionWritesNothing) {
    Report(1, QStringLiteral("一"));
    Entry(1, QStringLiteral("3"));
    Entry(1, QStringLiteral("3\\1"));
    const DatabaseRows before = AllRows();
    Raw("CREATE TRIGGER refuse_late BEFORE INSERT ON bbInfo7 WHEN NEW.sSubNo='12' "
        "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    EXPECT_THROW(MakeSubTables(SubTableKind::Month, 2, QString(), *database),
                 platform::db::DbException);
    EXPECT_EQ(AllRows(), before);
    Raw("CREATE TRIGGER refuse_delete BEFORE DELETE ON QVVAR BEGIN SELECT RAISE(ABORT, 'x'); END");
    EXPECT_THROW(ReportIdInfo::DeleteReport(1, QString(), *database), platform::db::DbException);
    EXPECT_EQ(AllRows(), before);
    int32_t copy = 0;
    Raw("DROP TRIGGER refuse_delete");
    Value(1, QStringLiteral("3"));
    const DatabaseRows withValue = AllRows();
    Raw("CREATE TRIGGER refuse_copy BEFORE INSERT ON bbInfo6 BEGIN SELECT RAISE(ABORT, 'x'); END");
    EXPECT_THROW(ReportIdInfo::CopyReport(1, copy, *database, *database),
                 platform::db::DbException);
    EXPECT_EQ(AllRows(), withValue);
}

}  // namespace
