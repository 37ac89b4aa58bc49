/*
 * Lists the cards of the document's group, opens the selected one in the form and deletes selected
 * ones. FillRows keeps the rows in step with the document's m_codes, so a row number is also an
 * index into it. A selection by the user reaches OnSelectionChanged, which settles unsaved edits
 * before it loads the card; m_filling silences it while the code itself changes rows or selection,
 * and m_shownRow remembers which row the form shows.
 */
#include "assets/list/AstCardListView.h"

#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMenu>
#include <QScopedValueRollback>
#include <QTreeView>

#include "assets/cards/AstCardDoc.h"
#include "assets/form/AstCardFrmView.h"
#include "platform/app/Message.h"
#include "platform/db/DbException.h"
#include "platform/db/EngineErrorText.h"
#include "ui/dialogs/EngineErrorStop.h"
#include "ui/frames/CommandIds.h"
#include "ui/lists/ListMenus.h"

using namespace platform::app;

CAstCardListView::CAstCardListView(QWidget* parent) : CQvListView(parent) {}

CAstCardDoc* CAstCardListView::CardDocument() const {
    return dynamic_cast<CAstCardDoc*>(GetDocument());
}

void CAstCardListView::GetColumns(QList<int>& widths, QStringList& names) {
    widths = {100, 250};
    names = {QStringLiteral("代码"), QStringLiteral("名称")};
}

void CAstCardListView::GetItemIcons(QList<unsigned>& iconIds) {
    iconIds = {674};
}

void CAstCardListView::OnInitialUpdate() {
    CQvListView::OnInitialUpdate();
    if (QTreeView* view = GetListCtrl().ReportView()) {
        // Several cards may be selected for deletion; only a single selection opens a card.
        view->setSelectionMode(QAbstractItemView::ExtendedSelection);
        connect(view->selectionModel(), &QItemSelectionModel::selectionChanged, this,
                [this] { OnSelectionChanged(); });
    }
    CAstCardDoc* doc = CardDocument();
    if (!doc) return;
    for (int row = 0; row < doc->m_codes.GetSize(); ++row)
        if (doc->m_codes.GetAt(row) == doc->m_card.KNO) {
            // The document already holds this card, so its row is marked as shown and selected
            // silently, without another load.
            m_shownRow = row;
            m_filling = true;
            SelectRow(row);
            m_filling = false;
            break;
        }
}

void CAstCardListView::FillRows() {
    CAstCardDoc* doc = CardDocument();
    // Reset also when reading the cards throws, so that later selections still load their cards.
    const QScopedValueRollback<bool> filling(m_filling, true);
    GetListCtrl().DeleteAllItems();
    // No row counts as shown after a refill, so selecting any row, even the same number as before,
    // loads its card.
    m_shownRow = -1;
    if (doc && doc->m_pDatabase) {
        AssetCardRecord().ListCodes(doc->m_group.Code(), doc->m_codes, doc->m_names,
                                    *doc->m_pDatabase);
        for (int row = 0; row < doc->m_codes.GetSize(); ++row)
            AppendRow({doc->m_codes.GetAt(row), doc->m_names.GetAt(row)}, 0);
    }
}

void CAstCardListView::CustomizeContextMenu(QMenu& menu) {
    for (int id : {ui::ID_LIST_NEW, ui::ID_LIST_MODIFY, ui::ID_LIST_OPEN, ui::ID_EDIT_CUT,
                   ui::ID_EDIT_COPY, ui::ID_EDIT_PASTE})
        ui::RemoveMenuCommand(menu, id);
}

bool CAstCardListView::IsCommandSupported(int id) {
    return id != ui::ID_LIST_DELETE || CAstCardDoc::HasEditRight();
}

bool CAstCardListView::OnListKeyDown(QKeyEvent& event) {
    if (event.key() == Qt::Key_Delete) {
        if (event.modifiers() == Qt::NoModifier) OnDelete();
        // Delete with a modifier key is swallowed here and does nothing.
        return true;
    }
    return CQvListView::OnListKeyDown(event);
}

void CAstCardListView::SelectRow(int row) {
    ui::ListControl& list = GetListCtrl();
    // Clears the old selection first, as the list would otherwise add to it. The empty selection
    // in between is ignored by OnSelectionChanged, and -1 stops here with nothing selected.
    list.DeselectAllItems();
    if (row < 0) return;
    list.SetItemSelected(row, true);
    list.SetItemFocused(row, true);
    list.EnsureVisible(row);
}

void CAstCardListView::OnDelete() {
    CAstCardDoc* doc = CardDocument();
    QList<int> rows;
    if (!doc || !doc->m_pDatabase || GetSelectedIndices(rows) == 0) return;
    const int first = rows.front();
    if (!CAstCardDoc::HasEditRight()) return;
    if (Message(QStringLiteral("真的要删除被选择固定资产卡片吗？"), QString(), MB_YESNO,
                MB_ICONQUESTION) != IDYES)
        return;
    platform::db::Database& database = *doc->m_pDatabase;
    QStringList codes;
    for (int row : rows) codes << doc->m_codes.GetAt(row);
    QStringList gone;
    for (const QString& code : codes) {
        // After an engine error the file says whether the card is gone; the deletion stops at
        // a card it still holds.
        if (!ui::IsStored(ui::ChangeOrTellWhatIsStored(
                [&] { AssetCardRecord::Delete(code, database); },
                [&] { return !AssetCardRecord().Load(false, code, database); })))
            break;
        gone << code;
    }
    // The card shown is gone: the form shows an empty card, so that saving cannot bring it back.
    if (gone.contains(doc->m_card.KNO)) {
        // Card and saved copy are emptied together, so they match and no save is offered for the
        // deleted card.
        doc->m_card.Clear();
        doc->m_saved.Clear();
        if (CAstCardFrmView* form = doc->FormView()) form->ShowValues();
    }
    // A file the disk still fails leaves the list empty and says so.
    if (!ui::StopOnEngineError([&] { FillRows(); })) return;
    if (codes.size() != 1 || doc->m_codes.GetSize() == 0) return;
    // Selects the row that moved up into the gap, or the new last one: with rows 0 to 4, deleting
    // row 4 leaves 4 rows and min(4, 3) selects row 3, while deleting row 1 selects row 1 again.
    SelectRow(std::min(first, doc->m_codes.GetSize() - 1));
}

void CAstCardListView::OnSelectionChanged() {
    if (m_filling) return;
    QList<int> rows;
    // An empty or multiple selection leaves the form as it is, and so does returning to the row
    // already shown.
    if (GetSelectedIndices(rows) != 1 || rows.front() == m_shownRow) return;
    CAstCardDoc* doc = CardDocument();
    if (!doc || !doc->m_pDatabase) return;
    CAstCardFrmView* form = doc->FormView();
    // Unsaved edits of the card shown are offered for saving before another card replaces them.
    if (form && !doc->IsReadOnly() && !doc->m_card.KNO.isEmpty()) {
        // Typed values have to be in the card before it can be compared with its saved copy.
        form->TakeValues();
        if (doc->m_card.IsDifferent(doc->m_saved)) {
            const int answer = Message(QStringLiteral("当前文档已发生了变化，存盘吗？"), QString(),
                                       MB_YESNOCANCEL, MB_ICONQUESTION);
            // Cancel and a failed save both put the selection back on the card still shown,
            // silently so that this does not ask again. Answering No goes on and drops the edits.
            if (answer == IDCANCEL || (answer == IDYES && !form->SaveCard())) {
                m_filling = true;
                SelectRow(m_shownRow);
                m_filling = false;
                return;
            }
        }
    }
    m_shownRow = rows.front();
    // The code placed in the card tells LoadRows which card to read.
    doc->m_card.KNO = doc->m_codes.GetAt(m_shownRow);
    try {
        doc->LoadRows();
    } catch (const platform::db::DbException& error) {
        Message(platform::db::EngineErrorText(error), QString(), MB_OK, MB_ICONSTOP);
    }
    doc->m_saved = doc->m_card;
    if (form) form->Refresh();
}
