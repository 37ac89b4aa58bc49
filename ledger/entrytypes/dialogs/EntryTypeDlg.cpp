/*
 * Shows the entry types as a five-column list and runs the commands on it. The visible text is the
 * working copy: FillList turns records into row text, and copying, deleting and the two checks
 * read that text back instead of keeping records beside the list. Adding and modifying go through
 * CEntryTypeEditDlg, which writes the table itself; after a change the list is filled again from
 * the database and a row is selected anew. The surrounding dialog sets up the columns once and
 * turns OK into the modify command.
 */
#include "ledger/entrytypes/dialogs/EntryTypeDlg.h"

#include <QMenu>
#include <QVBoxLayout>

#include "ledger/LedgerCommands.h"
#include "ledger/entrytypes/dialogs/EntryTypeEditDlg.h"
#include "ledger/vouchers/VoucherStore.h"
#include "platform/app/Message.h"
#include "shell/app/SystemApp.h"
#include "ui/dialogs/CWaitPopup.h"
#include "ui/frames/CommandIds.h"
#include "ui/lists/Clipboard.h"
#include "ui/lists/ListMenus.h"
#include "ui/lists/ListSelection.h"

using namespace platform::app;

namespace {

// This order is shared by the row text in FillList, the headings in OnInitDialog and the five
// fields of a copied row, so a column moved here must move in all of them.
enum Column { kCodeColumn, kUsageColumn, kNameColumn, kDebitColumn, kCreditColumn };

bool HasEntryTypeRight() {
    return HasModuleRight(1, QStringLiteral("32"));
}

// Values other than 0 and 1 give an empty string. Own 1 with reverse 2 therefore shows as "√"
// alone, which RowEntryType reads back as 1 and 2.
QString Symbol(int usage) {
    return usage == 0 ? QStringLiteral("×") : usage == 1 ? QStringLiteral("√") : QString();
}

// Inverse of Symbol; the null QChar that callers pass for a missing symbol falls through to 2.
int UsageOf(QChar symbol) {
    return symbol == u'×' ? 0 : symbol == u'√' ? 1 : 2;
}

}  // namespace

CEntryTypeListCtrl::CEntryTypeListCtrl(platform::db::Database& database, QWidget* parent)
    : CQvListCtrl(parent), m_database(database) {
    ListCommands().On(ledger::ID_CHECK_VOUCHERS, [this] { CheckVouchers(); });
    ListCommands().On(ledger::ID_CHECK_UNIQUENESS, [this] { CheckUniqueness(); });
}

QString CEntryTypeListCtrl::UsageSymbols(const EntryTypeRecord& type) {
    return Symbol(type.own) + Symbol(type.reverse);
}

// The old rows go first, so callers have to select a row again afterwards.
void CEntryTypeListCtrl::FillList() {
    DeleteAllItems();
    CEntryTypeArray types;
    LoadEntryTypes(types, m_database);
    for (int i = 0; i < types.GetSize(); ++i) {
        const EntryTypeRecord& type = types[i];
        AppendRow({type.code, UsageSymbols(type), type.name, type.debit, type.credit},
                  type.own == 1 ? 1 : 0);
    }
}

void CEntryTypeListCtrl::SelectOnly(int row) {
    ui::SelectOnlyRow(*this, row);
}

// Rebuilds the record from the row's text without a database read, so the checks test what the
// list shows, even if the table has changed since the last FillList.
EntryTypeRecord CEntryTypeListCtrl::RowEntryType(int row) const {
    EntryTypeRecord type;
    type.code = GetItemText(row, kCodeColumn);
    const QString usage = GetItemText(row, kUsageColumn);
    type.own = UsageOf(usage.size() > 0 ? usage[0] : QChar());
    type.reverse = UsageOf(usage.size() > 1 ? usage[1] : QChar());
    type.name = GetItemText(row, kNameColumn);
    type.debit = GetItemText(row, kDebitColumn);
    type.credit = GetItemText(row, kCreditColumn);
    return type;
}

void CEntryTypeListCtrl::CustomizeContextMenu(QMenu& menu) {
    // The Cut item serves only as an anchor for the two commands and the separator. It has to stay
    // until all three are placed and is removed last, since this list does not support cutting.
    ui::InsertMenuCommand(menu, ui::ID_EDIT_CUT, ledger::ID_CHECK_VOUCHERS,
                          QStringLiteral("检测凭证"));
    ui::InsertMenuCommand(menu, ui::ID_EDIT_CUT, ledger::ID_CHECK_UNIQUENESS,
                          QStringLiteral("唯一性检测"));
    if (QAction* cut = ui::FindMenuCommand(menu, ui::ID_EDIT_CUT)) menu.insertSeparator(cut);
    ui::RemoveMenuCommand(menu, ui::ID_EDIT_CUT);
}

// Open, modify and delete act on a single row and need exactly one selected. The voucher check
// needs at least one entry type to test against, and the uniqueness check needs a pair to compare.
bool CEntryTypeListCtrl::IsCommandSupported(int id) {
    const int selected = GetSelectedCount();
    switch (id) {
        case ui::ID_LIST_NEW:
            return HasEntryTypeRight();
        case ui::ID_LIST_OPEN:
        case ui::ID_LIST_MODIFY:
        case ui::ID_LIST_DELETE:
            return selected == 1 && HasEntryTypeRight();
        case ledger::ID_CHECK_VOUCHERS:
            return selected >= 1;
        case ledger::ID_CHECK_UNIQUENESS:
            return selected >= 2;
        case ui::ID_EDIT_CUT:
            return false;
        default:
            return true;
    }
}

void CEntryTypeListCtrl::GetItemIcons(QList<unsigned>& iconIds) {
    iconIds = {700, 701};
}

void CEntryTypeListCtrl::OnNew() {
    if (!IsCommandEnabled(ui::ID_LIST_NEW)) return;
    CEntryTypeEditDlg edit(CEntryTypeEditDlg::kAdd, QString(), m_database, window());
    // Each OK has already written a record, so the list is refilled and the new row selected
    // before the same object opens again. Any other result ends the loop.
    while (edit.DoModal() == IDOK) {
        FillList();
        SelectItemByText(edit.GetEntryType().code);
        SelectOnly(GetFirstSelected());
    }
}

void CEntryTypeListCtrl::OnModify() {
    if (!IsCommandEnabled(ui::ID_LIST_MODIFY)) return;
    CEntryTypeEditDlg edit(CEntryTypeEditDlg::kModify, GetItemText(GetFirstSelected(), kCodeColumn),
                           m_database, window());
    if (edit.DoModal() != IDOK) return;
    // The row is found again by the code in the dialog, not by its old position, because a changed
    // code can move it in code order.
    FillList();
    SelectItemByText(edit.GetEntryType().code);
}

void CEntryTypeListCtrl::OnDelete() {
    if (!IsCommandEnabled(ui::ID_LIST_DELETE)) return;
    // The position is taken before the refill so that the selection stays near it: deleting row 4
    // of rows 0 to 4 leaves four rows and selects min(4, 3) = 3. An emptied list gives -1.
    const int row = GetFirstSelected();
    DeleteEntryType(GetItemText(row, kCodeColumn), m_database);
    FillList();
    SelectOnly(std::min(row, GetItemCount() - 1));
}

void CEntryTypeListCtrl::OnCopy() {
    QList<int> rows;
    if (GetSelectedIndices(rows) < 1) return;
    QString text;
    // Every field ends with a newline, the last one included, so two rows make ten newlines and
    // OnPaste can count whole groups of five.
    for (int row : rows)
        for (int column = kCodeColumn; column <= kCreditColumn; ++column)
            text += GetItemText(row, column) + u'\n';
    CopyTextToClipboard(text, kClipboardFormat, this);
}

void CEntryTypeListCtrl::OnPaste() {
    QString text;
    if (!GetTextFromClipboard(text, this, kClipboardFormat)) return;
    const QStringList fields = text.split(u'\n');
    // The final newline leaves one empty piece after the split, hence the minus one: two copied
    // rows give 11 pieces, 10 fields and 2 groups. Empty text gives one piece and no fields. A
    // count that is not a multiple of five is rejected before anything is inserted.
    const qsizetype groups = (fields.size() - 1) / 5;
    if (fields.size() - 1 <= 0 || (fields.size() - 1) % 5 != 0) return;
    QStringList inserted;
    for (qsizetype g = 0; g < groups; ++g) {
        const QString usage = fields[g * 5 + 1];
        EntryTypeRecord type;
        type.code = fields[g * 5];
        type.own = UsageOf(usage.size() > 0 ? usage[0] : QChar());
        type.reverse = UsageOf(usage.size() > 1 ? usage[1] : QChar());
        type.name = fields[g * 5 + 2];
        type.debit = fields[g * 5 + 3];
        type.credit = fields[g * 5 + 4];
        EntryTypeRecord existing;
        // The next code is looked up afresh for each clashing group, because an earlier insert may
        // have raised the highest one: with 0007 highest, two clashing rows become 0008 and 0009.
        if (ReadEntryType(existing, type.code, m_database))
            type.code = NextEntryTypeCode(m_database);
        QString refusal;
        // A refused group is reported and skipped while the remaining groups still go in; only
        // codes really inserted are selected at the end.
        if (InsertEntryType(type, m_database, &refusal))
            inserted << type.code;
        else
            platform::app::Message(refusal, QString(), platform::app::MB_OK,
                                   platform::app::MB_ICONSTOP);
    }
    FillList();
    DeselectAllItems();
    SelectItemsByTexts(inserted);
}

void CEntryTypeListCtrl::CheckVouchers() {
    QList<int> rows;
    if (GetSelectedIndices(rows) < 1) return;
    std::vector<EntryTypeRecord> types;
    for (int row : rows) types.push_back(RowEntryType(row));
    bool correct = true;
    {
        // The popup lives only in this block, so it is destroyed before the closing message and
        // also on the early return.
        CWaitPopup wait;
        for (int month = 1; month <= 12; ++month) {
            CVoucherHeaderArray headers;
            // Reading by month, '01' to '12' with the leading zero, keeps only one month's headers
            // in memory at a time.
            ReadVoucherHeaders(QStringLiteral("TT='%1'").arg(month, 2, 10, QChar(u'0')), headers,
                               m_database);
            for (int v = 0; v < headers.GetSize(); ++v) {
                const VoucherHeaderRecord& header = headers[v];
                CVoucherLineArray lines;
                ReadVoucherLines(header.TT, header.CER, lines, m_database);
                // One voucher can raise several questions, one for each chosen type it violates.
                // Any answer but yes leaves the method without the closing message; yes goes on
                // with `correct` already false, so the final verdict stays negative.
                for (const EntryTypeRecord& type : types) {
                    if (ObeysEntryType(lines, type)) continue;
                    correct = false;
                    if (Message(QStringLiteral(
                                    "凭证%1_%2不符合：\n(%3)%4\n对分录的限制！\n\t继续检测吗？")
                                    .arg(header.TT, header.CER, type.code, type.name),
                                QString(), MB_YESNO, MB_ICONQUESTION) != IDYES)
                        return;
                }
            }
        }
    }
    Message(
        correct ? QStringLiteral("检测完毕，结果正确！") : QStringLiteral("检测完毕，结果不正确！"),
        QString(), MB_OK, MB_ICONINFORMATION);
}

void CEntryTypeListCtrl::CheckUniqueness() {
    QList<int> rows;
    if (GetSelectedIndices(rows) < 2) return;
    CEntryTypeArray types;
    // The positions returned below refer to this array and not to list rows: with two rows chosen
    // they can only be 0 and 1, wherever those rows stand in the list.
    for (int row : rows) types.Add(RowEntryType(row));
    int first = 0;
    int second = 0;
    if (FindOverlappingEntryTypes(types, first, second)) {
        Message(QStringLiteral("检测完毕，符合唯一性！"), QString(), MB_OK, MB_ICONINFORMATION);
        return;
    }
    Message(QStringLiteral("(%1)%2\n  和\n(%3)%4\n存在交叉部份！")
                .arg(types[first].code, types[first].name, types[second].code, types[second].name),
            QString(), MB_OK, MB_ICONSTOP);
}

CEntryTypeDlg::CEntryTypeDlg(platform::db::Database& database, QWidget* parent)
    : CQvDlg(kTemplateId, parent) {
    // Enter is wanted as OK here, which edits the selected row, so it must not be spent on moving
    // the focus.
    m_bEnterMovesFocus = false;
    setWindowTitle(QStringLiteral("分录类型"));
    m_list = ui::WithId(new CEntryTypeListCtrl(database, this), kList);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_list);
    resize(640, 320);
}

bool CEntryTypeDlg::OnInitDialog() {
    CQvDlg::OnInitDialog();
    // The columns outlive one run of the dialog; the test keeps a second run from adding them
    // twice.
    if (m_list->GetColumnCount() == 0) {
        m_list->InitList();
        m_list->AddExtendedStyle(0x21);
        m_list->InsertColumns(
            {QStringLiteral("代码"), QStringLiteral("使用"), QStringLiteral("名称"),
             QStringLiteral("借方科目"), QStringLiteral("贷方科目")},
            {60, 45, 250, 125, 125});
    }
    m_list->FillList();
    if (m_list->GetItemCount() > 0) m_list->SelectOnly(0);
    m_list->setFocus();
    return true;
}

bool CEntryTypeDlg::ValidateData() {
    if (m_list->CheckChosenRows(QStringLiteral("分录类型"), true))
        m_list->SendCommand(ui::ID_LIST_MODIFY);
    // False also after a successful modify, since OK never ends this dialog.
    return false;
}
