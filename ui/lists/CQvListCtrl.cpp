#include "ui/lists/CQvListCtrl.h"

#include <QKeyEvent>
#include <QMenu>

#include "ui/dialogs/CCalculatorDlg.h"
#include "ui/dialogs/CQvDlg.h"
#include "ui/frames/CommandIds.h"
#include "ui/lists/ListMenus.h"
#include "ui/print/ListPrinting.h"

using namespace ui;

namespace {

constexpr int kSearchSecondColumn = 1;

bool IsAsciiLetter(QChar ch) {
    return (ch >= u'A' && ch <= u'Z') || (ch >= u'a' && ch <= u'z');
}

}  // namespace

CQvListCtrl::CQvListCtrl(QWidget* parent)
    : ListControl(parent), CQvListBase(*this, kSearchSecondColumn) {
    m_bTypedSearch = true;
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

bool CQvListCtrl::OnListCommand(int id) {
    switch (id) {
        case ID_EDIT_CUT:
            OnCut();
            return true;
        case ID_EDIT_COPY:
            OnCopy();
            return true;
        case ID_EDIT_PASTE:
            OnPaste();
            return true;
        case ID_EDIT_SELECT_ALL:
            OnSelectAll();
            return true;
        case ID_LIST_UP:
            OnUp();
            return true;
        case ID_LIST_DOWN:
            OnDown();
            return true;
        case ID_FILE_PRINT:
            OnPrint();
            return true;
        case ID_FILE_PAGE_SETUP:
            OnPageSetup();
            return true;
        case ID_FILE_PRINT_SETUP:
            OnPrintSetup();
            return true;
        case ID_CALCULATOR:
            OnCalculator();
            return true;
        case ID_HELP_TOPICS:
            return true;  // the program has no help file to open
        default:
            return CQvListBase::OnListCommand(id);
    }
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

void CQvListCtrl::OnCalculator() {
    CCalculatorDlg calculator(false, QString(), nullptr);
    calculator.DoModal();
}

int CQvListCtrl::CommandOfKey(const QKeyEvent& event, bool& consumed) const {
    const Qt::KeyboardModifiers modifiers = event.modifiers();
    const bool ctrl = modifiers & Qt::ControlModifier;
    const bool shift = modifiers & Qt::ShiftModifier;
    consumed = false;
    switch (event.key()) {
        case Qt::Key_F12:
            return ID_CALCULATOR;
        case Qt::Key_F3:
            return ID_EDIT_REPEAT;
        case Qt::Key_Delete:
            return shift ? ID_EDIT_CUT : ID_LIST_DELETE;
        case Qt::Key_Left:
            return ctrl ? 0 : ID_LIST_UP;
        case Qt::Key_Right:
            return ctrl ? 0 : ID_LIST_DOWN;
        case Qt::Key_Home:
            if (shift && !ctrl) return ID_EDIT_PASTE;
            if (ctrl && !shift) return ID_EDIT_COPY;
            return 0;
        default:
            break;
    }
    if (!ctrl || (modifiers & Qt::AltModifier)) return 0;
    static const std::pair<int, int> kCtrlKeys[] = {
        {Qt::Key_N, ID_LIST_NEW},
        {Qt::Key_O, ID_LIST_OPEN},
        {Qt::Key_M, ID_LIST_MODIFY},
        {Qt::Key_A, ID_EDIT_SELECT_ALL},
        {Qt::Key_R, ID_LIST_INVERT_SELECTION},
        {Qt::Key_F, ID_EDIT_FIND},
        {Qt::Key_P, ID_FILE_PRINT},
        {Qt::Key_C, ID_EDIT_COPY},
        {Qt::Key_V, ID_EDIT_PASTE},
        {Qt::Key_X, ID_EDIT_CUT},
    };
    for (const auto& [key, command] : kCtrlKeys) {
        if (event.key() == key) {
            consumed = true;  // the view's own Ctrl+A and Ctrl+C would act besides
            return command;
        }
    }
    return 0;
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
    const QString typed = event.text();
    if (typed.isEmpty()) return false;
    if (typed.size() == 1 && IsAsciiLetter(typed[0])) {
        TypeSearchLetter(typed[0]);
        return true;
    }
    m_sFindText.clear();
    return false;
}

void CQvListCtrl::TypeSearchLetter(QChar letter) {
    if (!m_bTypedSearch) m_sFindText.clear();
    m_bTypedSearch = true;
    m_sFindText = (m_sFindText + letter).toUpper();
    FindNext();
}
