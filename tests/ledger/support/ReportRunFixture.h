#pragma once
// Report runs on the ledger: the year file 2007 of LedgerFixture with the accounts 1001, 1002 and
// 6001 and an opening balance of 800 on 1001, and reports of four cells in a row whose fetch and
// audit formulas a test gives, each opened as a new sub-table in its window, ready for F5 (the
// calculation) and F7 (the audit).

#include <QDir>
#include <QPushButton>

#include "report/BbDataType.h"
#include "report/document/VoduDoc.h"
#include "report/view/VoduView.h"
#include "tests/ledger/support/LedgerFixture.h"
#include "tests/support/DialogDriving.h"

class ReportRunFixture : public LedgerFixture {
public:
    // Another program posts a voucher line of 1000 on 1001 in July.
    static constexpr char kSave[] =
        "Insert Into P0(T,CER,RN,MRY,KNO,F,MY,NU,MK,TT,OPNO,LY,bz) "
        "Values('20070715','0099',1,'','1001',1,1000,0,'4','07','101','0','1')";
    // 1001's balance at the end of December: 800 from its opening, 1000 more for each save.
    static inline const QString kBalance = QStringLiteral("yjm(1001,12)");

protected:
    void SetUp() override {
        LedgerFixture::SetUp();
        for (const char* code : {"1001", "1002", "6001"})
            Db().Execute(QStringLiteral("Insert Into SUBT(KNO,NA,CLAS) Values('%1','科目',1)")
                             .arg(QLatin1String(code)));
        Db().Execute(
            QStringLiteral("Insert Into P0(T,CER,RN,MRY,KNO,F,MY,NU,MK,TT,OPNO,LY,bz) "
                           "Values('20070101','',0,'','1001',1,800,0,'4','01','101','0','0')"));
    }
    void TearDown() override {
        CloseReport();
        LedgerFixture::TearDown();
    }

    // A report of four cells in a row, whose fetch and audit formulas are given, saved with the
    // ledger's variables (#z the open year file) as "T.QXR"; then a new sub-table of it opened in
    // its window, whose first pane has the focus.
    CVoduView* OpenSubTable(const QStringList& fetches, const QStringList& audits) {
        CloseReport();
        CVoduData data;
        data.nColNum = 4;
        data.nRowNum = 1;
        data.SizeArrays();
        for (int i = 0; i < 4; ++i)
            data.cellText[i] = CVoduData::SetLayer(
                CVoduData::SetLayer(QString(), 1, fetches.value(i)), 2, audits.value(i));
        for (CIntPair& format : data.cellNumFmt) format = {0, 2};
        Ledger().GetDefaultVariables(data.variables);
        const QString mother = app.Folder() + QStringLiteral("/T.QXR");
        EXPECT_TRUE(data.SaveFile(mother));
        QDir(app.Folder()).mkpath(QStringLiteral("T"));
        auto* reports = dynamic_cast<CBbDataType*>(app.FindDataType(3));
        EXPECT_NE(reports, nullptr);
        if (!reports) return nullptr;
        ++subTables;
        doc = dynamic_cast<CVoduDoc*>(
            reports->OpenReport(app.Folder() + QStringLiteral("/T/%1.BSJ").arg(subTables), false,
                                -1, QString(), false));
        EXPECT_NE(doc, nullptr);
        if (!doc) return nullptr;
        EXPECT_EQ(doc->bSubTable, 1);
        auto* frame = doc->GetFrames().front();
        frame->resize(600, 300);
        ShowActive(frame);
        auto* view = qobject_cast<CVoduView*>(doc->GetViews().front());
        view->setFocus();
        return view;
    }
    // The values of the sub-table's four cells.
    QStringList Values() const {
        QStringList values;
        for (int column = 0; column < 4; ++column) values << doc->GetCellLayer(column, 0, 3);
        return values;
    }

    CVoduDoc* doc = nullptr;
    int subTables = 0;

private:
    void CloseReport() {
        if (doc)
            for (auto* frame : doc->GetFrames()) frame->CloseWithoutAsking();
        doc = nullptr;
    }
};

// The text of a dialog's button.
inline QString ButtonText(QWidget* dialog, int id) {
    return qobject_cast<QPushButton*>(Control(dialog, id))->text();
}
