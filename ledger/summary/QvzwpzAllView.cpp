/*
 * Shows the voucher summary, moves it between the levels of the chart and draws its total row. The
 * commands for level down, level up and refresh set the document's prefix where needed, have it
 * fill its rows again and then call Refilled, which brings the view back in line with the new
 * rows. The total row is worked out from the cell texts at drawing time, so it follows whatever
 * rows the document holds. While the name column is hidden, the code column shows the account name
 * instead.
 */
#include "ledger/summary/QvzwpzAllView.h"

#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPen>
#include <cmath>

#include "core/text/NumberFormat.h"
#include "forms/templates/FormDataType.h"
#include "forms/templates/InstalledDocuments.h"
#include "forms/view/FormRegions.h"
#include "ledger/accounts/ZwSubt.h"
#include "ledger/accounts/dialogs/AccountInfoBox.h"
#include "ledger/summary/QvzwpzAllDoc.h"
#include "shell/app/SystemApp.h"
#include "ui/frames/CommandIds.h"
#include "ui/lists/ListMenus.h"
#include "ui/print/ColorRef.h"

namespace {

// Works on a copy, so the cell keeps its text. An empty or unreadable cell counts as 0, which lets
// a row with one side blank be added up.
double SummaryCellValue(const QString& text) {
    return QString(text).remove(u',').trimmed().toDouble();
}

}  // namespace

// The three commands that depend on the current cell take their state from
// IsContextCommandEnabled; refresh has no such condition.
CQvzwpzAllView::CQvzwpzAllView() {
    Commands().On(
        ui::ID_LOOK_UP, [this] { OnShowLedgerBook(); },
        [this](platform::app::CommandState& state) {
            state.Enable(IsContextCommandEnabled(ui::ID_LOOK_UP) != 0);
        });
    Commands().On(
        ui::ID_LIST_DOWN, [this] { OnLevelDown(); },
        [this](platform::app::CommandState& state) {
            state.Enable(IsContextCommandEnabled(ui::ID_LIST_DOWN) != 0);
        });
    Commands().On(
        ui::ID_LIST_UP, [this] { OnLevelUp(); },
        [this](platform::app::CommandState& state) {
            state.Enable(IsContextCommandEnabled(ui::ID_LIST_UP) != 0);
        });
    Commands().On(ui::ID_REFRESH, [this] { OnRefresh(); });
}

// Null when there is no document or it is of another class, which is why the callers test the
// result.
CQvzwpzAllDoc* CQvzwpzAllView::SummaryDocument() const {
    return dynamic_cast<CQvzwpzAllDoc*>(GetDocument());
}

// The one foot row is the row 0 of kFormFoot that the total row is drawn in; it is set before the
// base class lays out the form.
void CQvzwpzAllView::SetupLayout() {
    m_formFootRows = 1;
    CForthView::SetupLayout();
}

void CQvzwpzAllView::AddContextMenuItems(QMenu& menu) {
    ui::InsertMenuCommand(menu, ui::ID_EDIT_CUT, ui::ID_LOOK_UP, QStringLiteral("查分类账"));
    ui::InsertMenuCommand(menu, ui::ID_EDIT_CUT, 0);
    ui::InsertMenuCommand(menu, ui::ID_EDIT_CUT, ui::ID_LIST_DOWN, QStringLiteral("按子目汇总"));
    ui::InsertMenuCommand(menu, ui::ID_EDIT_CUT, ui::ID_LIST_UP, QStringLiteral("后退"));
    ui::InsertMenuCommand(menu, ui::ID_EDIT_CUT, 0);
    ui::InsertMenuCommand(menu, ui::ID_EDIT_SELECT_ALL, ui::ID_REFRESH, QStringLiteral("刷新"));
}

int CQvzwpzAllView::IsContextCommandEnabled(int id) {
    CQvzwpzAllDoc* doc = SummaryDocument();
    if (!doc) return 0;
    const bool body = m_current.region == kText;
    switch (id) {
        case ui::ID_LOOK_UP:
            // The book opens once its folder has installed it.
            return body && IsDocumentInstalled(kLedgerBookTemplate);
        case ui::ID_LIST_DOWN: {
            if (!body || !doc->m_pDatabase) return 0;
            const QString code = doc->RowCode(m_current.row);
            if (code.isEmpty()) return 0;
            CZwSubt account(1);
            account.SetCode(code);
            // The account by itself makes 1, so more than 1 means there is a sub-account to go
            // down to.
            return account.LoadFirst(*doc->m_pDatabase, CQvData::kWhereSubtree, false) > 1;
        }
        case ui::ID_LIST_UP:
            return !doc->m_prefix.isEmpty();
        default:
            return 1;
    }
}

// To be called after FillRows, since the row is limited by the new row count.
void CQvzwpzAllView::Refilled(int currentRow) {
    CQvzwpzAllDoc* doc = SummaryDocument();
    if (!doc) return;
    InitViewSettings();
    // Kept at 0 for an empty document: an upper bound of -1 would be below the lower bound, which
    // std::clamp does not allow.
    const int last = std::max(doc->GetRowCount() - 1, 0);
    SetCurrentCell(std::clamp(currentRow, 0, last), 0, 0, kText);
    ScrollToCurrentCell();
    UpdateScrollSizes(true);
    if (QListWidget* box = GetInfoListBox()) box->clear();
    update();
}

void CQvzwpzAllView::OnLevelDown() {
    CQvzwpzAllDoc* doc = SummaryDocument();
    if (!doc || !IsContextCommandEnabled(ui::ID_LIST_DOWN)) return;
    // The code is read before FillRows replaces the rows. From row 1002 the next rows are 1002-01,
    // 1002-02 and so on, as far as the vouchers have entries there.
    doc->m_prefix = doc->RowCode(m_current.row);
    doc->FillRows();
    Refilled(0);
}

void CQvzwpzAllView::OnLevelUp() {
    CQvzwpzAllDoc* doc = SummaryDocument();
    if (!doc || doc->m_prefix.isEmpty()) return;
    const QString former = doc->m_prefix;
    const int dash = former.lastIndexOf(u'-');
    // Cuts the last segment: 1002-01-03 becomes 1002-01, and 1002, which has no dash, becomes
    // empty, the first level.
    doc->m_prefix = dash < 0 ? QString() : former.left(dash);
    doc->FillRows();
    int row = 0;
    // Puts the cursor back on the account whose sub-accounts were listed; the first row is taken
    // if it is not among the rows.
    for (int r = 0; r < doc->GetRowCount(); ++r) {
        if (doc->RowCode(r) == former) {
            row = r;
            break;
        }
    }
    Refilled(row);
}

// Reads the same vouchers at the same level again, without the browser. If fewer rows come back,
// Refilled moves the cursor to the last one.
void CQvzwpzAllView::OnRefresh() {
    CQvzwpzAllDoc* doc = SummaryDocument();
    if (!doc) return;
    const int row = m_current.row;
    doc->FillRows();
    Refilled(row);
}

void CQvzwpzAllView::OnShowLedgerBook() {
    CQvzwpzAllDoc* doc = SummaryDocument();
    if (!doc || m_current.region != kText) return;
    const QString code = doc->RowCode(m_current.row);
    if (code.isEmpty()) return;
    CFormDataType::OpenYearBook(doc->m_nModule, kLedgerBookTemplate, code);
}

// Keeps the account box in step with the cursor while the box is visible and the cursor stands on
// a code or name cell; in other columns the box keeps what it shows.
void CQvzwpzAllView::OnEnterCell(int row, int column, const QString& region) {
    CQvzwpzAllDoc* doc = SummaryDocument();
    QListWidget* box = GetInfoListBox();
    if (!doc || !box || !box->isVisible() || region != kText) return;
    if (column != doc->GetShownColumnIndex(CQvzwpzAllDoc::kCodeField) &&
        column != doc->GetShownColumnIndex(CQvzwpzAllDoc::kNameField))
        return;
    ShowAccountInfo(doc->RowCode(row));
}

void CQvzwpzAllView::ShowAccountInfo(const QString& code) {
    CQvzwpzAllDoc* doc = SummaryDocument();
    if (QListWidget* box = GetInfoListBox())
        FillAccountInfoBox(*box, code, doc ? doc->m_pDatabase : nullptr, AccountInfoSound::kSilent);
}

// m_keys starts with the voucher selected last, so the first number is taken from its right end
// and the last from its left. With three keys, 21 characters, the count is 3, the start is
// characters 14 to 20 and the end is characters 0 to 6. Notes of other names keep their text.
void CQvzwpzAllView::FillNoteText(FormHeadNoteRecord& note) {
    CQvzwpzAllDoc* doc = SummaryDocument();
    if (!doc) return;
    if (note.sNote == u"汇总凭证数")
        note.sWords = QString::number(doc->VoucherCount());
    else if (note.sNote == u"起始凭证号")
        note.sWords = doc->m_keys.right(7);
    else if (note.sNote == u"终止凭证号")
        note.sWords = doc->m_keys.left(7);
}

QString CQvzwpzAllView::ShownCodeText(int row) const {
    CQvzwpzAllDoc* doc = SummaryDocument();
    if (!doc) return QString();
    if (doc->GetShownColumnIndex(CQvzwpzAllDoc::kNameField) < 0) return doc->RowName(row);
    return doc->RowCode(row);
}

// Returns 1 when the cell has been drawn here, and 0 for cells that need no special drawing, among
// them rows past the last one.
int CQvzwpzAllView::DrawCellCustom(FormDC& dc, int row, int column, const QString& region) {
    CQvzwpzAllDoc* doc = SummaryDocument();
    if (!doc || region != kText || row >= doc->GetRowCount()) return 0;
    if (column != doc->GetShownColumnIndex(CQvzwpzAllDoc::kCodeField) ||
        doc->GetShownColumnIndex(CQvzwpzAllDoc::kNameField) >= 0)
        return 0;
    // The name column is hidden: the code column shows the name, the cell keeps the code.
    DrawNoteText(row, column, dc, ShownCodeText(row), QStringLiteral("LEFT"), kText, 0);
    return 1;
}

void CQvzwpzAllView::DrawNotes(FormDC& dc) {
    if (!dc.printing) return CForthView::DrawNotes(dc);
    // A note "凭证号" is left out of printouts.
    const auto kept = m_structure.m_notes;
    // Goes backwards because RemoveAt shifts the notes behind it. The base class draws from
    // m_structure, so the notes are taken out for the call and put back from the copy, which keeps
    // them on the screen.
    for (int i = m_structure.m_notes.GetSize() - 1; i >= 0; --i)
        if (m_structure.m_notes[i].sNote == u"凭证号") m_structure.m_notes.RemoveAt(i);
    CForthView::DrawNotes(dc);
    m_structure.m_notes = kept;
}

// On the screen all rows are added. In print the sum ends with the page's last row and starts at
// its first row when bPageSums is set, otherwise at row 0, which gives a running total. With 45
// rows and 20 lines a page, the page starting at row 20 adds rows 20 to 39 or 0 to 39, and the
// next one ends at 45.
void CQvzwpzAllView::SumAmountColumns(const FormDC& dc, double& debit, double& credit) {
    debit = credit = 0;
    CQvzwpzAllDoc* doc = SummaryDocument();
    if (!doc) return;
    const int debitCell = doc->GetShownColumnIndex(CQvzwpzAllDoc::kDebitField);
    const int creditCell = doc->GetShownColumnIndex(CQvzwpzAllDoc::kCreditField);
    int first = 0;
    int end = doc->GetRowCount();
    if (dc.printing) {
        const int lines = GetLinesPerPage(true);
        first = doc->m_entry.bPageSums ? dc.firstRow : 0;
        end = std::min(end, dc.firstRow + lines);
    }
    for (int r = first; r < end; ++r) {
        if (debitCell >= 0) debit += SummaryCellValue(doc->m_rows[r].GetAt(debitCell));
        if (creditCell >= 0) credit += SummaryCellValue(doc->m_rows[r].GetAt(creditCell));
    }
}

QString CQvzwpzAllView::BalanceText(const FormDC& dc) {
    double debit = 0, credit = 0;
    SumAmountColumns(dc, debit, credit);
    const double difference = debit - credit;
    // Sums of doubles can miss equality by a tiny fraction, so differences up to 0.001 count as
    // balanced; one cent, 0.01, is still reported.
    if (std::fabs(difference) <= 0.001) return QString();
    return QStringLiteral("借-贷=") + FormatNumber(difference, 0, 2, 2);
}

void CQvzwpzAllView::DrawTotalRowFrame(FormDC& dc) {
    CQvzwpzAllDoc* doc = SummaryDocument();
    if (!doc) return;
    const int codeCell = doc->GetShownColumnIndex(CQvzwpzAllDoc::kCodeField);
    if (codeCell >= 0)
        DrawNoteText(0, codeCell, dc, QStringLiteral("合      计"), QStringLiteral("MID"),
                     kFormFoot, 0);
    // The pen is changed for the column lines, and save and restore keep that change from later
    // drawing.
    dc.painter->save();
    dc.painter->setPen(
        QPen(ColorOfColorRef(m_style.FormLine), dc.printing ? PrintLineWidth() : 1, Qt::SolidLine));
    for (int field :
         {CQvzwpzAllDoc::kCodeField, CQvzwpzAllDoc::kDebitField, CQvzwpzAllDoc::kCreditField})
        DrawTotalRowColumnLines(doc->GetShownColumnIndex(field), dc);
    dc.painter->restore();
}

void CQvzwpzAllView::DrawTotalRow(FormDC& dc) {
    CQvzwpzAllDoc* doc = SummaryDocument();
    if (!doc) return;
    double debit = 0, credit = 0;
    SumAmountColumns(dc, debit, credit);
    const int nameCell = doc->GetShownColumnIndex(CQvzwpzAllDoc::kNameField);
    const QString balance = BalanceText(dc);
    // The difference goes into the name column, which has no total of its own; it is left out when
    // the sides agree or the column is hidden. It covers the same rows as the two totals, as both
    // come from SumAmountColumns with the same dc.
    if (nameCell >= 0 && !balance.isEmpty())
        DrawNoteText(0, nameCell, dc, balance, QStringLiteral("MID"), kFormFoot, 0);
    const int debitCell = doc->GetShownColumnIndex(CQvzwpzAllDoc::kDebitField);
    const int creditCell = doc->GetShownColumnIndex(CQvzwpzAllDoc::kCreditField);
    if (debitCell >= 0)
        DrawNoteText(0, debitCell, dc, FormatNumber(debit, 0, 2, 2), QStringLiteral("RIGHT"),
                     kFormFoot, 0);
    if (creditCell >= 0)
        DrawNoteText(0, creditCell, dc, FormatNumber(credit, 0, 2, 2), QStringLiteral("RIGHT"),
                     kFormFoot, 0);
}
