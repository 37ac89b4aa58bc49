/*
 * Lets the user pick the voucher kind in use and stores its index in the year data file.
 * OnInitDialog loads the generator and lists its kinds in their own order, so a row number is also
 * the kind's index. ValidateData relies on that when it compares the selected row with the stored
 * kind and writes it.
 */
#include "business/sourcedlg/GeneratorSelectDlg.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

#include "business/sourcedlg/GeneratorIcons.h"
#include "platform/db/Database.h"
#include "platform/db/PreparedStatement.h"
#include "platform/db/Transaction.h"
#include "shell/app/CurrentSession.h"
#include "shell/log/LogEntry.h"
#include "ui/dialogs/DialogLayout.h"
#include "ui/frames/CommandIds.h"
#include "ui/lists/ListMenus.h"

using namespace platform::app;

namespace {

constexpr int kLogSelectKind = 11;  // "选择在使用凭证生成器"

}  // namespace

// Positions are removed from the highest down, because each removal shifts the entries after it.
// Entries 1 and 4 remain.
void CGeneratorKindList::CustomizeContextMenu(QMenu& menu) {
    // Of the list's own entries only open (renamed) and the separator after delete stay.
    for (int position : {8, 7, 6, 5, 3, 2, 0}) ui::RemoveMenuItemAt(menu, position);
    if (QAction* open = ui::FindMenuCommand(menu, ui::ID_LIST_OPEN))
        open->setText(QStringLiteral("选择(&O)\tCtrl+O"));
}

void CGeneratorKindList::GetItemIcons(QList<unsigned>& iconIds) {
    iconIds = {generator_icons::kVoucherKind};
}

CGeneratorSelectDlg::CGeneratorSelectDlg(platform::db::Database& yearDatabase, QWidget* parent)
    : CQvDlg(kTemplateId, parent), m_database(yearDatabase) {
    setWindowTitle(QStringLiteral("选择当前在使用凭证生成器"));
    m_list = ui::WithId(new CGeneratorKindList(this), kList);
    m_list->SetSingleSelection(true);
    m_list->setMinimumSize(240, 220);
    auto* ok = ui::WithId(new QPushButton(QStringLiteral("&S.确认"), this), IDOK);
    auto* cancel = ui::WithId(new QPushButton(QStringLiteral("&X.取消"), this), IDCANCEL);
    auto* buttons = ui::MakeButtonColumn({ok, cancel});
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(m_list, 1);
    layout->addLayout(buttons);
}

bool CGeneratorSelectDlg::OnInitDialog() {
    CQvDlg::OnInitDialog();
    // Loads only once; showing the dialog again keeps the generator already read.
    if (m_generator.GetYearDatabase() == nullptr) m_generator.Load(SessionOf(m_database));
    if (m_list->GetColumnCount() == 0) {
        m_list->InitList();
        m_list->AddExtendedStyle(0x21);
        m_list->InsertColumns({QStringLiteral("凭证生成器")}, {220});
    }
    // Emptied first, so that another showing does not list the kinds twice.
    m_list->DeleteAllItems();
    for (const VoucherKindInfo& kind : m_generator.m_kinds) m_list->AppendRow({kind.name}, 0);
    const int inUse = m_generator.GetKindInUse();
    // A stored index outside the list, negative or past the last kind, leaves the rows unselected
    // here.
    if (inUse >= 0 && inUse < m_list->GetItemCount()) {
        m_list->EnsureVisible(inUse);
        m_list->SetItemSelected(inUse, true);
        m_list->SetItemFocused(inUse, true);
    }
    m_list->setFocus();
    return true;
}

bool CGeneratorSelectDlg::ValidateData() {
    const int chosen = m_list->GetFirstSelected();
    if (chosen == m_generator.GetKindInUse()) return true;
    // The delete and the insert are committed together, so the old choice is not given up before
    // the new one is in place.
    platform::db::Transaction transaction(m_database);
    m_database.Execute(QStringLiteral("Delete From SysCsTab Where Cs=9131 And CsN=1"));
    // With no row selected just the delete is committed, which leaves no kind stored.
    if (chosen >= 0) {
        platform::db::PreparedStatement insert(
            m_database,
            QStringLiteral("Insert Into SysCsTab(Cs,CsN,CsNa,CsVal) Values(9131,1,?,?)"));
        insert.BindText(1, QStringLiteral("在使用凭证生成器索引"));
        insert.BindText(2, QString::number(chosen));
        insert.Execute();
    }
    transaction.Commit();
    WriteLogRow(1, kLogSelectKind, QString());
    return true;
}
