// A generated voucher made and saved through the voucher window: the generator command fills the
// voucher from the documents chosen in the chooser, the generator behind the ledger's links writes
// the voucher into its source documents, and a business data file that cannot be opened refuses
// the save with the stored voucher left as it was.

#include <gtest/gtest.h>

#include <QFile>

#include "business/choosers/GoodsDocListDlg.h"
#include "business/module/BusinessModule.h"
#include "forms/templates/QvDocTemplate.h"
#include "ledger/ZwDataType.h"
#include "ledger/generator/VoucherGeneratorLink.h"
#include "ledger/voucherdoc/QvzwpzDoc.h"
#include "ledger/voucherdoc/QvzwpzView.h"
#include "ledger/vouchers/VoucherStore.h"
#include "platform/app/ChildFrame.h"
#include "shell/mainframe/QvMainFrm.h"
#include "tests/business/support/BusinessDataFile.h"
#include "tests/support/DialogDriving.h"
#include "tests/support/ListDriving.h"
#include "ui/dialogs/DropDownList.h"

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
    QString Letter(const char* number = "0001") {
        return Text(
            QStringLiteral("Select RTrim(LY) From CerDir Where TT='03' And CER='%1'").arg(number));
    }
    CQvzwpzDoc* NewVoucher() {
        FormEntryInfo entry;
        CQvDocTemplate* formTemplate = Ledger().FindForm(entry, CQvzwpzDoc::kTemplateNo, 0);
        if (!formTemplate) return nullptr;
        return dynamic_cast<CQvzwpzDoc*>(formTemplate->OpenForm(entry, 0, true, false));
    }
    CQvzwpzView* View(CQvzwpzDoc* doc) {
        for (auto* frame : app.GetQvMainFrm()->GetChildFrames())
            if (frame->GetActiveDocument() == doc)
                return dynamic_cast<CQvzwpzView*>(frame->GetActiveView());
        return nullptr;
    }
    // "memo|account|debit|credit" of the rows that hold an account.
    static QStringList Rows(CQvzwpzDoc* doc) {
        QStringList rows;
        for (int r = 0; r < doc->GetRowCount(); ++r)
            if (!doc->Cell(r, CQvzwpzDoc::kAccountField).isEmpty())
                rows << doc->Cell(r, CQvzwpzDoc::kMemoField) + u'|' +
                            doc->Cell(r, CQvzwpzDoc::kAccountField) + u'|' +
                            doc->Cell(r, CQvzwpzDoc::kDebitField) + u'|' +
                            doc->Cell(r, CQvzwpzDoc::kCreditField);
        return rows;
    }
};

TEST_F(GeneratedVoucherSave, TheGeneratorCommandFillsTheVoucherFromTheChosenDocuments) {
    // The accounts become tied to the generator: typing gives them no amounts, the generator does.
    auto generator = Generator();
    ASSERT_EQ(generator->InsertRelation(0, 0, {"1201", "", "", "", "", ""}), 1);
    ASSERT_EQ(generator->InsertRelation(0, 6, {"2202", "", "", "", "", ""}), 1);
    CQvzwpzDoc* doc = NewVoucher();
    ASSERT_NE(doc, nullptr);
    CQvzwpzView* view = View(doc);
    ASSERT_NE(view, nullptr);
    view->SetCurrentCell(0, 0, 0, QStringLiteral("TEXT"));
    const auto enabled = [view] {
        return view->IsContextCommandEnabled(CQvzwpzView::kGeneratorCommand);
    };
    EXPECT_EQ(enabled(), 0);  // without right 0125
    GrantRights({"0001", "0114", "0116", "0125"});
    EXPECT_EQ(enabled(), 1);
    const std::size_t logged = app.LogRows().size();

    // No kind in use: the generator says so and the voucher stays empty.
    view->OnCommand(CQvzwpzView::kGeneratorCommand);
    EXPECT_EQ(messages.Texts(), QStringList{"未选择在使用凭证生成器"});
    ChooseKind(0);
    // A cancelled chooser changes nothing.
    WithModalDialog([&] { view->OnCommand(CQvzwpzView::kGeneratorCommand); },
                    [](QWidget* chooser) { ClickButton(chooser, 2); });
    EXPECT_TRUE(Rows(doc).isEmpty());
    EXPECT_TRUE(doc->m_generatorSource.IsEmpty());
    EXPECT_EQ(app.LogRows().size(), logged);

    WithModalDialog(
        [&] { view->OnCommand(CQvzwpzView::kGeneratorCommand); },
        [](QWidget* window) {
            auto* chooser = qobject_cast<CGoodsDocListDlg*>(window);
            ASSERT_NE(chooser, nullptr);
            qobject_cast<ui::DropDownList*>(Control(chooser, CGoodsDocListDlg::kMonthId))
                ->setCurrentIndex(1);
            chooser->OnMonthChosen();
            ClickRow(chooser->GetList(), 0);
            ClickButton(chooser, 1);
        });
    // The file keeps no input tax apart by default: payables of the amount alone.
    EXPECT_EQ(Rows(doc), QStringList({"购进|1201|700|", "应付购货款|2202||700"}));
    EXPECT_EQ(doc->m_generatorSource.kind, 0);
    EXPECT_EQ(doc->m_generatorSource.linkText, QStringLiteral("000001"));
    ASSERT_EQ(app.LogRows().size(), logged + 1);
    EXPECT_EQ(app.LogRows().back().second, QStringLiteral("用凭证生成器生成凭证"));
    // One generation per voucher until it is saved.
    EXPECT_EQ(enabled(), 0);
    EXPECT_EQ(messages.Texts().size(), 1);

    ASSERT_TRUE(doc->DoFileSave());
    EXPECT_EQ(Letter("0002"), QStringLiteral("1"));
    EXPECT_EQ(Links("GdDir", "GNo='000001'"), QStringList{"03/0002"});
    EXPECT_EQ(Links("P3", "GNO='000001'"), (QStringList{"03/0002", "03/0002"}));
    EXPECT_EQ(Count(QStringLiteral("Select Count(*) From P0 Where TT='03' And CER='0002'")), 2);
    // A generated voucher takes no second generation.
    EXPECT_EQ(enabled(), 0);
}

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
