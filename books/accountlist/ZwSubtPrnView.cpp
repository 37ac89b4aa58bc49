/*
 * Lets the user walk up and down the account tree within one grid. Each step stores another code
 * in the document and reloads the rows through Reload; the menu state and the handlers both work
 * from the current cell and the document's code. Going back also looks up the account just left,
 * so the user keeps their place.
 */
#include "books/accountlist/ZwSubtPrnView.h"

#include <QListWidget>
#include <QMenu>

#include "books/accountlist/ZwSubtPrnDoc.h"
#include "core/text/TextHelpers.h"
#include "platform/io/Clock.h"
#include "ui/frames/CommandIds.h"

CZwSubtPrnView::CZwSubtPrnView() {
    OnContextCommand(ui::ID_LIST_DOWN, [this] { OnForward(); });
    OnContextCommand(ui::ID_LIST_UP, [this] { OnBack(); });
    OnContextCommand(ui::ID_REFRESH, [this] { OnRefresh(); });
}

CZwSubtPrnDoc* CZwSubtPrnView::Doc() const {
    return dynamic_cast<CZwSubtPrnDoc*>(GetFormDocument());
}

// Only the date note is filled; other notes keep their text. Month and day appear without leading
// zeros.
void CZwSubtPrnView::FillNoteText(FormHeadNoteRecord& note) {
    if (note.sNote != u"日期") return;
    const QDate today = platform::io::Now().date();
    note.sWords =
        QStringLiteral("%1 年 %2 月 %3 日").arg(today.year()).arg(today.month()).arg(today.day());
}

void CZwSubtPrnView::AddContextMenuItems(QMenu& menu) {
    // An action that is not found stays null, and insertAction then appends at the end of the
    // menu.
    QAction* cut = nullptr;
    QAction* selectAll = nullptr;
    for (QAction* action : menu.actions()) {
        if (action->data().toInt() == ui::ID_EDIT_CUT) cut = action;
        if (action->data().toInt() == ui::ID_EDIT_SELECT_ALL) selectAll = action;
    }
    for (const auto& [id, text] :
         {std::pair{int(ui::ID_LIST_DOWN), u"前进"}, std::pair{int(ui::ID_LIST_UP), u"后退"}}) {
        // Inserting each item before the same action keeps the order of the list; the menu owns
        // the new actions.
        auto* action = new QAction(QString::fromUtf16(text), &menu);
        action->setData(id);
        menu.insertAction(cut, action);
    }
    menu.insertSeparator(cut);
    auto* refresh = new QAction(QStringLiteral("刷新"), &menu);
    refresh->setData(ui::ID_REFRESH);
    menu.insertAction(selectAll, refresh);
}

int CZwSubtPrnView::IsContextCommandEnabled(int id) {
    CZwSubtPrnDoc* doc = Doc();
    if (!doc) return 0;
    switch (id) {
        case ui::ID_LIST_UP:
            return !doc->m_accountCode.isEmpty();
        case ui::ID_LIST_DOWN: {
            const int code = doc->GetShownColumnIndex(2);
            if (m_current.region != u"TEXT" || code < 0 || m_current.row < 0 ||
                m_current.row >= doc->GetRowCount())
                return 0;
            // This queries the database whenever the state is asked for with the cursor on a valid
            // row.
            return doc->HasSubAccounts(doc->m_rows[m_current.row].GetAt(code));
        }
        default:
            return 1;
    }
}

void CZwSubtPrnView::Reload(int row) {
    CZwSubtPrnDoc* doc = Doc();
    if (!doc) return;
    ReloadRows(*doc, row);
    if (QListWidget* list = GetInfoListBox()) list->clear();
}

void CZwSubtPrnView::OnForward() {
    CZwSubtPrnDoc* doc = Doc();
    // The check also guarantees that the row and the code column used next exist.
    if (!doc || !IsContextCommandEnabled(ui::ID_LIST_DOWN)) return;
    doc->SetAccountCode(doc->m_rows[m_current.row].GetAt(doc->GetShownColumnIndex(2)));
    Reload(0);
}

void CZwSubtPrnView::OnBack() {
    CZwSubtPrnDoc* doc = Doc();
    if (!doc || doc->m_accountCode.isEmpty() || doc->GetShownColumnIndex(2) < 0) return;
    // The code is copied first because SetAccountCode overwrites the member; it is needed again
    // for the search below.
    const QString previous = doc->m_accountCode;
    doc->SetAccountCode(GetParentCode(previous, u'-'));
    Reload(0);
    const int code = doc->GetShownColumnIndex(2);
    // If the account left is not among the new rows, the cursor stays where Reload(0) put it.
    for (int r = 0; r < doc->GetRowCount(); ++r) {
        if (doc->m_rows[r].GetAt(code) != previous) continue;
        SetCurrentCell(r, std::max(m_current.column, 0), 0, QStringLiteral("TEXT"));
        ReloadCurrentCell();
        ScrollToCurrentCell();
        break;
    }
}

void CZwSubtPrnView::OnRefresh() {
    Reload(m_current.row);
}
