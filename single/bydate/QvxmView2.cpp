/*
 * Handles typing, cursor moves and commands in the by-date grid and keeps totals, layout and
 * information box in step with the document. OnCellEdited passes a typed code to the document,
 * which updates the row's kind; OnLeaveCell then decides from the kinds whether the columns have
 * to change, so the layout is not rebuilt in the middle of typing. OnLeaveCell and MoveDay both
 * end in Relayout, since the document may have other columns afterwards. Doc() can give null, so
 * code that uses it tests it first.
 */
#include "single/bydate/QvxmView2.h"

#include <QApplication>
#include <QListWidget>
#include <QMenu>

#include "forms/document/FormEditState.h"
#include "forms/view/FormRegions.h"
#include "platform/app/MessageCodes.h"
#include "shell/app/AccountDialogs.h"
#include "shell/app/SystemCommands.h"
#include "single/SingleCommands.h"
#include "single/bydate/QvxmDoc2.h"
#include "ui/frames/CommandIds.h"

namespace {}  // namespace

// The base class is given the index of the extra cell that holds the quantity text.
CQvxmView2::CQvxmView2() : CXmEntryView(CQvxmDoc2::kQuantityCell) {
    OnContextCommand(ui::ID_LOOK_UP, [this] { OnAccountBook(); });
    // The module's "设置账户" (F2, the toolbar) chooses into the code cell while this view is
    // active.
    OnContextCommand(shell::ID_SINGLE_ENTRY_ACCOUNTS, [this] { OnAccounts(); });
    OnContextCommand(single::ID_PREVIOUS_DAY, [this] { MoveDay(false); });
    OnContextCommand(single::ID_NEXT_DAY, [this] { MoveDay(true); });
}

CQvxmDoc2* CQvxmView2::Doc() const {
    return dynamic_cast<CQvxmDoc2*>(GetFormDocument());
}

bool CQvxmView2::CanEditCell(int, int column, const QString& region) {
    if (region != kText) return true;
    const int field = FieldOf(column);
    // Fields 5 to 9 are closed to typing. The default columns use 1 to 4 and 10 to 22, so all of
    // those are open.
    return field < 5 || field > 9;
}

void CQvxmView2::OnCellEdited(const QString& text, int row, int column, const QString& region) {
    CQvxmDoc2* doc = Doc();
    if (!doc || region != kText || row < 0 || row >= doc->GetRowCount()) return;
    const int field = FieldOf(column);
    if (field == CQvxmDoc2::kCodeField) {
        // The text has to be in the row before ApplyAccount runs, because that reads the code from
        // there. A code that fails stays in the cell, flagged, for the user to correct.
        doc->m_rows[row].SetAtGrow(column, text);
        if (!doc->ApplyAccount(row)) QApplication::beep();
        update();
    } else if (field == CQvxmDoc2::kMarkField) {
        doc->m_rows[row].SetAtGrow(column, text);
        update();
    } else if (field >= 10 && field <= 49) {
        // The range takes in quantity, rate, debit and credit. The total row is refreshed
        // afterwards because it depends on the amounts just changed.
        OnAmountEdited(text, row, column);
        RefreshTotalRow();
        update();
    }
}

// The layout is set up first, since the print style and the scroll sizes are then taken from the
// new columns.
void CQvxmView2::Relayout() {
    CForthView::SetupLayout();
    // The print style carries the column heads of the form as it now stands.
    if (m_pDatabase) m_style.Load(*m_pDatabase, m_nPrintStyleNo, m_style.FieldMode);
    UpdateScrollSizes(true);
    update();
}

void CQvxmView2::OnLeaveCell(int, int column, const QString& region) {
    // Done before the other tests, so the box is emptied on leaving a cell of whatever kind, and
    // in a read-only document too.
    if (QListWidget* box = GetInfoListBox()) box->clear();
    CQvxmDoc2* doc = Doc();
    if (!doc || region != kText || doc->m_bReadOnly || FieldOf(column) != CQvxmDoc2::kCodeField)
        return;
    // If the only foreign-currency row has just been given a plain account, this is false while
    // m_columnFlag is still 1, and the columns go. When both agree, the costly rebuild is skipped.
    const bool wanted = doc->HasQuantityOrCurrencyRow();
    if (wanted == (doc->m_columnFlag != 0)) return;
    doc->SwitchColumns(wanted);
    // SwitchColumns refills the cells with plain numbers, so they have to be formatted again
    // before they are shown.
    doc->FormatNumbers();
    doc->ExchangeNotes(1);
    Relayout();
}

// Does nothing while the information box is hidden, and that includes filling in the rate.
void CQvxmView2::OnEnterCell(int row, int column, const QString& region) {
    CQvxmDoc2* doc = Doc();
    QListWidget* box = GetInfoListBox();
    if (!doc || !box || !box->isVisible() || region != kText || row < 0 ||
        row >= doc->GetRowCount())
        return;
    const int field = FieldOf(column);
    if (field == CQvxmDoc2::kCodeField || field == CQvxmDoc2::kNameField) {
        ShowAccountInfo(row);
        return;
    }
    // Only an empty rate cell of a kind "2" row is filled, so a rate already there is not
    // replaced. A price for a quantity account (kind "1") is left to the user.
    if (field != CQvxmDoc2::kRateField || doc->m_bReadOnly || !doc->m_pDatabase ||
        doc->Extra(row, CQvxmDoc2::kKindCell) != u"2" ||
        !doc->Cell(row, CQvxmDoc2::kRateField).isEmpty())
        return;
    FillRate(row, column, doc->m_date, doc->Cell(row, CQvxmDoc2::kCodeField).trimmed());
}

void CQvxmView2::ShowAccountInfo(int row) {
    CQvxmDoc2* doc = Doc();
    QListWidget* box = GetInfoListBox();
    if (!doc || !box) return;
    const QString code = doc->Cell(row, CQvxmDoc2::kCodeField).trimmed();
    QString fullName, kind;
    // LookUp appends to this list, so it has to start empty.
    QStringList levels;
    const int subtree = doc->LookUp(code, fullName, kind, &levels);
    if (!code.isEmpty() && subtree != 1) QApplication::beep();
    box->clear();
    if (code.isEmpty()) return;
    // A missing account has no details, so the message stands alone. A parent account gets its
    // warning first and then its details as well.
    if (subtree < 1) {
        box->addItem(QStringLiteral("账户：%1 不存在！").arg(code));
        return;
    }
    if (subtree > 1) box->addItem(QStringLiteral("账户：%1 非最低级！").arg(code));
    box->addItem(QStringLiteral("代码：") + code);
    box->addItem(QStringLiteral("名称：") + fullName);
    // The width of -3 pads the level number on the right, so that the names of levels 1 and 10
    // start at the same character.
    for (int i = 0; i < levels.size(); ++i)
        box->addItem(QStringLiteral("%1级：%2").arg(i + 1, -3).arg(levels[i]));
}

void CQvxmView2::FillNoteText(FormHeadNoteRecord& note) {
    // LoadRows makes the title, so the note tells the date whose rows were last loaded.
    if (CQvxmDoc2* doc = Doc(); doc && note.sNote == u"时间") note.sWords = doc->m_title;
}

// The arguments here come as column, row, while IsFlagged takes row, column. A flagged cell is
// blue whatever colour the base class would choose.
int CQvxmView2::GetCellTextColor(int column, int row, const QString& region) {
    if (IsFlagged(row, column, region)) return kBlue;
    return CForthView::GetCellTextColor(column, row, region);
}

void CQvxmView2::AddContextMenuItems(QMenu& menu) {
    // The entries and separators are placed before the cut command, so they appear above it in the
    // order written here.
    QAction* cut = CutAction(menu);
    const auto add = [&](const QString& text, int id) { InsertCommand(menu, cut, text, id); };
    add(QStringLiteral("账户目录...(&S)\tF2"), shell::ID_SINGLE_ENTRY_ACCOUNTS);
    add(QStringLiteral("查账"), ui::ID_LOOK_UP);
    menu.insertSeparator(cut);
    add(QStringLiteral("上一天\tCtrl+PaUp"), single::ID_PREVIOUS_DAY);
    add(QStringLiteral("下一天\tCtrl+PaDn"), single::ID_NEXT_DAY);
    menu.insertSeparator(cut);
}

// The day commands are tested by working out the date they would lead to, so the menu and MoveDay
// follow the same limits. This can read the database each time the state is asked for.
int CQvxmView2::IsContextCommandEnabled(int id) {
    CQvxmDoc2* doc = Doc();
    switch (id) {
        case ui::ID_LOOK_UP:
            return IsAccountBookEnabled() ? 1 : 0;
        case single::ID_PREVIOUS_DAY:
            return doc && !doc->NeighbourDate(false).isEmpty() ? 1 : 0;
        case single::ID_NEXT_DAY:
            return doc && !doc->NeighbourDate(true).isEmpty() ? 1 : 0;
        default:
            return 1;
    }
}

// Returns 1 for a cell drawn here and 0 for one left to the normal drawing. Rows below the
// document's own rows hold no entry and are left alone.
int CQvxmView2::DrawCellCustom(FormDC& dc, int row, int column, const QString& region) {
    CQvxmDoc2* doc = Doc();
    if (!doc || region != kText || row >= doc->GetRowCount()) return 0;
    const int field = FieldOf(column);
    const QString align = doc->m_aligns[doc->m_shownColumns[column]];
    // With the name column hidden, the code cell is the place where the account's name can still
    // be seen.
    if (field == CQvxmDoc2::kCodeField && doc->GetShownColumnIndex(CQvxmDoc2::kNameField) < 0 &&
        !doc->Extra(row, CQvxmDoc2::kNameCell).isEmpty()) {
        DrawNoteText(row, column, dc, doc->Extra(row, CQvxmDoc2::kNameCell), align, kText, 0);
        return 1;
    }
    if (field != CQvxmDoc2::kMarkField) return 0;
    DrawMark(dc, row, column);
    return 1;
}

void CQvxmView2::OnAccountBook() {
    CQvxmDoc2* doc = Doc();
    // The test is repeated here so that the command obeys the same rule however it was started.
    if (!doc || !IsContextCommandEnabled(ui::ID_LOOK_UP)) return;
    const QString code = doc->Cell(m_current.row, CQvxmDoc2::kCodeField).trimmed();
    if (code.isEmpty()) return;
    OpenAccountBook(code);
}

// The order matters: the target date is checked before the user is asked to save, and saving comes
// before MoveToDate because the document saves under its current m_date. A refused or cancelled
// save leaves the old day on screen.
void CQvxmView2::MoveDay(bool forward) {
    CQvxmDoc2* doc = Doc();
    if (!doc) return;
    const QString date = doc->NeighbourDate(forward);
    if (date.isEmpty() || !doc->SaveModified()) return;
    // The rows of the new day start unedited.
    if (auto* state = dynamic_cast<CFormEditState*>(this)) state->SetEdited(false);
    doc->MoveToDate(date);
    doc->ExchangeNotes(1);
    Relayout();
    // The new day may have fewer rows or other columns, so the old cursor position may no longer
    // exist.
    SetCurrentCell(0, 0, 0, kText);
    if (QListWidget* box = GetInfoListBox()) box->clear();
}

bool CQvxmView2::OnEditableCodeCell() const {
    CQvxmDoc2* doc = Doc();
    return doc && !doc->m_bReadOnly && m_current.region == kText &&
           m_current.row < doc->GetRowCount() && FieldOf(m_current.column) == CQvxmDoc2::kCodeField;
}

// Returns 0 when the code is one lowest-level account or the cell is not a code cell, and 1 when
// the catalogue was opened. An empty code opens it too. Read-only documents are not excluded here:
// OnAccounts then opens the chart for browsing.
int CQvxmView2::LookupCurrentCell() {
    CQvxmDoc2* doc = Doc();
    if (!doc || m_current.region != kText || FieldOf(m_current.column) != CQvxmDoc2::kCodeField)
        return 0;
    const QString code = doc->Cell(m_current.row, CQvxmDoc2::kCodeField).trimmed();
    QString fullName, kind;
    if (!code.isEmpty() && doc->LookUp(code, fullName, kind) == 1) return 0;
    OnAccounts();
    return 1;
}

void CQvxmView2::OnAccounts() {
    CQvxmDoc2* doc = Doc();
    if (!doc || !doc->m_pDatabase) return;
    // The third argument of ChooseAccount is 0 for browsing and 1 for choosing. When browsing, the
    // code is a throwaway and no cell is changed.
    if (!OnEditableCodeCell()) {
        QString code;
        ChooseAccount(0, doc->m_pDatabase, 0, code, this);
        return;
    }
    // Row and column are kept from before the dialog, so the chosen code goes to the cell it was
    // asked for.
    const int row = m_current.row;
    const int column = m_current.column;
    QString code = doc->Cell(row, CQvxmDoc2::kCodeField).trimmed();
    if (!ChooseAccount(0, doc->m_pDatabase, 1, code, this)) return;
    doc->m_rows[row].SetAtGrow(column, code);
    // Takes the same path as a typed code, so name, kind and flag are updated with it.
    OnCellEdited(code, row, column, kText);
    if (QListWidget* box = GetInfoListBox(); box && box->isVisible()) ShowAccountInfo(row);
    // The code was put in without typing, so the page has to be marked as edited here, or the
    // change could be left out of the save question.
    if (auto* state = dynamic_cast<CFormEditState*>(this)) state->SetEdited(true);
}
