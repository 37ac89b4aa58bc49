/*
 * Lets the user maintain the rows that relate accounts to the codes of a business data set.
 * Control runs downward: choosing a data set opens it and lists its categories, and choosing a
 * category builds a relation list with matching columns, which then fills itself. Both lists read
 * the generator, the two indices and the open data set from the dialog, so these must be set
 * before a list is refilled. Changes go through the generator, after which the rows are read again
 * instead of being patched in place.
 */
#include "business/relationdlg/GeneratorRelationDlg.h"

#include <QApplication>
#include <QGridLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMenu>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>

#include "business/generator/dialogs/GeneratorRefusals.h"
#include "business/relationdlg/GeneratorRelationItemDlg.h"
#include "business/sourcedlg/GeneratorIcons.h"
#include "platform/app/Message.h"
#include "platform/db/Database.h"
#include "platform/db/DbException.h"
#include "platform/db/EngineErrorText.h"
#include "shell/app/CurrentSession.h"
#include "shell/log/LogEntry.h"
#include "ui/dialogs/CWaitPopup.h"
#include "ui/dialogs/Messages.h"
#include "ui/frames/CommandIds.h"
#include "ui/lists/ListMenus.h"

using namespace platform::app;

namespace {

constexpr int kLogSetRelations = 10;  // "设置凭证生成器的数据关联"

// The old selection is cleared before the range test, so a row of -1, as computed for an empty
// list, simply leaves nothing selected.
void SelectRow(CQvListCtrl& list, int row) {
    list.DeselectAllItems();
    if (row < 0 || row >= list.GetItemCount()) return;
    list.EnsureVisible(row);
    list.SetItemSelected(row, true);
    list.SetItemFocused(row, true);
}

}  // namespace

// --- Categories ---------------------------------------------------------------------------------

void CGeneratorCategoryListCtrl::CustomizeContextMenu(QMenu& menu) {
    // Open (the completeness check) and the separator after delete stay of the list's own items.
    for (int position : {8, 7, 6, 5, 3, 2, 0}) ui::RemoveMenuItemAt(menu, position);
    // The positions above are removed from the highest down, because each removal shifts the items
    // after it: taking out 0 first would turn position 2 into 1. Open is looked up by its command
    // id and so does not depend on those positions.
    if (QAction* open = ui::FindMenuCommand(menu, ui::ID_LIST_OPEN))
        open->setText(QStringLiteral("完备性检测"));
}

// The completeness check reads the business data, so Open is offered only while a data set is
// open.
bool CGeneratorCategoryListCtrl::IsCommandSupported(int id) {
    if (id == ui::ID_LIST_OPEN) return m_dialog.DataSet() != nullptr;
    return true;
}

void CGeneratorCategoryListCtrl::GetItemIcons(QList<unsigned>& iconIds) {
    iconIds = {generator_icons::kCategory};
}

void CGeneratorCategoryListCtrl::OnOpen() {
    // Tested again here because the data set is dereferenced below and the category index is
    // passed on to the generator.
    if (!m_dialog.DataSet() || m_dialog.CategoryIndex() < 0) return;
    CWaitPopup wait;
    try {
        const CVoucherGenerator::Completeness found = m_dialog.Generator().CheckCompleteness(
            m_dialog.DataSetIndex(), m_dialog.CategoryIndex(), *m_dialog.DataSet());
        // An empty text means there is nothing to tell, whatever the complete flag holds.
        if (found.text.isEmpty()) return;
        if (found.complete)
            ui::Inform(found.text);
        else
            ui::Stop(found.text);
    } catch (const platform::db::DbException& error) {
        // What the engine refused of the business data file, said in its words.
        ui::Stop(platform::db::EngineErrorText(error));
    }
}

// --- Relation rows ------------------------------------------------------------------------------

void CGeneratorItemListCtrl::Refill() {
    // The list and m_rows are emptied and filled together in the same order, so a list row number
    // is also an index into m_rows. The editing methods depend on this.
    DeleteAllItems();
    m_rows.clear();
    const int category = m_dialog.CategoryIndex();
    if (category < 0 || m_dialog.DataSetIndex() < 0) return;
    m_dialog.Generator().LoadRelations(m_dialog.DataSetIndex(), category, m_rows);
    const int codes = m_dialog.Generator()
                          .m_dataSets[m_dialog.DataSetIndex()]
                          .categories[category]
                          .codeCaptions.size();
    // A row holds the account first and then the codes, so a category with two code captions shows
    // three cells. Values beyond these are not displayed but stay in m_rows and reach the edit
    // dialog.
    for (const CRelationRow& row : m_rows) AppendRow(row.mid(0, codes + 1), 0);
}

// Selects the first row of the account when several rows share it, and clears the selection when
// there is none.
void CGeneratorItemListCtrl::SelectAccount(const QString& account) {
    for (int i = 0; i < m_rows.size(); ++i) {
        if (m_rows[i].value(0) == account) {
            SelectRow(*this, i);
            return;
        }
    }
    DeselectAllItems();
}

void CGeneratorItemListCtrl::CustomizeContextMenu(QMenu& menu) {
    for (int id : {ui::ID_LIST_OPEN, ui::ID_EDIT_CUT, ui::ID_EDIT_COPY, ui::ID_EDIT_PASTE,
                   ui::ID_EDIT_SELECT_ALL})
        ui::RemoveMenuCommand(menu, id);
}

// New and modify follow the enabled state that OnCategoryChanged sets, which needs both a chosen
// category and an open data set.
bool CGeneratorItemListCtrl::IsCommandSupported(int id) {
    switch (id) {
        case ui::ID_EDIT_CUT:
        case ui::ID_EDIT_COPY:
        case ui::ID_EDIT_PASTE:
        case ui::ID_EDIT_SELECT_ALL:
            return false;
        case ui::ID_LIST_NEW:
        case ui::ID_LIST_MODIFY:
            return isEnabled();
        default:
            return true;
    }
}

void CGeneratorItemListCtrl::GetItemIcons(QList<unsigned>& iconIds) {
    iconIds = {generator_icons::kRelation};
}

// With nothing selected the last row stands in: of three rows that is index 2. An empty list gives
// -1, which callers must test before indexing m_rows.
int CGeneratorItemListCtrl::RowToEdit() const {
    const int selected = GetFirstSelected();
    return selected >= 0 ? selected : int(m_rows.size()) - 1;
}

void CGeneratorItemListCtrl::OnNew() {
    if (m_dialog.CategoryIndex() < 0) return;
    // Each further row starts from the row just added, until the user cancels.
    for (;;) {
        const int row = RowToEdit();
        CGeneratorRelationItemDlg dialog(m_dialog.Generator(), m_dialog.DataSet(), &m_dialog);
        dialog.SetPosition(m_dialog.DataSetIndex(), m_dialog.CategoryIndex());
        // In an empty list there is no row to start from, so the dialog gets an empty one.
        dialog.SetMode(CGeneratorRelationItemDlg::kAdd, row >= 0 ? m_rows[row] : CRelationRow());
        const int result = dialog.DoModal();
        // Refilling and selecting come before the result is tested: the next pass takes its
        // starting row from this selection, and after Cancel the list is still up to date.
        Refill();
        SelectAccount(dialog.GetRow().value(0));
        if (result != IDOK) break;
    }
}

// Unlike OnModify, opening needs a real selection and does not fall back to the last row.
void CGeneratorItemListCtrl::OnOpen() {
    if (GetFirstSelected() >= 0) OnModify();
}

void CGeneratorItemListCtrl::OnModify() {
    const int row = RowToEdit();
    if (row < 0 || m_dialog.CategoryIndex() < 0) return;
    CGeneratorRelationItemDlg dialog(m_dialog.Generator(), m_dialog.DataSet(), &m_dialog);
    dialog.SetPosition(m_dialog.DataSetIndex(), m_dialog.CategoryIndex());
    dialog.SetMode(CGeneratorRelationItemDlg::kModify, m_rows[row]);
    // Cancel leaves the rows and the selection as they were.
    if (dialog.DoModal() != IDOK) return;
    Refill();
    SelectAccount(dialog.GetRow().value(0));
}

void CGeneratorItemListCtrl::OnDelete() {
    // Uses the selection itself and not RowToEdit, whose fallback would delete the last row when
    // none was selected.
    const int row = GetFirstSelected();
    if (row < 0) return;
    if (!ui::Ask(QStringLiteral("真的要删除吗？"))) return;
    m_dialog.Generator().DeleteRelation(m_dialog.DataSetIndex(), m_dialog.CategoryIndex(),
                                        m_rows[row]);
    Refill();
    // The row that moved up into the gap is selected. Deleting the last of three rows gives row 2
    // with a count of 2, so row 1 is taken; deleting the only row gives -1 and no selection.
    SelectRow(*this, row < GetItemCount() ? row : GetItemCount() - 1);
    WriteLogRow(1, kLogSetRelations, QString());
}

// --- The dialog ---------------------------------------------------------------------------------

CGeneratorRelationDlg::CGeneratorRelationDlg(platform::db::Database& yearDatabase, QWidget* parent)
    : CQvDlg(kTemplateId, parent), m_database(yearDatabase) {
    setWindowTitle(QStringLiteral("设置凭证生成器的数据关联"));
    m_dataSets = ui::WithId(new QComboBox(this), kDataSets);
    m_categories = ui::WithId(new CGeneratorCategoryListCtrl(*this, this), kCategories);
    m_categories->SetSingleSelection(true);
    m_relationHolder = new QVBoxLayout;
    m_relationHolder->setContentsMargins(0, 0, 0, 0);
    auto* grid = new QGridLayout(this);
    const QStringList labels{QStringLiteral("&Z.账套："), QStringLiteral("&L.类型："),
                             QStringLiteral("&G.关联：")};
    grid->addWidget(new QLabel(labels[0], this), 0, 0, 1, 2);
    grid->addWidget(m_dataSets, 1, 0, 1, 2);
    grid->addWidget(new QLabel(labels[1], this), 2, 0);
    grid->addWidget(new QLabel(labels[2], this), 2, 1);
    grid->addWidget(m_categories, 3, 0);
    grid->addLayout(m_relationHolder, 3, 1);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(3, 1);
    m_categories->setMinimumSize(200, 300);
    // An empty list without columns fills the place until a category is chosen, so m_relations
    // points to a list from here on.
    MakeRelationList({});

    connect(m_dataSets, &QComboBox::currentIndexChanged, this,
            [this](int index) { OnDataSetChanged(index); });
    connect(m_categories->ReportView()->selectionModel(), &QItemSelectionModel::selectionChanged,
            this, [this] { OnCategoryChanged(); });
}

CGeneratorRelationDlg::~CGeneratorRelationDlg() = default;

bool CGeneratorRelationDlg::OnInitDialog() {
    CQvDlg::OnInitDialog();
    // A null year database marks a generator not yet loaded, so a repeated initialisation does not
    // load it again.
    if (m_generator.GetYearDatabase() == nullptr) m_generator.Load(SessionOf(m_database));
    if (m_generator.m_dataSets.isEmpty()) {
        Message(QStringLiteral("无凭证生成器！"), QString(), MB_OK, MB_ICONSTOP);
        // Closing is put off to the event loop, since the dialog is still being initialised at
        // this point.
        QTimer::singleShot(0, this, [this] { EndDialog(IDCANCEL); });
        return false;
    }
    if (m_categories->GetColumnCount() == 0) {
        m_categories->InitList();
        m_categories->AddExtendedStyle(0x21);
        m_categories->InsertColumns({QStringLiteral("数据关联类别")}, {180});
    }
    {
        // Adding the first item to an empty combo box makes it current and emits the index signal;
        // blocking it keeps OnDataSetChanged from running on a half-filled box.
        const QSignalBlocker block(m_dataSets);
        m_dataSets->clear();
        for (const DataSetInfo& dataSet : m_generator.m_dataSets)
            m_dataSets->addItem(dataSet.name + QStringLiteral("  ") + dataSet.file);
        m_dataSets->setCurrentIndex(0);
    }
    // Resetting the index makes the call for data set 0 count as a change; otherwise the early
    // return could skip it.
    m_dataSetIndex = kNone;
    OnDataSetChanged(0);
    return true;
}

void CGeneratorRelationDlg::OnDataSetChanged(int index) {
    if (index == m_dataSetIndex) return;
    m_dataSetIndex = index;
    // The previous data set is released before the next one is opened. If opening fails the
    // pointer stays empty, yet the categories are still listed because they come from the
    // generator's description.
    m_dataSet.reset();
    if (index >= 0) {
        m_generator.OpenDataSet(index, &m_dataSet);
        SayGeneratorRefusals(m_generator);
    }
    {
        const QSignalBlocker block(m_categories);
        m_categories->DeleteAllItems();
        if (index >= 0)
            for (const RelationCategoryInfo& category : m_generator.m_dataSets[index].categories)
                m_categories->AppendRow({category.name}, 0);
    }
    // The reset makes row 0 count as a new choice even if row 0 was chosen before. If selecting it
    // already ran OnCategoryChanged through the signal, the direct call finds the index unchanged
    // and returns.
    m_categoryIndex = kNone;
    SelectRow(*m_categories, 0);
    OnCategoryChanged();
}

void CGeneratorRelationDlg::OnCategoryChanged() {
    const int chosen = m_categories->GetFirstSelected();
    if (chosen == m_categoryIndex) return;
    m_categoryIndex = chosen;
    QStringList columns;
    if (chosen >= 0) {
        columns << QStringLiteral("会计科目");
        columns += m_generator.m_dataSets[m_dataSetIndex].categories[chosen].codeCaptions;
    }
    MakeRelationList(columns);
    // Without an open data set the list is disabled but still filled, as Refill needs only the
    // generator and the two indices.
    m_relations->setEnabled(chosen >= 0 && m_dataSet != nullptr);
    m_relations->Refill();
}

// Columns must be in the order of the row values, account first. Pointers to the former list are
// invalid after this call, so it must not run from within one of that list's own methods.
void CGeneratorRelationDlg::MakeRelationList(const QStringList& columns) {
    // A list's columns are declared once, so another category gets a list of its own.
    const bool hadFocus = m_relations && m_relations->isAncestorOf(QApplication::focusWidget());
    // Deleting the widget also takes it out of the layout. The focus has to be looked up before
    // this, as it would be lost with the old list, and is handed to the new one at the end.
    delete m_relations;
    m_relations = ui::WithId(new CGeneratorItemListCtrl(*this, this), kRelations);
    m_relations->SetSingleSelection(true);
    m_relations->setMinimumSize(380, 300);
    m_relationHolder->addWidget(m_relations);
    m_relations->InitList();
    m_relations->AddExtendedStyle(0x21);
    if (!columns.isEmpty()) m_relations->InsertColumns(columns, QList<int>(columns.size(), 90));
    if (hadFocus) m_relations->setFocus();
}
