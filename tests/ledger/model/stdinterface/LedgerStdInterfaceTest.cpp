// The general ledger's files of the standard interface without an application: the account
// file, the voucher file and the balance file written from a year file (2007) and read into a
// year file rebuilt beside it, as the application's import does; and a round trip through all of
// them.

#include <QDir>
#include <QFile>
#include <QStringList>
#include <algorithm>
#include <iterator>
#include <memory>
#include <utility>
#include <vector>

#include "core/data/SingleQueries.h"
#include "core/files/GbkTextFile.h"
#include "core/stdinterface/StdInterfaceFault.h"
#include "core/stdinterface/StdInterfaceFields.h"
#include "core/stdinterface/StdInterfaceText.h"
#include "ledger/stdinterface/AccountFile.h"
#include "ledger/stdinterface/LedgerStdInterface.h"
#include "platform/db/Database.h"
#include "platform/db/SqlText.h"
#include "platform/io/Gbk.h"
#include "tests/ledger/model/stdinterface/LedgerStdInterfaceFixture.h"
#include "tests/ledger/support/TableText.h"

using platform::db::Database;
using platform::db::DbException;

namespace {

// Four accounts cover the cases of a line: a top-level code, a one-digit and a two-digit child of
// the same parent, a unit account and a currency account. The name with an apostrophe must come
// through unchanged.
TEST_F(LedgerStdInterfaceTest, AccountFileWritesCodesPaddedToTheStructureInGbkWithCrLf) {
    AddAccount(Db(), "1001", "现金");
    // The kind decides which column the attribute lands in: kind 1 puts 个 under 科目单位, kind 2 puts
    // 0001 under 币别, and the other column stays empty.
    AddAccount(Db(), "1001-1", "零钱", "1", "个");
    AddAccount(Db(), "1001-12", "O'Neil");
    AddAccount(Db(), "1002", "美元户", "2", "0001");
    std::vector<int> widths;
    // A level is as wide as its longest segment. The second level has "1" and "12", so its width
    // is 2 and 1001-1 must be padded to 100101, while 1001-12 becomes 100112.
    EXPECT_EQ(GetAccountCodeStructure(widths, Db()), 2);
    EXPECT_EQ(widths, (std::vector<int>{4, 2}));
    // The index carries the same structure as text (科目结构=4,2), because a reader can cut the
    // unbroken codes apart only with these widths.
    EXPECT_TRUE(GetLedgerStdInterfaceIndex(Db()).startsWith(
        QStringLiteral("[科目]\n文件名=会计科目.txt\n科目级数=2\n科目结构=4,2\n字段数=7\n"
                       "字段=科目代码,0,2\n字段=科目级次,1,1\n字段=科目名称,2,2\n"
                       "字段=科目类别,3,2\n字段=科目方向,4,2\n字段=科目单位,5,2\n字段=币别,6,2\n"
                       "[货币]\n")));

    ASSERT_TRUE(ExportAccountFile(Db(), folder));
    EXPECT_EQ(
        ReadDataFile(QStringLiteral("会计科目.txt")),
        (QStringList{"1001\t1\t现金\t资产\t借\t\t", "100101\t2\t零钱\t资产\t借\t个\t",
                     "100112\t2\tO'Neil\t资产\t借\t\t", "1002\t1\t美元户\t资产\t借\t\t0001"}));
    // The lines compared above come back decoded and without their carriage returns, so the
    // encoding and the line ends show only in the raw bytes.
    QFile raw(QDir(folder).filePath(QStringLiteral("会计科目.txt")));
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    const QByteArray bytes = raw.readAll();
    EXPECT_TRUE(bytes.startsWith("1001\t1\t" + platform::io::ToGbk(QStringLiteral("现金")) + "\t"));
    EXPECT_TRUE(bytes.endsWith("0001\r\n"));
}

// Five accounts and a blank line go in, and five rows must come out. The level 3 code has no level
// 2 parent in the file, and the import adds none for it.
TEST_F(LedgerStdInterfaceTest, AccountFileImportExpandsCodesAndKeepsKnownCurrenciesOnly) {
    // 0001 is the one currency entered here. The file's "1" is matched to it as 0001 and gives
    // kind 2, while "7" finds no currency, so 1003 is kept as a plain account of kind 0.
    Run(Rebuilt(), {QStringLiteral("Insert Into Wbt(WNO,NA,HO) Values('0001','美元','')")});
    // With the structure 4,2,2 the code 10010112 is cut into 1001, 01 and 12, and the padding zero
    // is dropped: 1001-1-12. The line of 1004 names both a unit and a currency; the unit wins and
    // gives kind 1.
    WriteDataFile(QStringLiteral("会计科目.txt"),
                  {"1001\t1\t现金\t资产\t借\t\t", "10010112\t3\tO'Neil\t资产\t借\t\t",
                   "1002\t1\t美元户\t资产\t借\t\t1", "1003\t1\t日元户\t资产\t借\t\t7",
                   "1004\t1\t材料\t资产\t借\t吨\t1", "  \t  "});
    ImportAccountFile(Index(), folder, Rebuilt());
    EXPECT_EQ(TableText(Rebuilt(), "Select KNO,NA,CLAS,FZ,FZN,OP From Subt Order By KNO"),
              "1001|现金|1|0||0;1001-1-12|O'Neil|3|0||0;1002|美元户|1|2|0001|0;"
              "1003|日元户|1|0||0;1004|材料|1|1|吨|0");

    // A structure that is no structure imports nothing.
    for (const char* structure : {"11", "0", "4,x", ""}) {
        // Emptied before each structure, so that a count of 0 speaks for this structure and not
        // for rows left by the import above. The data file still holds its accounts.
        Run(Rebuilt(), {QStringLiteral("Delete From Subt")});
        ImportAccountFile(Index(QString::fromLatin1(structure)), folder, Rebuilt());
        EXPECT_EQ(QuerySingleLong(Rebuilt(), QStringLiteral("Select Count(*) From Subt")), 0)
            << structure;
    }
}

TEST_F(LedgerStdInterfaceTest, AccountFileImportThatFailsLeavesNoAccount) {
    // The unit is wider than its column: the engine refuses the third line.
    WriteDataFile(QStringLiteral("会计科目.txt"),
                  {"1001\t1\t现金\t资产\t借\t\t", "1002\t1\t银行\t资产\t借\t\t",
                   "1003\t1\t材料\t资产\t借\t吨吨吨吨吨吨\t"});
    // The two good lines stand before the refused one, so rows kept from before the failure would
    // show as a count of 2. The import has to take them back with the error.
    EXPECT_THROW(ImportAccountFile(Index(), folder, Rebuilt()), DbException);
    EXPECT_EQ(QuerySingleLong(Rebuilt(), QStringLiteral("Select Count(*) From Subt")), 0);
}

// The meaning of a line's NU depends on its account: a quantity for the unit account 1201, an
// amount in foreign currency for 1002. F picks the side, 1 for debit and -1 for credit, and the
// other side is written as 0.00.
TEST_F(LedgerStdInterfaceTest, VoucherFileWritesEveryLineWithItsAttributesAndPostedState) {
    Run(Db(), {QStringLiteral("Insert Into Wbt(WNO,NA,HO) Values('0001','美元','')")});
    AddAccount(Db(), "1001", "现金");
    AddAccount(Db(), "1002", "美元户", "2", "0001");
    AddAccount(Db(), "1201", "材料", "1", "吨");
    AddVoucher("03", "0001", "4", 2);
    // The unit price is derived, 300 / 4 = 75.000000, and written after the quantity; the
    // currency, rate and foreign amount stay empty or zero.
    AddLine("03", "0001", 1, "买材料", "1201", 1, 300, 4, "4");
    // The rate is derived too: 160 / 20 = 8.000000. The 20 goes under the foreign amount, and the
    // quantity and price stay zero.
    AddLine("03", "0001", 2, "美元", "1002", -1, 160, 20, "4");
    // A voucher in state 0 is exported as well, with reviewer and poster empty and the posted flag
    // 0. The voucher above, in state 4, has 103 in both places and the flag 1.
    AddVoucher("03", "0002", "0");
    // The account is a currency account, but NU is 0: no rate can be derived, so the currency code
    // is left empty and the rate is zero.
    AddLine("03", "0002", 1, "O'Neil", "1002", 1, 50, 0, "0");
    AddLine("03", "0002", 2, "O'Neil", "1001", -1, 50, 0, "0");
    ASSERT_TRUE(ExportVouchers(Db(), folder));
    EXPECT_EQ(
        ReadDataFile(QStringLiteral("凭证.txt")),
        (QStringList{"03\t20070310\t\t0001\t买材料\t1201\t\t0.000000\t0.000000\t300.00\t0.00\t"
                     "4.000000\t75.000000\t102\t103\t103\t2\t1",
                     "03\t20070310\t\t0001\t美元\t1002\t0001\t8.000000\t20.000000\t0.00\t160.00\t"
                     "0.000000\t0.000000\t102\t103\t103\t2\t1",
                     "03\t20070310\t\t0002\tO'Neil\t1002\t\t0.000000\t0.000000\t50.00\t0.00\t"
                     "0.000000\t0.000000\t102\t\t\t0\t0",
                     "03\t20070310\t\t0002\tO'Neil\t1001\t\t0.000000\t0.000000\t0.00\t50.00\t"
                     "0.000000\t0.000000\t102\t\t\t0\t0"}));
}

// Read back by the "字段=" lines of the index the export writes, each column of the voucher file
// holds what its name says: the preparer under 制单人, the reviewer under 审核人, each figure
// under its own name with its decimals. The three lines differ in every two columns but 审核人
// and 过帐人 (the reviewer posts), so a value written under another column's name shows.
TEST_F(LedgerStdInterfaceTest, VoucherFileHoldsUnderEachNameOfTheIndexWhatTheNameSays) {
    Run(Db(), {QStringLiteral("Insert Into Wbt(WNO,NA,HO) Values('0001','美元','')")});
    AddAccount(Db(), "1001", "现金");
    AddAccount(Db(), "1002", "美元户", "2", "0001");
    AddAccount(Db(), "1201", "材料", "1", "吨");
    AddVoucher("03", "0007", "4", 2);
    // 300.5 / 4 = 75.125 gives a price with decimals of its own, so that it cannot be mistaken for
    // the amount or the quantity.
    AddLine("03", "0007", 1, "买材料", "1201", 1, 300.5, 4, "4");
    AddLine("03", "0007", 2, "美元", "1002", -1, 160, 20, "4");
    AddVoucher("05", "0008", "0", 1);
    AddLine("05", "0008", 1, "未审", "1001", 1, 50.25, 0, "0");
    ASSERT_TRUE(ExportVouchers(Db(), folder));

    // One row for each column of the voucher file, with the values expected in its three lines
    // from top to bottom. A new column in the export needs a row here, or the size check below
    // fails.
    const struct {
        const char* name;
        QStringList lines;
    } expected[] = {
        {"期间", {"03", "03", "05"}},
        {"凭证日期", {"20070310", "20070310", "20070510"}},
        {"凭证字", {"", "", ""}},
        {"凭证号", {"0007", "0007", "0008"}},
        {"摘要", {"买材料", "美元", "未审"}},
        {"科目代码", {"1201", "1002", "1001"}},
        {"货币代码", {"", "0001", ""}},
        {"汇率", {"0.000000", "8.000000", "0.000000"}},
        {"原币金额", {"0.000000", "20.000000", "0.000000"}},
        {"借方金额", {"300.50", "0.00", "50.25"}},
        {"贷方金额", {"0.00", "160.00", "0.00"}},
        {"数量", {"4.000000", "0.000000", "0.000000"}},
        {"单价", {"75.125000", "0.000000", "0.000000"}},
        {"制单人", {"102", "102", "102"}},
        {"审核人", {"103", "103", ""}},
        {"过帐人", {"103", "103", ""}},
        {"附单据数", {"2", "2", "1"}},
        {"是否已过账", {"1", "1", "0"}},
    };
    // This checks the test data, not the export: if two columns held the same three values,
    // swapping them would go unnoticed. Whoever changes the vouchers above must keep the columns
    // distinct.
    for (size_t a = 0; a < std::size(expected); ++a)
        for (size_t b = a + 1; b < std::size(expected); ++b)
            EXPECT_TRUE(expected[a].lines != expected[b].lines ||
                        QString::fromUtf8(expected[a].name) + expected[b].name == u"审核人过帐人")
                << expected[a].name << " " << expected[b].name;

    // The columns are found through the index, as a reading program would find them, and not by
    // counting them here. A change of order made in both the index and the file would still pass.
    const QString index = GetLedgerStdInterfaceIndex(Db());
    const int fieldCount = StdInterfaceFieldCount(index, QStringLiteral("凭证"));
    const std::vector<StdInterfaceFieldLine> fields =
        StdInterfaceFieldLines(GetIniSection(index, QStringLiteral("凭证")), fieldCount);
    ASSERT_EQ(fields.size(), std::size(expected));
    const QStringList lines = ReadDataFile(QStringLiteral("凭证.txt"));
    // The loop below uses the line number as an index into the three expected values, so another
    // number of lines has to stop the test here.
    ASSERT_EQ(lines.size(), 3);
    for (const auto& column : expected) {
        const auto field = std::find_if(fields.begin(), fields.end(), [&](const auto& line) {
            return line.name == QString::fromUtf8(column.name);
        });
        // Stops before the iterator is used: a name missing from the index would leave it at the
        // end, and reading its position would be undefined.
        ASSERT_NE(field, fields.end()) << column.name;
        for (qsizetype k = 0; k < lines.size(); ++k) {
            const QStringList values = lines[k].split(u'\t');
            // The position from the index is used to pick a value next, so the line must really
            // have as many fields as the index declares.
            ASSERT_EQ(values.size(), fieldCount);
            EXPECT_EQ(values[field->position], column.lines[k]) << column.name << " line " << k + 1;
        }
    }
}

// Follows 1201-1 through the year: 100 at the opening, 40 out in month 2 leaves 60, 90 out in
// month 5 leaves -30, which is shown as 30 on the credit side. The quantities 10, 6 and -3 go the
// same way.
TEST_F(LedgerStdInterfaceTest, BalanceFileCarriesEachMonthAndMovesACreditBalanceToTheCredit) {
    AddAccount(Db(), "1001", "现金");
    AddAccount(Db(), "1201", "材料", "1", "吨");
    AddAccount(Db(), "1201-1", "钢材", "1", "吨");
    AddAccount(Db(), "2001", "借款");
    // Opening and vouchers are entered on the child 1201-1 alone. The lines of its parent 1201
    // must show the same figures, which proves that the balances are summed upwards.
    AddOpening(Db(), "1201-1", 1, 100, 10);
    AddVoucher("02", "0001", "4");
    AddLine("02", "0001", 1, "领用", "1201-1", -1, 40, 4, "4");
    AddVoucher("05", "0001", "4");
    AddLine("05", "0001", 1, "领用", "1201-1", -1, 90, 9, "4");
    AddVoucher("06", "0001", "0");  // entered: changes no balance
    AddLine("06", "0001", 1, "未审", "1201-1", 1, 1000, 1, "0");
    ASSERT_TRUE(ExportBalances(Db(), folder, 2007));
    const QStringList lines = ReadDataFile(QStringLiteral("余额.txt"));
    // Four accounts times twelve months, also for accounts and months without movement. The lines
    // run account by account, so month m of the account at index a is line a * 12 + m - 1.
    ASSERT_EQ(lines.size(), 48);
    auto numbers = [&](int line) {
        QStringList fields = lines[line].split(u'\t');
        EXPECT_EQ(fields.size(), 22);
        QStringList shown;
        for (qsizetype i = 4; i < fields.size(); ++i)
            shown << QString::number(fields[i].toDouble());
        return fields.mid(0, 4).join(u' ') + u':' + shown.join(u' ');
    };
    // 会计年度 期间 代码 货币: period debit, credit, ending debit, credit, opening debit, credit.
    EXPECT_EQ(numbers(0), "2007 1 1001 :0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0");
    EXPECT_EQ(numbers(12), "2007 1 1201 :0 0 0 0 0 0 0 100 10 0 0 0 0 100 10 0 0 0");
    EXPECT_EQ(numbers(13), "2007 2 1201 :0 0 0 0 40 4 0 60 6 0 0 0 0 100 10 0 0 0");
    // The opening is that of the month, 60 and 6 left from before, not that of the year. 60 - 90 =
    // -30 moves to the ending credit as 30, and the debit side becomes 0.
    EXPECT_EQ(numbers(16), "2007 5 1201 :0 0 0 0 90 9 0 0 0 0 30 3 0 60 6 0 0 0");
    // The unposted 1000 of month 6 appears neither in the period's debit nor in the ending
    // balance; the month merely carries the credit of 30 on.
    EXPECT_EQ(numbers(17), "2007 6 1201 :0 0 0 0 0 0 0 0 0 0 30 3 0 0 0 0 30 3");
    // Index 2 * 12 + 11 is month 12 of 1201-1. Its code is 12011 without a zero, because the
    // longest second-level segment here has one digit.
    EXPECT_EQ(numbers(35), "2007 12 12011 :0 0 0 0 0 0 0 0 0 0 30 3 0 0 0 0 30 3");
}

// The file gives debit and credit apart, while an opening row holds one side and a positive
// amount. The import nets them: 100 - 30 becomes F 1 with 70, and 30 - 100 becomes F -1 with 70.
TEST_F(LedgerStdInterfaceTest, BalanceImportTakesMonthOneOfTheYearAsOpeningRows) {
    for (const char* code : {"1001", "1002", "1201", "1201-1"})
        AddAccount(Rebuilt(), QString::fromLatin1(code), QStringLiteral("名"));
    // An opening that is already there must be replaced: the result has a single row for 1001,
    // with 70, and nothing of this 1.
    AddOpening(Rebuilt(), "1001", 1, 1);
    // The opening rows are expected to bear this date in T, so it is set to a day other than the
    // first, which a fixed default could hardly match.
    Run(Rebuilt(), {QStringLiteral("Update SysCsTab Set CsVal='20070115' Where Cs=4 And CsN=1")});
    auto line = [](const char* year, const char* month, const char* code, double hd, double hc,
                   double qd = 0, double qc = 0) {
        QStringList fields = {QString::fromLatin1(year), QString::fromLatin1(month),
                              QString::fromLatin1(code), QString()};
        // Twelve zeros fill the period's and the ending groups, which play no part in the opening.
        // With the four key fields and the two opening groups the line comes to 22 fields, as the
        // export writes it.
        for (int i = 0; i < 12; ++i) fields << QStringLiteral("0");
        fields << QStringLiteral("0") << QString::number(hd) << QString::number(qd);
        fields << QStringLiteral("0") << QString::number(hc) << QString::number(qc);
        return fields.join(u'\t');
    };
    // "1" and "01" both count as month one. The lines of month 2 and of 2006 carry 999 so that
    // they would stand out if taken. 1201 has the child 1201-1 and gets no opening row of its own.
    WriteDataFile(QStringLiteral("余额.txt"),
                  {line("2007", "1", "1001", 100, 30), line("2007", "01", "1002", 30, 100, 0, 5),
                   line("2007", "2", "1001", 999, 0), line("2006", "1", "1001", 999, 0),
                   line("2007", "1", "1201", 50, 0)});
    ImportBalances(Index(QStringLiteral("4,2")), folder, Rebuilt(), 2007);
    EXPECT_EQ(TableText(Rebuilt(),
                        "Select T,CER,RN,MRY,KNO,F,MY,NU,MK,TT,OPNO From P0 "
                        "Order By KNO"),
              "20070115||0|年初余额|1001|1|70|0|4|01|102;"
              "20070115||0|年初余额|1002|-1|70|5|4|01|102");
}

// Lines belong to one voucher by month, word and number, even when other vouchers stand between
// them. Within the voucher RN follows the order of the file; the voucher numbers start again at
// 0001 in each month.
TEST_F(LedgerStdInterfaceTest, VoucherImportNumbersVouchersPerMonthAndLinesPerVoucher) {
    for (const char* code : {"1001", "1002"})
        AddAccount(Rebuilt(), QString::fromLatin1(code), QStringLiteral("名"));
    // Numbers are compared as texts, so "10" comes before "2" and becomes 0001. Voucher 3 has
    // neither debit nor credit and leaves no trace. The line with 5 and 20 is taken as a credit of
    // 20, not as the difference of 15.
    WriteDataFile(QStringLiteral("凭证.txt"), {VoucherLine("3", "2", "O'Neil", "1001", 10, 0),
                                               VoucherLine("3", "10", "收款", "1001", 20, 0, 0, 0),
                                               VoucherLine("3", "2", "付款", "1002", 0, 10),
                                               VoucherLine("3", "10", "收款", "1002", 5, 20, 0, 0),
                                               VoucherLine("3", "3", "零", "1001", 0, 0),
                                               VoucherLine("4", "2", "四月", "1001", 7, 0),
                                               VoucherLine("4", "2", "四月", "1002", 0, 7)});
    // The second run meets whatever the first left behind in the tables' structure and among the
    // operators; it must give the same result and not fail on it.
    for (int run = 0; run < 2; ++run) {
        Run(Rebuilt(), {QStringLiteral("Delete From P0"), QStringLiteral("Delete From CerDir")});
        ImportVouchers(Index(QStringLiteral("4")), folder, Rebuilt());
    }
    // TT comes from the month field and T from the date field. The names in the file are not taken
    // over: the preparer becomes 102, and a posted voucher gets 103 as reviewer and state 4, while
    // an unposted one gets no reviewer and state 0.
    EXPECT_EQ(TableText(Rebuilt(), "Select TT,CER,OPP,OPN,PN,MK,T From CerDir Order By TT,CER"),
              "03|0001|102||2|0|20070303;03|0002|102|103|2|4|20070303;"
              "04|0001|102|103|2|4|20070304");
    EXPECT_EQ(TableText(Rebuilt(), "Select TT,CER,RN,MRY,KNO,F,MY,MK From P0 Order By TT,CER,RN"),
              "03|0001|1|收款|1001|1|20|0;03|0001|2|收款|1002|-1|20|0;"
              "03|0002|1|O'Neil|1001|1|10|4;03|0002|2|付款|1002|-1|10|4;"
              "04|0001|1|四月|1001|1|7|4;04|0001|2|四月|1002|-1|7|4");
    // The operators' table was made empty, so the import itself adds 103, to which the posted
    // vouchers refer. After two runs there is still one such row.
    EXPECT_EQ(TableText(Rebuilt(), "Select OPNO,NA From OPR Where OPNO='103'"), "103|复核员");
    // Looks for columns named CER and one more character, which an import must not leave in either
    // table. CER itself has three characters and passes.
    for (const char* table : {"P0", "CerDir"})
        for (const auto& column : Rebuilt().Columns(QString::fromLatin1(table)))
            EXPECT_FALSE(column.name.startsWith(QStringLiteral("CER"), Qt::CaseInsensitive) &&
                         column.name.size() == 4)
                << table;
}

// The order is the engine's order of texts: ASCII letters without regard to case before Chinese
// characters in GBK order (付 记 收 转), numbers as texts; a word that differs in case only is the
// same voucher.
TEST_F(LedgerStdInterfaceTest, VoucherImportNumbersInTheOrderTheEngineComparesWordsAndNumbers) {
    for (const char* code : {"1001", "1002"})
        AddAccount(Rebuilt(), QString::fromLatin1(code), QStringLiteral("名"));
    QStringList lines;
    for (const auto& [word, number] : std::vector<std::pair<QString, QString>>{{"转", "2"},
                                                                               {"b", "10"},
                                                                               {"收", "2"},
                                                                               {"A", "2"},
                                                                               {"付", "10"},
                                                                               {"记", "2"},
                                                                               {"a", "2"},
                                                                               {"记", "10"},
                                                                               {"", "2"}}) {
        // Two lines a voucher, with word and number repeated in the memo, so that the stored rows
        // still tell which voucher of the file got which new number.
        lines << VoucherLine("3", number, word + number, "1001", 10, 0, 0, 1, word)
              << VoucherLine("3", number, word + number, "1002", 0, 10, 0, 1, word);
    }
    WriteDataFile(QStringLiteral("凭证.txt"), lines);
    ImportVouchers(Index(QStringLiteral("4")), folder, Rebuilt());
    // Row 3 exists where two groups have merged: "A" 2 and "a" 2 together have four lines under
    // 0002, with A2 in row 1 and a2 in row 3. The other vouchers end at row 2.
    EXPECT_EQ(TableText(Rebuilt(), "Select CER,RN,MRY From P0 Where RN In (1,3) Order By CER,RN"),
              "0001|1|2;0002|1|A2;0002|3|a2;0003|1|b10;0004|1|付10;0005|1|记10;0006|1|记2;"
              "0007|1|收2;0008|1|转2");
    // Nine groups in the file make eight headers, one for each number; a second header for "a" 2
    // would show as a count of 2 at 0002.
    EXPECT_EQ(TableText(Rebuilt(), "Select CER,Count(*) From CerDir Group By CER Order By CER"),
              "0001|1;0002|1;0003|1;0004|1;0005|1;0006|1;0007|1;0008|1");
}

// A month's numbers are four digits: 9,999 vouchers take 0001 to 9999, each its own; one more
// would wrap to 0000 and then to a number another voucher has, so such a month is refused at the
// first voucher without a number, naming the month, and nothing is stored.
TEST_F(LedgerStdInterfaceTest, VoucherImportRefusesAMonthOfMoreVouchersThanNumbers) {
    AddAccount(Rebuilt(), "1001", QStringLiteral("名"));
    const struct {
        int vouchers;
        int refusedLine;  // 0: imported
    } cases[] = {{9999, 0}, {10000, 10000}, {10001, 10000}};
    // 9999 is the last size that fits. With 10000 and with 10001 vouchers the refusal names the
    // same line, because it is the first voucher beyond the limit that is reported, not the last.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.vouchers);
        Run(Rebuilt(), {QStringLiteral("Delete From P0"), QStringLiteral("Delete From CerDir")});
        // One entered line a voucher, numbered 00001 upwards in month 7, and one in month 8.
        QStringList lines;
        // Padded to five digits, the numbers sort as texts in the same order as they count, so
        // voucher v stands on line v and the line in the message can be foretold.
        for (int v = 1; v <= c.vouchers; ++v)
            lines << VoucherLine("7", QStringLiteral("%1").arg(v, 5, 10, QChar(u'0')), "七月",
                                 "1001", 1, 0, 0, 0);
        // Month 8 shows both sides of the rule: it is numbered from 0001 beside a full month 7,
        // and it is not stored either when month 7 is refused.
        lines << VoucherLine("8", "1", "八月", "1001", 1, 0, 0, 0);
        WriteDataFile(QStringLiteral("凭证.txt"), lines);
        QString refusal;
        try {
            ImportVouchers(Index(QStringLiteral("4")), folder, Rebuilt());
        } catch (const StdInterfaceFault& fault) {
            refusal = fault.Message();
        }
        if (c.refusedLine == 0) {
            EXPECT_EQ(refusal, QString());
            EXPECT_EQ(TableText(Rebuilt(),
                                "Select TT,Count(*),Count(Distinct CER),Min(CER),Max(CER) "
                                "From CerDir Group By TT Order By TT"),
                      "07|9999|9999|0001|9999;08|1|1|0001|0001");
            // 9999 lines of month 7 and the one of month 8.
            EXPECT_EQ(QuerySingleLong(Rebuilt(), QStringLiteral("Select Count(*) From P0")), 10000);
            continue;
        }
        EXPECT_EQ(refusal,
                  QStringLiteral("标准接口文件“凭证.txt”第%1行的字段“凭证号”所在的凭证是期间7的第"
                                 "10000张凭证，一个期间至多9999张凭证（凭证号为4位数字），不能导入"
                                 "！\n该字段为：%2")
                      .arg(c.refusedLine)
                      .arg(c.refusedLine, 5, 10, QChar(u'0')));
        EXPECT_EQ(QuerySingleLong(Rebuilt(), QStringLiteral("Select Count(*) From CerDir")), 0);
        EXPECT_EQ(QuerySingleLong(Rebuilt(), QStringLiteral("Select Count(*) From P0")), 0);
    }
}

// An index whose field count asks for more fields than a data line holds is refused at once,
// naming the index, its line and the count, before any data file is read; the most a line holds
// is still read as the index says.
TEST_F(LedgerStdInterfaceTest, AnIndexAskingForMoreFieldsThanALineHoldsIsRefusedAtOnce) {
    AddAccount(Db(), "1001", "现金");
    // A complete and valid set of files is written first, so that the refusals below can come from
    // the altered index alone.
    ExportLedgerStdInterface(Db(), folder, 2007);
    const QString index = GetLedgerStdInterfaceIndex(Db());
    const QString voucherCount = QStringLiteral("[凭证]\n文件名=凭证.txt\n字段数=18\n");
    // Without this text the replacements below would change nothing and the line computed next
    // would be wrong.
    ASSERT_TRUE(index.contains(voucherCount));
    // The line breaks before the section give the number of lines above it; the heading is one
    // further, the file name two and the field count three.
    const int countLine = int(index.left(index.indexOf(voucherCount)).count(u'\n')) + 3;
    // 16386 is one more than a line holds, and the last count does not fit into 64 bits: it has to
    // be refused with its digits as written, not wrapped to some smaller number.
    for (const char* count : {"100000000", "16386", "99999999999999999999"}) {
        SCOPED_TRACE(count);
        const QString asked = QString(index).replace(
            voucherCount, QStringLiteral("[凭证]\n文件名=凭证.txt\n字段数=%1\n").arg(count));
        QString refusal;
        try {
            ImportLedgerStdInterface(asked, folder, Rebuilt(), 2007);
        } catch (const StdInterfaceFault& fault) {
            refusal = fault.Message();
        }
        EXPECT_EQ(refusal, QStringLiteral("标准接口文件“Format.int”第%1行的字段“字段数”超过数据文件"
                                          "一行所能容纳的字段数（至多16385个），不能导入！\n该字段"
                                          "为：%2")
                               .arg(countLine)
                               .arg(QString::fromLatin1(count)));
        // The exported account file has a row for 1001; that it has not reached Subt shows that
        // the refusal came before the accounts were imported.
        EXPECT_EQ(QuerySingleLong(Rebuilt(), QStringLiteral("Select Count(*) From Subt")), 0);
    }
    // As many fields as a line holds: the lines of 18 fields are refused as such.
    const QString most = QString(index).replace(
        voucherCount, QStringLiteral("[凭证]\n文件名=凭证.txt\n字段数=16385\n"));
    // The ledger has no voucher, so the exported voucher file is empty and would give the field
    // count nothing to disagree with. This puts one line of 18 fields in its place.
    WriteDataFile(QStringLiteral("凭证.txt"), {VoucherLine("3", "1", "现金", "1001", 1, 0)});
    try {
        ImportLedgerStdInterface(most, folder, Rebuilt(), 2007);
        // Without this an import that accepts the line would pass unnoticed, since the check of
        // the message stands in the catch.
        ADD_FAILURE() << "a line of 18 fields was taken for 16385";
    } catch (const StdInterfaceFault& fault) {
        EXPECT_TRUE(fault.Message().startsWith(
            QStringLiteral("标准接口文件“凭证.txt”第1行的字段“字段数”为18，格式文件中为16385")))
            << fault.Message().toStdString();
    }
}

TEST_F(LedgerStdInterfaceTest, VoucherImportThatFailsLeavesNoVoucherAndNoWorkingColumn) {
    AddAccount(Rebuilt(), "1001", QStringLiteral("名"));
    // In SQLite ABORT undoes the refused statement but leaves the transaction and its earlier
    // changes in place. The rows stored before it vanish only if the import itself rolls back.
    Run(Rebuilt(), {QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON P0 WHEN NEW.MRY='坏' "
                                   "BEGIN SELECT RAISE(ABORT,'refused'); END")});
    // The good voucher sorts before the bad one, and both are otherwise valid, so the failure
    // comes from the engine while rows are being stored and not from a check of the file.
    WriteDataFile(
        QStringLiteral("凭证.txt"),
        {VoucherLine("3", "1", "好", "1001", 10, 0), VoucherLine("3", "1", "好", "1001", 0, 10),
         VoucherLine("3", "2", "坏", "1001", 10, 0), VoucherLine("3", "2", "坏", "1001", 0, 10)});
    EXPECT_THROW(ImportVouchers(Index(QStringLiteral("4")), folder, Rebuilt()), DbException);
    EXPECT_EQ(QuerySingleLong(Rebuilt(), QStringLiteral("Select Count(*) From P0")), 0);
    EXPECT_EQ(QuerySingleLong(Rebuilt(), QStringLiteral("Select Count(*) From CerDir")), 0);
    // 13 and 9 are the tables' own columns; one more would be a working column left by the failed
    // import. These counts must follow when the tables change.
    EXPECT_EQ(Rebuilt().Columns(QStringLiteral("P0")).size(), 13u);
    EXPECT_EQ(Rebuilt().Columns(QStringLiteral("CerDir")).size(), 9u);
}

// The books are mixed on purpose: a currency account below a parent, a unit account with
// quantities, openings on both sides, and a posted and an unposted voucher. The currency has to
// reach the rebuilt file through the export as well.
TEST_F(LedgerStdInterfaceTest, ExportThenImportIntoAnEmptiedYearFileGivesTheSameBooks) {
    Run(Db(), {QStringLiteral("Insert Into Wbt(WNO,NA,HO) Values('0001','美元','')")});
    AddAccount(Db(), "1001", "现金");
    AddAccount(Db(), "1002", "银行");
    AddAccount(Db(), "1002-1", "美元户", "2", "0001");
    AddAccount(Db(), "1201", "材料", "1", "吨");
    AddAccount(Db(), "2001", "借款");
    AddOpening(Db(), "1001", 1, 100);
    AddOpening(Db(), "1201", 1, 50, 5);
    AddOpening(Db(), "2001", -1, 150);
    // The import gives new numbers, so the vouchers are entered as 0001 and 0002 without a gap;
    // otherwise the numbers would differ after the round trip.
    AddVoucher("03", "0001", "4", 1);
    AddLine("03", "0001", 1, "O'Neil", "1001", 1, 30, 0, "4");
    AddLine("03", "0001", 2, "领料", "1201", -1, 30, 3, "4");
    AddVoucher("03", "0002", "0");
    AddLine("03", "0002", 1, "存美元", "1002-1", 1, 80, 10, "0");
    AddLine("03", "0002", 2, "存美元", "1001", -1, 80, 0, "0");
    // The books above have rows for each table compared, so the helper may insist on it; two empty
    // tables would otherwise count as equal.
    ExpectExportImportsBackTheSameTables(true);
}

// Sums of many posted lines do not come out whole in binary (0.1 + 0.2, 504236231.11 taken many
// times): the files carry them to the cent, and import back as they were.
TEST_F(LedgerStdInterfaceTest, ExportOfManyPostedLinesImportsBackToTheSameTables) {
    AddAccount(Db(), "1001", "现金");
    AddAccount(Db(), "1002", "银行");
    AddAccount(Db(), "1201", "材料", "1", "吨");
    AddOpening(Db(), "1001", 1, 504236231.11);
    AddOpening(Db(), "1002", -1, 504236231.11);
    const double amounts[] = {0.1, 0.2, 0.3, 504236231.11, 7.01, 1234567.89};
    // Numbered 0001 upwards in each month, as the import numbers them.
    for (int v = 0; v < 36; ++v) {
        // Three vouchers a month: v = 35 gives month 35 / 3 + 1 = 12 and number 35 % 3 + 1 = 0003.
        const QString tt = QStringLiteral("%1").arg(v / 3 + 1, 2, 10, QChar(u'0'));
        const QString cer = QStringLiteral("%1").arg(v % 3 + 1, 4, 10, QChar(u'0'));
        AddVoucher(tt, cer, "4", v % 3);
        double total = 0;
        for (int rn = 1; rn <= 6; ++rn) {
            // The six rows step through all six amounts from a different start, so the vouchers
            // have the same total, but their binary sums are formed in a different order.
            const double amount = amounts[(v + rn) % 6];
            total += amount;
            AddLine(tt, cer, rn, QStringLiteral("第%1行").arg(rn), rn % 2 ? "1001" : "1201", 1,
                    amount, rn % 2 ? 0 : 0.3, "4");
        }
        // The total is brought to the cent before it is stored. A raw sum with a binary remainder
        // could not equal what comes back from a file with two decimals.
        AddLine(tt, cer, 7, "合计", "1002", -1, std::round(total * 100) / 100, 0, "4");
    }
    // No currency is entered here, so the helper must not ask for rows in each table.
    ExpectExportImportsBackTheSameTables(false);
}

// A year without accounts exports no code structure and empty files, which the check passes: there
// is nothing the structure would be needed for. Once a file has lines, the structure is needed.
TEST_F(LedgerStdInterfaceTest, TheCheckAsksForACodeStructureOnlyForCodesToRead) {
    // An empty result is how the export reports that nothing went wrong; the later steps rely on
    // the files being there.
    ASSERT_EQ(ExportLedgerStdInterface(Db(), folder, 2007), QString());
    const QString index = GetLedgerStdInterfaceIndex(Db());
    ASSERT_TRUE(index.contains(QStringLiteral("科目结构=\n")));
    EXPECT_NO_THROW(CheckLedgerStdInterface(index, folder));
    ExpectExportImportsBackTheSameTables(false);

    const QString refusal = QStringLiteral("格式文件“%1”中[%2]部分%3，不能导入！");
    const QString indexPath = QDir(folder).filePath(QStringLiteral("Format.int"));
    const struct {
        const char* file;
        const char* section;
        QString lack;
    } cases[] = {
        {"会计科目.txt", "科目", QStringLiteral("没有科目结构")},
        {"余额.txt", "余额",
         QStringLiteral("的科目代码须按[科目]部分的科目结构读取，而格式文件中没有[科目]部分或其中"
                        "没有有效的科目结构")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // The line has one field instead of the full number, yet the expected refusal speaks of
        // the structure: that is asked for as soon as there is a line to read.
        WriteDataFile(QString::fromUtf8(c.file), {QStringLiteral("1001")});
        QString message;
        try {
            CheckLedgerStdInterface(index, folder);
        } catch (const StdInterfaceFault& fault) {
            message = fault.Message();
        }
        // The three texts are passed in one call, which replaces the places in a single pass, so a
        // percent sign in the temporary path could not be taken for another place.
        EXPECT_EQ(message, refusal.arg(indexPath, QString::fromUtf8(c.section), c.lack));
        // Emptied again, so that in the next round the other file is the one with a line and the
        // refusal can be put down to it.
        ASSERT_TRUE(QFile::resize(QDir(folder).filePath(QString::fromUtf8(c.file)), 0));
    }
}

}  // namespace
