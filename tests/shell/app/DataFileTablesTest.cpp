// The common tables and default rows of a new year data file, the rights list, and the key
// references the modules keep.

#include <gtest/gtest.h>

#include "core/data/QvDbset.h"
#include "core/data/SingleQueries.h"
#include "platform/db/DbException.h"
#include "tests/shell/support/ShellTestApp.h"

namespace {

using platform::db::Database;

// The rows of a one-text-column query ("Expr1000").
QStringList Texts(Database& database, const QString& sql) {
    // The counts given here must match the names filled in below: first the long columns, last the
    // text columns, as the header query further down shows with 2 and 6.
    QV_Dbset rows(0, 0, 1, database);
    // A column without an alias is found as "Expr" plus 1000 plus its position, so the query must
    // select one unnamed expression; a plain column or an alias would go by another name.
    rows.m_textNames[0] = QStringLiteral("Expr1000");
    rows.Open(sql);
    QStringList texts;
    // A query without rows gives an empty list, so a comparison with the expected texts fails
    // instead of reading past the end.
    for (; !rows.IsEOF(); rows.MoveNext()) texts << rows.m_textValues[0];
    return texts;
}

// Each test starts from a fresh 2007 file made with three modules. Module 1 brings a table with
// one default row, module 2 a table without rows, and module 3 only a right, which leaves it free
// for tests that give it a faulty or numeric reference.
class DataFileTablesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure here ends SetUp, and the test body is then skipped, so no test runs with
        // a null database.
        ASSERT_TRUE(app.Start());
        TestDataType& ledger = *app.Module(1);
        // Module 2 names "0002" again and also "0001", which is in the common list already;
        // RightListOrder expects both codes only once.
        ledger.extraRights = {QStringLiteral("0002")};
        ledger.rightItems = {QStringLiteral("11"), QStringLiteral("26")};
        ledger.createStatements = {QStringLiteral("CREATE TABLE P0(KNO CHAR(25),opno CHAR(3))")};
        // The blank opno makes this row refer to no operator, so the reference tests count only
        // the rows they insert themselves.
        ledger.defaultRowStatements = {
            QStringLiteral("INSERT INTO P0(KNO,opno) VALUES('1001','')")};
        // Table and column lists are read in pairs: entry i of one belongs to entry i of the
        // other, so both must have the same length.
        ledger.referenceTables = {QStringLiteral("P0")};
        ledger.referenceColumns = {QStringLiteral("opno")};
        TestDataType& single = *app.Module(2);
        single.extraRights = {QStringLiteral("0002"), QStringLiteral("0001")};
        single.rightItems = {QStringLiteral("11")};
        single.createStatements = {QStringLiteral("CREATE TABLE PX(KNO CHAR(25),opno CHAR(3))")};
        single.referenceTables = {QStringLiteral("PX")};
        single.referenceColumns = {QStringLiteral("opno")};
        app.Module(3)->rightItems = {QStringLiteral("01")};

        database = Database::Create(app.Folder() + QStringLiteral("/2007.kvd"));
        // The tables come first because the default rows go into them, module 1's row into P0
        // included.
        app.CreateDataFileTables(*database);
        app.InsertDefaultRows(*database, 2007);
    }

    // Members are destroyed in reverse order, so the database declared after the application is
    // released before it.
    ShellTestApp app{TestModules({1, 2, 3})};
    std::unique_ptr<Database> database;
};

TEST_F(DataFileTablesTest, RightListOrder) {
    CTextArray codes;
    CTextArray names;
    app.GetRightList(codes, names);
    // Six common codes lead, then the modules' extra rights without repeats, then the item rights.
    // An item code is the two-digit module number followed by the item: module 1 with "26" gives
    // "0126", module 3 with "01" gives "0301".
    EXPECT_EQ(codes.Texts(), (QStringList{"0001", "0006", "0003", "0004", "0005", "0007", "0002",
                                          "0111", "0126", "0211", "0301"}));
    EXPECT_EQ(names.GetAt(0), QStringLiteral("系统管理"));
    // Names run parallel to codes, so index 5 is the name of "0007".
    EXPECT_EQ(names.GetAt(5), QStringLiteral("SQL语言数据维护"));
    EXPECT_EQ(names.GetSize(), codes.GetSize());
}

TEST_F(DataFileTablesTest, NewFileHasHeaderOperatorsRightsAndCalendar) {
    QV_Dbset header(2, 0, 6, *database);
    header.m_longNames[0] = QStringLiteral("PY");
    header.m_longNames[1] = QStringLiteral("MM");
    // PY and MM take positions 0 and 1 under their own names, so the six expressions start at
    // position 2 and are called Expr1002 to Expr1007.
    for (int i = 0; i < 6; ++i) header.m_textNames[i] = QStringLiteral("Expr%1").arg(1002 + i);
    header.Open(QStringLiteral(
        "SELECT PY,MM,rtrim(NA),rtrim(KJ),rtrim(AN),rtrim(JT),rtrim(T1),rtrim(T13) FROM SYSTAB"));
    ASSERT_FALSE(header.IsEOF());
    EXPECT_EQ(header.m_longValues[0], 2007);
    EXPECT_EQ(header.m_longValues[1], 0);
    EXPECT_EQ(header.m_textValues.Texts(), (QStringList{"××单位", "×××", "", "031", "×××", ""}));
    // The header table must hold exactly one row.
    header.MoveNext();
    EXPECT_TRUE(header.IsEOF());

    // Nothing after the slash means that PSD is blank for both operators.
    EXPECT_EQ(Texts(*database, QStringLiteral("Select Trim(OPNO)+' '+Trim(NA)+'/'+Trim(PSD) From "
                                              "OPR Order By OPNO")),
              (QStringList{"101 管理员/", "102 ×××/"}));
    EXPECT_EQ(Texts(*database, QStringLiteral("Select Trim(PWR) From PWR Where OPNO='101'")),
              QStringList{"0001"});
    CTextArray codes;
    CTextArray names;
    app.GetRightList(codes, names);
    // Operator 102 gets every right except the first, "0001", which 101 alone holds. The query has
    // no Order By, so this also expects the rows to come back in the order of the rights list.
    EXPECT_EQ(Texts(*database, QStringLiteral("Select Trim(PWR) From PWR Where OPNO='102'")),
              codes.Texts().mid(1));

    // Thirteen rows are expected: the first day of each month and, last, the end of December, all
    // built from the year given to InsertDefaultRows.
    EXPECT_EQ(Texts(*database, QStringLiteral("Select Trim(CsNa)+'='+Trim(CsVal) From SysCsTab "
                                              "Where CS=4 Order By CSN")),
              (QStringList{"一月起始日=20070101", "二月起始日=20070201", "三月起始日=20070301",
                           "四月起始日=20070401", "五月起始日=20070501", "六月起始日=20070601",
                           "七月起始日=20070701", "八月起始日=20070801", "九月起始日=20070901",
                           "十月起始日=20071001", "十一月起始日=20071101", "十二月起始日=20071201",
                           "十二月结束日=20071231"}));
}

TEST_F(DataFileTablesTest, NewFileHasEveryCommonTableAndTheModulesTables) {
    // The list is compared in order: the common tables, then those of the modules as registered.
    // Adding or moving a common table means changing this list too.
    EXPECT_EQ(database->TableNames(),
              (QStringList{"SYSTAB", "SYSCSTAB", "OPR", "PWR", "QvFormList", "QvFormFormula",
                           "QvFormTopWord", "QvFormHeadNote", "QVVAR", "QVPAGESET", "FIELDWIDTH",
                           "QVFONT", "P0", "PX"}));
    // Every print-style column is a long except the form text and the face name.
    const struct {
        const char* table;
        int columns;
        QStringList texts;  // name:width
    } shapes[] = {{"QVPAGESET", 21, {"sFieldMode:20"}},
                  {"QVFONT", 17, {"sFieldMode:20", "lfFaceName:60"}},
                  {"FIELDWIDTH", 4, {"SFIELDMODE:20"}}};
    for (const auto& shape : shapes) {
        const auto columns = database->Columns(QString::fromLatin1(shape.table));
        EXPECT_EQ(int(columns.size()), shape.columns) << shape.table;
        // Text columns are collected in table order with their widths, so a missing, extra,
        // reordered or resized one shows up in a single comparison.
        QStringList texts;
        for (const auto& column : columns) {
            if (column.kind == platform::db::ColumnKind::Text)
                texts << column.name + u':' + QString::number(column.width);
            else
                EXPECT_EQ(column.kind, platform::db::ColumnKind::Long) << shape.table;
        }
        EXPECT_EQ(texts, shape.texts) << shape.table;
    }
    EXPECT_EQ(QuerySingleLong(*database, QStringLiteral("Select Count(*) From P0")), 1);
}

TEST_F(DataFileTablesTest, ReferencedOperatorIsKeptAndRenumberingRewritesReferences) {
    // One reference is put in a table of each of two modules, so a search or rename that stopped
    // at the first module would be caught below.
    database->Execute(QStringLiteral("INSERT INTO P0(KNO,opno) VALUES('1002','102')"));
    database->Execute(QStringLiteral("INSERT INTO PX(KNO,opno) VALUES('1002','102')"));
    const QString kind = QStringLiteral("OPR");
    // The null last argument means that the key is the text; a numeric key is passed through that
    // pointer instead.
    EXPECT_FALSE(app.IsKeyUnreferenced(*database, kind, QStringLiteral("102"), nullptr));
    EXPECT_TRUE(app.IsKeyUnreferenced(*database, kind, QStringLiteral("103"), nullptr));
    // A quote in a key is a text like any other.
    EXPECT_TRUE(app.IsKeyUnreferenced(*database, kind, QStringLiteral("1'2"), nullptr));

    app.RenameKeyReferences(*database, kind, QStringLiteral("102"), QStringLiteral("105"), nullptr,
                            nullptr);
    // P0 now holds two rows, the default one with a blank opno and the inserted one. A count of 1
    // shows that only the matching row was rewritten.
    EXPECT_EQ(
        QuerySingleLong(*database, QStringLiteral("Select Count(*) From P0 Where opno='105'")), 1);
    EXPECT_EQ(
        QuerySingleLong(*database, QStringLiteral("Select Count(*) From PX Where opno='105'")), 1);
    EXPECT_TRUE(app.IsKeyUnreferenced(*database, kind, QStringLiteral("102"), nullptr));
}

TEST_F(DataFileTablesTest, NumericKeysAreComparedAsNumbers) {
    database->Execute(QStringLiteral("CREATE TABLE NUMREF(nOp LONG)"));
    database->Execute(QStringLiteral("INSERT INTO NUMREF(nOp) VALUES(7)"));
    // These lists are set after start-up and still take effect, so the references are read from
    // the module when a key is checked or renamed.
    app.Module(3)->referenceTables = {QStringLiteral("NUMREF")};
    app.Module(3)->referenceColumns = {QStringLiteral("nOp")};
    const qint32 seven = 7, eight = 8;
    // With a number given, the text key is left empty.
    EXPECT_FALSE(app.IsKeyUnreferenced(*database, QStringLiteral("OPR"), QString(), &seven));
    app.RenameKeyReferences(*database, QStringLiteral("OPR"), QString(), QString(), &seven, &eight);
    // The table has a single row, so the sum is its value: 8 after the rename, 7 if nothing was
    // rewritten.
    EXPECT_EQ(QuerySingleLong(*database, QStringLiteral("Select Sum(nOp) From NUMREF")), 8);
}

TEST_F(DataFileTablesTest, RenumberingIsAllOrNothing) {
    database->Execute(QStringLiteral("INSERT INTO P0(KNO,opno) VALUES('1002','102')"));
    // Module 3 is registered last and its table does not exist, so a rename that goes through the
    // modules in order fails after P0 has been changed.
    app.Module(3)->referenceTables = {QStringLiteral("MISSING")};
    app.Module(3)->referenceColumns = {QStringLiteral("opno")};
    EXPECT_THROW(app.RenameKeyReferences(*database, QStringLiteral("OPR"), QStringLiteral("102"),
                                         QStringLiteral("105"), nullptr, nullptr),
                 platform::db::DbException);
    // The old key is back in P0, so the update made before the failure was undone with it.
    EXPECT_EQ(
        QuerySingleLong(*database, QStringLiteral("Select Count(*) From P0 Where opno='102'")), 1);
}

TEST_F(DataFileTablesTest, DefaultRowsAreAllOrNothing) {
    app.Module(3)->defaultRowStatements = {QStringLiteral("INSERT INTO MISSING(x) VALUES(1)")};
    // A second file is needed because SetUp has already filled the first one with default rows.
    const std::unique_ptr<Database> second =
        Database::Create(app.Folder() + QStringLiteral("/2008.kvd"));
    app.CreateDataFileTables(*second);
    EXPECT_THROW(app.InsertDefaultRows(*second, 2008), platform::db::DbException);
    // Both the common tables and module 1's P0 must be empty: the failing statement of the last
    // module takes back all rows inserted before it.
    for (const char* table : {"SYSTAB", "OPR", "PWR", "SysCsTab", "P0"})
        EXPECT_EQ(QuerySingleLong(*second, QStringLiteral("Select Count(*) From ") +
                                               QString::fromLatin1(table)),
                  0)
            << table;
}

TEST_F(DataFileTablesTest, CommonTablesCopyIntoADerivedFile) {
    const std::unique_ptr<Database> next =
        Database::Create(app.Folder() + QStringLiteral("/2008.kvd"));
    // Only the tables are made here, without default rows, so whatever is counted below came from
    // the copy.
    app.CreateDataFileTables(*next);
    EXPECT_TRUE(app.CopyCommonTables(*database, *next));
    EXPECT_EQ(QuerySingleLong(*next, QStringLiteral("Select Count(*) From OPR")), 2);
    EXPECT_EQ(QuerySingleLong(*next, QStringLiteral("Select Count(*) From PWR")),
              QuerySingleLong(*database, QStringLiteral("Select Count(*) From PWR")));
    // The business months and the format level.
    EXPECT_EQ(QuerySingleLong(*next, QStringLiteral("Select Count(*) From SysCsTab")), 15);
}

}  // namespace
