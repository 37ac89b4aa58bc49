// The single-entry entry rows: a save replaces exactly the saving operator's rows of an account
// and month (or of a date), whole or not at all; loading by account and by date; the balance at
// the start of a month.

#include <gtest/gtest.h>

#include <QStringList>
#include <QTemporaryDir>
#include <memory>

#include "core/months/BusinessMonths.h"
#include "core/session/Session.h"
#include "core/system/MessageSink.h"
#include "platform/db/Database.h"
#include "single/rows/PxRows.h"
#include "single/schema/XmSchema.h"
#include "tests/ledger/support/TableText.h"
#include "tests/single/model/support/SingleEntryRows.h"

using platform::db::Database;

namespace {

// The year data file 2007 with the single-entry tables and the default business months, made
// without an application; operator 101 at work, core's messages recorded.
class PxRowsTest : public ::testing::Test {
protected:
    // The order matters: the tables stand before the month defaults and the entries go in, and the
    // message handler is in place before a test can make core report anything.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        db = Database::Create(YearPath());
        CreateSingleEntryTables(*db);
        db->Execute(QStringLiteral(
            "CREATE TABLE SYSCSTAB(CS LONG,CSN LONG,CSNA CHAR(200),CSVAL CHAR(200))"));
        InsertDefaultBusinessMonths(*db, 2007);
        // The handler answers IDOK at once, so no message waits for a user. It captures this
        // fixture, which is why TearDown must put the previous handler back.
        previousHandler = SetMessageHandler([this](const QString& text, const QString&, int, int) {
            shown << text;
            return platform::io::IDOK;
        });
        AddSingleEntryAccount(Db(), "1001");
        AddSingleEntryAccount(Db(), "1002");
        AddRow("1001", "20070101", "", 1, 100);                            // opening row
        AddRow("1001", "20070305", "0", 1, 11, 0, QStringLiteral("103"));  // another operator's
        // Row numbers run per operator: 103 and 101 both have a row 1 in March.
        AddRow("1001", "20070306", "0", 1, 12, 0, QStringLiteral("101"), 1);
        AddRow("1001", "20070307", "2", -1, 13, 0, QStringLiteral("101"), 2);
    }
    // Fields without a parameter, such as OPNO, keep their defaults, so a row to be saved does not
    // say whose it is; the session does.
    static PxRow Row(const char* date, const char* cer, int f, double my, const char* memo = "摘要",
                     const char* code = "") {
        PxRow row;
        row.T = QString::fromLatin1(date);
        row.CER = QString::fromLatin1(cer);
        row.F = f;
        row.MY = my;
        row.MRY = QString::fromUtf8(memo);
        row.KNO = QString::fromLatin1(code);
        return row;
    }
    // RN>0 leaves out the opening row, which is stored with number 0. Sorting by operator first
    // puts 101's rows ahead of 103's, whatever their dates.
    QString March() {
        return Rows(
            "Select T,RN,MRY,F,MY,MK,TT,OPNO,CER From PX Where KNO='1001' And RN>0 "
            "Order By OPNO,RN");
    }
    void TearDown() override { SetMessageHandler(previousHandler); }

    QString YearPath() const { return dir.path() + QStringLiteral("/2007.kvd"); }
    Database& Db() { return *db; }
    Session Operator101() { return Session{Db(), 2007, QStringLiteral("101")}; }
    QString Rows(const QString& sql) { return TableText(Db(), sql); }
    void AddRow(const QString& code, const QString& date, const QString& cer, int f, double my,
                double nu = 0, const QString& op = QStringLiteral("101"), int rn = 1) {
        AddSingleEntryRow(Db(), code, date, cer, f, my, nu, op, rn);
    }

    // Declared before db, the directory is destroyed after it, so the file is closed before its
    // folder is removed.
    QTemporaryDir dir;
    std::unique_ptr<Database> db;
    QStringList shown;  // the texts of core's messages
    MessageHandler previousHandler;
    // What a refused save says.
    QString refusal;
};

TEST_F(PxRowsTest, SaveByAccountReplacesOnlyTheOperatorsRowsNumberedFromOne) {
    PxRowArray rows;
    rows.Add(Row("2007031", "0", 1, 5));   // a date of 7 characters: left out, no number used
    // The row still has the default memo, so a memo alone does not keep a row without an amount.
    rows.Add(Row("20070310", "0", 1, 0));  // empty
    // The amount is rounded to two decimals on saving, 9.999 to 10, and the quote in the memo must
    // come through the SQL unchanged.
    rows.Add(Row("20070311", "1", 1, 9.999, "O'Neil"));
    rows.Add(Row("20070312", "0", -1, 7.5));
    EXPECT_EQ(SavePxRows("1001", "200703", rows, Operator101(), true, refusal), 1);
    EXPECT_EQ(March(),
              "20070311|1|O'Neil|1|10|0|03|101|1;"
              "20070312|2|摘要|-1|7.5|4|03|101|0;"
              "20070305|1|摘要|1|11|4|03|103|0");
    // The opening row belongs to no month's entries, so replacing March must leave its 100 alone.
    EXPECT_EQ(Rows("Select MY From PX Where RN=0"), "100");

    PxRowArray loaded;
    // Loading by account gives the rows of all operators, here two of 101 and one of 103, without
    // the opening row.
    EXPECT_EQ(LoadPxRows("1001", "200703", loaded, Operator101(), true), 3);
    EXPECT_EQ(loaded[1].MRY + loaded[1].OPNO + loaded[0].OPNO, QStringLiteral("O'Neil101103"));
    PxRow expected = Row("20070311", "1", 1, 10, "O'Neil", "1001");
    expected.OPNO = QStringLiteral("101");
    EXPECT_TRUE(loaded[1] == expected);  // by date: the other operator's row first

    // Saving an empty array is a valid save: it deletes 101's rows of the month and inserts
    // nothing.
    EXPECT_EQ(SavePxRows("1001", "200703", PxRowArray(), Operator101(), true, refusal), 1);
    EXPECT_EQ(March(), "20070305|1|摘要|1|11|4|03|103|0");
    EXPECT_TRUE(shown.isEmpty()) << shown.join(u'|').toStdString();
}

TEST_F(PxRowsTest, SaveByDateTouchesOnlyThatDateAndLoadShowsOnlyTheOperatorsRows) {
    PxRowArray rows;
    // The rows carry no date of their own and take the one being saved. Numbering goes on across
    // accounts, 1 for 1002 and 2 for 1001.
    rows.Add(Row("", "0", 1, 3, "甲", "1002"));
    rows.Add(Row("", "2", -1, 4, "乙", "1001"));
    EXPECT_EQ(SavePxRows(QString(), "20070306", rows, Operator101(), false, refusal), 1);
    EXPECT_EQ(Rows("Select T,KNO,RN,MY,OPNO From PX Where T='20070306' Order By RN"),
              "20070306|1002|1|3|101;20070306|1001|2|4|101");
    // Added after the save, this row shares the date and account but is 103's, so the load must
    // still return two.
    AddRow("1001", "20070306", "0", 1, 99, 0, QStringLiteral("103"), 3);
    PxRowArray loaded;
    EXPECT_EQ(LoadPxRows(QString(), "20070306", loaded, Operator101(), false), 2);
    EXPECT_EQ(loaded[1].KNO + loaded[1].OPNO, QStringLiteral("1001101"));
}

TEST_F(PxRowsTest, RefusedInsertRollsTheWholeSaveBackAndSaysWhy) {
    Db().Execute(
        QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON PX WHEN NEW.MRY='坏' "
                       "BEGIN SELECT RAISE(ABORT,'refused'); END"));
    const QString before = March();
    PxRowArray rows;
    // This row goes in before the trigger stops the next one, so an unchanged March proves that
    // both this insert and the earlier delete were undone.
    rows.Add(Row("20070310", "0", 1, 5, "好"));
    rows.Add(Row("20070311", "0", 1, 6, "坏"));
    EXPECT_EQ(SavePxRows("1001", "200703", rows, Operator101(), true, refusal), 0);
    EXPECT_EQ(March(), before);
    EXPECT_TRUE(refusal.contains(QStringLiteral("refused")));
}

TEST_F(PxRowsTest, FileBusyInAnotherConnectionRefusesTheSave) {
    auto other = Database::Open(YearPath());
    other->BeginTrans();
    // The uncommitted delete makes the other connection hold the write lock until its rollback.
    other->Execute(QStringLiteral("Delete From PX Where RN=0"));
    PxRowArray rows;
    rows.Add(Row("20070310", "0", 1, 5));
    EXPECT_EQ(SavePxRows("1001", "200703", rows, Operator101(), true, refusal), 0);
    EXPECT_EQ(refusal, "有人正在存盘！");
    other->Rollback();
    // A refused save must leave no transaction open on this connection, or the retry below would
    // run inside it.
    EXPECT_EQ(Db().TransDepth(), 0);
    EXPECT_EQ(SavePxRows("1001", "200703", rows, Operator101(), true, refusal), 1);
}

TEST_F(PxRowsTest, MonthOpeningBalanceCountsEarlierMonthsAndOpeningRowsNeverMarkOne) {
    // Marked "1", this 1000 stays out of each balance below: March opens with 100 - 40 = 60.
    AddRow("1001", "20070201", "1", 1, 1000);
    AddRow("1001", "20070202", "0", -1, 40);
    EXPECT_DOUBLE_EQ(GetMonthOpeningBalance("1001", "200701", Db()), 100);
    EXPECT_DOUBLE_EQ(GetMonthOpeningBalance("1001", "200703", Db()), 60);
    // All operators count here: 103's 11 is added along with 101's 12 and -13, which gives 70.
    EXPECT_DOUBLE_EQ(GetMonthOpeningBalance("1001", "200704", Db()), 60 + 12 - 13 + 11);
    EXPECT_DOUBLE_EQ(GetMonthOpeningBalance("1002", "200704", Db()), 0);

    double sum = -1;
    // The plain sum ignores direction and mark: 100 + 11 + 12 + 13 + 1000 + 40 = 1176 over six
    // rows.
    EXPECT_EQ(QueryLongAndDouble(Db(), "Select Count(*),Sum(MY) From PX Where KNO='1001'", sum), 6);
    EXPECT_DOUBLE_EQ(sum, 1176);
    // With no matching row Sum is NULL; it must overwrite the 1176 left in sum with 0.
    EXPECT_EQ(QueryLongAndDouble(Db(), "Select Count(*),Sum(MY) From PX Where KNO='9'", sum), 0);
    EXPECT_EQ(sum, 0);
}

TEST(PxRowArray, GrowsWithEmptyRowsAndComparesAmountsWithinAMillionth) {
    PxRowArray rows;
    PxRow row;
    row.MY = 1;
    rows.SetAtGrow(5, row);
    EXPECT_EQ(rows.GetSize(), 6);
    EXPECT_TRUE(rows[2] == PxRow());
    PxRow near = row;
    near.MY += 0.0000009;
    EXPECT_TRUE(near == rows[5]);
    // The difference is now 0.0000019, beyond the tolerance; the first step of 0.0000009 was
    // within it.
    near.MY += 0.000001;
    EXPECT_FALSE(near == rows[5]);
    near = row;
    // Texts get no such tolerance: a blank memo differs from an empty one.
    near.MRY = QStringLiteral(" ");
    EXPECT_FALSE(near == row);
}

}  // namespace
