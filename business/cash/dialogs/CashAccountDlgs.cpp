/*
 * Shows the cash accounts in a list from which one can be chosen, added, changed or deleted. The
 * list control keeps m_records in the same order as its rows, so a row number serves as index into
 * both. New and modify open the edit dialog, whose ValidateData writes to the database before it
 * closes; the list then only reloads and selects the returned code. Deletion is done by the list
 * itself, and successful changes are logged.
 */
#include "business/cash/dialogs/CashAccountDlgs.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/text/NumberText.h"
#include "platform/app/Message.h"
#include "shell/log/LogEntry.h"
#include "ui/dialogs/CMaskedEdit.h"
#include "ui/frames/CommandIds.h"
#include "ui/lists/ListMenus.h"

using namespace ui;

namespace {

constexpr int kLogModule = 8;
constexpr int kLogOperation = 2;

QPushButton* Button(QWidget* parent, int id, const QString& text) {
    return WithId(new QPushButton(text, parent), id);
}

}  // namespace

// --- The list ----------------------------------------------------------------------------------

CCashAccountListCtrl::CCashAccountListCtrl(platform::db::Database* database, bool choosing,
                                           QWidget* parent)
    : CQvListCtrl(parent), m_pDatabase(database), m_bChoosing(choosing) {}

// Rebuilds records and rows together. LoadCashAccounts appends, so without the clear each reload
// would double the records and break the match between row and index.
void CCashAccountListCtrl::Reload() {
    m_records.clear();
    if (m_pDatabase) LoadCashAccounts(m_records, *m_pDatabase);
    DeleteAllItems();
    for (const ThreeTextRecord& record : m_records) AppendRow({record.m_code, record.m_name}, 0);
}

void CCashAccountListCtrl::SelectCode(const QString& code) {
    // FindCashAccount gives 0 for an empty list too, and there is no row 0 to select then. In a
    // filled list an unknown code selects the first row.
    if (GetItemCount() == 0) return;
    ClearSelection();
    const int row = FindCashAccount(code, m_records);
    SetItemSelected(row, true);
    SetItemFocused(row, true);
    EnsureVisible(row);
}

void CCashAccountListCtrl::CustomizeContextMenu(QMenu& menu) {
    // Accounts do not travel between files: no cut, copy or paste, nor their separator.
    const QAction* cut = FindMenuCommand(menu, ID_EDIT_CUT);
    // The position has to be taken before Cut is removed. The separator stands directly in front
    // of it, so its own index does not move when the three commands go.
    const int at = cut ? int(menu.actions().indexOf(const_cast<QAction*>(cut))) : -1;
    RemoveMenuCommand(menu, ID_EDIT_CUT);
    RemoveMenuCommand(menu, ID_EDIT_COPY);
    RemoveMenuCommand(menu, ID_EDIT_PASTE);
    if (at > 0 && menu.actions().value(at - 1) && menu.actions().value(at - 1)->isSeparator())
        RemoveMenuItemAt(menu, at - 1);
}

// Open and modify need exactly one selected row, delete at least one. The clipboard commands are
// refused here too, besides being taken out of the menu.
bool CCashAccountListCtrl::IsCommandSupported(int id) {
    switch (id) {
        case ID_LIST_NEW:
            return true;
        case ID_LIST_OPEN:
        case ID_LIST_MODIFY:
            return GetSelectedCount() == 1;
        case ID_LIST_DELETE:
            return GetSelectedCount() > 0;
        case ID_EDIT_CUT:
        case ID_EDIT_COPY:
        case ID_EDIT_PASTE:
            return false;
        default:
            return true;
    }
}

void CCashAccountListCtrl::GetItemIcons(QList<unsigned>& iconIds) {
    iconIds = {644};
}

// The lower left corner of the list in screen coordinates, where the edit dialog places itself.
QPoint CCashAccountListCtrl::EditPoint() const {
    return mapToGlobal(QPoint(0, height()));
}

// Adds accounts one after another: each save opens the dialog again with the next code, until it
// is cancelled.
void CCashAccountListCtrl::OnNew() {
    if (!m_pDatabase) return;
    ThreeTextRecord record;
    if (!m_records.isEmpty()) {
        // The name starts as that of the selected account, or of the last one when none is
        // selected, so that similar names need little typing. Later rounds start with the name
        // just saved.
        const int selected = GetFirstSelected();
        record.m_name = m_records[selected >= 0 ? selected : int(m_records.size()) - 1].m_name;
    }
    for (;;) {
        // Asked anew in each round, because the account just saved has raised the highest code.
        // The number is padded to the stored form: 13 becomes 0013.
        record.m_code = NextCashAccountCode(*m_pDatabase);
        ZeroPadNumberText(record.m_code, 4, true);
        CCashAccountEditDlg edit(record, EditPoint(), m_pDatabase, true, window());
        if (edit.DoModal() != platform::app::IDOK) return;
        record.m_name = edit.GetName();
        Reload();
        SelectCode(edit.GetCode());
    }
}

void CCashAccountListCtrl::OnOpen() {
    OnOpenParentOK();
}

void CCashAccountListCtrl::OnModify() {
    const int row = GetFirstSelected();
    if (!m_pDatabase || row < 0 || row >= m_records.size()) return;
    CCashAccountEditDlg edit(m_records[row], EditPoint(), m_pDatabase, false, window());
    if (edit.DoModal() != platform::app::IDOK) return;
    // The account is already written when the dialog ends with OK. The reload comes before the
    // selection because a changed code may have moved to another row.
    Reload();
    SelectCode(edit.GetCode());
}

// Deletes the selected accounts one by one. An account still in use is reported and skipped, and
// the others are deleted all the same.
void CCashAccountListCtrl::OnDelete() {
    QList<int> rows;
    if (!m_pDatabase || GetSelectedIndices(rows) == 0) return;
    // Deleting is not undone: ask first, as every catalogue list does.
    if (platform::app::Message(QStringLiteral("真的要删除吗？"), {}, platform::app::MB_YESNO,
                               platform::app::MB_ICONQUESTION) != platform::app::IDYES)
        return;
    QString deleted;
    int count = 0;
    // Goes from the last selected row to the first, so that removing one does not shift the rows
    // still to come. This needs the indices in ascending order.
    for (int i = int(rows.size()) - 1; i >= 0; --i) {
        const QString code = m_records.value(rows[i]).m_code;
        if (!DeleteCashAccount(code, *m_pDatabase)) {
            platform::app::Message(QStringLiteral("“") + code +
                                   QStringLiteral("”已被引用，不能删除！"));
            continue;
        }
        deleted += QStringLiteral("  ") + code;
        // Breaks the log text after every twentieth code.
        if (++count % 20 == 0) deleted += QLatin1Char('\n');
        // Record and row are removed together to keep their numbers equal without a reload.
        m_records.removeAt(rows[i]);
        DeleteItem(rows[i]);
    }
    // When every account was refused, nothing is logged and the selection stays.
    if (count == 0) return;
    WriteLogRow(kLogModule, kLogOperation, QStringLiteral("删除：") + deleted);
    ClearSelection();
    // Selects the row now standing at the first selected position, or the last row if that
    // position is gone. With five rows, deleting 3 and 4 leaves three, so row 2 is selected; an
    // empty list gives -1 and selects nothing.
    const int row = rows.first() < GetItemCount() ? rows.first() : GetItemCount() - 1;
    if (row < 0) return;
    SetItemSelected(row, true);
    SetItemFocused(row, true);
    EnsureVisible(row);
}

// --- The list dialog ---------------------------------------------------------------------------

CCashAccountListDlg::CCashAccountListDlg(platform::db::Database* database, const QString& code,
                                         bool choosing, QWidget* parent)
    : CQvDlg(kTemplateId, parent),
      m_list(WithId(new CCashAccountListCtrl(database, choosing, this), kListId)),
      m_sCode(code) {
    setWindowTitle(QStringLiteral("货币资金帐户目录..."));
    auto* layout = new QVBoxLayout(this);
    m_list->setMinimumSize(420, 260);
    layout->addWidget(m_list);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    // Ids 1 and 2 are the usual Windows ids of OK and Cancel. No click handler is connected here,
    // so the base dialog has to act on the ids.
    buttons->addWidget(Button(this, 1, QStringLiteral("&S.确认")));
    buttons->addWidget(Button(this, 2, QStringLiteral("&X.取消")));
    layout->addLayout(buttons);
    m_bEnterMovesFocus = false;
}

bool CCashAccountListDlg::OnInitDialog() {
    CQvDlg::OnInitDialog();
    m_list->InitList();
    m_list->AddExtendedStyle(ListControl::kGridLines | ListControl::kFullRowSelect);
    // The columns match the two texts that Reload gives each row, and must exist before it runs;
    // the selection in turn needs the loaded rows.
    m_list->InsertColumns({QStringLiteral("账户代码"), QStringLiteral("账户名称")}, {100, 300});
    m_list->Reload();
    m_list->SelectCode(m_sCode);
    m_list->setFocus();
    return true;
}

// m_sCode is the code to select at the start and, after OK, the chosen one. It is set before the
// dialog ends, and a refused choice leaves it unchanged.
void CCashAccountListDlg::OnOK() {
    if (!m_list->CheckChosenRows(QStringLiteral("帐户"))) return;
    const int row = m_list->GetFirstSelected();
    if (row >= m_list->Records().size()) return;
    m_sCode = m_list->Records()[row].m_code;
    EndDialog(platform::app::IDOK);
}

// --- The edit dialog ---------------------------------------------------------------------------

CCashAccountEditDlg::CCashAccountEditDlg(const ThreeTextRecord& record, const QPoint& screenPoint,
                                         platform::db::Database* database, bool isNew,
                                         QWidget* parent)
    : CPosMemoryDlg(kTemplateId, parent),
      m_sCode(record.m_code),
      m_sName(record.m_name),
      m_sPreviousCode(record.m_code),
      m_bNew(isNew),
      m_pDatabase(database),
      m_point(screenPoint) {
    // m_sPreviousCode keeps the code the dialog was opened with, while m_sCode follows the field;
    // an update needs the old code to find its row.
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    auto* code = WithId(new CMaskedEdit(this), kCodeId);
    code->setMaxLength(4);
    auto* name = WithId(new CMaskedEdit(this), kNameId);
    name->setMinimumWidth(260);
    grid->addWidget(new QLabel(QStringLiteral("帐户代码："), this), 0, 0);
    grid->addWidget(code, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("帐户名称："), this), 1, 0);
    grid->addWidget(name, 1, 1);
    layout->addLayout(grid);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button(this, 1, QStringLiteral("&S.确认")));
    buttons->addWidget(Button(this, 2, QStringLiteral("&X.取消")));
    layout->addLayout(buttons);
    // Both edits keep the members current as they change.
    connect(code, &QLineEdit::textChanged, this, [this](const QString& text) { m_sCode = text; });
    connect(name, &QLineEdit::textChanged, this, [this](const QString& text) { m_sName = text; });
}

bool CCashAccountEditDlg::OnInitDialog() {
    CPosMemoryDlg::OnInitDialog();
    // Moved after the base initialisation, so this point decides where the dialog appears.
    move(m_point);
    setWindowTitle(m_bNew ? QStringLiteral("新增...") : QStringLiteral("修改..."));
    // The code is read as a positive number: it takes digits, four at most.
    GetDlgItemAs<CMaskedEdit>(kCodeId)->SetFilter(QStringLiteral("STRING DIGIT"), 4);
    GetDlgItemAs<CMaskedEdit>(kNameId)->SetFilter(QStringLiteral("STRING NOT |[]'"), 50);
    return true;
}

// Saving copies the fields into the members, otherwise the members into the fields.
void CCashAccountEditDlg::DoDataExchange(bool save) {
    CPosMemoryDlg::DoDataExchange(save);
    ExchangeText(save, kCodeId, m_sCode);
    ExchangeText(save, kNameId, m_sName);
}

// Checks the input and writes the account. Because the writing happens here, a code that is
// already taken keeps the dialog open with the input intact, and an OK means the account is
// stored. The database pointer must not be null; the list tests it before opening the dialog.
bool CCashAccountEditDlg::ValidateData() {
    QString code = m_sCode.trimmed();
    bool number = false;
    // Empty text fails the conversion and 0000 gives 0; both are refused. An accepted 12 is stored
    // as 0012.
    const int value = code.toInt(&number);
    if (!number || value <= 0) return RefuseAt(kCodeId, QStringLiteral("账户代码不能为空！重输。"));
    ZeroPadNumberText(code, 4, true);
    if (m_sName.trimmed().isEmpty())
        return RefuseAt(kNameId, QStringLiteral("账户名称不能为空！重输。"));
    m_sCode = code;
    // Puts the padded code into the field before writing, so the user sees the form that is saved
    // or refused.
    UpdateData(false);
    // Modifying an account stored as 12 makes its code 0012. That counts as a changed code, so its
    // settlement lines follow.
    const bool written =
        m_bNew ? InsertCashAccount(code, m_sName, QString(), *m_pDatabase)
               : UpdateCashAccount(m_sPreviousCode, code, m_sName, QString(), *m_pDatabase);
    if (!written)
        return RefuseAt(kCodeId,
                        QStringLiteral("账户代码“") + code + QStringLiteral("”已存在！重输。"));
    // Logged only after the write succeeded; a change records the old code, the new code and the
    // name.
    WriteLogRow(kLogModule, kLogOperation,
                m_bNew ? QStringLiteral("新增：%1").arg(code)
                       : QStringLiteral("修改：%1为%2_%3").arg(m_sPreviousCode, code, m_sName));
    return true;
}
