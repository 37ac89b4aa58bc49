#include "ui/lists/CQvListCtrl.h"

#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMenu>
#include <QScopedValueRollback>
#include <QTreeView>

#include "platform/app/Message.h"
#include "platform/io/Clock.h"
#include "ui/dialogs/CCalculatorDlg.h"
#include "ui/dialogs/CQvDlg.h"
#include "ui/frames/CommandIds.h"
#include "ui/lists/ListCommands.h"
#include "ui/lists/ListMenus.h"
#include "ui/print/ListPrinting.h"

using namespace ui;
using platform::app::CommandMap;

namespace {

constexpr int kSearchSecondColumn = 1;

bool IsAsciiLetter(QChar ch) {
    return (ch >= u'A' && ch <= u'Z') || (ch >= u'a' && ch <= u'z');
}

}  // namespace

CQvListCtrl::CQvListCtrl(QWidget* parent)
    : ListControl(parent), CQvListBase(*this, kSearchSecondColumn) {
    m_bTypedSearch = true;
    CommandMap& commands = ListCommands();
    AddClipboardCommands(commands, *this);
    AddToolCommands(commands, [] { RunCalculator(); });
    commands.On(ID_EDIT_SELECT_ALL, [this] { OnSelectAll(); });
    commands.On(ID_LIST_UP, [this] { OnUp(); });
    commands.On(ID_LIST_DOWN, [this] { OnDown(); });
    commands.On(ID_FILE_PRINT, [this] { OnPrint(); });
    commands.On(ID_FILE_PAGE_SETUP, [this] { OnPageSetup(); });
    commands.On(ID_FILE_PRINT_SETUP, [this] { OnPrintSetup(); });
    // A row chosen another way ends the typed code, and after a code that found none it is what
    // the user chose.
    connect(ReportView()->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        if (m_bSelectingTypedRow) return;
        m_sTyped.clear();
        if (GetSelectedCount() > 0) m_sUnmatchedTyped.clear();
    });
}

CQvListCtrl::~CQvListCtrl() = default;

void CQvListCtrl::InitList() {
    TakeSettingsFromHooks();
    SetContextMenu(CreateListContextMenu(this));
    LoadItemIcons();
}

void CQvListCtrl::OnPaste() {}

void CQvListCtrl::OnSelectAll() {
    SelectAllRows();
}

void CQvListCtrl::OnUp() {}

void CQvListCtrl::OnDown() {}

void CQvListCtrl::OnPrint() {
    PrintRows();
}

void CQvListCtrl::OnPageSetup() {
    SetUpPrintPage();
}

void CQvListCtrl::OnPrintSetup() {
    ShowPrinterSetup(window());
}

bool CQvListCtrl::GetPrintIdentity(int& printId, QString& title) {
    if (CQvListBase::GetPrintIdentity(printId, title)) return true;
    if (m_sSettingsDatabase.isEmpty()) return false;
    auto* dialog = qobject_cast<CQvDlg*>(window());
    if (!dialog) return false;
    printId = int(dialog->GetTemplateId());
    title = dialog->windowTitle();
    return true;
}

void CQvListCtrl::OnOpenParentOK() {
    if (auto* dialog = qobject_cast<CQvDlg*>(window())) dialog->OnOK();
}

int CQvListCtrl::CommandOfKey(const QKeyEvent& event, bool& consumed) const {
    const bool ctrl = event.modifiers() & Qt::ControlModifier;
    consumed = false;
    switch (event.key()) {
        case Qt::Key_F12:
            consumed = true;  // the dialog around the list must not open a second calculator
            return ID_CALCULATOR;
        case Qt::Key_F3:
            return ID_EDIT_REPEAT;
        case Qt::Key_Left:
            return ctrl ? 0 : ID_LIST_UP;
        case Qt::Key_Right:
            return ctrl ? 0 : ID_LIST_DOWN;
        default:
            return ItemCommandOfKey(event, consumed,
                                    {{Qt::Key_A, ID_EDIT_SELECT_ALL},
                                     {Qt::Key_R, ID_LIST_INVERT_SELECTION},
                                     {Qt::Key_F, ID_EDIT_FIND},
                                     {Qt::Key_P, ID_FILE_PRINT}});
    }
}

bool CQvListCtrl::OnListKeyDown(QKeyEvent& event) {
    ForgetMenuPoint();
    bool consumed = false;
    const int command = CommandOfKey(event, consumed);
    if (command != 0) {
        if (command == ID_CALCULATOR || IsCommandEnabled(command)) SendCommand(command);
        return consumed;
    }
    if (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) {
        return false;
    }
    if (event.key() == Qt::Key_Escape && event.modifiers() == Qt::NoModifier && TypingCode()) {
        // A person who sees the code go wrong starts it again; the next Escape closes the dialog.
        EndTypedCode();
        return true;
    }
    if (event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter) {
        // The dialog's: the code is done, whether its OK takes the row or refuses.
        EndTypedCode();
        return false;
    }
    const QString typed = event.text();
    if (typed.isEmpty()) return false;
    if (typed.size() == 1 && IsAsciiLetter(typed[0])) {
        TypeSearchLetter(typed[0]);
        return true;
    }
    m_sFindText.clear();
    if (typed.size() == 1 && typed[0].isPrint() && !typed[0].isSpace()) {
        TypeSearchStart(typed);
        return true;
    }
    return false;
}

void CQvListCtrl::OnListFocusOut() {
    EndTypedCode();
}

bool CQvListCtrl::CheckChosenRows(const QString& what, bool single) {
    const int selected = GetSelectedCount();
    if (selected == 1 || (selected > 1 && !single)) return true;
    if (selected > 1) {
        RefuseChoice(QStringLiteral("只能选择一个") + what + QStringLiteral("！"));
    } else if (!RefuseUnmatchedCode()) {
        RefuseChoice(QStringLiteral("未选择") + what + QStringLiteral("！"));
    }
    return false;
}

void CQvListCtrl::TakeUnmatchedCode(const QString& code) {
    EndTypedCode();
    const QScopedValueRollback selecting(m_bSelectingTypedRow, true);
    ClearSelection();
    m_sUnmatchedTyped = code;
}

QString CQvListCtrl::UnmatchedCode() const {
    return GetSelectedCount() > 0 ? QString() : m_sUnmatchedTyped;
}

bool CQvListCtrl::RefuseUnmatchedCode() {
    if (m_sUnmatchedTyped.isEmpty() || GetSelectedCount() > 0) return false;
    RefuseChoice(NotFoundText(m_sUnmatchedTyped));
    return true;
}

void CQvListCtrl::RefuseChoice(const QString& text) {
    EndTypedCode();
    platform::app::Message(text);
    setFocus();
}

bool CQvListCtrl::TypingCode() const {
    return !m_sTyped.isEmpty() && platform::io::Ticks() - m_typedAt <= kTypedCodePauseMs;
}

void CQvListCtrl::TypeSearchStart(const QString& typed) {
    // A person hunting for the keys of a code types it more slowly than any keyboard search
    // allows (Qt's is 400 ms): only a long pause starts a new code.
    if (!TypingCode()) m_sTyped.clear();
    m_typedAt = platform::io::Ticks();
    m_sTyped += typed;
    const QScopedValueRollback selecting(m_bSelectingTypedRow, true);
    ClearSelection();
    for (int row = 0; row < GetItemCount(); ++row) {
        if (!GetItemText(row, 0).startsWith(m_sTyped, Qt::CaseInsensitive)) continue;
        EnsureVisible(row);
        SetItemSelected(row, true);
        SetItemFocused(row, true);
        m_sUnmatchedTyped.clear();
        return;
    }
    m_sUnmatchedTyped = m_sTyped;
}

void CQvListCtrl::TypeSearchLetter(QChar letter) {
    const bool cutsCodeShort = TypingCode();
    EndTypedCode();  // no letter belongs to a code: it searches the names
    if (!m_bTypedSearch) m_sFindText.clear();
    m_bTypedSearch = true;
    m_sFindText = (m_sFindText + letter).toUpper();
    if (cutsCodeShort && NextFoundRow() < 0) {
        // The row selected so far is the one that the first keys of a longer text began ("03_"
        // of "03_X002"), not the one the person is typing: an Enter after the note must not take
        // it, whatever became of the keys typed while the note was up.
        ClearSelection();
    }
    FindNext();
}
