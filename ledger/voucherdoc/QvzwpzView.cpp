/*
 * Turns typing and cursor movement in the voucher grid into consistent rows, and decides what may
 * be typed and how cells are painted. CanEditCell is the gate. A typed cell goes to OnCellEdited,
 * which sends account codes to OnAccountEdited and quantities, prices and amounts to
 * OnAmountEdited. Leaving an account cell only sets m_switchPending; the next OnEnterCell then
 * lets SwitchVoucherLayout rebuild the grid. Rows, flags and extra cells live in the document, and
 * an extra cell's index is counted from m_nShownColumns, so it moves with the layout.
 */
#include "ledger/voucherdoc/QvzwpzView.h"

#include <QApplication>
#include <QListWidget>
#include <cmath>

#include "core/text/NumberFormat.h"
#include "core/text/NumberText.h"
#include "forms/view/FormRegions.h"
#include "ledger/accounts/ZwSubt.h"
#include "ledger/accounts/dialogs/AccountInfoBox.h"
#include "ledger/currencies/CurrencyStore.h"
#include "ledger/voucherdoc/QvzwpzDoc.h"
#include "ledger/vouchers/VoucherStore.h"

namespace {

constexpr int kBlue = 0xFF0000;  // RGB(0, 0, 255) as a colour reference
// Quantities and amounts this close to zero count as none, which also keeps the price division in
// OnAmountEdited away from a zero divisor.
constexpr double kThreshold = 0.0000001;

// Grouping commas are taken out, so the cell holds a plain number that can be edited as it stands.
QString NumberCell(double value, int maxDecimals) {
    return FormatNumber(value, 0, 0, maxDecimals).remove(u',');
}

}  // namespace

// Null when the view has no document or one of another type, so callers test the result before
// using it.
CQvzwpzDoc* CQvzwpzView::VoucherDocument() const {
    return dynamic_cast<CQvzwpzDoc*>(GetDocument());
}

// Only a new voucher (open mode 0) gets its cursor moved. SwitchVoucherLayout calls the base
// version directly, so a rebuild while typing neither moves the cursor nor resets these flags.
void CQvzwpzView::SetupLayout() {
    m_generatorInserting = false;
    m_switchPending = false;
    m_formFootRows = 1;
    CForthView::SetupLayout();
    CQvzwpzDoc* doc = VoucherDocument();
    if (!doc || doc->m_bOpenMode != 0) return;
    // A new voucher starts at its number, wherever the layout put that note.
    int row = 0, position = 0;
    bool foot = false;
    if (!doc->FindNote(QStringLiteral("凭证号"), row, position, foot)) return;
    m_current.row = row;
    m_current.column = position;
    m_current.caret = 0;
    m_current.region = foot ? kFoot : kHead;
    // With the anchor on the cursor the selection is one cell; OnCellEdited compares the two to
    // recognise whole rows.
    m_anchor = m_current;
}

// The base class fills everything in first, then only the type of head and foot notes is replaced:
// digits for the date parts and the attachment count, and for the others, the voucher number
// included, text without | [ ] ' and ". Grid cells keep the type the base class gave.
void CQvzwpzView::GetCellText(int row, int column, const QString& region, QString& text,
                              QString& type, int& editWidth, int& decimals, int forEditing) {
    CForthView::GetCellText(row, column, region, text, type, editWidth, decimals, forEditing);
    if (region == kText) return;
    CQvzwpzDoc* doc = VoucherDocument();
    if (!doc) return;
    const CLongArrayArray& indexes =
        region == kHead ? doc->m_headNoteIndexes : doc->m_footNoteIndexes;
    if (row < 0 || row >= indexes.size() || column < 0 || column >= indexes[row].GetSize()) return;
    const QString& name = doc->m_structure.m_notes[indexes[row][column]].sNote;
    if (name == u"制证年" || name == u"制证月" || name == u"制证日" || name == u"附件数")
        type = QStringLiteral("STRING DIGIT");
    else
        type = QStringLiteral("STRING NOT |[]'\"");
}

// The tests run from the widest permission to the narrowest. For example, a row on a generator
// account with a debit of 500 lets only its memo be typed. Without amounts the same row still lets
// its account be replaced, but takes no debit until the account is a free one.
bool CQvzwpzView::CanEditCell(int row, int column, const QString& region) {
    if (region != kText) return true;
    CQvzwpzDoc* doc = VoucherDocument();
    if (!doc) return false;
    const int field = FieldOf(column);
    // The account name and the other shown-only columns are never typed, not even by the
    // generator: typing them would wipe what the account filled in.
    if (field >= 3 && field <= 9) return false;
    if (field == CQvzwpzDoc::kMemoField || m_generatorInserting) return true;
    // Cell gives an empty code for a hidden column, and an empty code counts as free, so without
    // this test every amount would be open.
    if (doc->GetShownColumnIndex(CQvzwpzDoc::kAccountField) < 0) return false;
    const bool hasValue = RowHasAmounts(row);
    const QString code = doc->Cell(row, CQvzwpzDoc::kAccountField);
    if (field != CQvzwpzDoc::kAccountField) return doc->IsAccountFreeForEntry(code);
    return !hasValue || doc->IsAccountFreeForEntry(code);
}

// Among the notes only the voucher number is handled: it is normalized and written back over what
// was typed. In the grid, a memo needs no follow-up and falls through both branches.
void CQvzwpzView::OnCellEdited(const QString& text, int row, int column, const QString& region) {
    CQvzwpzDoc* doc = VoucherDocument();
    if (!doc) return;
    if (region != kText) {
        const CLongArrayArray& indexes =
            region == kHead ? doc->m_headNoteIndexes : doc->m_footNoteIndexes;
        if (row < 0 || row >= indexes.size() || column < 0 || column >= indexes[row].GetSize())
            return;
        if (doc->m_structure.m_notes[indexes[row][column]].sNote != u"凭证号") return;
        QString number = text;
        if (doc->m_pDatabase) NormalizeVoucherNumber(number, *doc->m_pDatabase);
        doc->SetCellText(row, column, region, number);
        return;
    }
    const int field = FieldOf(column);
    if (field == CQvzwpzDoc::kAccountField) {
        // An account tied to the generator may head a row without amounts; a row with amounts
        // does not take it.
        const bool wholeRows = std::abs(m_anchor.column - m_current.column) == m_columns - 1;
        // The test is skipped for the generator's own insertions and for a selection reaching from
        // the first column to the last: with five columns, anchor 0 and cursor 4 differ by 4.
        if (!m_generatorInserting && !wholeRows && RowHasAmounts(row) &&
            !doc->IsAccountFreeForEntry(text)) {
            doc->SetCell(row, CQvzwpzDoc::kAccountField, QString());
            RedrawCell(row, column);
            return;
        }
        OnAccountEdited(text, row, column);
    } else if (field >= 10 && field <= 49) {
        // The totals come after the row is settled, because one edit may also change the opposite
        // amount.
        OnAmountEdited(text, row, column);
        RefreshTotalRow();
    }
}

// Looks the code up and refreshes what depends on it: the kind, the name and the cell's flag. An
// unknown code is kept as typed and marked, not rejected.
void CQvzwpzView::OnAccountEdited(const QString& code, int row, int column) {
    CQvzwpzDoc* doc = VoucherDocument();
    if (!doc || !doc->m_pDatabase || row < 0 || row >= doc->GetRowCount()) return;
    CZwSubt account(1);
    account.SetCode(code);
    QString fullName;
    CTextArray codes, names;
    const int subtree = account.GetFullName(*doc->m_pDatabase, fullName, codes, names);
    QString kind;
    if (subtree > 0 && account.LoadFirst(*doc->m_pDatabase, CQvData::kWhereKey, false) > 0)
        kind = account.Text(CZwSubt::kFz).trimmed();
    const int extra = doc->m_nShownColumns;
    // Written even when empty, so the kind of the previous account does not linger and make
    // OnEnterCell fetch an exchange rate. With five shown columns the kind is at index 6.
    doc->m_rows[row].SetAtGrow(extra + CQvzwpzDoc::kKindCell, kind);
    QString& flags = doc->m_rowFlags[row];
    if (column < flags.size()) {
        // Only a lookup result of exactly 1 is ordinary. Any other result for a non-empty code
        // beeps and sets the flag that GetCellTextColor paints blue; an emptied cell clears it.
        const bool strange = subtree != 1 && !code.isEmpty();
        if (strange) QApplication::beep();
        flags[column] = strange ? u'1' : u'0';
    }
    const int nameColumn = doc->GetShownColumnIndex(CQvzwpzDoc::kNameField);
    if (nameColumn >= 0) {
        doc->m_rows[row].SetAtGrow(nameColumn, fullName);
        RedrawCell(row, nameColumn);
    } else {
        // DrawCellCustom takes the name from here while its column is hidden.
        doc->m_rows[row].SetAtGrow(extra + CQvzwpzDoc::kNameCell, fullName);
    }
    RedrawCell(row, column);
}

// Keeps quantity, price and amount in step after one of them is typed. With quantity 10, a debit
// of 250 gives price 25; typing price 30 then makes the debit 300; typing quantity 20 keeps the
// 300 and makes the price 15. The order matters: the opposite amount is cleared before the price
// is derived from what remains.
void CQvzwpzView::OnAmountEdited(const QString& text, int row, int column) {
    CQvzwpzDoc* doc = VoucherDocument();
    if (!doc || row < 0 || row >= doc->GetRowCount()) return;
    const int edited = FieldOf(column);
    // The edited field is taken from the typed text and the others from their cells; a hidden
    // field counts as 0.
    const auto value = [&](int field) {
        if (doc->GetShownColumnIndex(field) < 0) return 0.0;
        return VoucherCellValue(field == edited ? text : doc->Cell(row, field));
    };
    // Writes straight into the row and not through OnCellEdited, so a derived value does not set
    // off another round of derivation.
    const auto write = [&](int field, double number, int decimals) {
        const int position = doc->GetShownColumnIndex(field);
        if (position < 0) return;
        doc->m_rows[row].SetAtGrow(position, NumberCell(number, decimals));
        RedrawCell(row, position);
    };
    const bool debitShown = doc->GetShownColumnIndex(CQvzwpzDoc::kDebitField) >= 0;
    const bool creditShown = doc->GetShownColumnIndex(CQvzwpzDoc::kCreditField) >= 0;
    const bool priceShown = doc->GetShownColumnIndex(CQvzwpzDoc::kPriceField) >= 0;
    double q = value(CQvzwpzDoc::kQuantityField);
    double p = value(CQvzwpzDoc::kPriceField);
    double d = value(CQvzwpzDoc::kDebitField);
    double c = value(CQvzwpzDoc::kCreditField);
    if (p < 0) {
        p = -p;
        write(CQvzwpzDoc::kPriceField, p, 6);
    }
    // A row carries a debit or a credit, not both. Typing 0 leaves the other side alone, so
    // clearing an empty debit does not wipe a credit.
    if (edited == CQvzwpzDoc::kDebitField && creditShown && std::fabs(d) > kThreshold) {
        c = 0;
        write(CQvzwpzDoc::kCreditField, 0, 2);
    }
    if (edited == CQvzwpzDoc::kCreditField && debitShown && std::fabs(c) > kThreshold) {
        d = 0;
        write(CQvzwpzDoc::kDebitField, 0, 2);
    }
    bool priceFromAmount = false;
    if ((edited == CQvzwpzDoc::kQuantityField || edited == CQvzwpzDoc::kDebitField ||
         edited == CQvzwpzDoc::kCreditField) &&
        priceShown && std::fabs(q) > kThreshold) {
        // The debit is used when there is one, otherwise the credit. A credit of 120 with quantity
        // -10 gives -12, which is shown as 0.
        p = (std::fabs(d) > kThreshold ? d : c) / q;
        if (p < 0) p = 0;
        write(CQvzwpzDoc::kPriceField, p, 6);
        priceFromAmount = true;
    }
    // A typed quantity keeps the amount: the price was just taken from it (and a negative
    // amount, whose price shows 0, must not become 0 itself).
    if ((edited == CQvzwpzDoc::kPriceField ||
         (edited == CQvzwpzDoc::kQuantityField && !priceFromAmount)) &&
        debitShown && creditShown) {
        const double m = p * q;
        // The amount stays on the credit side if a credit is there; otherwise, as on a row without
        // amounts, it goes to the debit.
        write(std::fabs(c) > kThreshold ? CQvzwpzDoc::kCreditField : CQvzwpzDoc::kDebitField, m, 2);
    }
    if (edited == CQvzwpzDoc::kQuantityField)
        doc->m_rows[row].SetAtGrow(doc->m_nShownColumns + CQvzwpzDoc::kQuantityCell,
                                   NumberCell(q, 6));
}

// Does nothing while the form already suits the rows. Notes and rows must be read before
// SwitchForm, which empties the rows, and are filled in again from those copies.
void CQvzwpzView::SwitchVoucherLayout() {
    CQvzwpzDoc* doc = VoucherDocument();
    if (!doc) return;
    const int wanted = doc->HasQuantityOrCurrencyRow() ? 1 : 0;
    if (wanted == doc->m_entry.nForm) return;
    doc->ReadNotes();
    CVoucherLineArray lines;
    QStringList names;
    QString kinds, flags;
    doc->CollectRowsAsLines(lines, names, kinds, flags);
    // Equal forms have already returned, so stepping from 0 to 1 or from 1 to 0 always lands on
    // the wanted one.
    doc->SwitchForm((doc->m_entry.nForm + 1) % 2);
    doc->FillRowsFromLines(lines, names, kinds, flags);
    // The grid keeps at least one row to type in.
    if (doc->GetRowCount() == 0) doc->AppendBlankRow();
    doc->ExchangeNotes(1);
    // The framework's layout, without putting the cursor back on the number; the print style
    // follows the new form.
    CForthView::SetupLayout();
    if (m_pDatabase) m_style.Load(*m_pDatabase, m_nPrintStyleNo, m_style.FieldMode);
    UpdateScrollSizes(true);
    update();
}

// The rebuild is left to OnEnterCell, which knows the cell that must be read again afterwards. A
// read-only voucher never asks for it.
void CQvzwpzView::OnLeaveCell(int, int column, const QString& region) {
    if (QListWidget* box = GetInfoListBox()) box->clear();
    CQvzwpzDoc* doc = VoucherDocument();
    if (doc && region == kText && !doc->m_bReadOnly && FieldOf(column) == CQvzwpzDoc::kAccountField)
        m_switchPending = true;
}

void CQvzwpzView::OnEnterCell(int row, int column, const QString& region) {
    CQvzwpzDoc* doc = VoucherDocument();
    if (!doc) return;
    if (m_switchPending) {
        // Cleared before the switch, so one departure from an account cell causes one check.
        m_switchPending = false;
        const int form = doc->m_entry.nForm;
        SwitchVoucherLayout();
        // Form 0 has fewer columns than form 1, so the entered column may no longer exist.
        if (form != doc->m_entry.nForm && m_bEditing && column < GetCellCount(row, region)) {
            // The cell being entered is read again from the new layout.
            m_editRow = row;
            m_editColumn = column;
            m_editRegion = region;
            GetCellText(row, column, region, m_editText, m_editType, m_editWidth, m_editDecimals,
                        1);
        }
    }
    QListWidget* box = GetInfoListBox();
    // The exchange rate below is also filled in only while the information list is visible.
    if (!box || !box->isVisible() || region != kText) return;
    // Taken after the switch, since the same column index may now belong to another field.
    const int field = FieldOf(column);
    if (field == CQvzwpzDoc::kAccountField || field == CQvzwpzDoc::kNameField) {
        ShowAccountInfo(doc->Cell(row, CQvzwpzDoc::kAccountField));
    } else if (field == CQvzwpzDoc::kPriceField && !doc->m_bReadOnly && row < doc->GetRowCount() &&
               doc->m_rows[row].GetAt(doc->m_nShownColumns + CQvzwpzDoc::kKindCell) == u"2") {
        FillExchangeRate(row, column);
    }
}

void CQvzwpzView::ShowAccountInfo(const QString& code) {
    CQvzwpzDoc* doc = VoucherDocument();
    if (QListWidget* box = GetInfoListBox())
        FillAccountInfoBox(*box, code, doc ? doc->m_pDatabase : nullptr,
                           AccountInfoSound::kBeepUnlessLowest);
}

// Fills only an empty price, so a typed rate is never replaced. The header is collected first
// because the rate is looked up with its date, and a problem found there is reported in place of a
// rate.
void CQvzwpzView::FillExchangeRate(int row, int column) {
    CQvzwpzDoc* doc = VoucherDocument();
    if (!doc || !doc->m_pDatabase || doc->GetShownColumnIndex(CQvzwpzDoc::kAccountField) < 0)
        return;
    if (!doc->Cell(row, CQvzwpzDoc::kPriceField).isEmpty()) return;
    const QString problem = doc->CollectVoucherHeader();
    if (!problem.isEmpty()) {
        CQvzwpzDoc::Inform(problem);
        return;
    }
    const double rate = GetAccountExchangeRate(
        doc->m_header.T, doc->Cell(row, CQvzwpzDoc::kAccountField), *doc->m_pDatabase, 1);
    // A rate of practically zero counts as none, and the price stays empty.
    if (std::fabs(rate) < 0.000001) return;
    const QString text = NumberCell(rate, 6);
    doc->m_rows[row].SetAtGrow(column, text);
    // Passing the rate on as if typed lets the amount and the totals follow it.
    OnCellEdited(text, row, column, kText);
    RedrawCell(row, column);
}

void CQvzwpzView::FillNoteText(FormHeadNoteRecord& note) {
    CQvzwpzDoc* doc = VoucherDocument();
    if (!doc) return;
    if (note.sNote == u"制证员")
        note.sWords = doc->m_preparerText;
    else if (note.sNote == u"复核员" || note.sNote == u"记账员")
        note.sWords = doc->m_reviewerText;
}

// Flags are held per shown column. Cells outside them fall back to the base class colour.
int CQvzwpzView::GetCellTextColor(int column, int row, const QString& region) {
    CQvzwpzDoc* doc = VoucherDocument();
    if (doc && region == kText && row >= 0 && row < doc->m_rowFlags.GetSize() && column >= 0 &&
        column < doc->m_rowFlags[row].size() && doc->m_rowFlags[row][column] != u'0')
        return kBlue;
    return CForthView::GetCellTextColor(column, row, region);
}

// Returns 1 when the cell needs no further drawing and 0 to leave it to the framework. The printed
// number returns 1 without drawing, or it would appear twice.
int CQvzwpzView::DrawCellCustom(FormDC& dc, int row, int column, const QString& region) {
    CQvzwpzDoc* doc = VoucherDocument();
    if (doc && dc.printing && region != kText) {
        // Printed, the number is part of its leading note: "第A003(1/3)号".
        const CLongArrayArray& indexes =
            region == kHead ? doc->m_headNoteIndexes : doc->m_footNoteIndexes;
        if (row >= 0 && row < indexes.size() && column >= 0 && column < indexes[row].GetSize()) {
            const int note = indexes[row][column];
            if (note >= 0 && note < doc->m_structure.m_notes.GetSize() &&
                doc->m_structure.m_notes[note].sNote == u"凭证号")
                return 1;
        }
        return 0;
    }
    if (!doc || region != kText || row >= doc->GetRowCount() ||
        FieldOf(column) != CQvzwpzDoc::kAccountField ||
        doc->GetShownColumnIndex(CQvzwpzDoc::kNameField) >= 0)
        return 0;
    // The name column is hidden: the account cell shows the name, the code stays for editing.
    const QString name = doc->m_rows[row].GetAt(doc->m_nShownColumns + CQvzwpzDoc::kNameCell);
    // Falls back to the code when no name was found, so an unknown account does not look like an
    // empty cell.
    DrawNoteText(row, column, dc, name.isEmpty() ? doc->m_rows[row].GetAt(column) : name,
                 doc->m_aligns[doc->m_shownColumns[column]], kText, 0);
    return 1;
}

// Negative values count as well, and a price or quantity alone is enough. Hidden fields read as
// empty and so as 0.
bool CQvzwpzView::RowHasAmounts(int row) const {
    CQvzwpzDoc* doc = VoucherDocument();
    if (!doc) return false;
    for (int field : {CQvzwpzDoc::kQuantityField, CQvzwpzDoc::kPriceField, CQvzwpzDoc::kDebitField,
                      CQvzwpzDoc::kCreditField})
        if (std::fabs(VoucherCellValue(doc->Cell(row, field))) > 0.00001) return true;
    return false;
}

// Repaints the whole view, whichever cell is given. Qt merges pending updates, so several calls
// during one edit cost little.
void CQvzwpzView::RedrawCell(int, int) {
    update();
}
