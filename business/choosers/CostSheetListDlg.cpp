/*
 * Shows the monthly cost sheets, kept as parameter rows of kCostSheetGroup, and lets the user
 * choose a month or delete a sheet. The list holds a pointer back to its dialog and reads the
 * database, the month to select and the row icon from there. OnInitDialog sets up the columns and
 * then fills the rows; on confirmation ValidateData turns the selected row back into a month.
 * CanDeleteCostSheet holds the deletion rules, which the list applies when it is asked whether the
 * delete command is supported.
 */
#include "business/choosers/CostSheetListDlg.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "business/documents/CostSheets.h"
#include "core/data/ParamRow.h"
#include "platform/app/Message.h"
#include "platform/db/DbException.h"
#include "shell/app/SystemApp.h"
#include "shell/log/LogEntry.h"
#include "ui/dialogs/EngineErrorStop.h"
#include "ui/frames/CommandIds.h"
#include "ui/lists/ListMenus.h"

using namespace ui;

namespace {

// Cuts trailing blanks only; leading ones stay in the shown text.
QString TrimEnd(const QString& text) {
    qsizetype end = text.size();
    while (end > 0 && text[end - 1].isSpace()) --end;
    return text.left(end);
}

QString LoggedInOperator() {
    CSystemApp* app = AfxGetApp();
    return app ? app->GetSession().GetOperatorNo() : QString();
}

}  // namespace

int CanDeleteCostSheet(int month, QString& message, bool checkLast,
                       platform::db::Database& database) {
    message.clear();
    CParamRow row;
    // A month without a sheet ends here with 1 and an empty message, so 1 does not prove that a
    // sheet exists.
    if (CParamRow(&database).ReadParam(kCostSheetGroup, month, row) != 1) return 1;
    // A slot text of blanks only records no voucher: the sheet is free again once its vouchers
    // were deleted.
    if (!row.CsNa.trimmed().isEmpty()) {
        message = QStringLiteral("本月成本单已作会计处理！");
        return 0;
    }
    // CsVal holds the sheet's operator. Without an application object the logged-in number is
    // empty, and then only a sheet with a blank CsVal passes.
    if (row.CsVal.trimmed() != LoggedInOperator()) {
        message = QStringLiteral("操作员不一致！");
        return 0;
    }
    // With month 5 as the last sheet, month 4 is refused and month 5 passes. The last month is
    // queried only when checkLast is set.
    if (checkLast && month < LastCostSheetMonth(database)) {
        message = QStringLiteral("不能删除中间月份的成本单！");
        return 0;
    }
    return 1;
}

// --- The list ----------------------------------------------------------------------------------

CCostSheetListCtrl::CCostSheetListCtrl(CCostSheetListDlg* dialog)
    : CQvListCtrl(dialog), m_dialog(dialog) {}

void CCostSheetListCtrl::FillRows() {
    DeleteAllItems();
    CParamRowArray rows;
    // The old rows are already gone here, so an engine error leaves the list empty.
    if (!ui::StopOnEngineError(
            [&] { CParamRow(m_dialog->m_pDatabase).ReadParams(kCostSheetGroup, rows); }))
        return;
    int current = -1;
    for (int i = 0; i < rows.GetSize(); ++i) {
        const QString slotText = rows[i].CsNa;
        // The negative width pads the number on the right to three places: month 5 gives "5" and
        // two blanks before the sign, month 12 one blank. MonthOfRow relies on this, since it
        // reads the first two characters.
        QStringList texts{QStringLiteral("%1月").arg(rows[i].CsN, -3), TrimEnd(rows[i].CsVal)};
        for (int k = 0; k < 4; ++k) {
            // A text of whole slots shows them one by one; any other text shows whole.
            texts << (slotText.size() % kCostSlotWidth == 0
                          ? TrimEnd(slotText.mid(k * kCostSlotWidth, kCostSlotWidth))
                          : slotText);
        }
        AppendRow(texts, 0);
        if (rows[i].CsN == m_dialog->m_nMonth) current = i;
    }
    if (GetItemCount() == 0) return;
    // When the dialog's month has no sheet, the first row is selected instead.
    if (current < 0) current = 0;
    SetItemSelected(current, true);
    SetItemFocused(current, true);
    EnsureVisible(current);
}

int CCostSheetListCtrl::MonthOfRow(int row) const {
    return GetItemText(row, 0).left(2).trimmed().toInt();
}

void CCostSheetListCtrl::CustomizeContextMenu(QMenu& menu) {
    for (int id : {ID_EDIT_COPY, ID_LIST_NEW, ID_LIST_MODIFY}) RemoveMenuCommand(menu, id);
}

bool CCostSheetListCtrl::IsCommandSupported(int id) {
    switch (id) {
        case ID_LIST_OPEN:
            return GetSelectedCount() > 0;
        case ID_LIST_DELETE: {
            if (GetSelectedCount() != 1) return false;
            QString message;
            try {
                // The rules are checked against the database each time the command's state is
                // asked for, so a voucher made in the meantime counts. An engine error just
                // reports the command as unsupported.
                return CanDeleteCostSheet(MonthOfRow(GetFirstSelected()), message, true,
                                          *m_dialog->m_pDatabase) == 1;
            } catch (const platform::db::DbException&) {
                return false;  // the list's own fill has told the user already
            }
        }
        case ID_EDIT_COPY:
        case ID_LIST_NEW:
        case ID_LIST_MODIFY:
        case ID_EDIT_CUT:
        case ID_EDIT_PASTE:
            return false;
        default:
            return true;
    }
}

void CCostSheetListCtrl::GetItemIcons(QList<unsigned>& iconIds) {
    iconIds = {m_dialog->m_nRowIcon};
}

void CCostSheetListCtrl::OnOpen() {
    OnOpenParentOK();
}

void CCostSheetListCtrl::OnDelete() {
    if (!IsCommandEnabled(ID_LIST_DELETE)) return;
    // The month is read before FillRows replaces the rows, because the log text still needs it
    // afterwards.
    const int month = MonthOfRow(GetFirstSelected());
    // The sheet is the other program's work: ask before it goes.
    if (platform::app::Message(QStringLiteral("真的要删除吗？"), {}, platform::app::MB_YESNO,
                               platform::app::MB_ICONQUESTION) != platform::app::IDYES)
        return;
    // A failed deletion returns here, so neither the refill nor the log entry happens.
    if (!ui::StopOnEngineError(
            [&] { CParamRow(m_dialog->m_pDatabase).DeleteParam(kCostSheetGroup, month); }))
        return;
    FillRows();
    WriteLogRow(7, 14, QStringLiteral("删除 %1 月份成本计算单。").arg(month));
}

// --- The dialog --------------------------------------------------------------------------------

CCostSheetListDlg::CCostSheetListDlg(int month, const QString& title, unsigned iconId,
                                     platform::db::Database* database, QWidget* parent)
    : CQvDlg(kTemplateId, parent, 128),
      m_list(WithId(new CCostSheetListCtrl(this), kListId)),
      m_nMonth(month),
      m_sTitle(title),
      m_nRowIcon(iconId),
      m_pDatabase(database) {
    auto* layout = new QVBoxLayout(this);
    m_list->setMinimumSize(800, 260);
    layout->addWidget(m_list);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(WithId(new QPushButton(QStringLiteral("打开(&S)"), this), 1));
    buttons->addWidget(WithId(new QPushButton(QStringLiteral("关闭(&X)"), this), 2));
    layout->addLayout(buttons);
    m_bEnterMovesFocus = false;
}

bool CCostSheetListDlg::OnInitDialog() {
    CQvDlg::OnInitDialog();
    setWindowTitle(m_sTitle);
    m_list->InitList();
    m_list->AddExtendedStyle(ListControl::kGridLines | ListControl::kFullRowSelect);
    m_list->InsertColumns({QStringLiteral("月份"), QStringLiteral("操作员"),
                           QStringLiteral("销售成本凭证"), QStringLiteral("内部调拨凭证"),
                           QStringLiteral("领用存货成本凭证"), QStringLiteral("移库存货成本凭证")},
                          {80, 100, 150, 150, 150, 150});
    // The columns must exist before the rows are added. Filling also reads the dialog's month and
    // database, which are not yet set when the list itself is constructed.
    m_list->FillRows();
    m_list->setFocus();
    return true;
}

bool CCostSheetListDlg::ValidateData() {
    if (!m_list->CheckChosenRows(QStringLiteral("成本计算单"), true)) return false;
    const int row = m_list->GetFirstSelected();
    // Columns 0 and 1 are month and operator, so kind k has its voucher in column 1 + k: kind 2
    // checks column 3. A filled cell means that the month already has this voucher, and the choice
    // is refused.
    if (m_nKind >= 1 && m_nKind <= 4 &&
        !m_list->GetItemText(row, 1 + m_nKind).trimmed().isEmpty()) {
        m_list->RefuseChoice(QStringLiteral("所选月份已作") + m_list->GetColumnName(1 + m_nKind) +
                             QStringLiteral("！"));
        return false;
    }
    // Set only after the checks passed; a refused choice keeps the earlier month.
    m_nMonth = m_list->MonthOfRow(row);
    return true;
}
