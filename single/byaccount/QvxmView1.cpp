/*
 * Shows the document's page and controls what may be typed into it. The document's answers on a
 * row's owner and carried item decide editing, colour and totals, so these agree with what is
 * saved. A finished edit goes through OnCellEdited, which acts by field number rather than column
 * position. Entering a cell may show a message or fill in the day's rate, and leaving it clears
 * the message box.
 */
#include "single/byaccount/QvxmView1.h"

#include <QApplication>
#include <QListWidget>
#include <QMenu>

#include "forms/view/FormRegions.h"
#include "single/byaccount/QvxmDoc1.h"
#include "ui/frames/CommandIds.h"

namespace {}  // namespace

// The base class is told which hidden cell holds the quantity text. The command takes its enabled
// state from the same test as the context menu, so the two can't disagree.
CQvxmView1::CQvxmView1() : CXmEntryView(CQvxmDoc1::kQuantityCell) {
    Commands().On(
        ui::ID_LOOK_UP, [this] { OnAccountBook(); },
        [this](platform::app::CommandState& state) {
            state.Enable(IsContextCommandEnabled(ui::ID_LOOK_UP) != 0);
        });
}

// Null when the view has no document or one of another type, so callers test the result before
// using it.
CQvxmDoc1* CQvxmView1::Doc() const {
    return dynamic_cast<CQvxmDoc1*>(GetFormDocument());
}

void CQvxmView1::SetupLayout() {
    m_current.region = kText;
    CXmEntryView::SetupLayout();
}

void CQvxmView1::GetCellText(int row, int column, const QString& region, QString& text,
                             QString& type, int& editWidth, int& decimals, int forEditing) {
    CForthView::GetCellText(row, column, region, text, type, editWidth, decimals, forEditing);
    // Outside the grid's text region this replaces the type the base call has just set, so it must
    // come after that call.
    if (region != kText) type = QStringLiteral("STRING NOT |[]'\"");
}

bool CQvxmView1::CanEditCell(int row, int column, const QString& region) {
    CQvxmDoc1* doc = Doc();
    if (!doc || region != kText || !doc->Owner(row).isEmpty()) return false;
    // Rows of the month are open in every column, a carried item only in its mark. Another
    // operator's row was already refused above.
    return doc->CarriedItemOf(row) == 0 || FieldOf(column) == CQvxmDoc1::kMarkField;
}

void CQvxmView1::OnCellEdited(const QString& text, int row, int column, const QString& region) {
    CQvxmDoc1* doc = Doc();
    if (!doc || region != kText || row < 0 || row >= doc->GetRowCount()) return;
    const int field = FieldOf(column);
    if (field == CQvxmDoc1::kMarkField && doc->CarriedItemOf(row) != 0) {
        // The cell receives the mark the document derives from the typing, not the typed text
        // itself.
        doc->SetCell(row, field, doc->CarriedMarkFor(row, text));
        update();
    } else if (field >= 10 && field <= 49) {
        OnAmountEdited(text, row, column);
        RefreshTotalRow();
        update();
    } else if (field == CQvxmDoc1::kDayField) {
        const bool valid = doc->IsValidDay(text);
        QString& flags = doc->m_rowFlags[row];
        // An invalid day stays in the cell and is only flagged, which turns it blue; the
        // document's CollectRows is what refuses the row.
        if (column < flags.size()) flags[column] = valid ? u'0' : u'1';
        if (!valid) QApplication::beep();
        update();
    }
}

void CQvxmView1::OnLeaveCell(int, int, const QString&) {
    if (QListWidget* box = GetInfoListBox()) box->clear();
}

void CQvxmView1::OnEnterCell(int row, int column, const QString& region) {
    CQvxmDoc1* doc = Doc();
    QListWidget* box = GetInfoListBox();
    // Both the day message and the rate filling below happen only while the information box is
    // visible.
    if (!doc || !box || !box->isVisible() || region != kText || row < 0 ||
        row >= doc->GetRowCount())
        return;
    box->clear();
    const int field = FieldOf(column);
    const QString day = doc->Cell(row, CQvxmDoc1::kDayField).trimmed();
    if ((field == CQvxmDoc1::kDayField || field == CQvxmDoc1::kMemoField) && !day.isEmpty() &&
        !doc->IsValidDay(day))
        box->addItem(QStringLiteral("非法日期！"));
    // Only an empty rate cell of a foreign-currency account (kind 2) on an editable page is
    // filled, so a rate already there is never replaced.
    if (field != CQvxmDoc1::kRateField || doc->m_auxKind != 2 || doc->m_bReadOnly ||
        !doc->m_pDatabase || !doc->Cell(row, CQvxmDoc1::kRateField).isEmpty())
        return;
    const int dayNumber = day.toInt();
    if (dayNumber < 1 || dayNumber > 31) return;
    // The day is padded to build a full date: day 5 on page 202403 asks for the rate of 20240305.
    FillRate(row, column, doc->m_month + QStringLiteral("%1").arg(dayNumber, 2, 10, QChar(u'0')),
             doc->m_account);
}

void CQvxmView1::FillNoteText(FormHeadNoteRecord& note) {
    CQvxmDoc1* doc = Doc();
    if (!doc) return;
    if (note.sNote == u"账户代码")
        note.sWords = doc->m_account;
    else if (note.sNote == u"账户名称")
        note.sWords = doc->m_accountName;
    else if (note.sNote == u"辅助核算")
        note.sWords = doc->m_auxText;
    else if (note.sNote == u"时间")
        note.sWords = doc->m_month.left(4) + QStringLiteral("年") + doc->m_month.mid(4, 2) +
                      QStringLiteral("月");
    else if (note.sNote == u"月初余额")
        note.sWords = doc->OpeningText();
    else if (note.sNote == u"月末余额")
        // Counted over every row at each drawing, so it follows the typing.
        note.sWords = doc->MonthEndText();
}

int CQvxmView1::GetCellTextColor(int column, int row, const QString& region) {
    CQvxmDoc1* doc = Doc();
    if (doc && region == kText && row >= 0 && row < doc->GetRowCount()) {
        // The order sets the priority: another operator's row stays grey even when its day is
        // flagged, and blue is left for flagged cells in the operator's own rows of the month.
        if (!doc->Owner(row).isEmpty()) return kGrey;
        if (doc->CarriedItemOf(row) != 0) return kCarriedGrey;
        if (IsFlagged(row, column, region)) return kBlue;
    }
    return CForthView::GetCellTextColor(column, row, region);
}

void CQvxmView1::AddContextMenuItems(QMenu& menu) {
    QAction* cut = CutAction(menu);
    InsertCommand(menu, cut, QStringLiteral("查账"), ui::ID_LOOK_UP);
    // The separator also goes in before the cut action, which places it between the new command
    // and cut.
    menu.insertSeparator(cut);
}

int CQvxmView1::IsContextCommandEnabled(int id) {
    if (id != ui::ID_LOOK_UP) return 1;
    return IsAccountBookEnabled() ? 1 : 0;
}

// Returns 1 once the mark has been drawn here, and 0 for cells left to the ordinary drawing.
int CQvxmView1::DrawCellCustom(FormDC& dc, int row, int column, const QString& region) {
    CQvxmDoc1* doc = Doc();
    if (!doc || region != kText || row >= doc->GetRowCount() ||
        FieldOf(column) != CQvxmDoc1::kMarkField)
        return 0;
    DrawMark(dc, row, column);
    return 1;
}

void CQvxmView1::AddRowToTotals(int row, std::vector<double>& sums) {
    // The carried items belong to the years that recorded them, not to the month.
    CQvxmDoc1* doc = Doc();
    if (doc && doc->CarriedItemOf(row) != 0) return;
    CXmEntryView::AddRowToTotals(row, sums);
}

void CQvxmView1::OnAccountBook() {
    CQvxmDoc1* doc = Doc();
    // The enabled state is tested again here, so a direct call obeys the same condition as the
    // menu.
    if (!doc || !IsContextCommandEnabled(ui::ID_LOOK_UP)) return;
    OpenAccountBook(doc->m_account);
}
