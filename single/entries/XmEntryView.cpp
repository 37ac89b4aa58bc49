/*
 * Gives the single-entry entry grids their common behaviour on top of CForthView. Apart from the
 * position of the quantity cell the view keeps no data of its own: its methods look up the
 * document through EntryDoc() and read or write the rows and flags there. An amount edit is handed
 * to the document, and a fetched rate takes the route of a typed cell through OnCellEdited.
 */
#include "single/entries/XmEntryView.h"

#include <QMenu>
#include <cmath>

#include "core/text/NumberFormat.h"
#include "forms/templates/FormDataType.h"
#include "forms/view/FormRegions.h"
#include "ledger/currencies/CurrencyStore.h"
#include "shell/app/SystemApp.h"
#include "single/entries/XmEntryDoc.h"
#include "ui/frames/CommandIds.h"

namespace {

constexpr int kEntryLogModule = 2;
constexpr int kBookTemplate = 122;

}  // namespace

CXmEntryView::CXmEntryView(int quantityCell) : m_quantityCell(quantityCell) {}

// Null when the form's document is absent or of another type. IsFlagged accepts that;
// OnAmountEdited, DrawMark and FillRate need an entry document to be attached.
CXmEntryDoc* CXmEntryView::EntryDoc() const {
    return dynamic_cast<CXmEntryDoc*>(GetFormDocument());
}

void CXmEntryView::SetupLayout() {
    m_formFootRows = 1;
    CForthView::SetupLayout();
}

void CXmEntryView::OnAmountEdited(const QString& text, int row, int column) {
    EntryDoc()->ApplyAmountEdit(row, FieldOf(column), text, m_quantityCell);
}

bool CXmEntryView::IsFlagged(int row, int column, const QString& region) const {
    CXmEntryDoc* doc = EntryDoc();
    // Each row has one flag string with a character per column, and anything but '0' is a mark.
    // The bounds are tested before the lookup, so a cell without a flag counts as unmarked.
    return doc && region == kText && row >= 0 && row < doc->m_rowFlags.GetSize() && column >= 0 &&
           column < doc->m_rowFlags[row].size() && doc->m_rowFlags[row][column] != u'0';
}

void CXmEntryView::DrawMark(FormDC& dc, int row, int column) {
    CXmEntryDoc* doc = EntryDoc();
    const QString mark = doc->m_rows[row].GetAt(column);
    QString shown;
    if (mark == u"0")
        shown = QStringLiteral("本账达");
    else if (mark == u"1")
        shown = QStringLiteral("对方达");
    else if (mark == u"2")
        shown = QStringLiteral("双方达");
    DrawNoteText(row, column, dc, shown, doc->m_aligns[doc->m_shownColumns[column]], kText, 0);
}

void CXmEntryView::FillRate(int row, int column, const QString& date, const QString& account) {
    CXmEntryDoc* doc = EntryDoc();
    const double rate = GetAccountExchangeRate(date, account, *doc->m_pDatabase, 0);
    // A rate this close to zero counts as none found, and the cell stays as it is.
    if (std::fabs(rate) < 0.000001) return;
    const QString text = FormatNumber(rate, 0, 0, 6).remove(u',');
    // The cell is written before OnCellEdited runs, so whatever is recomputed from the row already
    // finds the new rate.
    doc->m_rows[row].SetAtGrow(column, text);
    OnCellEdited(text, row, column, kText);
    update();
}

QAction* CXmEntryView::CutAction(QMenu& menu) {
    for (QAction* action : menu.actions())
        if (action->data().toInt() == ui::ID_EDIT_CUT) return action;
    // With null as the place, insertAction appends, so the form's commands still reach the menu.
    return nullptr;
}

void CXmEntryView::InsertCommand(QMenu& menu, QAction* before, const QString& text, int id) {
    auto* action = new QAction(text, &menu);
    action->setData(id);
    menu.insertAction(before, action);
}

bool CXmEntryView::IsAccountBookEnabled() const {
    return m_current.region == kText && HasModuleRight(kEntryLogModule, QStringLiteral("01"));
}

void CXmEntryView::OpenAccountBook(const QString& code) {
    CFormDataType::OpenYearBook(kEntryLogModule, kBookTemplate, code);
}
