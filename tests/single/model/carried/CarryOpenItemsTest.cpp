// The year end of a reconciled bank account: the old year's file (2026) carried into the new
// one (2027) with its opening balances and the items its last statement left open, both files
// made without an application. The new year's statement starts where the old one ended, nothing
// of the old items counts in the new year's balances, and the old file stays as it was.

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <memory>
#include <vector>

#include "core/months/BusinessMonths.h"
#include "core/session/Session.h"
#include "ledger/carryforward/CarryForward.h"
#include "platform/db/Database.h"
#include "single/carried/CarriedItems.h"
#include "single/carried/CarryOpenItems.h"
#include "single/reconciliation/model/Reconciliation.h"
#include "single/rows/PxRows.h"
#include "single/schema/XmSchema.h"
#include "tests/ledger/support/TableText.h"
#include "tests/single/model/support/SingleEntryRows.h"

using platform::db::Database;

namespace {

std::unique_ptr<Database> MakeYearFile(const QString& path, int year) {
    auto db = Database::Create(path);
    CreateSingleEntryTables(*db);
    db->Execute(
        QStringLiteral("CREATE TABLE SysCsTab(CS LONG,CSN LONG,CSNA CHAR(200),CSVAL CHAR(200))"));
    InsertDefaultBusinessMonths(*db, year);
    return db;
}

class CarryOpenItemsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        old = MakeYearFile(dir.path() + QStringLiteral("/2026.kvd"), 2026);
        next = MakeYearFile(dir.path() + QStringLiteral("/2027.kvd"), 2027);
        for (Database* year : {old.get(), next.get()})
            for (const char* code : {"1001", "1002"})
                AddSingleEntryAccount(*year, QString::fromLatin1(code));
    }

    // A row of `year` with its memo.
    static void Add(Database& year, const char* code, const char* date, const char* cer, int f,
                    double my, const char* memo, int rn = 1) {
        AddSingleEntryRow(year, QString::fromLatin1(code), QString::fromLatin1(date),
                          QString::fromLatin1(cer), f, my, 0, QStringLiteral("101"), rn);
        year.Execute(
            QStringLiteral("Update PX Set MRY='%1' Where MRY='摘要'").arg(QString::fromUtf8(memo)));
    }

    // The bank account of the old year: its last statement shows 198,950.00, the unit's books
    // 187,000.00, a cheque not yet through the bank and two items of the bank the unit lacks.
    void KeepTheOldYear() {
        Add(*old, "1002", "20260101", "", 1, 192000, "上年结转");
        Add(*old, "1002", "20261110", "2", 1, 5000, "收到货款");
        Add(*old, "1002", "20261228", "0", -1, 10000, "开出支票");
        Add(*old, "1002", "20261230", "1", 1, 2000, "银行收款", 2);
        Add(*old, "1002", "20261231", "1", -1, 50, "银行手续费");
        // Cash is never reconciled: all its rows stay "0".
        Add(*old, "1001", "20260101", "", 1, 1000, "上年结转");
        Add(*old, "1001", "20260305", "0", -1, 300, "付差旅费");
    }

    // The group "单式账账簿余额" as the module runs it.
    void CarryForward(Database& from, Database& into) {
        CarryForwardLedgerBalances(0, from, into, {});
        CarryForwardOpenItems(from, into, {});
    }

    static std::vector<QStringList> Statement(Database& year, const QString& start,
                                              const QString& end, double bank) {
        ReconcileRowArray rows;
        BuildReconciliationRows(start, end, QStringLiteral("1002"), bank, year, rows);
        std::vector<QStringList> lines;
        for (int i = 0; i < rows.GetSize(); ++i)
            lines.push_back({rows[i].ownDate, rows[i].ownMemo,
                             QString::number(rows[i].ownAmount, 'f', 2), rows[i].otherDate,
                             rows[i].otherMemo, QString::number(rows[i].otherAmount, 'f', 2)});
        return lines;
    }

    QTemporaryDir dir;
    std::unique_ptr<Database> old;
    std::unique_ptr<Database> next;
};

const QString kCarried =
    QStringLiteral("Select KNO,RN,T,MRY,F,MY,NU,CER,YCER From PXWD Order By KNO,RN");

TEST_F(CarryOpenItemsTest, TheNewYearsStatementStartsWhereTheOldOneEnded) {
    KeepTheOldYear();
    const std::vector<QStringList> lastOfOld{
        {"", "调节前本账户余额", "187000.00", "", "调节前对方账户余额", "198950.00"},
        {"", "加：未达收入", "2000.00", "", "加：未达收入", "0.00"},
        {"2026.12.30", "银行收款", "2000.00", "", "减：未达支出", "10000.00"},
        {"", "减：未达支出", "50.00", "2026.12.28", "开出支票", "10000.00"},
        {"2026.12.31", "银行手续费", "50.00", "", "", "0.00"},
        {"", "调节后本账户余额", "188950.00", "", "调节后对方账户余额", "188950.00"}};
    ASSERT_EQ(Statement(*old, "20260101", "20261231", 198950), lastOfOld);
    const QString everything = QStringLiteral("Select * From PX Order By KNO,T,RN");
    const QString oldRows = TableText(*old, everything);

    CarryForward(*old, *next);

    // The items of the old year's last statement, at the same figures, from the year's first day.
    EXPECT_EQ(Statement(*next, "20270101", "20271231", 198950), lastOfOld);
    EXPECT_EQ(Statement(*next, "20270101", "20270131", 198950), lastOfOld);
    // A range that starts later leaves them out, as it leaves out the year's own earlier items.
    EXPECT_EQ(Statement(*next, "20270201", "20271231", 198950),
              (std::vector<QStringList>{
                  {"", "调节前本账户余额", "187000.00", "", "调节前对方账户余额", "198950.00"},
                  {"", "加：未达收入", "0.00", "", "加：未达收入", "0.00"},
                  {"", "减：未达支出", "0.00", "", "减：未达支出", "0.00"},
                  {"", "调节后本账户余额", "187000.00", "", "调节后对方账户余额", "198950.00"}}));

    // The opening balance is the old closing balance, and PX holds nothing else: no balance,
    // book, fetch function or entry list of the new year meets the old items.
    EXPECT_EQ(TableText(*next, QStringLiteral("Select KNO,T,CER,RN,MRY,F,MY,MK From PX "
                                              "Order By KNO")),
              "1001|20270101||0|上年结转|1|700|4;1002|20270101||0|上年结转|1|187000|4");
    EXPECT_DOUBLE_EQ(GetMonthOpeningBalance("1002", "202701", *next), 187000);
    EXPECT_DOUBLE_EQ(GetMonthOpeningBalance("1002", "202712", *next), 187000);
    PxRowArray january;
    EXPECT_EQ(LoadPxRows("1002", "202701", january, Session{*next, 2027, "101"}, true), 0);
    // The items as they stood, each under its own date; cash carries none.
    EXPECT_EQ(TableText(*next, kCarried),
              "1002|1|20261228|开出支票|-1|10000|0|0|0;"
              "1002|2|20261230|银行收款|1|2000|0|1|1;"
              "1002|3|20261231|银行手续费|-1|50|0|1|1");
    EXPECT_EQ(TableText(*old, everything), oldRows);
    EXPECT_EQ(TableText(*old, kCarried), "");

    // January's statement: the cheque went through, the unit booked the bank's two items as
    // the bank has them, and ticked the three off.
    Add(*next, "1002", "20270105", "2", 1, 2000, "银行收款");
    Add(*next, "1002", "20270105", "2", -1, 50, "银行手续费", 2);
    std::vector<CarriedMark> ticks;
    for (const CarriedItem& item : LoadCarriedItems(*next, "1002")) ticks.push_back({item, "2"});
    ASSERT_EQ(ticks.size(), 3u);
    EXPECT_EQ(WriteCarriedMarks(*next, "1002", ticks), "");
    EXPECT_TRUE(HoldsCarriedMarks(*next, "1002", ticks));
    EXPECT_EQ(Statement(*next, "20270101", "20270131", 188950),
              (std::vector<QStringList>{
                  {"", "调节前本账户余额", "188950.00", "", "调节前对方账户余额", "188950.00"},
                  {"", "加：未达收入", "0.00", "", "加：未达收入", "0.00"},
                  {"", "减：未达支出", "0.00", "", "减：未达支出", "0.00"},
                  {"", "调节后本账户余额", "188950.00", "", "调节后对方账户余额", "188950.00"}}));
}

TEST_F(CarryOpenItemsTest, CarriesWhatIsOpenOfTheAccountsTheOldYearReconciled) {
    for (const char* code : {"1003", "1004", "1005", "1006"})
        for (Database* year : {old.get(), next.get()})
            AddSingleEntryAccount(*year, QString::fromLatin1(code));
    AddSingleEntryAccount(*next, QStringLiteral("1005-1"));  // a parent in the new year
    AddSingleEntryAccount(*old, QStringLiteral("1007"));     // gone from the new chart
    // 1001: never reconciled (every row "0"): nothing goes.
    Add(*old, "1001", "20260305", "0", -1, 300, "付差旅费");
    // 1002: ticked items stay behind, open ones of both sides go, dated as recorded.
    Add(*old, "1002", "20260310", "2", 1, 500, "已达收入");
    Add(*old, "1002", "20260420", "0", 1, 70, "未达收入");
    Add(*old, "1002", "20260410", "1", -1, 8, "银行扣费");
    // 1003: only the bank's item.
    Add(*old, "1003", "20261201", "1", 1, 9, "利息");
    // 1004: the items the old year had carried from the year before it: the open one goes on,
    // with the mark it was carried with and its own date; the ticked one stays.
    old->Execute(
        QStringLiteral("Insert Into PXWD(KNO,RN,T,MRY,F,MY,NU,CER,YCER) Values"
                       "('1004',1,'20251230','前年支票',-1,400,0,'0','0')"));
    old->Execute(
        QStringLiteral("Insert Into PXWD(KNO,RN,T,MRY,F,MY,NU,CER,YCER) Values"
                       "('1004',2,'20251231','前年已达',1,600,0,'2','1')"));
    Add(*old, "1004", "20260115", "0", -1, 20, "本年支票");
    // 1005 and 1007: reconciled, but no lowest-level account of the new year to take them.
    Add(*old, "1005", "20260601", "1", 1, 5, "利息");
    Add(*old, "1007", "20260601", "1", 1, 6, "利息");
    // 1006: the new year carries an item the old year no longer leaves open.
    next->Execute(
        QStringLiteral("Insert Into PXWD(KNO,RN,T,MRY,F,MY,NU,CER,YCER) Values"
                       "('1006',1,'20261130','已不未达',1,1,0,'1','1')"));

    CarryForwardOpenItems(*old, *next, {});

    EXPECT_EQ(TableText(*next, kCarried),
              "1002|1|20260410|银行扣费|-1|8|0|1|1;"
              "1002|2|20260420|未达收入|1|70|0|0|0;"
              "1003|1|20261201|利息|1|9|0|1|1;"
              "1004|1|20251230|前年支票|-1|400|0|0|0;"
              "1004|2|20260115|本年支票|-1|20|0|0|0");
}

TEST_F(CarryOpenItemsTest, AnotherRunReplacesTheItemsAndKeepsWhatTheNewYearTickedOff) {
    KeepTheOldYear();
    CarryForward(*old, *next);
    std::vector<std::string> told;
    const CarryForwardProgress progress = [&](const QString& text) {
        told.push_back(text.toStdString());
    };
    // The new year ticks the cheque off; the old year finds the bank's charge on a late
    // statement and ticks it off there. Running the group again keeps one opening row and the
    // tick, and drops the charge.
    std::vector<CarriedMark> cheque{{LoadCarriedItems(*next, "1002").at(0), "2"}};
    EXPECT_EQ(WriteCarriedMarks(*next, "1002", cheque), "");
    old->Execute(QStringLiteral("Update PX Set CER='2',MK='4' Where MRY='银行手续费'"));
    CarryForwardLedgerBalances(0, *old, *next, {});
    CarryForwardOpenItems(*old, *next, progress);

    EXPECT_EQ(TableText(*next, kCarried),
              "1002|1|20261228|开出支票|-1|10000|0|2|0;"
              "1002|2|20261230|银行收款|1|2000|0|1|1");
    EXPECT_EQ(TableText(*next, QStringLiteral("Select KNO,MY From PX Order By KNO")),
              "1001|700;1002|186950");
    EXPECT_EQ(told, std::vector<std::string>{"结转未达账项：1002"});
}

// Two charges of the bank alike in everything (day, memo, side, amount, mark), one or both ticked
// off in the new year: after another run as many of them are still ticked and the others still
// open.
TEST_F(CarryOpenItemsTest, AnotherRunKeepsTheTicksOfAlikeItems) {
    const struct {
        const char* ticked;
        std::vector<size_t> rows;  // of the carried items, in order
        const char* kept;          // by mark: date, memo, side, amount, carried mark, mark, count
    } cases[] = {
        {"one of two", {1}, "20261231|银行手续费|-1|5|1|1|1;20261231|银行手续费|-1|5|1|2|1"},
        {"both", {0, 1}, "20261231|银行手续费|-1|5|1|2|2"},
    };
    Add(*old, "1002", "20261231", "1", -1, 5, "银行手续费");
    Add(*old, "1002", "20261231", "1", -1, 5, "银行手续费", 2);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ticked);
        CarryForwardOpenItems(*old, *next, {});
        const std::vector<CarriedItem> carried = LoadCarriedItems(*next, "1002");
        ASSERT_EQ(carried.size(), 2u);
        std::vector<CarriedMark> ticks;
        for (size_t row : c.rows) ticks.push_back({carried.at(row), "2"});
        ASSERT_EQ(WriteCarriedMarks(*next, "1002", ticks), "");

        CarryForwardOpenItems(*old, *next, {});

        EXPECT_EQ(TableText(*next, QStringLiteral("Select T,MRY,F,MY,YCER,CER,Count(*) From PXWD "
                                                  "Group By T,MRY,F,MY,YCER,CER Order By CER")),
                  c.kept);
        // The ticks are the new year's own: the next case starts from the old year's items.
        next->Execute(QStringLiteral("Delete From PXWD"));
    }
}

TEST_F(CarryOpenItemsTest, AMarkTypedOverACarriedItemTicksItOffOrOpensItAgain) {
    const struct {
        const char* typed;
        const char* carriedWith;
        const char* mark;
    } cases[] = {
        {"2", "0", "2"}, {"2", "1", "2"}, {" 2", "1", "2"},  // ticked off
        {"0", "0", "0"}, {"1", "0", "0"}, {"", "0", "0"},    // open on its own side
        {"0", "1", "1"}, {"9", "1", "1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CarriedMarkFor(QString::fromUtf8(c.typed), QString::fromUtf8(c.carriedWith)),
                  QString::fromUtf8(c.mark))
            << c.typed << "/" << c.carriedWith;
}

}  // namespace
