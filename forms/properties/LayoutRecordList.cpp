/*
 * Turns the list commands into edits of the layout's records and leaves the content of a record to
 * the subclass. A row number is used directly as a record index, so FillList must show the records
 * in their order, one row each. New, modify and paste change the records first, then refill the
 * list and select the affected rows; delete drops the record and its row without a refill.
 */
#include "forms/properties/LayoutRecordList.h"

#include "forms/properties/PropertyLists.h"
#include "ui/frames/CommandIds.h"
#include "ui/lists/Clipboard.h"

CLayoutRecordList::CLayoutRecordList(int controlId, int takeDefaultsCommand, QWidget* parent)
    : CQvListCtrl(parent), m_takeDefaultsCommand(takeDefaultsCommand) {
    setObjectName(QString::number(controlId));
    ListCommands().On(takeDefaultsCommand, [this] { OnTakeDefaults(); });
}

void CLayoutRecordList::CustomizeContextMenu(QMenu& menu) {
    CustomizePropertyListMenu(menu, m_takeDefaultsCommand);
}

bool CLayoutRecordList::IsCommandSupported(int id) {
    switch (id) {
        case ui::ID_LIST_OPEN:
        case ui::ID_LIST_MODIFY:
            return GetSelectedCount() == 1;
        case ui::ID_LIST_DELETE: {
            const int row = GetFirstSelected();
            return GetSelectedCount() == 1 && row >= 0 && row < RecordCount() && IsDeletable(row);
        }
        case ui::ID_EDIT_CUT:
            return false;
        default:
            return true;
    }
}

void CLayoutRecordList::OnNew() {
    if (!EditRecord(true, -1)) return;
    FillList();
    // Relies on EditRecord adding the new record at the end.
    SelectOnly({GetItemCount() - 1});
}

void CLayoutRecordList::OnModify() {
    const int row = GetFirstSelected();
    if (row < 0 || row >= RecordCount() || !EditRecord(false, row)) return;
    FillList();
    SelectOnly({row});
}

void CLayoutRecordList::OnDelete() {
    const int row = GetFirstSelected();
    if (row < 0 || row >= RecordCount() || !IsDeletable(row)) return;
    RemoveRecord(row);
    DeleteItem(row);
}

void CLayoutRecordList::CopyRowsToClipboard(bool) {
    QString text;
    for (int row : GetSelectedRows()) {
        if (row >= RecordCount()) continue;
        for (const QString& line : RecordLines(row)) text += line + u'\n';
    }
    if (!text.isEmpty()) CopyTextToClipboard(text, GetClipboardFormat(), this);
}

void CLayoutRecordList::OnPaste() {
    QString text;
    if (!GetTextFromClipboard(text, this, GetClipboardFormat())) return;
    const QStringList lines = ClipboardLines(text);
    const int perRecord = LinesPerRecord();
    // A partial record refuses the whole paste before anything is appended: at seven lines a
    // record, 14 lines give two records and 15 give none.
    if (lines.isEmpty() || lines.size() % perRecord != 0) return;
    const int first = RecordCount();
    for (int i = 0; i < lines.size(); i += perRecord) AppendRecord(lines.mid(i, perRecord));
    FillList();
    QList<int> rows;
    // Rows from the old count on are the pasted ones: with 3 records before and 2 pasted, rows 3
    // and 4 are selected.
    for (int row = first; row < GetItemCount(); ++row) rows << row;
    SelectOnly(rows);
}

void CLayoutRecordList::SelectOnly(const QList<int>& rows) {
    DeselectAllItems();
    SelectItems(rows);
}
