/*
 * Shows the reconciliation statement and lets the user compute it again. The refresh command and
 * the context menu entry share one id; OnRefresh has the document refill its rows and then brings
 * layout, current cell and scroll ranges into line with them. The notes on account and period are
 * filled from the document's members.
 */
#include "single/reconciliation/QvxmView4.h"

#include <QMenu>

#include "single/reconciliation/QvxmDoc4.h"
#include "ui/frames/CommandIds.h"

CQvxmView4::CQvxmView4() {
    Commands().On(
        ui::ID_REFRESH, [this] { OnRefresh(); },
        [this](platform::app::CommandState& state) {
            state.Enable(IsContextCommandEnabled(ui::ID_REFRESH) != 0);
        });
}

CQvxmDoc4* CQvxmView4::Doc() const {
    return dynamic_cast<CQvxmDoc4*>(GetFormDocument());
}

void CQvxmView4::SetupLayout() {
    m_formFootRows = 0;  // the two halves' amounts do not add up
    CForthView::SetupLayout();
}

void CQvxmView4::FillNoteText(FormHeadNoteRecord& note) {
    CQvxmDoc4* doc = Doc();
    if (!doc) return;
    if (note.sNote == u"账户代码")
        note.sWords = doc->m_accountCode;
    else if (note.sNote == u"账户名称")
        note.sWords = doc->m_accountName;
    else if (note.sNote == u"时间")
        note.sWords = doc->m_periodText;
}

void CQvxmView4::AddContextMenuItems(QMenu& menu) {
    QAction* selectAll = nullptr;
    for (QAction* action : menu.actions())
        if (action->data().toInt() == ui::ID_EDIT_SELECT_ALL) selectAll = action;
    auto* refresh = new QAction(QStringLiteral("刷新"), &menu);
    refresh->setData(ui::ID_REFRESH);
    // If the menu has no Select All entry, the place is null and insertAction appends the command
    // at the end.
    menu.insertAction(selectAll, refresh);
}

// The refresh command's state handler asks here as well, so menu and command agree.
int CQvxmView4::IsContextCommandEnabled(int id) {
    return id == ui::ID_LIST_DOWN ? 0 : 1;
}

void CQvxmView4::OnRefresh() {
    CQvxmDoc4* doc = Doc();
    if (!doc) return;
    // The order matters: formulas need the new rows, number formatting follows the formula
    // results, and the layout is set up from the finished rows.
    doc->FillRows();
    doc->EvaluateFormulas();
    doc->FormatNumbers();
    SetupLayout();
    // The new statement may be shorter: with 5 rows left, a cursor on row 9 moves to row 4. The
    // inner max keeps the row at 0 or above, and a column of -1 becomes 0.
    if (m_current.row >= doc->GetRowCount()) {
        SetCurrentCell(std::max(doc->GetRowCount() - 1, 0), std::max(m_current.column, 0), 0,
                       QStringLiteral("TEXT"));
        ReloadCurrentCell();
        ScrollToCurrentCell();
    }
    UpdateScrollSizes(true);
    update();
}
