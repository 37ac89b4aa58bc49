// The balance comparison (template 110): ledger balances beside the business data file's for the
// related codes, grouped per account, the head note, the hidden difference column, and a data
// set that cannot be opened or is of another layout.

#include "business/comparison/PzMakerMyDoc.h"
#include "business/generator/dialogs/GeneratorRefusals.h"
#include "tests/business/support/BusinessDataFile.h"
#include "tests/support/Screenshots.h"

using namespace platform::app;

namespace {

class BalanceComparison : public BusinessFixture {
protected:
    void SetUp() override {
        BusinessFixture::SetUp();
        InstallBalanceComparison();
        Db().Execute(
            QStringLiteral("Insert Into Subt(KNO,NA,CLAS,OP,FZ,FZN,DL,DLF,DLW) "
                           "Values('1243','库存商品','1','0','0','','0',0,0)"));
        // Ledger: 400 reviewed up to March; a later month and an unreviewed line do not count.
        for (const char* values : {"'1243',1,300,'4','02'", "'1243',1,100,'4','03'",
                                   "'1243',1,999,'4','04'", "'1243',1,999,'1','03'"})
            Db().Execute(QStringLiteral("Insert Into P0(KNO,F,MY,MK,TT) Values(%1)")
                             .arg(QLatin1String(values)));
        // Business data: 100, 200 and 50 for the three related items up to March.
        Data().Execute(QStringLiteral("Delete From P3"));
        for (const char* values : {"'01','1-1','03',100", "'01','1-2','02',200", "'02','2','01',50",
                                   "'02','2','04',999", "'01','1-1','',999"})
            Data().Execute(QStringLiteral("Insert Into P3(CNO,KNO,TT,F,MY) Values(%1)")
                               .arg(QString::fromLatin1(values)
                                        .replace(QLatin1String(",999"), QLatin1String(",1,999"))
                                        .replace(QLatin1String(",100"), QLatin1String(",1,100"))
                                        .replace(QLatin1String(",200"), QLatin1String(",1,200"))
                                        .replace(QLatin1String(",50"), QLatin1String(",1,50"))));
        auto generator = Generator();
        for (const CRelationRow& row : {CRelationRow{"1243", "01", "1-1", "", "", ""},
                                        CRelationRow{"1243", "01", "1-2", "", "", ""},
                                        CRelationRow{"1243", "02", "", "", "", ""}})
            ASSERT_EQ(generator->InsertRelation(0, 0, row), 1);
    }
    void TearDown() override {
        CPzMakerMyDoc::SetQueryDialog({});
        BusinessFixture::TearDown();
    }
    // The query dialog answers data set 0, the category and the month, opening the data set
    // unless told otherwise.
    void Answer(int category, int month, bool open = true) {
        CPzMakerMyDoc::SetQueryDialog([=](CVoucherGenerator& generator, int& dataSet, int& rn,
                                          int& m, std::unique_ptr<platform::db::Database>& db) {
            dataSet = 0;
            rn = category;
            m = month;
            db.reset();
            if (open) {
                generator.OpenDataSet(0, &db);
                SayGeneratorRefusals(generator);  // as dialog 946 says it
            }
            return IDOK;
        });
    }
    CPzMakerMyDoc* Open() {
        return dynamic_cast<CPzMakerMyDoc*>(Ledger().OpenForm(110, 0, CTextArray()));
    }
    static QStringList Rows(const CPzMakerMyDoc& doc) {
        QStringList rows;
        for (int r = 0; r < doc.GetRowCount(); ++r) {
            QStringList cells;
            for (int p = 0; p < 6; ++p) cells << doc.m_rows[r].GetAt(p).trimmed();
            rows << cells.join(u'|');
        }
        return rows;
    }
};

TEST_F(BalanceComparison, RowsOfOneAccountShowTheDifferenceAgainstTheirSum) {
    Answer(0, 3);
    CPzMakerMyDoc* doc = Open();
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(Rows(*doc),
              (QStringList{"1243|库存商品|01_1-1|400|100|50", "||01_1-2||200|", "||02_全部||50|"}));
    EXPECT_EQ(doc->m_params.GetAt(1), QStringLiteral("0"));
    EXPECT_EQ(doc->m_params.GetAt(2), QStringLiteral("3"));
    auto* view = dynamic_cast<CPzMakerMyView*>(doc->GetViews().front());
    ASSERT_NE(view, nullptr);
    FormHeadNoteRecord note;
    note.sNote = QStringLiteral("时间");
    view->FillNoteText(note);
    EXPECT_EQ(note.sWords, QStringLiteral("2007年 3月末"));
    view->window()->resize(900, 300);
    ExpectScreenshot(view->window(), QStringLiteral("balance_comparison_110"));

    // With the difference hidden the groups still clear their repeated accounts.
    doc->m_structure.m_columns[5].nType = 32;
    doc->LoadRows();
    EXPECT_EQ(Rows(*doc).mid(0, 2),
              (QStringList{"1243|库存商品|01_1-1|400|100|", "||01_1-2||200|"}));
}

TEST_F(BalanceComparison, ADataSetThatCannotBeOpenedOpensNoDocument) {
    Answer(0, 3, false);
    EXPECT_EQ(Open(), nullptr);
    EXPECT_EQ(messages.Texts(), QStringList{"打开关联数据文件失败！"});
}

TEST_F(BalanceComparison, ADataSetOfAnotherLayoutIsToldWhatItLacksAndOpensNoDocument) {
    Data().Execute(QStringLiteral("Alter Table P3 Rename Column MY To MY2"));
    Answer(0, 3);
    EXPECT_EQ(Open(), nullptr);
    EXPECT_EQ(
        messages.Texts(),
        QStringList({QStringLiteral("关联数据文件“%1”中数据表P3缺少字段：MY").arg(DataFilePath()),
                     QStringLiteral("打开关联数据文件失败！")}));
}

}  // namespace
