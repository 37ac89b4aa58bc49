/*
 * Shows a document's rows in a grid; the rows, the column set and the listing options live in the
 * document, which is looked up again through Doc() instead of being kept. Menu commands change an
 * option or the account shown and then go through Reload, which renews rows, layout and cursor
 * together. A field number becomes a shown position through GetShownColumnIndex (negative when
 * hidden), and a shown position becomes a structure index through m_shownColumns. Cells after the
 * shown ones in a row hold a name and two signed amounts, used for drawing and totals.
 */
#include "books/balances/ZwFaShengEView.h"

#include <QMenu>
#include <cmath>

#include "books/BooksCommands.h"
#include "books/balances/ZwFaShengEDoc.h"
#include "books/common/AccountLevelItems.h"
#include "core/text/DateHelpers.h"
#include "core/text/NumberFormat.h"
#include "forms/view/ContextMenuItems.h"
#include "ui/frames/CommandIds.h"

namespace {

double CellValue(const QString& text) {
    QString t = text;
    return t.remove(u',').trimmed().toDouble();
}

}  // namespace

CZwFaShengEView::CZwFaShengEView() {
    const DocumentSwitches<CZwFaShengEDoc> switches([this] { return Doc(); }, [this] { Reload(); });
    OnContextCommand(ui::ID_LIST_DOWN, [this] { OnSubAccounts(); });
    OnContextCommand(ui::ID_LIST_UP, [this] { OnBack(); });
    OnContextCommand(
        books::ID_NEXT_LEVEL,
        switches.Apply([](CZwFaShengEDoc& d) { d.m_levelMode = QStringLiteral("1"); }),
        switches.Checked([](const CZwFaShengEDoc& d) { return d.m_levelMode == u"1"; }));
    // Anything but "1" counts as all levels here, so of the two level items exactly one is checked
    // for a given document.
    OnContextCommand(
        books::ID_ALL_LEVELS,
        switches.Apply([](CZwFaShengEDoc& d) { d.m_levelMode = QStringLiteral("0"); }),
        switches.Checked([](const CZwFaShengEDoc& d) { return d.m_levelMode != u"1"; }));
    switches.OnFlagCommand(*this, books::ID_OWN_ROWS, &CZwFaShengEDoc::m_withOwnAccountRows);
    switches.OnFlagCommand(*this, books::ID_UNREVIEWED, &CZwFaShengEDoc::m_withUnreviewed);
    switches.OnFlagCommand(*this, books::ID_DROP_ZERO_BALANCE, &CZwFaShengEDoc::m_dropZeroBalance);
    switches.OnFlagCommand(*this, books::ID_DROP_ZERO_TURNOVER,
                           &CZwFaShengEDoc::m_dropZeroTurnover);
    OnContextCommand(ui::ID_REFRESH, [this] { Reload(); });
}

// Null when there is no document or it is of another class, so callers test the result before
// using it.
CZwFaShengEDoc* CZwFaShengEView::Doc() const {
    return dynamic_cast<CZwFaShengEDoc*>(GetFormDocument());
}

void CZwFaShengEView::SetupLayout() {
    CZwFaShengEDoc* doc = Doc();
    // Set before the base lays the grid out, which needs the row count. A list of all levels ("0")
    // gets no total row; other modes, or no document, get one.
    m_formFootRows = doc && doc->m_levelMode == u"0" ? 0 : 1;
    CForthView::SetupLayout();
}

void CZwFaShengEView::FillNoteText(FormHeadNoteRecord& note) {
    CZwFaShengEDoc* doc = Doc();
    if (!doc) return;
    if (note.sNote == u"账户代码")
        note.sWords = doc->m_accountCode;
    else if (note.sNote == u"账户名称")
        note.sWords = doc->m_accountName;
    else if (note.sNote == u"日期")
        note.sWords = FormatPeriodText(doc->m_startDate, doc->m_endDate);
}

void CZwFaShengEView::AddContextMenuItems(QMenu& menu) {
    CZwFaShengEDoc* doc = Doc();
    // The same command ID_UNREVIEWED serves both ledgers under different captions, while the
    // own-rows option is offered in the single-entry ledger alone.
    const bool single = doc && !doc->IsGeneralLedger();
    ContextMenuItems items(menu);
    account_levels::AddItems(items, QStringLiteral("子目余额"));
    if (single) items.AddOption(books::ID_OWN_ROWS, QStringLiteral("含本账户账簿记录"));
    items.AddOption(books::ID_UNREVIEWED,
                    single ? QStringLiteral("含对方账户账簿记录") : QStringLiteral("包含未核凭证"));
    items.AddOption(books::ID_DROP_ZERO_BALANCE, QStringLiteral("去掉余额平的账户"));
    items.AddOption(books::ID_DROP_ZERO_TURNOVER, QStringLiteral("去掉零发生额的账户"));
    items.AddSeparator();
    items.AddBeforeSelectAll(ui::ID_REFRESH, QStringLiteral("刷新"));
}

// Tests that the current row is a valid data row and that the code column is shown. The current
// column itself is not looked at, so the cursor may stand on any cell of the row.
bool CZwFaShengEView::IsOnCodeOfTextRow() const {
    CZwFaShengEDoc* doc = Doc();
    return doc && m_current.region == u"TEXT" && doc->GetShownColumnIndex(2) >= 0 &&
           m_current.row >= 0 && m_current.row < doc->GetRowCount();
}

int CZwFaShengEView::IsContextCommandEnabled(int id) {
    CZwFaShengEDoc* doc = Doc();
    if (!doc) return 0;
    switch (id) {
        case ui::ID_LIST_UP:
            return IsOnCodeOfTextRow() && !doc->m_accountCode.isEmpty();
        case ui::ID_LIST_DOWN: {
            if (!IsOnCodeOfTextRow()) return 0;
            const int code = doc->GetShownColumnIndex(2);
            // With false the call serves as a question and its result enables the item;
            // OnSubAccounts passes true to make the move.
            return doc->MoveToSubAccount(doc->m_rows[m_current.row].GetAt(code), false);
        }
        case books::ID_OWN_ROWS:
            return !doc->IsGeneralLedger();
        default:
            return 1;
    }
}

int CZwFaShengEView::DrawCellCustom(FormDC& dc, int row, int column, const QString& region) {
    CZwFaShengEDoc* doc = Doc();
    if (!doc || region != u"TEXT" || row < 0 || row >= doc->GetRowCount()) return 0;
    // Steps in just for the code column while the name column (3) is hidden. Returning 0 reports
    // that nothing was drawn here.
    if (column != doc->GetShownColumnIndex(2) || doc->GetShownColumnIndex(3) >= 0) return 0;
    // The cell text is found by position, but alignments are kept by structure index, hence the
    // mapping.
    const int field = doc->m_shownColumns[column];
    DrawNoteText(row, column, dc, doc->m_rows[row].GetAt(doc->m_nShownColumns),
                 doc->m_aligns[field], region, 0);
    return 1;
}

// Adds one row to the running sums, which are indexed by shown position. Columns that are not
// numeric, or whose total kind is not 1, are passed over.
void CZwFaShengEView::AddRowToTotals(int row, std::vector<double>& sums) {
    CZwFaShengEDoc* doc = Doc();
    if (!doc || row < 0 || row >= doc->GetRowCount()) return;
    const CTextArray& cells = doc->m_rows[row];
    for (int p = 0; p < doc->m_nShownColumns && p < int(sums.size()); ++p) {
        const int index = doc->m_shownColumns[p];
        if (!doc->m_types[index].startsWith(QLatin1String("NUMBER")) ||
            doc->m_totalKinds[index] != 1)
            continue;
        // Fields 20 and 26 are read from the extra cells, where the sign is kept; 23 and 24 are
        // summed from the shown cell. With 8 shown columns the signed amounts sit in cells 9 and
        // 10.
        const int field = doc->m_structure.m_columns[index].FieldId();
        double value = 0;
        if (field == 20)
            value = CellValue(cells.GetAt(doc->m_nShownColumns + 1));
        else if (field == 23 || field == 24)
            value = CellValue(cells.GetAt(p));
        else if (field == 26)
            value = CellValue(cells.GetAt(doc->m_nShownColumns + 2));
        else
            continue;
        // The sum so far is rounded to two decimals before each addition, which keeps binary
        // fractions from drifting over many rows.
        sums[p] = RoundTo(sums[p], 2) + value;
    }
}

QStringList CZwFaShengEView::TotalRowTexts(const QStringList& sums) {
    QStringList texts = sums;
    CZwFaShengEDoc* doc = Doc();
    if (!doc) return texts;
    // Each group names a direction field, its amount and its quantity. When the direction column
    // is hidden the group is skipped and its sums stay signed.
    for (const auto& [direction, amountField, quantityField] :
         {std::tuple{4, 20, 30}, std::tuple{25, 26, 36}}) {
        const int position = doc->GetShownColumnIndex(direction);
        if (position < 0 || position >= texts.size()) continue;
        const int amount = doc->GetShownColumnIndex(amountField);
        const int quantity = doc->GetShownColumnIndex(quantityField);
        double value = amount >= 0 ? CellValue(texts[amount]) : 0;
        // A zero amount leaves the direction to the quantity, if that column is shown.
        if (std::fabs(value) < 0.000001 && quantity >= 0) value = CellValue(texts[quantity]);
        const int sign = SignOfAmount(value);
        texts[position] = sign > 0   ? QStringLiteral("借")
                          : sign < 0 ? QStringLiteral("贷")
                                     : QString();
        // Both figures take the sign of the deciding one: a sum of -1,234.50 gives 贷 and 1234.5,
        // and a quantity of -3 beside it becomes 3. A quantity of the opposite sign would come out
        // negative.
        for (int p : {amount, quantity})
            if (p >= 0) texts[p] = FormatNumber(CellValue(texts[p]) * sign, 0, 0, 6).remove(u',');
    }
    return texts;
}

void CZwFaShengEView::DrawTotalRowValues(const QStringList& texts, FormDC& dc) {
    CZwFaShengEDoc* doc = Doc();
    if (!doc) return;
    const QStringList shown = TotalRowTexts(texts);
    for (int direction : {4, 25}) {
        const int position = doc->GetShownColumnIndex(direction);
        if (position >= 0 && position < shown.size())
            DrawNoteText(0, position, dc, shown[position], QStringLiteral("MID"),
                         QStringLiteral("FORMFOOT"), 0);
    }
    CForthView::DrawTotalRowValues(shown, dc);
}

// The order matters: formulas need the loaded rows, formatting needs their results, and the layout
// must follow the document's new state before widths and cursor are set.
void CZwFaShengEView::Reload(int row) {
    CZwFaShengEDoc* doc = Doc();
    if (!doc) return;
    if (row < 0) row = m_current.row;
    doc->LoadRows();
    doc->EvaluateFormulas();
    doc->FormatNumbers();
    SetupLayout();
    if (m_pDatabase) m_style.Load(*m_pDatabase, m_nPrintStyleNo, m_style.FieldMode);
    SyncColumnWidths();
    // The list may have become shorter: row 12 of a list now holding 5 rows becomes 4, and an
    // empty list gives 0. The inner max keeps the upper bound from falling below the lower one.
    row = std::clamp(row, 0, std::max(doc->GetRowCount() - 1, 0));
    SetCurrentCell(row, std::max(m_current.column, 0), 0, QStringLiteral("TEXT"));
    ReloadCurrentCell();
    UpdateScrollSizes(true);
    ScrollToCurrentCell();
    update();
}

void CZwFaShengEView::OnSubAccounts() {
    CZwFaShengEDoc* doc = Doc();
    if (!doc || !IsOnCodeOfTextRow()) return;
    // Held as a separate string because the move and the reload change the document's rows.
    const QString code = doc->m_rows[m_current.row].GetAt(doc->GetShownColumnIndex(2));
    if (!doc->MoveToSubAccount(code, true)) return;
    Reload(0);
}

void CZwFaShengEView::OnBack() {
    CZwFaShengEDoc* doc = Doc();
    if (!doc || doc->GetShownColumnIndex(2) < 0) return;
    QString previous;
    if (!doc->MoveToParentAccount(previous, true)) return;
    Reload(0);
    // Asked again, since the reload may have changed the shown columns. The cursor then goes to
    // the account just left; if it is not listed, it stays on the first row.
    const int code = doc->GetShownColumnIndex(2);
    for (int r = 0; r < doc->GetRowCount(); ++r)
        if (doc->m_rows[r].GetAt(code) == previous) {
            SetCurrentCell(r, std::max(m_current.column, 0), 0, QStringLiteral("TEXT"));
            ReloadCurrentCell();
            ScrollToCurrentCell();
            break;
        }
}
