/*
 * Lets the user edit the columns of a form layout in a checked list, where row n stands for
 * m_columns[n]. The page gives the list its document and layout and fills it; after that, ticks,
 * edits, deletions and the return to defaults change the layout directly. Changes to the set of
 * columns are followed by FillList, which keeps rows and indexes in step. The document can fix
 * whether a column is shown, and such a ruling overrides the user's tick.
 */
#include "forms/properties/ColumnAttrList.h"

#include <QMenu>
#include <QVBoxLayout>

#include "forms/FormsCommands.h"
#include "forms/document/QvDoc.h"
#include "forms/properties/ColumnEditDlg.h"
#include "forms/properties/PropertyLists.h"
#include "forms/structure/ColumnTexts.h"
#include "forms/structure/FormStructure.h"
#include "platform/app/MessageCodes.h"
#include "ui/dialogs/ControlId.h"
#include "ui/frames/CommandIds.h"
#include "ui/lists/ListMenus.h"

namespace {

constexpr unsigned kRowIcon = 626;

}  // namespace

CColumnAttrList::CColumnAttrList(QWidget* parent) : CQvListCtrl(parent) {
    setObjectName(QString::number(kControlId));
    ListCommands().On(forms::ID_TAKE_DEFAULTS, [this] { OnTakeDefaults(); });
}

void CColumnAttrList::FillList() {
    DeleteAllItems();
    // Makes OnListCheckChanging accept the ticks set below without treating them as the user's
    // choice.
    m_bRefilling = true;
    for (int position = 0; position < m_pLayout->m_columns.GetSize(); ++position) {
        FormColumnRecord& column = m_pLayout->m_columns[position];
        const int row = AppendRow(ColumnListTexts(column, position + 1), 0);
        // Columns with field id 0 are not put to the document. For the others, 1 forces the column
        // to be shown and 0 to be hidden, and this is written into the layout; any other answer
        // keeps the layout's own setting.
        if (column.FieldId() != 0) {
            const int decided = m_pDoc->GetColumnVisibility(*m_pLayout, position);
            if (decided == 1) column.SetShown(true);
            if (decided == 0) column.SetShown(false);
        }
        SetItemCheck(row, column.IsShown());
    }
    m_bRefilling = false;
}

bool CColumnAttrList::OnListCheckChanging(int row, bool ticked) {
    if (m_bRefilling) return true;
    if (row < 0 || row >= m_pLayout->m_columns.GetSize()) return true;
    FormColumnRecord& column = m_pLayout->m_columns[row];
    // Returning false refuses the tick. Only the answer 2 leaves a column with a field id to the
    // user.
    if (column.FieldId() != 0 && m_pDoc->GetColumnVisibility(*m_pLayout, row) != 2) return false;
    column.SetShown(ticked);
    return true;
}

void CColumnAttrList::CustomizeContextMenu(QMenu& menu) {
    for (int id : {ui::ID_LIST_OPEN, ui::ID_EDIT_CUT, ui::ID_EDIT_COPY, ui::ID_EDIT_PASTE,
                   ui::ID_EDIT_SELECT_ALL, ui::ID_LIST_INVERT_SELECTION})
        ui::RemoveMenuCommand(menu, id);
    CustomizePropertyListMenu(menu, forms::ID_TAKE_DEFAULTS);
}

bool CColumnAttrList::IsCommandSupported(int id) {
    switch (id) {
        case ui::ID_LIST_MODIFY:
            return GetSelectedCount() == 1;
        // Only a column with field id 0 can be deleted; OnDelete checks the same rule again.
        case ui::ID_LIST_DELETE: {
            const int row = GetFirstSelected();
            return GetSelectedCount() == 1 && row >= 0 && row < m_pLayout->m_columns.GetSize() &&
                   m_pLayout->m_columns[row].FieldId() == 0;
        }
        case ui::ID_EDIT_COPY:
        case ui::ID_EDIT_CUT:
        case ui::ID_EDIT_PASTE:
            return false;
        default:
            return true;
    }
}

int CColumnAttrList::GetColumnFormat(int column) {
    return column <= 2 ? 0 : 2;
}

void CColumnAttrList::GetItemIcons(QList<unsigned>& iconIds) {
    iconIds = {kRowIcon};
}

void CColumnAttrList::OnNew() {
    // With no row selected, position 0 is used, which also covers an empty list.
    EditColumn(std::max(GetFirstSelected(), 0), true);
}

void CColumnAttrList::OnModify() {
    const int row = GetFirstSelected();
    if (row >= 0) EditColumn(row, false);
}

void CColumnAttrList::EditColumn(int position, bool newMode) {
    CColumnEditDlg dialog(position, window());
    dialog.Setup(newMode, m_pDoc, m_pLayout, this);
    if (dialog.DoModal() != platform::app::IDOK) return;
    FillList();
    // Column numbers start at 1 and rows at 0. The selection is set after FillList because
    // refilling deletes the old rows.
    SelectOnly(dialog.GetColumnNumber() - 1);
}

void CColumnAttrList::OnDelete() {
    const int row = GetFirstSelected();
    if (row < 0 || row >= m_pLayout->m_columns.GetSize() ||
        m_pLayout->m_columns[row].FieldId() != 0)
        return;
    m_pLayout->m_columns.RemoveAt(row);
    FillList();
    // Selects the column that moved into the gap, or the new last one: after deleting row 4 of
    // five, min(4, 3) gives 3. An emptied list gives -1, which SelectOnly ignores.
    SelectOnly(std::min(row, GetItemCount() - 1));
}

void CColumnAttrList::OnTakeDefaults() {
    // The module's columns replace every column, the added ones too.
    m_pLayout->m_columns.RemoveAll();
    // The document refills the emptied layout, and FillList then applies its visibility rulings to
    // the new columns.
    m_pDoc->BuildDefaultColumns(*m_pLayout);
    FillList();
}

void CColumnAttrList::SelectOnly(int row) {
    if (row < 0 || row >= GetItemCount()) return;
    DeselectAllItems();
    SetItemSelected(row, true);
    SetItemFocused(row, true);
    EnsureVisible(row);
}

CQvPublicPage2::CQvPublicPage2(CQvDoc* document, CFormStructure* layout, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QString::number(kDialogId));
    m_list = new CColumnAttrList(this);
    // Must come before FillList, which uses both pointers without a null check.
    m_list->SetLayout(document, layout);
    m_list->InitList();
    m_list->SetViewStyle(1);
    m_list->SetSingleSelection(true);
    m_list->AddExtendedStyle(ui::ListControl::kGridLines | ui::ListControl::kCheckBoxes |
                             ui::ListControl::kFullRowSelect);
    // Titles and widths pair up by position, twelve of each, and the texts from ColumnListTexts
    // have to follow the same order.
    m_list->InsertColumns(
        {QStringLiteral("栏序"), QStringLiteral("栏名称"), QStringLiteral("栏公式"),
         QStringLiteral("栏类型"), QStringLiteral("值类型"), QStringLiteral("对齐方式"),
         QStringLiteral("显示宽度"), QStringLiteral("编辑宽度"), QStringLiteral("至少小数位"),
         QStringLiteral("至多小数位"), QStringLiteral("放缩因子"), QStringLiteral("合计栏")},
        {50, 100, 100, 50, 50, 60, 60, 60, 75, 75, 75, 70});
    m_list->FillList();
    auto* box = new QVBoxLayout(this);
    box->addWidget(m_list);
}
