/*
 * Seeds the chart and the entries by SQL, then opens the book through the ledger with a callback
 * standing in for the query dialog. SetUp registers TestBookView for the book's template, which is
 * why View can cast to it. The line count, the print log and the dialog callbacks are static: they
 * outlive a test, so SetUp resets the first two and TearDown the callbacks. Add accounts and lines
 * before opening the book that is to show them.
 */
#pragma once
// The account book's test fixture: a chart and entries written straight into the year file, the
// book opened from template 102 with the conditions a test gives, and readers of its rows,
// columns and head words. The book view counts its printed pages' lines as the test sets them.

#include <QStringList>
#include <functional>

#include "books/accountbook/ZwSanLDoc.h"
#include "books/accountbook/ZwSanLView.h"
#include "forms/templates/InstalledDocuments.h"
#include "platform/print/PrintLoop.h"
#include "tests/ledger/support/LedgerFixture.h"

// The book view with the printed page's line count set by the test.
class TestBookView : public CZwSanLView {
public:
    // The test's count applies to printing only; on screen, or while the count is negative, the
    // view's own count holds.
    int GetLinesPerPage(bool printing) override {
        return printing && printedLines >= 0 ? printedLines
                                             : CZwSanLView::GetLinesPerPage(printing);
    }
    // Logs account, title, format and row count joined by "|" before the base class prepares, so
    // the entry shows the document as it stood when that print began.
    bool OnPreparePrinting(platform::print::PrintInfo& info) override {
        CZwSanLDoc* doc = dynamic_cast<CZwSanLDoc*>(GetFormDocument());
        printed.push_back(doc->m_accountCode + u'|' + doc->m_structure.m_sTitle + u'|' +
                          QString::number(doc->Format()) + u'|' +
                          QString::number(doc->GetRowCount()));
        return CZwSanLView::OnPreparePrinting(info);
    }
    static inline int printedLines = -1;
    static inline QStringList printed;
};

// The voucher document stand-in: records the parameters it was opened with.
class VoucherStandIn : public CQvDoc {
public:
    // Each opening replaces the texts kept, so only the parameters of the last one can be read.
    bool ApplyParameters(CTextArray params) override {
        opened = params.Texts();
        return true;
    }
    static inline QStringList opened;
};

class AccountBook : public LedgerFixture {
protected:
    void SetUp() override {
        LedgerFixture::SetUp();
        InstallDocument(
            CZwSanLDoc::kTemplateNo, [] { return new CZwSanLDoc; },
            [] { return new TestBookView; });
        TestBookView::printedLines = -1;
        TestBookView::printed.clear();
        Db().Execute(QStringLiteral("Delete From SUBT"));
        Db().Execute(QStringLiteral("Delete From P0"));
    }
    void TearDown() override {
        // The callbacks may hold references to a finished test's local variables, so they are
        // dropped before the next test can call them.
        CZwSanLDoc::SetQueryDialog({});
        CZwSanLView::SetManyAccountsDialog({});
        LedgerFixture::TearDown();
    }

    // The class is the level in the chart, counted from the hyphens: 161 gives 1 and 161-01-02
    // gives 3.
    void Account(const QString& code, const QString& name, const char* fz = "0",
                 const char* fzn = "", int dlf = 0, int dlw = 0) {
        Db().Execute(QStringLiteral("Insert Into SUBT(KNO,NA,CLAS,OP,FZ,FZN,DL,DLF,DLW,K0,K1,DW) "
                                    "Values('%1','%2',%3,'0','%4','%5','0',%6,%7,'','','')")
                         .arg(code, name)
                         .arg(code.count(u'-') + 1)
                         .arg(QLatin1String(fz), QString::fromUtf8(fzn))
                         .arg(dlf)
                         .arg(dlw));
    }
    // The month in TT is cut from characters 5 and 6 of the date, so the date must be written as
    // 20070315, which gives 03. Amounts and quantities keep six decimals.
    void Line(const QString& date, const QString& cer, const QString& code, int f, double my,
              double nu = 0, const char* mk = "4", const QString& memo = {}) {
        Db().Execute(
            QStringLiteral("Insert Into P0(T,CER,RN,MRY,KNO,F,MY,NU,MK,TT,OPNO,LY,bz) "
                           "Values('%1','%2',1,'%8','%3',%4,%5,%6,'%9','%7','101','0','0')")
                .arg(date, cer, code)
                .arg(f)
                .arg(QString::number(my, 'f', 6), QString::number(nu, 'f', 6))
                .arg(date.mid(4, 2), memo, QLatin1String(mk)));
    }

    // Returning true confirms the query. The callback stays installed until the next Open or
    // TearDown, so whatever the conditions capture by reference must live that long.
    CZwSanLDoc* Open(std::function<void(CZwSanLDoc&)> conditions) {
        CZwSanLDoc::SetQueryDialog([conditions](CZwSanLDoc& doc) {
            conditions(doc);
            return true;
        });
        return dynamic_cast<CZwSanLDoc*>(Ledger().OpenForm(102, 0, CTextArray()));
    }
    // Captures by value because the stored callback outlives this call.
    CZwSanLDoc* OpenAccount(const QString& code, int multiColumn = 0) {
        return Open([code, multiColumn](CZwSanLDoc& d) {
            d.m_accountCode = code;
            d.m_multiColumnOption = multiColumn;
        });
    }
    static TestBookView* View(CZwSanLDoc& doc) {
        return dynamic_cast<TestBookView*>(doc.GetViews().front());
    }
    // The shown cells of a row joined by "|".
    static QString Row(const CZwSanLDoc& doc, int r) {
        QStringList cells;
        for (int p = 0; p < doc.m_nShownColumns; ++p) cells << doc.m_rows[r].GetAt(p);
        return cells.join(u'|');
    }
    // Rows hold their cells by shown position, not by field number, so the field is translated
    // first. A column not shown gives "<hidden>", which keeps it apart from an empty cell.
    static QString Cell(const CZwSanLDoc& doc, int r, int field) {
        const int p = doc.GetShownColumnIndex(field);
        return p < 0 ? QStringLiteral("<hidden>") : doc.m_rows[r].GetAt(p);
    }
    static QStringList HeadWords(const CZwSanLDoc& doc) {
        QStringList words;
        for (const FormHeadCellRecord& cell : doc.m_structure.m_headCells) words << cell.sWords;
        return words;
    }
    static QStringList ColumnTitles(const CZwSanLDoc& doc) {
        QStringList titles;
        // A shown position leads through m_shownColumns to the column's definition; the title is
        // the part of its formula before the first slash.
        for (int p = 0; p < doc.m_nShownColumns; ++p)
            titles << doc.m_structure.m_columns[doc.m_shownColumns[p]].sFormula.section(u'/', 0, 0);
        return titles;
    }
    // The row whose memo (without blanks) is the text; -1 when none.
    static int FindMemo(const CZwSanLDoc& doc, const QString& memo) {
        // Blanks are removed from the row's memo but not from the argument, so pass 期初余额 to find 期
        // 初 余 额. The first match wins, and with the memo column hidden the result is -1.
        for (int r = 0; r < doc.GetRowCount(); ++r)
            if (Cell(doc, r, 6).remove(u' ') == memo) return r;
        return -1;
    }
};
