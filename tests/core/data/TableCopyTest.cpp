// Copying a table's rows between files: matching names, skipping held keys, exact values.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <memory>

#include "core/data/QvDbset.h"
#include "core/data/SingleQueries.h"
#include "core/data/TableCopy.h"
#include "platform/db/Database.h"
#include "platform/db/DbException.h"

namespace {

using platform::db::Database;

// Both files mostly get this same table, so the column names match. It has text, long and double
// columns, one kind for each value array that ValuesArriveExactly reads back.
const QString kSubt =
    QStringLiteral("Create Table SUBT(KNO CHAR(25),NA CHAR(30),CLAS LONG,AMT DOUBLE)");

// Each test gets two new database files, fills them by SQL and copies from source to target.
// CopyTableRows works on the two open databases and returns 1 or 0. CopyTableBetweenFiles takes
// paths and returns an empty text or a message, so its tests close both databases first and open
// the target again to look at the outcome.
class TableCopyTest : public ::testing::Test {
protected:
    void SetUp() override {
        source = Database::Create(SourcePath());
        target = Database::Create(TargetPath());
    }
    QString SourcePath() const { return dir.filePath(QStringLiteral("源.kvd")); }
    QString TargetPath() const { return dir.filePath(QStringLiteral("目标.kvd")); }
    // The pointers keep the closed objects, so a test has to assign a newly opened Database before
    // it queries the target again.
    void CloseBoth() {
        source->Close();
        target->Close();
    }
    // The table name goes into the SQL as it is, so it must be a plain name.
    static int Count(Database& db, const QString& table) {
        return QuerySingleLong(db, QStringLiteral("Select Count(*) From ") + table);
    }

    // Declared before the databases and so destroyed after them: both files are let go before the
    // directory is removed.
    QTemporaryDir dir;
    std::unique_ptr<Database> source;
    std::unique_ptr<Database> target;
};

TEST_F(TableCopyTest, FindsTablesAndColumnsWithoutRegardToCase) {
    source->Execute(kSubt);
    EXPECT_TRUE(FindTableDef(*source, QStringLiteral("subt")));
    // SUB is the beginning of SUBT; only a whole name matches.
    EXPECT_FALSE(FindTableDef(*source, QStringLiteral("SUB")));
    EXPECT_TRUE(FindTableField(*source, QStringLiteral("Subt"), QStringLiteral("kno")));
    EXPECT_FALSE(FindTableField(*source, QStringLiteral("SUBT"), QStringLiteral("KN")));
    // A missing table raises an error instead of answering that the column is missing, so a caller
    // in doubt asks FindTableDef first.
    EXPECT_THROW(FindTableField(*source, QStringLiteral("NONE"), QStringLiteral("KNO")),
                 platform::db::DbException);
}

TEST_F(TableCopyTest, KeyColumnsSkipRowsTheTargetHolds) {
    source->Execute(kSubt);
    target->Execute(kSubt);
    source->Execute(QStringLiteral("Insert Into SUBT Values('1001','现金',1,0)"));
    source->Execute(QStringLiteral("Insert Into SUBT Values('1002','银行存款',1,0)"));
    source->Execute(QStringLiteral("Insert Into SUBT Values('2001','短期借款',2,0)"));
    // Same key as a source row but another name and class, so overwriting it would show.
    target->Execute(QStringLiteral("Insert Into SUBT Values('1001','旧名称',9,0)"));

    QStringList shown;
    EXPECT_EQ(
        CopyTableRows(*source, *target, QStringLiteral("SUBT"),
                      [&](const QString& text) { shown.append(text); }, {QStringLiteral("kno")}),
        1);
    // The callback gets the key as an SQL literal with two blanks after it, also for 1001, which
    // is then skipped.
    EXPECT_EQ(shown, QStringList({"'1001'  ", "'1002'  ", "'2001'  "}));
    // One held row and the two new ones, 1002 and 2001.
    EXPECT_EQ(Count(*target, QStringLiteral("SUBT")), 3);
    EXPECT_EQ(QuerySingleText(*target, QStringLiteral("Select Rtrim(NA) From SUBT Where "
                                                      "KNO='1001'")),
              QStringLiteral("旧名称"));

    // Without keys every row is added again.
    EXPECT_EQ(CopyTableRows(*source, *target, QStringLiteral("SUBT")), 1);
    // The 3 rows from before and all 3 source rows; the table has no unique index that would
    // refuse the repeated keys.
    EXPECT_EQ(Count(*target, QStringLiteral("SUBT")), 6);
}

TEST_F(TableCopyTest, KeysWithQuotesAndTheTextOrderFindTheRowsTheTargetHolds) {
    source->Execute(kSubt);
    target->Execute(kSubt);
    // Keys compare as the books compare texts: without regard to case or trailing blanks.
    source->Execute(QStringLiteral("Insert Into SUBT Values('O''Brien',1,1,0.5)"));
    // Equal to the target's row in all three key columns once case and trailing blanks are
    // disregarded, so it must be skipped.
    source->Execute(QStringLiteral("Insert Into SUBT Values('o''brien  ',2,1,0.5)"));
    // The same name in class 2 makes a new combined key, so this row is copied.
    source->Execute(QStringLiteral("Insert Into SUBT Values('O''Brien',3,2,0.5)"));
    // The quote and the two dashes would end the literal and begin an SQL comment if the key went
    // into a statement without doubling the quote.
    source->Execute(QStringLiteral("Insert Into SUBT Values('现金'' --',4,1,0.25)"));
    target->Execute(QStringLiteral("Insert Into SUBT Values('O''BRIEN',9,1,0.5)"));

    QStringList shown;
    ASSERT_EQ(CopyTableRows(*source, *target, QStringLiteral("SUBT"),
                            [&](const QString& text) { shown.append(text); },
                            {QStringLiteral("KNO"), QStringLiteral("CLAS"), QStringLiteral("AMT")}),
              1);
    // The long and the double come before the text although KNO was named first. Quotes are
    // doubled, and the trailing blanks of the second key are gone.
    EXPECT_EQ(shown, QStringList({"1  0.5  'O''Brien'  ", "1  0.5  'o''brien'  ",
                                  "2  0.5  'O''Brien'  ", "1  0.25  '现金'' --'  "}));
    EXPECT_EQ(QuerySingleLong(*target, QStringLiteral("Select Count(*) From SUBT Where "
                                                      "KNO='O''Brien'")),
              2);  // the held row and the one of class 2
    EXPECT_EQ(QuerySingleLong(*target, QStringLiteral("Select Count(*) From SUBT Where "
                                                      "KNO='现金'' --'")),
              1);
}

TEST_F(TableCopyTest, ValuesArriveExactly) {
    source->Execute(kSubt);
    target->Execute(kSubt);
    // Numbers that a shortened decimal text would change: many digits, very large and very small
    // exponents, and 0.1, which has no exact binary form.
    const double amounts[] = {1.23456789, 1e300, -2.5e-12, 123456789012.345, -0.0, 0.1};
    int clas = 0;
    for (double amount : amounts) {
        // Seventeen significant digits bring a double through text and back unchanged. CLAS starts
        // at -2147483647, one above the lowest 32-bit value, and rises by one per row.
        source->Execute(QStringLiteral("Insert Into SUBT(KNO,NA,CLAS,AMT) Values('%1','%2',%3,%4)")
                            .arg(clas)
                            .arg(QStringLiteral("O''Brien''s “帐”"))
                            .arg(clas - 2147483647)
                            .arg(amount, 0, 'g', 17));
        ++clas;
    }
    ASSERT_EQ(CopyTableRows(*source, *target, QStringLiteral("SUBT")), 1);

    // One slot for each kind of value, tied to its column by name before Open. KNO is selected as
    // well but goes into no slot.
    QV_Dbset set(1, 1, 1, *target);
    set.m_longNames[0] = QStringLiteral("CLAS");
    set.m_doubleNames[0] = QStringLiteral("AMT");
    set.m_textNames[0] = QStringLiteral("NA");
    // CLAS rises in the order of the amounts, so ordering by it keeps row in step with the array
    // index.
    set.Open(QStringLiteral("Select KNO,NA,CLAS,AMT From SUBT Order By CLAS"));
    int row = 0;
    for (; !set.IsEOF(); set.MoveNext(), ++row) {
        EXPECT_EQ(set.m_doubleValues[0], amounts[row]) << row;
        EXPECT_EQ(set.m_longValues[0], row - 2147483647);
        EXPECT_EQ(set.m_textValues[0], QStringLiteral("O'Brien's “帐”"));
    }
    // Without this count a copy that brought no rows would pass, since the loop would check
    // nothing.
    EXPECT_EQ(row, 6);
}

TEST_F(TableCopyTest, AFailedCopyLeavesTheTargetAsItWas) {
    source->Execute(kSubt);
    // The target's name column is narrower: the second row does not fit.
    target->Execute(
        QStringLiteral("Create Table SUBT(KNO CHAR(25),NA CHAR(4),CLAS LONG,AMT DOUBLE)"));
    target->Execute(QStringLiteral("Insert Into SUBT Values('0','原有',0,0)"));
    source->Execute(QStringLiteral("Insert Into SUBT Values('1','短',1,0)"));
    // Five characters for a width of 4. It stands between two rows that fit, so the first is
    // already added when this one fails and has to be taken back.
    source->Execute(QStringLiteral("Insert Into SUBT Values('2','太长的名称',2,0)"));
    source->Execute(QStringLiteral("Insert Into SUBT Values('3','短',3,0)"));

    EXPECT_EQ(CopyTableRows(*source, *target, QStringLiteral("SUBT")), 0);
    EXPECT_EQ(Count(*target, QStringLiteral("SUBT")), 1);

    // Inside a caller's transaction only the copy's own rows go.
    target->BeginTrans();
    // This row is the caller's. The failed copy must undo its own rows without ending the
    // transaction, so that the commit below still keeps row 9 beside row 0.
    target->Execute(QStringLiteral("Insert Into SUBT Values('9','新',9,0)"));
    EXPECT_EQ(CopyTableRows(*source, *target, QStringLiteral("SUBT")), 0);
    target->CommitTrans();
    EXPECT_EQ(Count(*target, QStringLiteral("SUBT")), 2);
}

TEST_F(TableCopyTest, RefusesWhatItCannotCopy) {
    source->Execute(kSubt);
    source->Execute(QStringLiteral("Create Table NOTES(ID LONG,BODY MEMO)"));
    // DAYS has no rows on either side and is still refused: the column type decides, not the
    // values.
    source->Execute(QStringLiteral("Create Table DAYS(ID LONG,D DATETIME)"));
    source->Execute(QStringLiteral("Create Table EMPTY(ID LONG)"));
    target->Execute(QStringLiteral("Create Table NOTES(ID LONG,BODY MEMO)"));
    target->Execute(QStringLiteral("Create Table DAYS(ID LONG,D DATETIME)"));
    target->Execute(QStringLiteral("Create Table EMPTY(ID LONG)"));
    source->Execute(QStringLiteral("Insert Into NOTES Values(1,'x')"));

    EXPECT_EQ(CopyTableRows(*source, *target, QStringLiteral("NOTES")), 0);
    EXPECT_EQ(CopyTableRows(*source, *target, QStringLiteral("DAYS")), 0);
    EXPECT_EQ(Count(*target, QStringLiteral("NOTES")), 0);
    // A table missing on either side.
    EXPECT_EQ(CopyTableRows(*source, *target, QStringLiteral("SUBT")), 0);
    // NONE is in neither file, while SUBT above is in the source alone.
    EXPECT_EQ(CopyTableRows(*source, *target, QStringLiteral("NONE")), 0);
    // An empty table copies nothing and succeeds.
    EXPECT_EQ(CopyTableRows(*source, *target, QStringLiteral("EMPTY")), 1);
}

TEST_F(TableCopyTest, CopyBetweenFiles) {
    source->Execute(kSubt);
    source->Execute(QStringLiteral("Create Table P0(KNO CHAR(25),MY DOUBLE)"));
    target->Execute(kSubt);
    target->Execute(QStringLiteral("Create Table P0(KNO CHAR(25),MY DOUBLE)"));
    source->Execute(QStringLiteral("Insert Into SUBT Values('1001','现金',1,0)"));
    source->Execute(QStringLiteral("Insert Into P0 Values('1001',12.5)"));
    CloseBoth();

    // No table is named in the call; both SUBT and P0 are copied, and an empty text means success.
    EXPECT_EQ(CopyTableBetweenFiles(SourcePath(), TargetPath()), "");
    target = Database::Open(TargetPath());
    EXPECT_EQ(Count(*target, QStringLiteral("SUBT")), 1);
    EXPECT_EQ(QuerySingleDouble(*target, QStringLiteral("Select Sum(MY) From P0")), 12.5);
}

TEST_F(TableCopyTest, CopyBetweenFilesIsAllOrNothing) {
    source->Execute(kSubt);
    // NOTES has no rows, but its memo column is enough to make its copy fail.
    source->Execute(QStringLiteral("Create Table NOTES(ID LONG,BODY MEMO)"));
    target->Execute(kSubt);
    target->Execute(QStringLiteral("Create Table NOTES(ID LONG,BODY MEMO)"));
    source->Execute(QStringLiteral("Insert Into SUBT Values('1001','现金',1,0)"));
    CloseBoth();

    EXPECT_EQ(CopyTableBetweenFiles(SourcePath(), TargetPath()),
              QStringLiteral("拷贝表 “NOTES” 失败！"));
    target = Database::Open(TargetPath());
    // SUBT could have been copied by itself; the failure of NOTES keeps its row out of the target
    // as well.
    EXPECT_EQ(Count(*target, QStringLiteral("SUBT")), 0);
}

TEST_F(TableCopyTest, CopyBetweenFilesReportsFilesItCannotUse) {
    CloseBoth();
    const QString missing = dir.filePath(QStringLiteral("没有.kvd"));
    const QString notADatabase = dir.filePath(QStringLiteral("文本.txt"));
    QFile text(notADatabase);
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("this is not a database file, only some text that is long enough to matter");
    text.close();

    // Both paths are missing, and the message is the one about opening, not the one for a missing
    // target: the source is dealt with first.
    EXPECT_EQ(CopyTableBetweenFiles(missing, missing),
              QStringLiteral("打开 “") + missing + QStringLiteral("” 失败！"));
    // A target that does not exist is reported, not created.
    EXPECT_EQ(CopyTableBetweenFiles(SourcePath(), missing),
              QStringLiteral("“") + missing + QStringLiteral("” 不存在！"));
    // This target exists but is no database, so it gets the message about opening.
    EXPECT_EQ(CopyTableBetweenFiles(SourcePath(), notADatabase),
              QStringLiteral("打开 “") + notADatabase + QStringLiteral("” 失败！"));
}

}  // namespace
