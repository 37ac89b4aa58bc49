/*
 * Drives the browser from one piece of state, m_sCurrentCode, the code whose children are listed.
 * Moves between levels and edits change the code or the catalogue, call RefillList, and then
 * select again by code, since refilling discards the old rows. When an item is chosen the same
 * field takes the chosen code instead, just before the dialog closes. The hook defaults here are
 * placeholders that let a subclass override only what it supports.
 */
#include "ui/lists/CCatalogDlg.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/text/TextHelpers.h"
#include "platform/app/MessageCodes.h"
#include "ui/dialogs/CWaitPopup.h"
#include "ui/dialogs/ControlId.h"
#include "ui/frames/CommandIds.h"
#include "ui/lists/CCatalogListCtrl.h"
#include "ui/lists/ListControl.h"

using namespace ui;

CCatalogDlg::CCatalogDlg(unsigned templateId, int listId, platform::db::Database* database,
                         int chooseMode, QWidget* parent)
    : CQvDlg(templateId, parent),
      m_nListId(listId),
      m_list(WithId(new CCatalogListCtrl(this, database, this), listId)),
      m_pDatabase(database),
      m_nChooseMode(chooseMode) {
    m_bEnterMovesFocus = false;
}

CCatalogDlg::~CCatalogDlg() = default;

bool CCatalogDlg::IsCommandAllowed(int) {
    return true;
}

void CCatalogDlg::InitColumns() {}

void CCatalogDlg::FillList() {}

void CCatalogDlg::CustomizeListMenu(QMenu&) {}

bool CCatalogDlg::IsCommandSupported(int) {
    return true;
}

void CCatalogDlg::GetItemIcons(QList<unsigned>&) {}

int CCatalogDlg::GetColumnFormat(int) {
    return ListControl::kAlignLeft;
}

unsigned CCatalogDlg::GetClipboardFormat() {
    return CQvListBase::kBaseClipboardFormat;
}

void CCatalogDlg::OnChooseItem() {
    UpdateData(true);
    EndDialog(platform::app::IDOK);
}

bool CCatalogDlg::CodeExists(const QString&) {
    return true;
}

// Together with the default IsLowestLevel this makes PasteRows refuse every level but the top one,
// so a subclass that supports pasting must answer both questions.
bool CCatalogDlg::IsReferenced(const QString&) {
    return true;
}

bool CCatalogDlg::IsLowestLevel(const QString&) {
    return true;
}

bool CCatalogDlg::HasLowerLevel(const QString&) {
    return true;
}

// The leading :: is needed because the bare name would find this one-argument member. The
// separator must not be empty, and only its first character is used here, while PastedCode joins
// with the whole string.
QString CCatalogDlg::GetParentCode(const QString& code) {
    return ::GetParentCode(code, m_sSeparator.at(0));
}

// Returning false also ends the loop of NewItems.
bool CCatalogDlg::EditItem(QString&, bool) {
    return false;
}

bool CCatalogDlg::CanDelete(const QString&) {
    return false;
}

void CCatalogDlg::DeleteItem(const QString&) {}

int CCatalogDlg::ExpandToSubtrees(platform::db::Database&, QStringList&) {
    return 0;
}

bool CCatalogDlg::CopyItem(platform::db::Database&, const QString&, QString&, bool) {
    return false;
}

bool CCatalogDlg::CheckCutTarget() {
    return true;
}

// Calls the list's CopySelectedRows, not its CopyRowsToClipboard: that override comes back to this
// hook and would recurse without end. ReadClipboardRows uses ReadRows for the same reason.
void CCatalogDlg::CopyRowsToClipboard(bool cut) {
    m_list->CopySelectedRows(cut);
}

int CCatalogDlg::ReadClipboardRows(QStringList& rows, bool& cut) {
    return m_list->ReadRows(rows, cut);
}

void CCatalogDlg::BeforeInitList() {}

void CCatalogDlg::AfterInitList() {}

bool CCatalogDlg::OnInitDialog() {
    CWaitPopup wait;
    CQvDlg::OnInitDialog();
    BeforeInitList();
    m_list->InitList();
    m_list->AddExtendedStyle(ListControl::kGridLines | ListControl::kFullRowSelect);
    InitColumns();

    QString selectCode;
    QString unknownCode;
    if (!m_sCurrentCode.isEmpty() && CodeExists(m_sCurrentCode)) {
        // Choose mode 1 opens on the children of an item that has them.
        if (m_nChooseMode != 1 || IsLowestLevel(m_sCurrentCode)) {
            selectCode = m_sCurrentCode;
            m_sCurrentCode = GetParentCode(m_sCurrentCode);
        }
    } else {
        // An empty start code comes here too; unknownCode then stays empty and the top level opens
        // with its first row selected.
        unknownCode = m_sCurrentCode;
        m_sCurrentCode.clear();
    }
    RefillList();
    if (!unknownCode.isEmpty()) {
        // A code of no item (typed by the caller's user) selects nothing: the first row selected
        // would be taken for it by the next Enter. The list says so when asked to choose, unless
        // the code was only the caller's default.
        if (!m_bStartCodeProposed) m_list->TakeUnmatchedCode(unknownCode);
    } else if (selectCode.isEmpty()) {
        SelectFirstRow();
    } else {
        m_list->SelectItemByText(selectCode);
    }

    AfterInitList();
    m_list->setFocus();
    UpdateData(false);
    return true;
}

void CCatalogDlg::RefillList() {
    m_list->DeleteAllItems();
    FillList();
}

void CCatalogDlg::SelectFirstRow() {
    if (m_list->GetItemCount() == 0) return;
    m_list->EnsureVisible(0);
    m_list->SetItemSelected(0, true);
    m_list->SetItemFocused(0, true);
}

QStringList CCatalogDlg::SelectedCodes() const {
    QStringList codes;
    m_list->GetSelectedTexts(codes);
    return codes;
}

// The inherited OnOK is not called, so the dialog stays open unless OpenItem makes a choice.
void CCatalogDlg::OnOK() {
    if (!m_list->CheckChosenRows(m_sItemName, true)) return;
    if (IsCommandAllowed(ID_LIST_OPEN)) OpenItem();
}

void CCatalogDlg::OpenItem() {
    const QStringList codes = SelectedCodes();
    if (codes.size() != 1) return;
    const QString& code = codes.first();
    // With 1001 selected and not of the lowest level, mode 1 goes down and mode 2 chooses it. An
    // item that is neither chosen nor has a lower level leaves the dialog as it is.
    const bool choose = m_nChooseMode >= 2 || (m_nChooseMode == 1 && IsLowestLevel(code));
    if (choose) {
        m_sCurrentCode = code;
        OnChooseItem();
    } else if (HasLowerLevel(code)) {
        m_list->SendCommand(ID_LIST_DOWN);
    }
}

void CCatalogDlg::GoUp() {
    if (!m_list->IsCommandEnabled(ID_LIST_UP)) return;
    const QString left = m_sCurrentCode;
    const QString parent = GetParentCode(left);
    // Nothing lies above a code that is its own parent, so the list is not refilled.
    if (parent == left) return;
    m_sCurrentCode = parent;
    RefillList();
    // Going up from 1001-01 lists the children of 1001 and selects 1001-01, the level just left.
    m_list->SelectItemByText(left);
}

void CCatalogDlg::GoDown() {
    if (!m_list->IsCommandEnabled(ID_LIST_DOWN)) return;
    // The selected code must be read before RefillList empties the list and the selection with it.
    m_sCurrentCode = SelectedCodes().value(0);
    RefillList();
    SelectFirstRow();
}

// The code goes into EditItem as the place for the new item and comes back as the code of the item
// made, which then places the next one. The loop runs until the hook returns false; with nothing
// selected it starts from an empty code.
void CCatalogDlg::NewItems() {
    QString code = SelectedCodes().value(0);
    while (EditItem(code, true)) {
        RefillList();
        m_list->SelectItemByText(code);
    }
}

void CCatalogDlg::ModifyItem() {
    const QStringList codes = SelectedCodes();
    if (codes.size() != 1) return;
    // A copy, because EditItem may change the code; the row is then found again under its new
    // code.
    QString code = codes.first();
    if (!EditItem(code, false)) return;
    RefillList();
    m_list->SelectItemByText(code);
}

void CCatalogDlg::LayOutBrowser(QLayout* top, const QSize& listSize,
                                const QList<QPair<int, QString>>& buttons,
                                QPushButton* closeButton) {
    auto* layout = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    left->addLayout(top);
    GetList().setMinimumSize(listSize);
    left->addWidget(&GetList(), 1);
    layout->addLayout(left, 1);
    auto* column = new QVBoxLayout;
    for (const auto& [id, text] : buttons)
        column->addWidget(WithId(new QPushButton(text, this), id));
    column->addStretch();
    column->addWidget(closeButton);
    layout->addLayout(column);
}

// The buttons must already exist under their ids, so this comes after LayOutBrowser or whatever
// else creates them.
void CCatalogDlg::ForwardClicksToList(const QList<QPair<int, int>>& buttons) {
    for (const auto& [id, listCommand] : buttons)
        connect(GetDlgItemAs<QPushButton>(id), &QPushButton::clicked, this,
                [this, command = listCommand] {
                    if (HasRowsFor(command)) GetList().SendCommand(command);
                });
}

bool CCatalogDlg::HasRowsFor(int listCommand) {
    switch (listCommand) {
        case ID_LIST_MODIFY:
        case ID_LIST_DOWN:
            return m_list->CheckChosenRows(m_sItemName, true);
        case ID_LIST_DELETE:
            return m_list->CheckChosenRows(m_sItemName, false);
        default:
            return true;
    }
}
