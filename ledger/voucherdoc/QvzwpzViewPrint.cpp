// How the voucher view draws and prints: the operator notes, the number printed as one piece with
// the page count, the total row with the debit and credit totals and their difference, and the
// printing of every chosen voucher.

#include <QPainter>
#include <QPen>
#include <cmath>

#include "core/text/NumberFormat.h"
#include "core/text/NumberText.h"
#include "forms/view/FormRegions.h"
#include "ledger/voucherdoc/QvzwpzDoc.h"
#include "ledger/voucherdoc/QvzwpzView.h"
#include "platform/print/PrintCommands.h"
#include "ui/print/ColorRef.h"

namespace {

const QString kVoucherNumberNote = QStringLiteral("凭证号");
// The size of m_chosen is divided by this to count the chosen vouchers: a size of 14 gives two,
// and a remainder shorter than one key is dropped.
constexpr int kPrintKeyLength = 7;

QString Amount(double value) {
    return FormatNumber(value, 0, 2, 2);
}

}  // namespace

void CQvzwpzView::DrawNotes(FormDC& dc) {
    CQvzwpzDoc* doc = VoucherDocument();
    if (!doc) return CForthView::DrawNotes(dc);
    int pages = 1, page = 1;
    const int lines = GetLinesPerPage(dc.printing);
    // Both divisions need a positive line count; without one the voucher counts as page 1 of 1.
    // The page count rounds up: 25 rows at 10 lines give (25 + 9) / 10 = 3, and a first visible
    // row of 10 gives page 2.
    if (lines > 0) {
        pages = (m_textRows + lines - 1) / lines;
        page = GetFirstVisibleRow(dc) / lines + 1;
    }
    QString number;
    doc->GetNoteText(kVoucherNumberNote, number);
    for (const FormHeadNoteRecord& stored : m_structure.m_notes) {
        // The words are changed on a copy, so expanded macros and the number stay out of the
        // stored structure and the next page starts from the original text.
        FormHeadNoteRecord note = stored;
        ExpandPageMacros(dc, note);
        FillNoteText(note);
        // In print the note 凭证号前导 takes over the number, as in 第0012(2/3)号, so the other two notes
        // are skipped. This follows FillNoteText because it replaces the words found there.
        if (dc.printing) {
            if (note.sNote == kVoucherNumberNote || note.sNote == u"凭证号后缀") continue;
            if (note.sNote == u"凭证号前导") {
                note.sWords = QStringLiteral("第") + number;
                if (pages > 1) note.sWords += QStringLiteral("(%1/%2)").arg(page).arg(pages);
                note.sWords += u'号';
            }
        }
        if (note.sWords.isEmpty() || note.bIsSystem) continue;
        if (IsPrintingOnForm(dc) && !note.bIsUse) continue;
        DrawNoteText(note.nRow, (note.nColPecent % 100) * 10, dc, note.sWords,
                     QStringLiteral("PERCENT"), note.bIsTail ? kFoot : kHead, 0);
    }
}

void CQvzwpzView::SumAmounts(double& debit, double& credit, const FormDC& dc) {
    debit = credit = 0;
    CQvzwpzDoc* doc = VoucherDocument();
    if (!doc) return;
    const int debitCell = doc->GetShownColumnIndex(CQvzwpzDoc::kDebitField);
    const int creditCell = doc->GetShownColumnIndex(CQvzwpzDoc::kCreditField);
    int first = 0, end = doc->GetRowCount();
    if (dc.printing) {
        // Printing stops at the last row of the current page. With bPageSums that page is summed
        // alone, otherwise everything up to its end: on the second page of 25 rows at 10 lines,
        // rows 10 to 19 or 0 to 19.
        first = doc->m_entry.bPageSums ? dc.firstRow : 0;
        end = std::min(end, dc.firstRow + std::max(GetLinesPerPage(true), 0));
    }
    for (int r = std::max(first, 0); r < end; ++r) {
        if (debitCell >= 0) debit += VoucherCellValue(doc->m_rows[r].GetAt(debitCell));
        if (creditCell >= 0) credit += VoucherCellValue(doc->m_rows[r].GetAt(creditCell));
    }
}

void CQvzwpzView::DrawTotalRowFrame(FormDC& dc) {
    CQvzwpzDoc* doc = VoucherDocument();
    if (!doc) return;
    const int account = doc->GetShownColumnIndex(CQvzwpzDoc::kAccountField);
    if (account >= 0)
        DrawNoteText(0, account, dc, QStringLiteral("合      计"), QStringLiteral("MID"), kFormFoot,
                     0);
    dc.painter->save();
    dc.painter->setPen(
        QPen(ColorOfColorRef(m_style.FormLine), dc.printing ? PrintLineWidth() : 1, Qt::SolidLine));
    for (int field : {CQvzwpzDoc::kAccountField, CQvzwpzDoc::kDebitField, CQvzwpzDoc::kCreditField})
        DrawTotalRowColumnLines(doc->GetShownColumnIndex(field), dc);
    dc.painter->restore();
}

void CQvzwpzView::DrawTotalRow(FormDC& dc) {
    CQvzwpzDoc* doc = VoucherDocument();
    if (!doc) return;
    double debit = 0, credit = 0;
    SumAmounts(debit, credit, dc);
    const double difference = debit - credit;
    const int memo = doc->GetShownColumnIndex(CQvzwpzDoc::kMemoField);
    // The tolerance hides the residue of adding doubles but lets a cent through. A page can show a
    // difference although the whole voucher balances, for example with a debit of 100 on page 1
    // and its credit on page 2.
    if (memo >= 0 && std::fabs(difference) > 0.001)
        DrawNoteText(0, memo, dc, QStringLiteral("借-贷=") + Amount(difference),
                     QStringLiteral("MID"), kFormFoot, 0);
    const int debitCell = doc->GetShownColumnIndex(CQvzwpzDoc::kDebitField);
    const int creditCell = doc->GetShownColumnIndex(CQvzwpzDoc::kCreditField);
    if (debitCell >= 0)
        DrawNoteText(0, debitCell, dc, Amount(debit), QStringLiteral("RIGHT"), kFormFoot, 0);
    if (creditCell >= 0)
        DrawNoteText(0, creditCell, dc, Amount(credit), QStringLiteral("RIGHT"), kFormFoot, 0);
}

void CQvzwpzView::PrintChosenVouchers(bool onForms) {
    CQvzwpzDoc* doc = VoucherDocument();
    if (!doc) return;
    const int count = int(doc->m_chosen.size()) / kPrintKeyLength;
    if (count <= 0) return;
    SetDirectPrint(true);
    // Each pass prints the voucher the view holds and then steps, so the first chosen one has to
    // be current on entry; the last pass steps as well.
    for (int i = 0; i < count; ++i) {
        if (onForms)
            OnFilePrintOnForm();
        else
            OnFilePrint(platform::print::ID_FILE_PRINT);
        StepVoucher(true);
    }
    SetDirectPrint(false);
    update();
}
