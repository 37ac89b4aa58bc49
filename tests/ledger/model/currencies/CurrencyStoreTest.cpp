// The currency and rate store over the ledger's tables (and a single-entry chart XM made here):
// rates by date, the unique codes and dates kept by counting, renames and deletes that carry the
// rates and accounts in one transaction (interrupted by a failing trigger), names with quotes,
// and the standard-interface currency file.

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "core/data/SingleQueries.h"
#include "core/stdinterface/StdInterfaceFault.h"
#include "ledger/currencies/CurrencyStore.h"
#include "ledger/schema/LedgerSchema.h"
#include "ledger/stdinterface/CurrencyFile.h"
#include "platform/db/Database.h"
#include "platform/db/DbException.h"
#include "platform/db/Recordset.h"
#include "platform/io/Gbk.h"

using platform::db::Database;

namespace {

// Each test gets a new file in its own temporary folder, with no currencies, rates or accounts but
// those it adds. The helpers read tables back as sorted text, so that a whole table is compared at
// once.
class CurrencyStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal check: without a folder there is no place for the file, and the rest of the
        // set-up is skipped.
        ASSERT_TRUE(dir.isValid());
        db = Database::Create(dir.path() + QStringLiteral("/2007.kvd"));
        CreateLedgerTables(*db);
        // The single-entry chart is added by hand so that renames, deletes and rate lookups can be
        // tested on accounts of both ledgers.
        db->Execute(QStringLiteral(
            "CREATE TABLE XM(KNO CHAR(25),NA CHAR(30),CLAS LONG,OP CHAR(1),FZ CHAR(1),"
            "FZN CHAR(10),DL CHAR(1),DLF LONG,DLW LONG,K0 CHAR(1),K1 CHAR(1),DW CHAR(1))"));
    }
    // fz "2" together with a currency code in fzn makes an account that has an exchange rate. The
    // texts go into the statement as they are, so they may hold no apostrophe.
    void AddAccount(const QString& table, const QString& code, const QString& fz,
                    const QString& fzn) {
        db->Execute("Insert Into " + table + "(KNO,NA,CLAS,OP,FZ,FZN) Values('" + code + "','名'," +
                    QString::number(code.count('-') + 1) + ",'0','" + fz + "','" + fzn + "')");
    }
    // One string per row, its fields joined by a bar. An empty last field leaves a bar at the end,
    // as in "0005|欧元|", and a query without rows gives an empty list.
    QStringList Rows(const QString& sql) {
        QStringList rows;
        for (platform::db::Recordset set(*db, sql); !set.IsEOF(); set.MoveNext()) {
            QStringList values;
            for (int i = 0; i < set.ColumnCount(); ++i) values << set.GetText(i);
            rows << values.join('|');
        }
        return rows;
    }
    QStringList Currencies() {
        return Rows(QStringLiteral("Select WNO,NA,HO From Wbt Order By WNO"));
    }
    QStringList Rates() {
        return Rows(QStringLiteral("Select WNO,T,MY1,MY2 From Wbr Order By WNO,T"));
    }
    QStringList Fzn(const QString& table) {
        return Rows("Select KNO,FZN From " + table + " Order By KNO");
    }
    // Everything a currency change may touch.
    QStringList Snapshot() { return Currencies() + Rates() + Fzn("Subt") + Fzn("XM"); }

    // Declared before db and so destroyed after it: the database is closed before its folder is
    // removed.
    QTemporaryDir dir;
    std::unique_ptr<Database> db;
};

TEST_F(CurrencyStoreTest, RateAppliesFromItsDateUntilTheNextOne) {
    ASSERT_EQ(InsertCurrency({"0001", "美元", ""}, *db), 1);
    ASSERT_EQ(InsertCurrency({"0002", "欧元", ""}, *db), 1);
    ASSERT_EQ(InsertCurrency({"0003", "日元", ""}, *db), 1);
    // The rate for one unit is the second amount divided by the first: 690 / 100 = 6.9.
    ASSERT_EQ(InsertExchangeRate("0001", {"20070615", 100, 690}, *db), 1);
    ASSERT_EQ(InsertExchangeRate("0002", {"20070101", 100, 800}, *db), 1);
    ASSERT_EQ(InsertExchangeRate("0002", {"20070301", 100, 790}, *db), 1);
    // A rate for zero units cannot be divided; the lookup must answer 0 instead.
    ASSERT_EQ(InsertExchangeRate("0003", {"20070101", 0, 5}, *db), 1);
    AddAccount("Subt", "1002-1", "2", "0001");
    AddAccount("Subt", "1002-2", "2", "0002");
    AddAccount("Subt", "1002-3", "2", "0003");
    // It names a currency that has rates, but its fz is 1, so the answer is 0.
    AddAccount("Subt", "1002-4", "1", "0001");
    AddAccount("Subt", "1002-5", "2", "0004");  // a currency without rates
    // This account exists only in XM. Flag 0 looks there and flag 1 in Subt, so 1002-2 asked for
    // with flag 0 finds nothing.
    AddAccount("XM", "1002-9", "2", "0002");

    struct Case {
        const char* date;
        const char* account;
        int flag;
        double rate;
    };
    // The dates sit on either side of each change. 0002 is at 8.0 on 28 February and at 7.9 from 1
    // March on; before an account's first rate the answer is 0, as it is for an unknown or empty
    // account code.
    const Case cases[] = {
        {"20070614", "1002-1", 1, 0},   {"20070615", "1002-1", 1, 6.9},
        {"20071231", "1002-1", 1, 6.9}, {"20070228", "1002-2", 1, 8.0},
        {"20070301", "1002-2", 1, 7.9}, {"20071231", "1002-2", 1, 7.9},
        {"20061231", "1002-2", 1, 0},   {"20070601", "1002-3", 1, 0},
        {"20070601", "1002-4", 1, 0},   {"20070601", "1002-5", 1, 0},
        {"20070601", "1009", 1, 0},     {"20070601", "", 1, 0},
        {"20070228", "1002-9", 0, 8.0}, {"20070228", "1002-2", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.date) + " " + c.account + " " + std::to_string(c.flag));
        // The rates are quotients of doubles, so they are compared within a tolerance.
        EXPECT_NEAR(GetAccountExchangeRate(c.date, c.account, *db, c.flag), c.rate, 1e-12);
    }
}

TEST_F(CurrencyStoreTest, KeysStayUniqueAndAmountsKeepTwoDecimals) {
    // An empty table starts the codes at 1.
    EXPECT_EQ(NextCurrencyCode(*db), 1);
    ASSERT_EQ(InsertCurrency({"0001", "美元", "5503"}, *db), 1);
    // A code in use is refused with 0, and the stored name stays, as the list below confirms.
    EXPECT_EQ(InsertCurrency({"0001", "另一个", ""}, *db), 0);
    ASSERT_EQ(InsertCurrency({"0005", "欧元", ""}, *db), 1);
    // The next code is the highest plus one, 5 + 1 = 6; the gap from 2 to 4 is not filled.
    EXPECT_EQ(NextCurrencyCode(*db), 6);
    EXPECT_EQ(Currencies(), (QStringList{"0001|美元|5503", "0005|欧元|"}));

    ASSERT_EQ(InsertExchangeRate("0001", {"20070101", 123.456, 800}, *db), 1);
    // Code and date together are the key, so a second rate for the day is refused even with other
    // amounts.
    EXPECT_EQ(InsertExchangeRate("0001", {"20070101", 1, 2}, *db), 0);
    EXPECT_EQ(Rates(), QStringList{"0001|20070101|123.46|800"});
    CExchangeRateArray rates;
    EXPECT_EQ(LoadExchangeRates("0001", rates, *db), 1);
    // The loaded amount is the rounded one, 123.46, not the 123.456 that was given.
    EXPECT_TRUE(rates[0].Equals({"20070101", 123.46, 800}));
    // An empty code loads no rates.
    EXPECT_EQ(LoadExchangeRates("", rates, *db), 0);

    DeleteExchangeRate("0001", "20070101", *db);
    EXPECT_TRUE(Rates().isEmpty());
}

TEST_F(CurrencyStoreTest, QuotesInNamesAndAccountsAreStoredAndFoundUnchanged) {
    const ThreeTextRecord currency("0007", "O'Dollar", "55'03");
    ASSERT_EQ(InsertCurrency(currency, *db), 1);
    QString name;
    QString account;
    ASSERT_TRUE(GetCurrencyInfo("0007", name, account, *db));
    EXPECT_EQ(name, "O'Dollar");
    EXPECT_EQ(account, "55'03");
    CThreeTextArray all;
    EXPECT_EQ(LoadCurrencies(all, *db), 1);
    EXPECT_EQ(all[0], currency);
    // The whole text is compared as one code, quotes included, so nothing matches. A failed lookup
    // also empties both outputs, which still held the values of the successful one above.
    EXPECT_FALSE(GetCurrencyInfo("0007' Or '1'='1", name, account, *db));
    EXPECT_TRUE(name.isEmpty() && account.isEmpty());

    // The code, name and account all change at once, so the quotes pass through the update as well
    // as the insert.
    ASSERT_EQ(ModifyCurrency("0007", {"0008", "It's", "x'"}, *db), 1);
    EXPECT_EQ(Currencies(), QStringList{"0008|It's|x'"});
}

TEST_F(CurrencyStoreTest, RenameCarriesRatesAndAccountsOrChangesNothing) {
    ASSERT_EQ(InsertCurrency({"0001", "美元", ""}, *db), 1);
    ASSERT_EQ(InsertCurrency({"0002", "欧元", ""}, *db), 1);
    ASSERT_EQ(InsertExchangeRate("0001", {"20070101", 100, 800}, *db), 1);
    AddAccount("Subt", "1002-1", "2", "0001");
    AddAccount("XM", "1002-1", "2", "0001");
    AddAccount("XM", "1002-2", "2", "0002");

    const QStringList before = Snapshot();
    // The new code belongs to another currency. The rename answers 0 before anything has changed,
    // where going on would merge the rates and accounts of two currencies.
    EXPECT_EQ(ModifyCurrency("0001", {"0002", "美元", ""}, *db), 0);
    EXPECT_EQ(Snapshot(), before);

    // A name change touches no other table.
    ASSERT_EQ(ModifyCurrency("0001", {"0001", "美金", "5503"}, *db), 1);
    // The snapshot starts with the two currency lines; what follows them is the rates and the
    // accounts of both charts, which must be equal.
    EXPECT_EQ(Snapshot().mid(2), before.mid(2));

    // With a new code the rates and the accounts of both charts follow. Only those that named 0001
    // change: XM's 1002-2 keeps 0002.
    ASSERT_EQ(ModifyCurrency("0001", {"0003", "美金", "5503"}, *db), 1);
    EXPECT_EQ(Currencies(), (QStringList{"0002|欧元|", "0003|美金|5503"}));
    EXPECT_EQ(Rates(), QStringList{"0003|20070101|100|800"});
    EXPECT_EQ(Fzn("Subt"), QStringList{"1002-1|0003"});
    EXPECT_EQ(Fzn("XM"), (QStringList{"1002-1|0003", "1002-2|0002"}));
}

TEST_F(CurrencyStoreTest, InterruptedRenameOrDeleteLeavesEverythingAsItWas) {
    ASSERT_EQ(InsertCurrency({"0001", "美元", ""}, *db), 1);
    ASSERT_EQ(InsertExchangeRate("0001", {"20070101", 100, 800}, *db), 1);
    AddAccount("Subt", "1002-1", "2", "0001");
    // The trigger below fires for each updated row, so without an XM account in this currency the
    // rename would succeed.
    AddAccount("XM", "1002-1", "2", "0001");
    const QStringList before = Snapshot();

    // The last statement of the rename fails.
    db->Execute(QStringLiteral(
        "CREATE TRIGGER StopXm BEFORE UPDATE ON XM BEGIN SELECT RAISE(ABORT,'stop'); END"));
    // The exception reaches the caller, and the changes made before the failing statement are
    // taken back with it.
    EXPECT_THROW(ModifyCurrency("0001", {"0003", "美元", ""}, *db), platform::db::DbException);
    EXPECT_EQ(Snapshot(), before);

    // The rates' delete fails after the currency's row went.
    db->Execute(QStringLiteral("Delete From Subt"));
    db->Execute(QStringLiteral("Delete From XM"));
    db->Execute(QStringLiteral(
        "CREATE TRIGGER StopWbr BEFORE DELETE ON WBR BEGIN SELECT RAISE(ABORT,'stop'); END"));
    EXPECT_THROW(DeleteCurrency("0001", *db), platform::db::DbException);
    // The currency's row is back, so its delete and that of the rates share one transaction.
    EXPECT_EQ(Currencies(), QStringList{"0001|美元|"});
    EXPECT_EQ(Rates(), QStringList{"0001|20070101|100|800"});
}

TEST_F(CurrencyStoreTest, ACurrencyNamedByAnyAccountIsKeptOtherwiseItGoesWithItsRates) {
    ASSERT_EQ(InsertCurrency({"0001", "美元", ""}, *db), 1);
    ASSERT_EQ(InsertCurrency({"0002", "欧元", ""}, *db), 1);
    ASSERT_EQ(InsertExchangeRate("0002", {"20070101", 100, 800}, *db), 1);
    ASSERT_EQ(InsertExchangeRate("0002", {"20070201", 100, 810}, *db), 1);
    // The account is in XM alone, so the refusal below proves that the single-entry chart is asked
    // as well as Subt.
    AddAccount("XM", "1002-1", "2", "0001");

    EXPECT_EQ(DeleteCurrency("0001", *db), 0);
    // No account names 0002, so it goes, and both its rates with it.
    EXPECT_EQ(DeleteCurrency("0002", *db), 1);
    EXPECT_EQ(Currencies(), QStringList{"0001|美元|"});
    EXPECT_TRUE(Rates().isEmpty());

    // Without a single-entry chart in the file only SUBT is asked.
    db->Execute(QStringLiteral("DROP TABLE XM"));
    // The same currency that was refused above can go now, and the absent table causes no error.
    EXPECT_EQ(DeleteCurrency("0001", *db), 1);
}

TEST_F(CurrencyStoreTest, CopyTakesCodeNameAndAccountButNoRatesAndKeepsTargetCodes) {
    auto source = Database::Create(dir.path() + QStringLiteral("/2006.kvd"));
    CreateLedgerTables(*source);
    ASSERT_EQ(InsertCurrency({"0001", "美元", "5503"}, *source), 1);
    ASSERT_EQ(InsertCurrency({"0002", "欧元", ""}, *source), 1);
    ASSERT_EQ(InsertExchangeRate("0001", {"20060101", 100, 800}, *source), 1);
    ASSERT_EQ(InsertCurrency({"0002", "旧欧元", ""}, *db), 1);

    // The target comes before the source in the call. 0001 is new and copied, 0002 exists and
    // keeps the target's name, and 0009 is in neither file and adds nothing.
    for (const char* code : {"0001", "0002", "0009"}) CopyCurrency(code, *db, *source);
    EXPECT_EQ(Currencies(), (QStringList{"0001|美元|5503", "0002|旧欧元|"}));
    EXPECT_TRUE(Rates().isEmpty());
}

TEST_F(CurrencyStoreTest, ExportWritesOneGbkLinePerCurrency) {
    // Without currencies the export still succeeds and leaves an empty file.
    ASSERT_TRUE(ExportCurrencies(*db, dir.path()));
    QFile empty(dir.filePath(QStringLiteral("货币.txt")));
    ASSERT_TRUE(empty.open(QIODevice::ReadOnly));
    EXPECT_TRUE(empty.readAll().isEmpty());
    empty.close();

    ASSERT_EQ(InsertCurrency({"0001", "美元", "5503"}, *db), 1);
    ASSERT_EQ(InsertCurrency({"0002", "O'欧元", ""}, *db), 1);
    // The second export replaces the file of the first.
    ASSERT_TRUE(ExportCurrencies(*db, dir.path()));
    QFile file(dir.filePath(QStringLiteral("货币.txt")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The account 5503 is not written; the third field is the home-currency mark, 0 for both.
    // Every line ends in a line break, the last one too.
    EXPECT_EQ(file.readAll(),
              platform::io::ToGbk(QStringLiteral("0001\t美元\t0\r\n0002\tO'欧元\t0\r\n")));
}

TEST_F(CurrencyStoreTest, ImportSkipsHomeCurrencyAndExistingCodesAndRefusesDamagedLines) {
    ASSERT_EQ(InsertCurrency({"0003", "原有", "5503"}, *db), 1);
    // The sections around 货币 name files that are not in the folder, so the import has to keep to
    // its own section.
    const QString description = QStringLiteral(
        "[科目]\n文件名=会计科目.txt\n字段数=2\n"
        "[货币]\n文件名=货币.txt\n字段数=3\n字段=货币代码,0,2\n字段=货币名称,1,2\n"
        "字段=是否本位币,2,2\n[凭证]\n文件名=凭证.txt\n");
    QFile file(dir.filePath(QStringLiteral("货币.txt")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The name limit counts GBK bytes and splits no character: A takes one and 欧元欧元 eight, which
    // makes 9; another character would make 11, so the name ends there.
    file.write(platform::io::ToGbk(
        QStringLiteral("0000\t人民币\t1\r\n"       // the home currency
                       "12\tA欧元欧元欧元\t0\r\n"  // code 0012; the name cut at 10 bytes
                       "\r\n"
                       " 0003 \t新名称\t0\r\n"  // the code exists already
                       "0005\tO'Yen\t0")));     // the last line without a line break
    file.close();

    ImportCurrencies(description, *db, dir.path());
    EXPECT_EQ(Currencies(), (QStringList{"0003|原有|5503", "0005|O'Yen|", "0012|A欧元欧元|"}));

    // A damaged line refuses the whole file, naming the line and the field.
    db->Execute(QStringLiteral("Delete From Wbt"));
    const struct {
        const char* line;
        const char* message;
    } damaged[] = {
        {"0004\t港币", "标准接口文件“货币.txt”第2行的字段“字段数”为2，格式文件中为3"},
        {"10000\t多\t0", "标准接口文件“货币.txt”第2行的字段“货币代码”不是1至9999的货币代码"},
        {"US\t美元\t0", "标准接口文件“货币.txt”第2行的字段“货币代码”"},
        {"0004\t港币\t是", "标准接口文件“货币.txt”第2行的字段“是否本位币”不是0或1"},
    };
    // The first line is good each time and the damage is in the second, so an empty table
    // afterwards shows that the good line was not kept either.
    for (const auto& c : damaged) {
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(
            platform::io::ToGbk(QStringLiteral("0005\tO'Yen\t0\r\n") + QString::fromUtf8(c.line)));
        // Closing writes the buffered text out before the import opens the file by itself.
        file.close();
        try {
            ImportCurrencies(description, *db, dir.path());
            // Reached only when the import raised nothing.
            ADD_FAILURE() << c.line;
        } catch (const StdInterfaceFault& fault) {
            // Only the start is compared, as the message for the code US is listed here just up to
            // the field's name.
            EXPECT_TRUE(fault.Message().startsWith(QString::fromUtf8(c.message)))
                << fault.Message().toStdString();
        }
        EXPECT_TRUE(Currencies().isEmpty()) << c.line;
    }

    // Without the section nothing is read; a file the section names and the folder lacks is
    // refused, named, never passed over.
    db->Execute(QStringLiteral("Delete From Wbt"));
    // The last damaged file is still in the folder. No exception here shows that it was not
    // opened.
    ImportCurrencies(QStringLiteral("[科目]\n文件名=会计科目.txt\n"), *db, dir.path());
    try {
        // The folder was never created, so the file named by the section cannot be found.
        ImportCurrencies(description, *db, dir.filePath(QStringLiteral("nowhere")));
        ADD_FAILURE() << "a missing file passed over";
    } catch (const StdInterfaceFault& fault) {
        EXPECT_EQ(fault.Message(), QStringLiteral("标准接口文件“货币.txt”不存在，不能导入！"));
    }
    EXPECT_TRUE(Currencies().isEmpty());
}

}  // namespace
