/*
 * Lets the user act on the lines a ledger record search found: open the voucher of the current
 * line, run the search again, and read account names where the layout hides them. The data stays
 * in the CMarkyDoc, which the methods fetch through Doc() and check for null. VoucherParameter
 * decides both whether the voucher command is enabled and what it opens. Cell drawing and the
 * voucher's month rely on the two cells the document adds behind the shown columns.
 */
#include "books/search/MarkyView.h"

#include <QMenu>

#include "books/search/MarkyDoc.h"
#include "core/months/BusinessMonths.h"
#include "forms/templates/FormDataType.h"
#include "shell/app/SystemApp.h"
#include "shell/mainframe/OutBox.h"
#include "shell/mainframe/QvMainFrm.h"
#include "ui/frames/CommandIds.h"

CMarkyView::CMarkyView() {
    OnContextCommand(ui::ID_LOOK_UP, [this] { OnOpenVoucher(); });
    OnContextCommand(ui::ID_REFRESH, [this] { OnRefresh(); });
    OnContextCommand(ui::ID_LIST_UP, [] {});
}

CMarkyDoc* CMarkyView::Doc() const {
    return dynamic_cast<CMarkyDoc*>(GetFormDocument());
}

void CMarkyView::FillNoteText(FormHeadNoteRecord& note) {
    if (CMarkyDoc* doc = Doc(); doc && note.sNote == u"条件") note.sWords = doc->m_conditionText;
}

void CMarkyView::AddContextMenuItems(QMenu& menu) {
    QAction* cut = nullptr;
    QAction* selectAll = nullptr;
    for (QAction* action : menu.actions()) {
        // When the menu holds no Cut or Select All, its pointer stays null and Qt appends the new
        // items at the end instead.
        if (action->data().toInt() == ui::ID_EDIT_CUT) cut = action;
        if (action->data().toInt() == ui::ID_EDIT_SELECT_ALL) selectAll = action;
    }
    // Offered in both ledgers; the single-entry ledger has no vouchers, so there it stays disabled.
    auto* open = new QAction(QStringLiteral("查凭证"), &menu);
    open->setData(ui::ID_LOOK_UP);
    menu.insertAction(cut, open);
    menu.insertSeparator(cut);
    auto* refresh = new QAction(QStringLiteral("刷新"), &menu);
    refresh->setData(ui::ID_REFRESH);
    menu.insertAction(selectAll, refresh);
}

QString CMarkyView::VoucherParameter() const {
    CMarkyDoc* doc = Doc();
    if (!doc || !doc->IsGeneralLedger()) return QString();
    // The index is negative when the layout hides the column, and then no voucher can be opened.
    const int number = doc->GetShownColumnIndex(5);
    const int row = m_current.row;
    if (number < 0 || row < 0 || row >= doc->GetRowCount()) return QString();
    const QString voucher = doc->m_rows[row].GetAt(number);
    if (voucher.isEmpty()) return QString();
    // The second extra cell is the line's date. Its business month goes in front, padded to two
    // digits: month 3 and voucher 0012 give 03_0012.
    const int month =
        GetBusinessMonthOfDate(doc->m_rows[row].GetAt(doc->m_nShownColumns + 1), *doc->m_pDatabase);
    return QStringLiteral("%1_").arg(month, 2, 10, QChar(u'0')) + voucher;
}

int CMarkyView::IsContextCommandEnabled(int id) {
    switch (id) {
        case ui::ID_LIST_UP:
            return 0;
        case ui::ID_LOOK_UP:
            return !VoucherParameter().isEmpty();
        default:
            return 1;
    }
}

int CMarkyView::DrawCellCustom(FormDC& dc, int row, int column, const QString& region) {
    CMarkyDoc* doc = Doc();
    if (!doc || region != u"TEXT" || row < 0 || row >= doc->GetRowCount()) return 0;
    // Only the code column is taken over, and only while the name column is hidden; the cell
    // itself keeps the code.
    if (column != doc->GetShownColumnIndex(6) || doc->GetShownColumnIndex(7) >= 0) return 0;
    DrawNoteText(row, column, dc, doc->m_rows[row].GetAt(doc->m_nShownColumns),
                 doc->m_aligns[doc->m_shownColumns[column]], region, 0);
    return 1;
}

void CMarkyView::OnOpenVoucher() {
    const QString parameter = VoucherParameter();
    CMarkyDoc* doc = Doc();
    if (parameter.isEmpty() || !doc) return;
    if (auto* forms = dynamic_cast<CFormDataType*>(FindDataType(doc->m_nModule)))
        forms->OpenFormWithParam(100, 0, parameter);
    if (CSystemApp* app = AfxGetApp())
        if (auto* frame = dynamic_cast<CQvMainFrm*>(app->GetMainFrame()))
            if (COutBox* box = frame->GetOutBox()) box->hide();
}

void CMarkyView::OnRefresh() {
    if (CMarkyDoc* doc = Doc()) ReloadRows(*doc, m_current.row);
}
