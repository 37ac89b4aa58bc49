// The voucher store in a year data file made without an application, as operator 101:
// numbering within its series, the header's number checks, vouchers saved whole or not at all
// (a line refused by the engine, a rewrite that fails half way), quotes stored unchanged, and
// deletion only of one's own entered vouchers.

#include <QDateTime>
#include <QStringList>

#include "core/session/Session.h"
#include "ledger/vouchers/VoucherDelete.h"
#include "ledger/vouchers/VoucherStore.h"
#include "platform/db/DbException.h"
#include "platform/db/Recordset.h"
#include "platform/io/Clock.h"
#include "tests/ledger/model/support/LedgerYearFile.h"

namespace {

// Runs the store's functions on the year data file and compares their results with the rows read
// back from CerDir (headers) and P0 (lines). The numbering tests put in bare headers with Store,
// the others save headers with lines through SaveVoucher, and the categories in CerCls decide
// which form a number must have. Vouchers() gives both tables as text, so a test shows that a
// refused call changed nothing by comparing the text before and after. The clock is pinned during
// each test because a new voucher without a date takes the current day.
class VoucherStoreTest : public LedgerYearFile {
protected:
    void SetUp() override {
        LedgerYearFile::SetUp();
        platform::io::SetNowForTests(QDateTime(QDate(2007, 3, 15), QTime(8, 0)));
    }
    // A null QDateTime replaces the pinned time, so 15 March 2007 does not carry over into other
    // tests.
    void TearDown() override { platform::io::SetNowForTests(QDateTime()); }
    Session Operator101() { return Session{Db(), 2007, QStringLiteral("101")}; }
    void AddCategory(const QString& code) {
        Db().Execute("Insert Into CerCls(CNO,NA) Values('" + code + "','类" + code + "')");
    }
    // The month goes into both TT and the date, so "03" gives 20070310 and the two agree. OPN
    // stays empty and MK "0", which makes the voucher an entered one that nobody has reviewed.
    VoucherHeaderRecord Header(const QString& month, const QString& number,
                               const QString& preparer = QStringLiteral("101")) {
        VoucherHeaderRecord header;
        header.T = "2007" + month + "10";
        header.TT = month;
        header.CER = number;
        header.OPP = preparer;
        return header;
    }
    // Writes the header alone, without lines, which is enough for numbering. A failed ASSERT_EQ
    // leaves only this helper, and the calling test goes on.
    void Store(const QString& month, const QString& number) {
        ASSERT_EQ(InsertVoucherHeader(Header(month, number), Db()), 1) << number.toStdString();
    }
    static CVoucherLineArray Lines(std::initializer_list<VoucherLineRecord> lines) {
        CVoucherLineArray array;
        for (const VoucherLineRecord& line : lines) array.Add(line);
        return array;
    }
    // Each row becomes one string with its columns joined by '|', so expected rows can be written
    // as plain text.
    QStringList Rows(const QString& sql) {
        QStringList rows;
        for (platform::db::Recordset set(Db(), sql); !set.IsEOF(); set.MoveNext()) {
            QStringList values;
            for (int i = 0; i < set.ColumnCount(); ++i) values << set.GetText(i);
            rows << values.join('|');
        }
        return rows;
    }
    // Headers come first, then lines, both in a fixed order so that two snapshots compare
    // reliably. Lines with an empty CER are left out because they belong to no voucher number.
    QStringList Vouchers() {
        return Rows(QStringLiteral("Select TT,CER,OPP,OPN,MK From CerDir Order By TT,CER")) +
               Rows(QStringLiteral("Select TT,CER,RN,MRY,KNO,OPNO,F,MY,NU From P0 Where CER<>'' "
                                   "Order By TT,CER,RN"));
    }
};

TEST_F(VoucherStoreTest, NumbersCountWithinMonthAndCategory) {
    AddCategory("A");
    AddCategory("B");
    // The gap at A003 separates the two functions: the next number follows the highest, A004,
    // while the first free one fills the gap.
    for (const char* number : {"A001", "A002", "A004", "B001"}) Store("03", number);
    // The same number in another month is no clash, since each month counts for itself.
    Store("04", "A001");
    EXPECT_EQ(NextVoucherNumber("A", "03", Db()), "A005");
    EXPECT_EQ(FirstFreeVoucherNumber("A", "03", Db()), "A003");
    EXPECT_EQ(NextVoucherNumber("B", "03", Db()), "B002");
    EXPECT_EQ(FirstFreeVoucherNumber("", "05", Db()), "A001");  // the first category
    EXPECT_EQ(NextVoucherNumber("X", "04", Db()), "A002");      // not a category: the first
    EXPECT_EQ(CategoryOfVoucherNumber("B001", Db()), "B");
    EXPECT_EQ(CategoryOfVoucherNumber("C001", Db()), "");
    EXPECT_EQ(ValidOrFirstVoucherCategory("B", Db()), "B");
}

TEST_F(VoucherStoreTest, NumbersWithoutCategoriesHaveFourDigits) {
    // With CerCls empty the whole number is digits. Again the gap, here 0003, tells the first free
    // number from the next one.
    for (const char* number : {"0001", "0002", "0004"}) Store("03", number);
    EXPECT_EQ(NextVoucherNumber("", "03", Db()), "0005");
    EXPECT_EQ(FirstFreeVoucherNumber("", "03", Db()), "0003");
    EXPECT_EQ(NextVoucherNumber("", "06", Db()), "0001");
}

TEST_F(VoucherStoreTest, NumberingNeverLeavesItsSeries) {
    Store("03", "9999");
    EXPECT_EQ(NextVoucherNumber("", "03", Db()), "");  // never 0000
    EXPECT_EQ(InsertVoucherHeader(Header("03", "0000"), Db()), 0);

    AddCategory("A");
    Db().Execute(QStringLiteral("Delete From CerDir"));
    Store("03", "A999");
    // A one-letter category leaves three digits, so A999 ends the series and the result is empty
    // instead of wrapping round to A000.
    EXPECT_EQ(NextVoucherNumber("A", "03", Db()), "");
    EXPECT_EQ(InsertVoucherHeader(Header("03", "A000"), Db()), 0);
    // The 998 headers share one transaction instead of being committed one by one. Together with
    // A999 they fill the series from A001 on without a gap.
    Db().BeginTrans();
    for (int i = 1; i < 999; ++i) Store("03", "A" + QString::number(i).rightJustified(3, '0'));
    Db().CommitTrans();
    EXPECT_EQ(FirstFreeVoucherNumber("A", "03", Db()), "");
    VoucherHeaderRecord header;
    PrepareNewVoucher(header, "20070315", Operator101());
    EXPECT_EQ(header.CER, "");  // the caller says the series is full
    EXPECT_FALSE(QString::fromUtf16(kVoucherSeriesFullText).isEmpty());
}

TEST_F(VoucherStoreTest, HeaderNumberMustBeFreePaddedAndOfACategory) {
    // A two-letter category leaves two digits, so this series runs from AB01 to AB99.
    AddCategory("AB");
    struct Case {
        const char* month;
        const char* number;
        int stored;
    };
    // The cases build on each other: AB01 is free at first, then taken in March, yet still free in
    // April. The refused ones that follow have number zero, an unknown category, a blank, a sign,
    // a missing digit and a letter among the digits.
    const Case cases[] = {
        {"03", "AB01", 1}, {"03", "AB01", 0}, {"04", "AB01", 1}, {"03", "AB99", 1},
        {"03", "AB00", 0}, {"03", "C001", 0}, {"03", "AB 2", 0}, {"03", "AB-1", 0},
        {"03", "AB1", 0},  {"03", "ABx1", 0},
    };
    for (const Case& c : cases) {
        const QStringList before = Vouchers();
        EXPECT_EQ(InsertVoucherHeader(Header(c.month, c.number), Db()), c.stored) << c.number;
        if (!c.stored) {
            EXPECT_EQ(Vouchers(), before) << c.number;
        }
    }
    EXPECT_EQ(NextVoucherNumber("AB", "03", Db()), "");  // AB99 is the last
    // Neither stored nor refused headers may leave a transaction open on the connection.
    EXPECT_EQ(Db().TransDepth(), 0);

    Db().Execute(QStringLiteral("Delete From CerCls"));
    AddCategory("A");
    // Now A is the only category, so C001 is refused although no voucher has it, while A012 has
    // the category and three digits.
    EXPECT_EQ(InsertVoucherHeader(Header("05", "C001"), Db()), 0);
    EXPECT_EQ(InsertVoucherHeader(Header("05", "A012"), Db()), 1);
}

TEST_F(VoucherStoreTest, NormalizesTypedNumbers) {
    AddCategory("A");
    // Digits are padded to the width of the series, and when there are too many the last three
    // stay: A12345 gives A345. Input without a usable positive number, such as A0, Axy or A-3,
    // becomes the first number, A001.
    const std::pair<const char*, const char*> cases[] = {
        {"A5", "A005"},     {"A0", "A001"},  {"Axy", "A001"},
        {"A12345", "A345"}, {"A-3", "A001"}, {"A 42", "A042"},
    };
    for (const auto& [typed, stored] : cases) {
        QString number = typed;
        // The number is changed in place and the result is the refusal text, empty on success. No
        // month is passed, so this says nothing about whether the number is still free.
        EXPECT_EQ(NormalizeVoucherNumber(number, Db()), "") << typed;
        EXPECT_EQ(number, stored) << typed;
    }
    for (const char* typed : {"B7", ""}) {
        QString number = typed;
        EXPECT_EQ(NormalizeVoucherNumber(number, Db()), "未录入有效分类号！") << typed;
        // A refused number is also emptied, so the caller cannot go on with the typed text.
        EXPECT_EQ(number, "");
    }
    Db().Execute(QStringLiteral("Delete From CerCls"));
    QString number = "17";
    EXPECT_EQ(NormalizeVoucherNumber(number, Db()), "");
    EXPECT_EQ(number, "0017");
}

TEST_F(VoucherStoreTest, SavesLinesUnderTheHeader) {
    VoucherHeaderRecord header = Header("03", "0001", "101");
    header.LY = "1";
    header.bz = "2";
    // The second line has neither amount nor quantity and is dropped, and the remaining ones are
    // numbered 1 to 3 without a gap. Amounts are rounded to cents (100.006 to 100.01) and
    // quantities to four decimals (2.123456 to 2.1235). The line's own "999" gives way to 101, and
    // LY and bz come from the header.
    const CVoucherLineArray lines = Lines({{"O'Neil 付款", "1001", 1, 100.006, 0, "999"},
                                           {"空行", "1002", 1, 0, 0, ""},
                                           {"数量", "1243", -1, 0, 2.123456, ""},
                                           {"贷", "2001", -1, 100.01, 0, ""}});
    ASSERT_EQ(SaveVoucher(header, lines, Operator101()), 1);
    EXPECT_EQ(
        Rows(QStringLiteral("Select RN,MRY,KNO,OPNO,LY,bz,F,MY,NU,MK From P0 "
                            "Where CER='0001' Order By RN")),
        QStringList({"1|O'Neil 付款|1001|101|1|2|1|100.01|0|0", "2|数量|1243|101|1|2|-1|0|2.1235|0",
                     "3|贷|2001|101|1|2|-1|100.01|0|0"}));
    VoucherHeaderRecord read;
    ASSERT_EQ(ReadVoucherHeader("03", "0001", read, Db()), 1);
    EXPECT_EQ(read, header);
    CVoucherLineArray back;
    EXPECT_EQ(ReadVoucherLines("03", "0001", back, Db()), 3);
    // Reading appends to the array without clearing it, so the second call makes six lines and
    // index 3 is the first line again.
    EXPECT_EQ(ReadVoucherLines("03", "0001", back, Db()), 3);
    ASSERT_EQ(back.GetSize(), 6);
    EXPECT_EQ(back.GetAt(3).MRY, "O'Neil 付款");
    // A voucher that is not found returns 0 and also clears the record, so the header read before
    // does not linger.
    EXPECT_EQ(ReadVoucherHeader("03", "0002", read, Db()), 0);
    EXPECT_EQ(read, VoucherHeaderRecord());

    CVoucherHeaderArray headers;
    EXPECT_EQ(ReadVoucherHeaders(QStringLiteral("TT='03'"), headers, Db()), 1);
    // An empty condition reads all headers. These are appended too, so the one stored voucher is
    // in the array twice.
    EXPECT_EQ(ReadVoucherHeaders(QString(), headers, Db()), 1);
    EXPECT_EQ(headers.GetSize(), 2);
}

TEST_F(VoucherStoreTest, RefusedLineLeavesNeitherHeaderNorLines) {
    const QString longMemo = QString(21, QChar(u'摘'));  // 42 GBK bytes in a 40-byte column
    // The valid line stands before the refused one, so the failure must also undo what was fine by
    // itself.
    const CVoucherLineArray bad =
        Lines({{"借", "1001", 1, 50, 0, ""}, {longMemo, "2001", -1, 50, 0, ""}});
    EXPECT_THROW(SaveVoucher(Header("03", "0001"), bad, Operator101()), platform::db::DbException);
    EXPECT_EQ(Vouchers(), QStringList());
    EXPECT_EQ(Db().TransDepth(), 0);

    // A rewrite that fails keeps the stored voucher as it was.
    const CVoucherLineArray good =
        Lines({{"借", "1001", 1, 50, 0, ""}, {"贷", "2001", -1, 50, 0, ""}});
    ASSERT_EQ(SaveVoucher(Header("03", "0001"), good, Operator101()), 1);
    const QStringList stored = Vouchers();
    // The last two arguments name the month and number of the stored voucher being replaced. Its
    // old lines must survive when the new ones fail.
    EXPECT_THROW(SaveVoucher(Header("03", "0001"), bad, Operator101(), "03", "0001"),
                 platform::db::DbException);
    EXPECT_EQ(Vouchers(), stored);
    // A rewrite under a number taken by another voucher changes nothing either.
    ASSERT_EQ(SaveVoucher(Header("03", "0002"), good, Operator101()), 1);
    const QStringList both = Vouchers();
    // A taken number is refused with 0, not with an exception, and 0001 must not be lost in the
    // attempted move onto 0002.
    EXPECT_EQ(SaveVoucher(Header("03", "0002"), good, Operator101(), "03", "0001"), 0);
    EXPECT_EQ(Vouchers(), both);
    // Amounts or quantities beyond 13 integer digits change nothing.
    for (const CVoucherLineArray& huge :
         {Lines({{"借", "1001", 1, 1e14, 0, ""}, {"贷", "2001", -1, 1e14, 0, ""}}),
          Lines({{"借", "1001", 1, 1e308, 0, ""}, {"贷", "2001", -1, 1e308, 0, ""}}),
          Lines({{"借", "1001", 1, 5, 1e14, ""}, {"贷", "2001", -1, 5, 0, ""}})}) {
        // Tried as a new voucher and as a rewrite of 0001. 1e14 has 15 integer digits, and the
        // last set has it only in a quantity, beside ordinary amounts.
        EXPECT_EQ(SaveVoucher(Header("03", "0003"), huge, Operator101()), 0);
        EXPECT_EQ(SaveVoucher(Header("03", "0001"), huge, Operator101(), "03", "0001"), 0);
        EXPECT_EQ(Vouchers(), both);
    }
    // A rewrite that succeeds replaces the lines.
    ASSERT_EQ(SaveVoucher(Header("03", "0001"),
                          Lines({{"改", "1002", 1, 70, 0, ""}, {"改", "2001", -1, 70, 0, ""}}),
                          Operator101(), "03", "0001"),
              1);
    // Exactly two rows show that the new lines took the place of the old ones instead of joining
    // them.
    EXPECT_EQ(Rows(QStringLiteral("Select MRY,MY From P0 Where CER='0001' Order By RN")),
              QStringList({"改|70", "改|70"}));
}

TEST_F(VoucherStoreTest, DeletesOnlyOwnEnteredVouchers) {
    const CVoucherLineArray lines =
        Lines({{"借", "1001", 1, 50, 0, ""}, {"贷", "2001", -1, 50, 0, ""}});
    // 0001 is the operator's own voucher but reviewed, 0002 is unreviewed but prepared by 102.
    // Each breaks just one condition, and only 0003 meets both.
    VoucherHeaderRecord reviewed = Header("03", "0001");
    reviewed.OPN = "102";
    reviewed.MK = "4";
    ASSERT_EQ(SaveVoucher(reviewed, lines, Operator101()), 1);
    ASSERT_EQ(SaveVoucher(Header("03", "0002", "102"), lines, Operator101()), 1);
    ASSERT_EQ(SaveVoucher(Header("03", "0003"), lines, Operator101()), 1);
    const QStringList before = Vouchers();
    // The result is a refusal, so true means that nothing was deleted and false that the voucher
    // is gone.
    EXPECT_TRUE(DeleteStoredVoucher({"03", "0001", {}}, Operator101()));
    EXPECT_TRUE(DeleteStoredVoucher({"03", "0002", {}}, Operator101()));
    EXPECT_EQ(Vouchers(), before);

    EXPECT_FALSE(DeleteStoredVoucher({"03", "0003", {}}, Operator101()));
    EXPECT_EQ(Count(QStringLiteral("Select Count(*) From CerDir Where CER='0003'")), 0);
    EXPECT_EQ(Count(QStringLiteral("Select Count(*) From P0 Where CER='0003'")), 0);
    // Stray lines without a header: the user's deletion finds no voucher and changes nothing; a
    // save replacing the voucher takes them along.
    Db().Execute(QStringLiteral("Delete From CerDir Where CER='0002'"));
    EXPECT_EQ(DeleteStoredVoucher({"03", "0002", {}}, Operator101()).text,
              QStringLiteral("03月份 0002号凭证不存在！"));
    EXPECT_EQ(Count(QStringLiteral("Select Count(*) From P0 Where CER='0002'")), 2);
    // Saving without lines over a stored number removes what is there, and it returns 1 even
    // though the header was already gone.
    EXPECT_EQ(SaveVoucher(Header("03", "0002"), CVoucherLineArray(), Operator101(), "03", "0002"),
              1);
    EXPECT_EQ(Count(QStringLiteral("Select Count(*) From P0 Where CER='0002'")), 0);
}

TEST_F(VoucherStoreTest, NewVoucherStaysInsideTheBusinessYear) {
    VoucherHeaderRecord header;
    // A date before the business year moves to its first day and a later one to its last, and TT
    // follows the moved date, not the one passed in.
    PrepareNewVoucher(header, "20061231", Operator101());
    EXPECT_EQ(header.T, "20070101");
    EXPECT_EQ(header.TT, "01");
    EXPECT_EQ(header.OPP, "101");
    EXPECT_EQ(header.CER, "0001");
    PrepareNewVoucher(header, "20080105", Operator101());
    EXPECT_EQ(header.T, "20071231");
    EXPECT_EQ(header.TT, "12");
    PrepareNewVoucher(header, "", Operator101());  // today, 15 March
    EXPECT_EQ(header.T, "20070315");
    EXPECT_EQ(header.TT, "03");
    Store("03", "0001");
    // March already holds 0001, so the proposed number is taken from the month of the date,
    // replacing what the reused header held before.
    PrepareNewVoucher(header, "20070320", Operator101());
    EXPECT_EQ(header.CER, "0002");
}

}  // namespace
