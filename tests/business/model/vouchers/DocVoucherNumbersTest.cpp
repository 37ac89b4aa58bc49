// The numbers of the business data file's document lines as another program may have left them:
// a text that is no number, a blob, nothing. A document holding one where the voucher reads an
// amount, a tax or a quantity is refused by name, and nothing is built; a number kept as a text
// reads as that number.

#include <gtest/gtest.h>

#include "business/vouchers/DocVoucherBuilder.h"
#include "tests/business/model/support/BusinessYearFile.h"
#include "tests/business/model/support/DocVoucherText.h"

namespace {

class DocVoucherNumbers : public BusinessYearFile {
protected:
    void SetUp() override {
        BusinessYearFile::SetUp();
        generator = Generator();
        // Input tax kept apart and payables including it.
        SetAccountingOptions(Data(), 0, 0, 1, 1);
        const char* accounts[] = {"1403", "6001", "6401", "6602", "22210101", "22210102",
                                  "2202", "1122", "1002", "1406", "1407"};
        for (int rn = 0; rn < 11; ++rn) Relation(rn, QString::fromLatin1(accounts[rn]));
    }
    // The build of the kind from the documents, or for the cost kinds 1 to 4 from the month.
    int Build(CDocVoucherBuilder& builder, int kind, const QStringList& sources) {
        return kind >= 1 && kind <= 4 ? builder.BuildFromCostMonth(kind, sources.value(0).toInt())
                                      : builder.BuildFromDocuments(kind, sources);
    }

    std::unique_ptr<CVoucherGenerator> generator;
};

const QString kPurchaseLine = QStringLiteral(" Where Yw='0' And GNo='000001' And Rn=1");

TEST_F(DocVoucherNumbers, APurchaseLineWithoutANumberRefusesItsDocument) {
    // Line 1 of purchase 000001 is 5 pieces at 500 with 85 tax; line 2, 2 pieces at 200 with 34.
    struct Case {
        const char* set;
        const char* refusal;  // empty: the lines below are built
        QStringList lines;
    };
    const QStringList whole = {"1403 1 购进 700", "22210101 1 进项税 119",
                               "2202 -1 应付购货款 819"};
    const Case cases[] = {
        {"My='abc'", "单据“000001”第1行的金额(My)不是数字，不能生成凭证！", {}},
        {"My=X'353030'", "单据“000001”第1行的金额(My)不是数字，不能生成凭证！", {}},
        {"My='500元'", "单据“000001”第1行的金额(My)不是数字，不能生成凭证！", {}},
        // Read by SQLite alone, the first would be 0 and the others infinities.
        {"My='+-500'", "单据“000001”第1行的金额(My)不是数字，不能生成凭证！", {}},
        {"My='1e999'", "单据“000001”第1行的金额(My)不是数字，不能生成凭证！", {}},
        {"Tax='-1e999'", "单据“000001”第1行的税额(Tax)不是数字，不能生成凭证！", {}},
        {"Nu=9e999", "单据“000001”第1行的数量(Nu)不是数字，不能生成凭证！", {}},
        {"My='nan'", "单据“000001”第1行的金额(My)不是数字，不能生成凭证！", {}},
        {"Tax='inf'", "单据“000001”第1行的税额(Tax)不是数字，不能生成凭证！", {}},
        {"My='５００'", "单据“000001”第1行的金额(My)不是数字，不能生成凭证！", {}},
        {"My=NULL", "单据“000001”第1行的金额(My)为空，不能生成凭证！", {}},
        {"My='   '", "单据“000001”第1行的金额(My)为空，不能生成凭证！", {}},
        {"Tax='abc'", "单据“000001”第1行的税额(Tax)不是数字，不能生成凭证！", {}},
        {"Tax=X'3835'", "单据“000001”第1行的税额(Tax)不是数字，不能生成凭证！", {}},
        {"Nu='five'", "单据“000001”第1行的数量(Nu)不是数字，不能生成凭证！", {}},
        {"Nu=X'35'", "单据“000001”第1行的数量(Nu)不是数字，不能生成凭证！", {}},
        // A line without tax or without quantity: none is booked for it.
        {"Tax=NULL", "", {"1403 1 购进 700", "22210101 1 进项税 34", "2202 -1 应付购货款 734"}},
        {"Tax=''", "", {"1403 1 购进 700", "22210101 1 进项税 34", "2202 -1 应付购货款 734"}},
        {"Nu=NULL", "", whole},
        // One sign before a number, and blanks around it.
        {"My='+500'", "", whole},
        {"Tax=' +85 '", "", whole},
        // A column the purchase does not read is not looked at.
        {"Mys='abc'", "", whole},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.set);
        Data().BeginTrans();
        Data().Execute(QStringLiteral("Update P3 Set ") + QString::fromUtf8(c.set) + kPurchaseLine);
        CDocVoucherBuilder builder(generator.get(), &Data(), 2007);
        const bool refused = *c.refusal != 0;
        EXPECT_EQ(builder.BuildFromDocuments(0, {QStringLiteral("000001")}), refused ? 0 : 1);
        EXPECT_EQ(builder.Refusal(), QString::fromUtf8(c.refusal));
        EXPECT_EQ(VoucherLinesText(builder.GetLines()), c.lines);
        Data().Rollback();
    }
}

TEST_F(DocVoucherNumbers, EveryKindRefusesTheFirstDocumentWithoutANumberWhereItReadsOne) {
    struct Case {
        int kind;
        QStringList sources;  // document numbers, or the month of a cost kind
        const char* update;
        const char* refusal;
    };
    const Case cases[] = {
        // Of two purchases the second is refused by name, and with it the whole voucher.
        {0,
         {"000001", "000002"},
         "Update P3 Set My='abc' Where Yw='0' And GNo='000002'",
         "单据“000002”第1行的金额(My)不是数字，不能生成凭证！"},
        {5,
         {"000021"},
         "Update P3 Set Nu='abc' Where Yw='5' And GNo='000021'",
         "单据“000021”第1行的数量(Nu)不是数字，不能生成凭证！"},
        {6,
         {"000011"},
         "Update P3 Set Mys=NULL Where Yw='1' And GNo='000011'",
         "单据“000011”第1行的售价金额(Mys)为空，不能生成凭证！"},
        {6,
         {"000011"},
         "Update P3 Set Tax=X'00' Where Yw='1' And GNo='000011'",
         "单据“000011”第1行的税额(Tax)不是数字，不能生成凭证！"},
        // The settlement's lines in their order: by goods document, 000123 after 000001.
        {7,
         {"000101"},
         "Update MoneySheet Set My='abc' Where JNo='000101' And GNo='000123'",
         "单据“000101”第2行的金额(My)不是数字，不能生成凭证！"},
        {7,
         {"000101"},
         "Update MoneySheet Set My='+-700' Where JNo='000101' And GNo='000001'",
         "单据“000101”第1行的金额(My)不是数字，不能生成凭证！"},
        {8,
         {"000201"},
         "Update MoneySheet Set My=NULL Where JNo='000201' And GNo='000011'",
         "单据“000201”第1行的金额(My)为空，不能生成凭证！"},
        {2,
         {"01"},
         "Update P3 Set MYS='abc' Where Yw='2' And GNo='000031'",
         "单据“000031”第1行的售价金额(Mys)不是数字，不能生成凭证！"},
        {3,
         {"01"},
         "Update P3 Set MY=NULL Where Yw='3' And GNo='000041'",
         "单据“000041”第1行的金额(My)为空，不能生成凭证！"},
        {1,
         {"02"},
         "Update P3 Set NU='x' Where Yw='1' And GNo='000012'",
         "单据“000012”第1行的数量(Nu)不是数字，不能生成凭证！"},
        {3,
         {"01"},
         "Update P3 Set MY='-1e999' Where Yw='3' And GNo='000041'",
         "单据“000041”第1行的金额(My)不是数字，不能生成凭证！"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.update);
        CDocVoucherBuilder builder(generator.get(), &Data(), 2007);
        ASSERT_EQ(Build(builder, c.kind, c.sources), 1) << builder.Refusal().toStdString();
        Data().BeginTrans();
        Data().Execute(QString::fromUtf8(c.update));
        EXPECT_EQ(Build(builder, c.kind, c.sources), 0);
        EXPECT_EQ(builder.Refusal(), QString::fromUtf8(c.refusal));
        EXPECT_EQ(builder.GetLines().GetSize(), 0);
        Data().Rollback();
    }
}

TEST_F(DocVoucherNumbers, NumbersKeptAsTextsReadAsTheirNumbers) {
    // The other program keeps its numbers in text columns.
    Data().Execute(QStringLiteral("Drop Table P3"));
    Data().Execute(QStringLiteral(
        "Create Table P3(YW CHAR(1),GNO CHAR(6),PTT CHAR(2),CNO CHAR(2),KNO CHAR(14),"
        "FNO CHAR(14),MRY CHAR(40),NU CHAR(20),F LONG,MY CHAR(20),MYM CHAR(20),"
        "MyPercent CHAR(20),MYS CHAR(20),TAX CHAR(20),RN LONG)"));
    Data().Execute(
        QStringLiteral("Insert Into P3(YW,GNO,CNO,KNO,FNO,NU,F,MY,TAX,RN) Values"
                       "('0','000001','01','1-1','1','5',1,' 500','8.5E1',1),"
                       "('0','000001','01','1-2','1','2 ',1,200,34,2),"
                       "('0','000002','02','2','1','1',1,'100.00元',0,1)"));
    CDocVoucherBuilder builder(generator.get(), &Data(), 2007);
    ASSERT_EQ(builder.BuildFromDocuments(0, {QStringLiteral("000001")}), 1);
    EXPECT_EQ(VoucherLinesText(builder.GetLines()),
              QStringList({"1403 1 购进 700", "22210101 1 进项税 119", "2202 -1 应付购货款 819"}));
    EXPECT_EQ(builder.BuildFromDocuments(0, {QStringLiteral("000001"), QStringLiteral("000002")}),
              0);
    EXPECT_EQ(builder.Refusal(),
              QStringLiteral("单据“000002”第1行的金额(My)不是数字，不能生成凭证！"));
}

}  // namespace
