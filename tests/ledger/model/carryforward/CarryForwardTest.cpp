// The year-end carry-forward's rules from the previous year's file (the source, 2006) into the
// open one (2007), for both ledgers: the general ledger's SUBT and P0 (flag 1) and the
// single-entry ledger's XM and PX (flag 0), made here as that module lays them out; both files
// made without an application.

#include <sqlite3.h>

#include <QDir>
#include <memory>

#include "ledger/carryforward/CarryForward.h"
#include "platform/db/Database.h"
#include "platform/db/DbException.h"
#include "platform/db/SqlText.h"
#include "platform/db/Transaction.h"
#include "tests/ledger/model/support/LedgerYearFile.h"
#include "tests/ledger/support/TableText.h"

using platform::db::Database;
using platform::db::DbException;

namespace {

// The parameter is the ledger flag. Chart, Entries and the Add helpers build their SQL from it, so
// one test body runs against either ledger. Db() is the year carried into, source the year carried
// from.
class CarryForwardTest : public LedgerYearFile, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        LedgerYearFile::SetUp();
        // An account left in the target's chart would show up in the expected rows and could take
        // part in the matching of codes.
        Db().Execute(QStringLiteral("Delete From SUBT"));
        source = MakeLedgerYearFile(dir.path() + QStringLiteral("/2006.kvd"), 2006);
        // Both files get the single-entry tables under either flag, so the set-up needs no branch.
        for (Database* yearFile : {source.get(), &Db()}) CreateSingleEntryTables(*yearFile);
    }

    static void CreateSingleEntryTables(Database& yearFile) {
        yearFile.Execute(QStringLiteral(
            "CREATE TABLE XM(KNO CHAR(25),NA CHAR(30),CLAS LONG,OP CHAR(1),FZ CHAR(1),"
            "FZN CHAR(10),DL CHAR(1),DLF LONG,DLW LONG,K0 CHAR(1),K1 CHAR(1),DW CHAR(1))"));
        yearFile.Execute(QStringLiteral(
            "CREATE TABLE PX(T CHAR(8),CER CHAR(4),RN LONG,MRY CHAR(40),KNO CHAR(25),F LONG,"
            "MY DOUBLE,NU DOUBLE,MK CHAR(1),TT CHAR(2),OPNO CHAR(3),LY CHAR(1),bz CHAR(1))"));
        // Two of the indexes on PX lead with KNO. Without one, finding a single account's rows
        // would mean reading the whole table, which the test of growing work would notice.
        for (const char* index : {"CREATE INDEX XM ON XM(KNO)", "CREATE INDEX XM1 ON XM(CLAS,KNO)",
                                  "CREATE INDEX PX ON PX(T,RN)", "CREATE INDEX PX1 ON PX(KNO,T)",
                                  "CREATE INDEX PX2 ON PX(KNO,TT)"})
            yearFile.Execute(QString::fromLatin1(index));
    }

    int Flag() const { return GetParam(); }
    // SetUp names the same table SUBT; the engine ignores case in table names.
    QString Chart() const { return Flag() ? QStringLiteral("Subt") : QStringLiteral("XM"); }
    QString Entries() const { return Flag() ? QStringLiteral("P0") : QStringLiteral("PX"); }

    // The level is counted from the dashes: 1001 gets CLAS 1, 1001-1 gets 2. Without a name the
    // account is called 名 plus its code. The name is quoted and may hold an apostrophe, the code
    // is not and must have none. Nothing here refuses a code that exists, which the case of a
    // doubled account relies on.
    void AddAccount(Database& yearFile, const QString& code, const QString& name = QString()) {
        yearFile.Execute(
            QStringLiteral("Insert Into %1(KNO,NA,CLAS,OP,FZ,FZN,DL,DLF,DLW,K0,K1,DW) "
                           "Values('%2','%3',%4,'0','0','','0',0,0,'','','')")
                .arg(Chart(), code,
                     platform::db::QuoteText(name.isEmpty() ? QStringLiteral("名") + code : name))
                .arg(code.count(u'-') + 1));
    }
    // An empty cer makes an opening row with RN 0; any other text gives RN 1, even four blanks. mk
    // "4" is a posted row, "0" one not yet posted. The date is 20060301 and TT 03 in whichever
    // file the row goes, so a carried row, with its own date and TT 01, can be told from these.
    void AddRow(Database& yearFile, const QString& code, const char* cer, int f, double my,
                const char* mk = "4", double nu = 0, const char* memo = "摘要") {
        // QString::number keeps six significant digits by default, so test amounts have to fit in
        // them: 12.345 passes unchanged, 1234567 would not.
        yearFile.Execute(
            QStringLiteral("Insert Into %1(T,CER,RN,MRY,KNO,F,MY,NU,MK,TT,OPNO,LY,bz) "
                           "Values('20060301','%2',%3,'%4','%5',%6,%7,%8,'%9','03','102',"
                           "'0','0')")
                .arg(Entries(), QLatin1String(cer), QString::number(*cer ? 1 : 0),
                     QString::fromUtf8(memo), code, QString::number(f), QString::number(my),
                     QString::number(nu), QLatin1String(mk)));
    }
    // Reads the target year only, with fields joined by a bar and rows by a semicolon.
    QString Rows(const QString& sql) { return TableText(Db(), sql); }

    // The engine's work (its virtual-machine steps on both files) to carry the chart and the
    // balances of n accounts, a fifth of them with four sub-accounts each, every sub-account with
    // a posted row; into a year with entries when asked.
    qint64 CarryForwardSteps(Database& from, Database& into, int n, bool intoEntries) {
        for (Database* yearFile : {&from, &into}) CreateSingleEntryTables(*yearFile);
        // One transaction spares a commit for each insert. With n = 600 there are 120 parents,
        // each bringing one account, four sub-accounts and four rows: 1080 inserts.
        platform::db::Transaction transaction(from);
        for (int p = 0; p < n / 5; ++p) {
            const QString parent = QString::number(100000 + p);
            AddAccount(from, parent);
            for (int k = 1; k <= 4; ++k) {
                AddAccount(from, parent + u'-' + QString::number(k));
                AddRow(from, parent + u'-' + QString::number(k), "0001", 1, 10 + k);
            }
        }
        transaction.Commit();
        // One row is enough to make it a year with entries. Its code is above any made here (the
        // highest for n = 600 is 100119), so it belongs to no carried account.
        if (intoEntries) AddRow(into, "999999", "0001", 1, 1);
        qint64 steps = 0;
        // The lambda captures nothing, so that it converts to the plain function pointer the C
        // interface takes; the counter travels through the void pointer. Returning anything but 0
        // would interrupt the running statement.
        auto count = [](void* counter) {
            ++*static_cast<qint64*>(counter);
            return 0;
        };
        // Set only after the test data is written, so that the inserts above are not counted. Both
        // connections add to the same counter.
        for (Database* yearFile : {&from, &into})
            sqlite3_progress_handler(yearFile->Handle(), 1, count, &steps);
        CarryForwardChart(Flag(), from, into, nullptr);
        CarryForwardLedgerBalances(Flag(), from, into, nullptr);
        // The handlers hold the address of a local variable and must be gone before the function
        // returns, as the caller's databases live on.
        for (Database* yearFile : {&from, &into})
            sqlite3_progress_handler(yearFile->Handle(), 0, nullptr, nullptr);
        return steps;
    }

    // Opened by SetUp for each test and closed with the fixture.
    std::unique_ptr<Database> source;
};

INSTANTIATE_TEST_SUITE_P(BothLedgers, CarryForwardTest, ::testing::Values(1, 0));

TEST_P(CarryForwardTest, BalancesReplaceOpeningRowsOncePerAccountThatFitsTheNewChart) {
    // Each account stands for one case: 1001 several rows, 1002 a credit balance, 1003 a balance
    // of zero, 1004 nothing posted, 1005 a parent in the new year, 1006 missing there.
    for (const char* code : {"1001", "1002", "1003", "1004", "1005", "1006"})
        AddAccount(*source, QString::fromLatin1(code));
    // The opening row counts along with the posted voucher line: 50 + 100 = 150 in money and 2 + 3
    // = 5 in quantity.
    AddRow(*source, "1001", "", 1, 50, "4", 2);
    AddRow(*source, "1001", "0001", 1, 100, "4", 3);
    AddRow(*source, "1001", "0002", 1, 999, "0");  // never posted: does not count
    // A credit balance is carried as a negative amount under F 1, not as F -1: the expected row
    // reads 1|-500.
    AddRow(*source, "1002", "0001", -1, 500);
    AddRow(*source, "1003", "0001", 1, 100);
    AddRow(*source, "1003", "0002", -1, 100);
    AddRow(*source, "1004", "0003", 1, 70, "0");
    AddRow(*source, "1005", "0001", 1, 10);
    AddRow(*source, "1006", "0001", 1, 10);
    for (const char* code : {"1001", "1002", "1003", "1004", "1005", "1005-1"})
        AddAccount(Db(), QString::fromLatin1(code));
    // Two opening rows with different memos, one with an empty and one with a blank voucher
    // number: both must give way to the single carried row, so neither the memo nor the form of
    // the blank may decide what is replaced.
    AddRow(Db(), "1001", "", 1, 7, "4", 0, "年初余额");
    AddRow(Db(), "1001", "    ", 1, 8, "4", 0, "期 初 余 额");
    AddRow(Db(), "1001", "0001", 1, 9);  // a voucher line of the new year stays
    AddRow(Db(), "1003", "", 1, 5, "4", 0, "年初余额");
    AddRow(Db(), "1004", "", 1, 6, "4", 0, "年初余额");
    AddRow(Db(), "1005", "", 1, 4, "4", 0, "年初余额");
    // This setting is the start date of the business year; the carried rows below take 20070115
    // from it instead of the first of January.
    Db().Execute(QStringLiteral("Update SysCsTab Set CsVal='20070115' Where Cs=4 And CsN=1"));

    QString status;
    // The second run has to replace the rows of the first. If it added to them, 1001 and 1002
    // would each appear twice.
    for (int run = 0; run < 2; ++run)
        CarryForwardLedgerBalances(Flag(), *source, Db(),
                                   [&status](const QString& text) { status = text; });

    EXPECT_EQ(Rows("Select KNO,T,TT,CER,RN,OPNO,F,MY,NU,MK,LY,bz From " + Entries() +
                   " Where MRY='上年结转' Order By KNO"),
              "1001|20070115|01||0||1|150|5|4|0|0;"
              "1002|20070115|01||0||1|-500|0|4|0|0");
    // 1003 summed to zero and lost its opening row; 1004 had nothing posted and 1005 has a
    // sub-account in the new year: theirs stay.
    EXPECT_EQ(Rows("Select KNO,MY From " + Entries() + " Where MRY<>'上年结转' Order By KNO,MY"),
              "1001|9;1004|6;1005|4");
    // The variable keeps the last text reported. It names 1006 although that account is not
    // carried, so progress covers the skipped accounts too.
    EXPECT_EQ(status, QStringLiteral("结转分类账余额：1006"));
}

TEST_P(CarryForwardTest, WithoutAStartDateAnywhereRowsAreDatedTheFirstOfJanuary) {
    AddAccount(*source, "1001");
    AddAccount(Db(), "1001");
    // The third decimal shows the rounding to two places: 12.345 arrives as 12.35.
    AddRow(*source, "1001", "0001", 1, 12.345);
    // The date is blanked in both files, so neither can supply one and the first day of the
    // target's year is left.
    for (Database* yearFile : {source.get(), &Db()})
        yearFile->Execute(QStringLiteral("Update SysCsTab Set CsVal='' Where Cs=4 And CsN=1"));
    // The status callback is optional; a null one is accepted.
    CarryForwardLedgerBalances(Flag(), *source, Db(), nullptr);
    EXPECT_EQ(Rows("Select T,MY From " + Entries()), "20070101|12.35");
}

TEST_P(CarryForwardTest, AFailingAccountLeavesTheTargetAsItWas) {
    for (const char* code : {"1001", "1002"}) {
        AddAccount(*source, QString::fromLatin1(code));
        AddAccount(Db(), QString::fromLatin1(code));
        AddRow(*source, QString::fromLatin1(code), "0001", 1, 10);
        AddRow(Db(), QString::fromLatin1(code), "", 1, 3, "4", 0, "年初余额");
    }
    // ABORT takes back only the statement that failed. Whatever else was done to 1001 or 1002
    // before it must be undone by the carry-forward's own transaction, so both keep their old 3
    // instead of 1001 showing 10.
    Db().Execute(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON %1 WHEN NEW.KNO='1002' "
                                "BEGIN SELECT RAISE(ABORT,'refused'); END")
                     .arg(Entries()));
    EXPECT_THROW(CarryForwardLedgerBalances(Flag(), *source, Db(), nullptr), DbException);
    EXPECT_EQ(Rows("Select KNO,MRY,MY From " + Entries() + " Order By KNO"),
              "1001|年初余额|3;1002|年初余额|3");
}

TEST_P(CarryForwardTest, ChartAddsMissingAccountsAsStoredIntoAYearWithoutEntries) {
    // The same code under two names: the target's name wins, as the expected 新名 shows.
    AddAccount(*source, "1001", "旧名");
    AddAccount(*source, "1001-1", "O'Neil");
    AddAccount(*source, "1002");
    AddAccount(Db(), "1001", "新名");
    // On the second run every account is already there, and none may be added again or renamed.
    for (int run = 0; run < 2; ++run) CarryForwardChart(Flag(), *source, Db(), nullptr);
    EXPECT_EQ(Rows("Select KNO,NA,CLAS From " + Chart() + " Order By KNO"),
              "1001|新名|1;1001-1|O'Neil|2;1002|名1002|1");
}

TEST_P(CarryForwardTest, ChartIntoAYearWithEntriesGivesANewFirstSubAccountItsParentsRows) {
    AddAccount(*source, "1001");
    AddAccount(*source, "1001-1", "现金");
    AddAccount(*source, "1001-2", "O'Neil");  // the chart's rules refuse a quote in a name
    AddAccount(*source, "1002");
    AddAccount(Db(), "1001");
    // Once 1001 gets a sub-account it is a parent. Its opening row and its voucher line both move
    // to 1001-1, the first one added, so no amount stays on the parent.
    AddRow(Db(), "1001", "", 1, 5, "4", 0, "年初余额");
    AddRow(Db(), "1001", "0001", 1, 9);
    CarryForwardChart(Flag(), *source, Db(), nullptr);
    // The refused 1001-2 is left out without stopping the run: 1002, which comes after it, is
    // still added.
    EXPECT_EQ(Rows("Select KNO,NA From " + Chart() + " Order By KNO"),
              "1001|名1001;1001-1|现金;1002|名1002");
    EXPECT_EQ(Rows("Select KNO,MY From " + Entries() + " Order By MY"), "1001-1|5;1001-1|9");
}

TEST_P(CarryForwardTest, BalancesFindTheirAccountAsTheEngineComparesCodes) {
    // Source code, then the codes the new chart holds for it.
    const struct {
        const char* code;
        std::vector<const char*> newChart;
        bool carried;
    } cases[] = {
        {"a01", {"A01"}, true},               // letters without regard to case
        {"1008", {"1008 "}, true},            // trailing blanks do not count
        {"1009", {"1009", "10090"}, true},    // not a sub-account
        {"10*4", {"10*4", "1014-1"}, true},   // the code's wildcards are plain characters
        {"1002", {"1002", "1002-1"}, false},  // a parent now
        {"100b", {"100B", "100b-1"}, false},  // a parent, whatever the case
        {"1007", {"1007", "1007-"}, false},   // an empty segment is a sub-account too
        {"1005", {"1005", "1005"}, false},    // twice in the new chart
        {"1006", {"1006-1"}, true},           // its one sub-account is the one match
        {"1010", {}, false},                  // missing
    };
    QStringList carried;
    for (const auto& c : cases) {
        AddAccount(*source, QString::fromLatin1(c.code));
        AddRow(*source, QString::fromLatin1(c.code), "0001", 1, 10);
        for (const char* code : c.newChart) AddAccount(Db(), QString::fromLatin1(code));
        // The row is expected under the source's spelling, a01 and not A01, and 1006 rather than
        // its match 1006-1.
        if (c.carried) carried << QString::fromLatin1(c.code) + QStringLiteral("|10");
    }
    // All cases share one run and one chart, so a code that matched another case's account would
    // also show here.
    CarryForwardLedgerBalances(Flag(), *source, Db(), nullptr);
    // The cases are listed by theme, the query sorts by code; sorting the expected rows brings
    // both into one order.
    carried.sort();
    EXPECT_EQ(Rows("Select KNO,MY From " + Entries() + " Order By KNO"), carried.join(u';'));
}

TEST_P(CarryForwardTest, WorkGrowsWithTheAccountsNotWithTheirSquare) {
    // Each size and mode works in its own folder, work1500 or work6001 for instance, so no run
    // meets the files of another. The count of engine steps does not depend on the machine's speed
    // as a time would.
    auto steps = [&](int n, bool intoEntries) {
        const QString folder = dir.path() + QStringLiteral("/work%1%2").arg(n).arg(intoEntries);
        QDir().mkpath(folder);
        auto from = MakeLedgerYearFile(folder + QStringLiteral("/2006.kvd"), 2006);
        auto into = MakeLedgerYearFile(folder + QStringLiteral("/2007.kvd"), 2007);
        return CarryForwardSteps(*from, *into, n, intoEntries);
    };
    for (bool intoEntries : {false, true}) {
        SCOPED_TRACE(intoEntries ? "into a year with entries" : "into a year without entries");
        const qint64 small = steps(150, intoEntries);
        const qint64 large = steps(600, intoEntries);
        // Four times the accounts: four times the work when linear, sixteen when quadratic.
        EXPECT_LT(double(large) / double(small), 6.0) << small << " " << large;
    }
}

// Exchange rates belong to neither ledger's flag, so this runs once on the plain fixture.
TEST_F(LedgerYearFile, ExchangeRatesCarryTheLastRateUnderItsOldDateForKnownCurrencies) {
    auto source = MakeLedgerYearFile(dir.path() + QStringLiteral("/2006.kvd"), 2006);
    source->Execute(QStringLiteral("Insert Into Wbt(WNO,NA,HO) Values('0001','美元','')"));
    source->Execute(QStringLiteral("Insert Into Wbt(WNO,NA,HO) Values('0002','欧元','')"));
    // Of the two rates for 0001 only the later is carried, with both amounts as stored: 780.25 for
    // 100 units, not reduced to a rate for one. 0002 has a rate, but the new year lacks the
    // currency.
    for (const char* row :
         {"'0001','20060601',1,7.5", "'0001','20061231',100,780.25", "'0002','20061231',1,9"})
        source->Execute(
            QStringLiteral("Insert Into Wbr(WNO,T,MY1,MY2) Values(%1)").arg(QLatin1String(row)));
    Db().Execute(QStringLiteral("Insert Into Wbt(WNO,NA,HO) Values('0001','美元','')"));
    Db().Execute(QStringLiteral("Insert Into Wbr(WNO,T,MY1,MY2) Values('0001','20070101',1,8)"));
    // A second run must not add the carried rate again; the rate already dated in the new year
    // stays beside it.
    for (int run = 0; run < 2; ++run) CarryForwardExchangeRates(*source, Db(), nullptr);
    EXPECT_EQ(TableText(Db(), "Select WNO,T,MY1,MY2 From Wbr Order By WNO,T"),
              "0001|20061231|100|780.25;0001|20070101|1|8");
}

}  // namespace
