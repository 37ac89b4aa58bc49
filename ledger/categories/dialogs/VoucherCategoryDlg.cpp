/*
 * Shows the voucher categories in a list and lets the operator add, modify, delete and paste them.
 * The buttons call the list's own command handlers, which change the table through the category
 * functions or the edit dialog, then reload the list and select a row. The list keeps its records
 * in m_categories in row order, so a row number is also the index of its record. Every refill
 * drops the selection, and the dialog's buttons follow the selection through UpdateButtons.
 * Deletions and pastes are also written to the log.
 */
#include "ledger/categories/dialogs/VoucherCategoryDlg.h"

#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>

#include "core/data/SingleQueries.h"
#include "ledger/categories/VoucherCategories.h"
#include "ledger/categories/dialogs/VoucherCategoryEditDlg.h"
#include "ledger/vouchers/VoucherStore.h"
#include "platform/app/Message.h"
#include "platform/db/Database.h"
#include "platform/db/DbException.h"
#include "platform/db/EngineErrorText.h"
#include "platform/io/Gbk.h"
#include "shell/log/LogEntry.h"
#include "ui/dialogs/DialogLayout.h"
#include "ui/frames/CommandIds.h"
#include "ui/lists/ListMenus.h"
#include "ui/lists/ListSelection.h"

using namespace platform::app;

namespace {

constexpr int kCategoryLogOperation = 2;  // "凭证分类设置"

}  // namespace

CVoucherCategoryListCtrl::CVoucherCategoryListCtrl(platform::db::Database& database,
                                                   CVoucherCategoryDlg& dialog, QWidget* parent)
    : CQvListCtrl(parent), m_database(database), m_dialog(dialog) {}

// Empties the records and the rows together and refills both in one order, so that
// m_categories[row] is the record of that row. Row numbers taken before a call are no longer valid
// after it.
void CVoucherCategoryListCtrl::FillList() {
    m_categories.RemoveAll();
    DeleteAllItems();
    LoadVoucherCategories(m_categories, m_database);
    for (int i = 0; i < m_categories.GetSize(); ++i)
        AppendRow({m_categories[i].code, m_categories[i].name}, 0);
}

void CVoucherCategoryListCtrl::SelectOnly(int row) {
    ui::SelectOnlyRow(*this, row);
}

void CVoucherCategoryListCtrl::CustomizeContextMenu(QMenu& menu) {
    ui::RemoveMenuCommand(menu, ui::ID_EDIT_CUT);
}

// Open and modify need exactly one row, delete and copy at least one. Cut is refused here as well
// as taken out of the context menu, so that a shortcut cannot reach it either.
bool CVoucherCategoryListCtrl::IsCommandSupported(int id) {
    const int selected = GetSelectedCount();
    switch (id) {
        case ui::ID_LIST_OPEN:
        case ui::ID_LIST_MODIFY:
            return selected == 1;
        case ui::ID_LIST_DELETE:
        case ui::ID_EDIT_COPY:
            return selected > 0;
        case ui::ID_EDIT_CUT:
            return false;
        default:
            return true;
    }
}

QString CVoucherCategoryListCtrl::GetSettingsDatabase() {
    return m_database.Name();
}

void CVoucherCategoryListCtrl::GetItemIcons(QList<unsigned>& iconIds) {
    iconIds = {600};
}

void CVoucherCategoryListCtrl::OnNew() {
    // Noted before the loop, because each category added refills the list.
    const bool wasEmpty = GetItemCount() == 0;
    const int first = GetFirstSelected();
    // The edit dialog starts from the first selected record, else from the last one in the list,
    // else from an empty one.
    if (first >= 0)
        m_current = m_categories[first];
    else if (GetItemCount() > 0)
        m_current = m_categories[GetItemCount() - 1];
    else
        m_current.Clear();
    // The dialog comes up again after each category stored, starting from the one just added,
    // until it is closed other than by OK. The new row is found by its code, as its place depends
    // on the order of loading.
    for (;;) {
        CVoucherCategoryEditDlg edit(m_database, m_current, CVoucherCategoryEditDlg::kAdd,
                                     &m_dialog);
        if (edit.DoModal() != IDOK) break;
        FillList();
        SelectOnly(FindVoucherCategoryIndex(edit.GetCategory().code, m_categories));
        m_current = edit.GetCategory();
    }
    if (wasEmpty) m_dialog.UpdateButtons();
}

void CVoucherCategoryListCtrl::OnModify() {
    const int row = GetFirstSelected();
    if (row < 0) return;
    m_current = m_categories[row];
    CVoucherCategoryEditDlg edit(m_database, m_current, CVoucherCategoryEditDlg::kModify,
                                 &m_dialog);
    // An OK that changed neither code nor name skips the refill, so the list and its selection
    // stay as they are.
    if (edit.DoModal() != IDOK || edit.GetCategory() == m_current) return;
    FillList();
    SelectOnly(FindVoucherCategoryIndex(edit.GetCategory().code, m_categories));
}

void CVoucherCategoryListCtrl::OnDelete() {
    QList<int> rows;
    if (GetSelectedIndices(rows) < 1) return;
    QString note = QStringLiteral("删除凭证类别：");
    bool deleted = false;
    // The list is not refilled until the loop is over, so the row numbers collected before stay
    // valid throughout. Each category is deleted in its own transaction: one that is refused gets
    // a message and does not hold back the others.
    for (int row : rows) {
        const QString code = m_categories[row].code;
        if (DeleteVoucherCategory(code, m_database)) {
            note += code + u' ';
            deleted = true;
        } else
            Message(QStringLiteral("类别字“") + code +
                    QStringLiteral("”已存在记账凭证，不能删除！"));
    }
    FillList();
    if (GetItemCount() > 0) {
        SelectOnly(std::min(int(rows.size()), GetItemCount() - 1));
        // The length is measured in GBK, where a Chinese character takes two bytes, so a note of
        // Chinese text alone reaches the limit of 230 after 115 characters.
        if (platform::io::GbkLength(note) > 230)
            note = platform::io::GbkLeft(note, 230) + QStringLiteral("……");
        if (deleted) WriteLogRow(1, kCategoryLogOperation, note);
    }
    m_dialog.UpdateButtons();
}

// Takes only the codes from the clipboard and reads the names from the data file they were copied
// from. The checks on length and source come first, so a paste refused by them has written
// nothing.
void CVoucherCategoryListCtrl::OnPaste() {
    QStringList rows;
    bool cut = false;
    if (ReadClipboardRows(rows, cut) < 1) return;
    // An empty list over a table with rows is filled first, because the length check below needs a
    // record to compare with.
    if (GetItemCount() == 0 &&
        QuerySingleLong(m_database, QStringLiteral("Select Count(*) From CerCls")) > 0)
        FillList();
    QStringList codes;
    for (const QString& row : rows) codes << row.section(u'\t', 0, 0).trimmed();
    // The first code on each side stands for all, as the codes of one year share one length. With
    // no category in the list, any length is accepted.
    if (GetItemCount() > 0 && m_categories[0].code.size() != codes.first().size()) {
        Message(QStringLiteral("类别字长度不相等，不能粘贴！"));
        return;
    }
    const QString source = GetSourceDatabase();
    if (source == m_database.Name()) {
        Message(QStringLiteral("不能就地粘贴！"));
        return;
    }
    // The names come from the source file first: one that cannot be read pastes nothing.
    CCodeNameArray pasted;
    try {
        // The source file is closed at the end of this block, before the first row is written to
        // this year's file.
        std::unique_ptr<platform::db::Database> from = platform::db::Database::Open(source, true);
        for (const QString& code : codes) pasted.Add({code, GetVoucherCategoryName(code, *from)});
    } catch (const platform::db::DbException& error) {
        Message(platform::db::EngineErrorText(error), QString(), MB_OK, MB_ICONSTOP);
        return;
    }
    // Only what was added is logged: a code this year has already is left as it is.
    QString note = QStringLiteral("从") + source + QStringLiteral("粘贴凭证类别：");
    bool added = false;
    // Each insert is a transaction of its own, so a refused code leaves those before and after it
    // in place.
    for (int i = 0; i < pasted.GetSize(); ++i)
        if (InsertVoucherCategory(pasted[i], m_database)) {
            note += pasted[i].code + u' ';
            added = true;
        }
    FillList();
    // The last code pasted is selected even if it was there already; if it is not in the list, the
    // first row is selected.
    SelectOnly(FindVoucherCategoryIndex(codes.last(), m_categories));
    if (added) WriteLogRow(1, kCategoryLogOperation, note);
    m_dialog.UpdateButtons();
}

void CVoucherCategoryListCtrl::OnSelectAll() {
    CQvListCtrl::OnSelectAll();
    m_dialog.UpdateButtons();
}

CVoucherCategoryDlg::CVoucherCategoryDlg(platform::db::Database& database, QWidget* parent)
    : CQvDlg(kTemplateId, parent), m_database(database) {
    // The constructor only builds the controls and connects them; columns and rows come in
    // OnInitDialog.
    m_bEnterMovesFocus = false;
    setWindowTitle(QStringLiteral("设置凭证类别..."));
    m_list = ui::WithId(new CVoucherCategoryListCtrl(database, *this, this), kList);
    auto* title = new QLabel(QStringLiteral("凭 证 类 别 表"), this);
    title->setAlignment(Qt::AlignCenter);
    auto* add = ui::WithId(new QPushButton(QStringLiteral("&A.新增"), this), kNew);
    auto* modify = ui::WithId(new QPushButton(QStringLiteral("&M.修改"), this), kModify);
    auto* remove = ui::WithId(new QPushButton(QStringLiteral("&D.删除"), this), kDelete);
    auto* close = ui::WithId(new QPushButton(QStringLiteral("&X.关闭"), this), IDCANCEL);
    auto* left = new QVBoxLayout;
    left->addWidget(title);
    left->addWidget(m_list, 1);
    // The buttons begin level with the list, below its title.
    auto* buttons = ui::MakeButtonColumn({add, modify, remove, close});
    buttons->insertSpacing(0, title->sizeHint().height());
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(buttons);
    resize(330, 260);

    connect(add, &QPushButton::clicked, this, [this] { m_list->OnNew(); });
    connect(modify, &QPushButton::clicked, this, [this] { m_list->OnModify(); });
    connect(remove, &QPushButton::clicked, this, [this] { m_list->OnDelete(); });
    // The connection belongs to the selection model the view has at this moment. Giving the view
    // another model would replace the selection model, and the buttons would no longer follow the
    // selection.
    connect(m_list->ReportView()->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { UpdateButtons(); });
}

bool CVoucherCategoryDlg::OnInitDialog() {
    CQvDlg::OnInitDialog();
    // The columns are inserted only while there are none, so a second run of this method does not
    // double them. They must be there before FillList adds rows.
    if (m_list->GetColumnCount() == 0) {
        m_list->InitList();
        m_list->AddExtendedStyle(0x21);
        m_list->InsertColumns({QStringLiteral("类别字"), QStringLiteral("类别名称")}, {80, 120});
    }
    m_list->FillList();
    // An empty list is acceptable only in a year without vouchers: the dialog then stays open for
    // the first category, with modify and delete switched off.
    if (m_list->GetItemCount() == 0) {
        if (QuerySingleLong(m_database, QStringLiteral("Select Count(*) From CerDir")) >= 1) {
            Message(QStringLiteral("本年度已有记账凭证，不能再设置凭证类别!"),
                    QStringLiteral("Qelmar软件"), MB_OK, MB_ICONEXCLAMATION);
            // Ended once the dialog's own run has begun, so that a modal run returns at once.
            QTimer::singleShot(0, this, [this] { EndDialog(IDCANCEL); });
            return false;
        }
    } else {
        m_list->SelectOnly(0);
    }
    UpdateButtons();
    return true;
}

// Keeps the buttons to the same limits as IsCommandSupported: one row for modify, at least one for
// delete.
void CVoucherCategoryDlg::UpdateButtons() {
    const int selected = m_list->GetSelectedCount();
    GetDlgItem(kModify)->setEnabled(selected == 1);
    GetDlgItem(kDelete)->setEnabled(selected >= 1);
}

// Returns false in every case, because there is no data here to accept: confirming opens the
// chosen category for modification instead.
bool CVoucherCategoryDlg::ValidateData() {
    if (m_list->CheckChosenRows(QStringLiteral("凭证类别"), true)) m_list->OnModify();
    return false;
}
