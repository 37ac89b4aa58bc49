#pragma once
// The fixture of the voucher window's command tests: a second operator (109), the direct
// printouts in a folder of the test, vouchers stored balanced, the notes as drawn, printing to a
// PDF read back as texts, and entries and currencies for the exchange gain and loss.

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include "forms/FormsCommands.h"
#include "forms/templates/InstalledDocuments.h"
#include "ledger/voucherdoc/model/ExchangeGainLoss.h"
#include "platform/print/PrintCommands.h"
#include "platform/print/PrintTargets.h"
#include "tests/ledger/voucherdoc/VoucherDocFixture.h"
#include "tests/support/CommandDriving.h"
#include "tests/ui/print/PdfProbe.h"

class VoucherCommandsTest : public VoucherDocFixture {
protected:
    void SetUp() override {
        VoucherDocFixture::SetUp();
        Db().Execute(QStringLiteral("Insert Into OPR(OPNO,NA,PSD) Values('109','他人','')"));
        platform::print::SetDirectPrintFolder(printed.path());
    }
    void TearDown() override {
        platform::print::SetDirectPrintFolder(QString());
        InstallDocument(102, {}, {});
        VoucherDocFixture::TearDown();
    }
    // Clicks into the number note: the cursor goes there as a person puts it.
    void ClickNumberNote(Doc* doc) {
        int row = 0, position = 0;
        bool foot = false;
        ASSERT_TRUE(doc->FindNote(QStringLiteral("凭证号"), row, position, foot));
        const QString region = foot ? QStringLiteral("FOOT") : QStringLiteral("HEAD");
        CQvzwpzView* view = View(doc);
        FormDC dc;
        dc.firstRow = view->GetScrollRow();
        const QPoint inside(view->GetColumnX(position, false, region, row) + 3,
                            view->GetRowY(row, dc, region) + 3);
        QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, inside);
        ASSERT_EQ(view->m_current.region, region);
        ASSERT_EQ(view->m_current.row, row);
        ASSERT_EQ(view->m_current.column, position);
    }
    void StoreBalanced(const QString& number, const QString& preparer) {
        Store(number, {{"付款", "1001", 1, 100, 0, ""}, {"付款", "5101", -1, 100, 0, ""}},
              preparer);
    }
    QString Reviewer() { return app.GetSession().GetOperatorName() + QStringLiteral("(101)"); }
    QString NoteAsDrawn(Doc* doc, const QString& name) {
        FormHeadNoteRecord note;
        note.sNote = name;
        View(doc)->FillNoteText(note);
        return note.sWords;
    }
    // Prints the voucher shown to a PDF through the File menu's 打印 or 套打 and gives each page's
    // text without blanks.
    QStringList Print(Doc* doc, const QString& name, bool onForms = false) {
        const QString pdf = printed.filePath(name);
        platform::print::ScriptedPrintTargets targets;
        targets.PrintToPdf(pdf);
        CQvMainFrm* main = app.GetQvMainFrm();
        EXPECT_EQ(main->GetActiveChildFrame(), View(doc)->GetParentFrame());
        EXPECT_TRUE(
            PressCommand(main, onForms ? forms::ID_PRINT_ON_FORM : platform::print::ID_FILE_PRINT));
        QStringList pages = PdfPageTexts(pdf);
        for (QString& page : pages) page.remove(QRegularExpression(QStringLiteral("\\s")));
        return pages;
    }
    void Entry(const char* month, const char* account, int f, double amount, double foreign,
               const char* mark = "4") {
        Db().Execute(QStringLiteral("Insert Into P0(T,CER,RN,MRY,KNO,F,MY,NU,MK,TT) Values("
                                    "'2007%110','0001',1,'x','%2',%3,%4,%5,'%6','%1')")
                         .arg(QLatin1String(month), QLatin1String(account))
                         .arg(f)
                         .arg(amount, 0, 'f', 6)
                         .arg(foreign, 0, 'f', 6)
                         .arg(QLatin1String(mark)));
    }
    QStringList GainLoss(const QString& month = QStringLiteral("03")) {
        CVoucherLineArray lines;
        ComputeExchangeGainLoss(month, lines, Db());
        QStringList texts;
        for (int i = 0; i < lines.GetSize(); ++i)
            texts << QStringLiteral("%1|%2|%3|%4")
                         .arg(lines[i].KNO)
                         .arg(lines[i].F)
                         .arg(lines[i].MY, 0, 'f', 2)
                         .arg(lines[i].MRY);
        return texts;
    }
    // Two more accounts in dollars and one in euros; both currencies book their differences on
    // 5501.
    void SetUpCurrencies() {
        for (const char* row : {"'1002-3','美元二','2','USD'", "'1002-4','欧元户','2','EUR'",
                                "'5501','汇兑损益','0',''"})
            Db().Execute(QStringLiteral("Insert Into SUBT(KNO,NA,FZ,FZN,CLAS,OP) Values(%1,2,'0')")
                             .arg(QString::fromUtf8(row)));
        ASSERT_EQ(ModifyCurrency("USD", ThreeTextRecord("USD", "美元", "5501"), Db()), 1);
        ASSERT_EQ(InsertCurrency(ThreeTextRecord("EUR", "欧元", "5501"), Db()), 1);
        ASSERT_EQ(InsertExchangeRate("USD", {"20070331", 100, 685}, Db()), 1);
        ASSERT_EQ(InsertExchangeRate("EUR", {"20070101", 100, 900}, Db()), 1);
        Db().Execute(QStringLiteral("Delete From P0"));
    }

    QTemporaryDir printed;
};
