// A generated voucher saved through the voucher window: the generator behind the ledger's links
// writes the voucher into its source documents, and a business data file that cannot be opened
// refuses the save with the stored voucher left as it was.

#include <gtest/gtest.h>

#include <QFile>

#include "business/module/BusinessModule.h"
#include "forms/templates/QvDocTemplate.h"
#include "ledger/ZwDataType.h"
#include "ledger/generator/VoucherGeneratorLink.h"
#include "ledger/voucherdoc/QvzwpzDoc.h"
#include "ledger/vouchers/VoucherStore.h"
#include "shell/mainframe/QvMainFrm.h"
#include "tests/business/support/BusinessDataFile.h"

namespace {

class GeneratedVoucherSave : public BusinessFixture {
protected:
    void SetUp() override {
        BusinessFixture::SetUp();
        InstallVoucherEntry();
        InstallVoucherGenerator();
        GrantRights({"0001", "0114", "0116"});
        Db().Execute(QStringLiteral("Delete From SUBT"));
        for (const char* code : {"1201", "2202"})
            Db().Execute(QStringLiteral("Insert Into SUBT(KNO,NA,CLAS,FZ,FZN,OP) "
                                        "Values('%1','名',1,'0','','0')")
                             .arg(QLatin1String(code)));
        ASSERT_TRUE(app.CreateMainFrame());
        app.GetQvMainFrm()->resize(1000, 700);
        app.GetQvMainFrm()->show();

        VoucherHeaderRecord header;
        header.T = QStringLiteral("20070310");
        header.TT = QStringLiteral("03");
        header.CER = QStringLiteral("0001");
        header.OPP = QStringLiteral("101");
        CVoucherLineArray lines;
        lines.Add({QStringLiteral("购进"), QStringLiteral("1201"), 1, 700, 0, {}});
        lines.Add({QStringLiteral("购进"), QStringLiteral("2202"), -1, 700, 0, {}});
        ASSERT_EQ(SaveVoucher(header, lines, Db()), 1);
    }
    void TearDown() override {
        RegisterVoucherGeneratorLink({});
        BusinessFixture::TearDown();
        CZwDataType::InstallDocument(CQvzwpzDoc::kTemplateNo, {}, {});
    }
    CQvzwpzDoc* OpenVoucher() {
        return dynamic_cast<CQvzwpzDoc*>(
            Ledger().OpenForm(CQvzwpzDoc::kTemplateNo, 0, CTextArray{QStringLiteral("03_0001")}));
    }
    QString Letter() {
        return Text(QStringLiteral("Select RTrim(LY) From CerDir Where TT='03' And CER='0001'"));
    }
};

TEST_F(GeneratedVoucherSave, SavingLinksTheSourceDocuments) {
    CQvzwpzDoc* doc = OpenVoucher();
    ASSERT_NE(doc, nullptr);
    doc->m_generatorSource = {0, QStringLiteral("000001")};
    ASSERT_TRUE(doc->DoFileSave());
    EXPECT_EQ(Letter(), QStringLiteral("1"));
    EXPECT_EQ(Links("GdDir", "GNo='000001'"), QStringList{"03/0001"});
    EXPECT_EQ(Links("P3", "GNO='000001'"), (QStringList{"03/0001", "03/0001"}));
    EXPECT_TRUE(doc->m_generatorSource.IsEmpty());
}

TEST_F(GeneratedVoucherSave, AnUnopenableDataFileRefusesTheSave) {
    data.reset();
    ASSERT_TRUE(QFile::remove(DataFilePath()));
    CQvzwpzDoc* doc = OpenVoucher();
    ASSERT_NE(doc, nullptr);
    doc->m_generatorSource = {0, QStringLiteral("000001")};
    EXPECT_FALSE(doc->DoFileSave());
    EXPECT_TRUE(messages.Texts().contains(QStringLiteral("打开关联数据文件失败！")));
    EXPECT_EQ(Letter(), QStringLiteral("0"));
    EXPECT_EQ(Count(QStringLiteral("Select Count(*) From P0 Where TT='03' And CER='0001'")), 2);
}

}  // namespace
