/*
 * Lets the administrator move the dates of the business-month calendar one row at a time.
 * Selecting a row copies its name and date into the edit line but leaves the date locked. The
 * list's modify command unlocks it, typing enables the button, and the button hands the text to
 * the list, which has it checked and written. The loaded dates live in the list; the dialog itself
 * remembers only the index of the selected row.
 */
#include "shell/months/BusinessMonthDlg.h"

#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

#include "core/months/BusinessMonths.h"
#include "platform/app/Message.h"
#include "shell/months/BusinessMonthListCtrl.h"
#include "ui/dialogs/CMaskedEdit.h"

namespace {}  // namespace

CBusinessMonthDlg::CBusinessMonthDlg(platform::db::Database& database, int year, QWidget* parent)
    : CQvDlg(kTemplateId, parent), m_database(database), m_year(year) {
    m_bEnterMovesFocus = false;
    setWindowTitle(QStringLiteral("设置") + QStringLiteral("业务") + QStringLiteral("月"));
    m_list = ui::WithId(new CBusinessMonthListCtrl(database, year, this), kList);
    m_name = ui::WithId(new QLabel(this), kName);
    m_date = ui::WithId(new CMaskedEdit(this), kDate);
    m_apply = ui::WithId(new QPushButton(QStringLiteral("&S.确认"), this), kApply);
    auto* editRow = new QHBoxLayout;
    editRow->addWidget(m_name);
    editRow->addWidget(m_date, 1);
    editRow->addWidget(m_apply);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_list, 1);
    layout->addLayout(editRow);
    resize(320, 380);

    m_list->SetModifyHandler([this] { StartEditing(); });
    connect(m_list->ReportView()->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { OnRowSelected(); });
    // textEdited fires for the user's typing but not for setText, so filling the edit from a row
    // leaves the button disabled.
    connect(m_date, &QLineEdit::textEdited, this, [this] { m_apply->setEnabled(true); });
    connect(m_apply, &QPushButton::clicked, this, [this] { Apply(); });
}

bool CBusinessMonthDlg::OnInitDialog() {
    CQvDlg::OnInitDialog();
    m_date->SetFilter(QStringLiteral("STRING DIGIT"), 8);
    SetEditing(false);
    if (m_list->GetColumnCount() == 0) {
        m_list->InitList();
        m_list->AddExtendedStyle(0x21);
        m_list->InsertColumns(
            {QStringLiteral("业务") + QStringLiteral("月"), QStringLiteral(" 年 月日")},
            {150, 100});
    }
    m_list->Reload();
    // Needs the loaded list, because the repair judges the calendar by its row count.
    RepairCalendar();
    if (m_list->GetItemCount() > 0) {
        m_list->SetItemSelected(0, true);
        m_list->SetItemFocused(0, true);
        m_list->EnsureVisible(0);
    }
    return true;
}

// An empty calendar gets the defaults without a question. One with some but too few rows is
// replaced only after a Yes; otherwise the short calendar stays as it is.
void CBusinessMonthDlg::RepairCalendar() {
    const int rows = m_list->GetItemCount();
    if (rows >= kCalendarRows) return;
    if (rows > 0 &&
        platform::app::Message(QStringLiteral("警告：\n\n\t月份参数已被破坏，是否恢复默认值?"),
                               QString(), platform::app::MB_YESNO) != platform::app::IDYES)
        return;
    InsertDefaultBusinessMonths(m_database, m_year);
    m_list->Reload();
}

void CBusinessMonthDlg::OnRowSelected() {
    const int row = m_list->GetFirstSelected();
    if (row < 0) return;
    // Kept when the selection is cleared later, so Apply still addresses the row whose date stands
    // in the edit.
    m_selected = row;
    m_name->setText(m_list->GetItems()[row].CsNa);
    m_date->setText(m_list->GetItems()[row].CsVal);
    SetEditing(false);
}

void CBusinessMonthDlg::StartEditing() {
    m_date->setEnabled(true);
    m_date->setFocus();
    // Selects the last two of the eight digits, the day: in 20240126 that is 26.
    m_date->setSelection(6, 2);
}

void CBusinessMonthDlg::Apply() {
    // After a refusal the edit stays open with the typed text, ready to be corrected. Before a
    // first selection the row is -1, which the change function rejects.
    if (m_list->SetValue(m_selected, m_date->text())) SetEditing(false);
}

void CBusinessMonthDlg::SetEditing(bool editing) {
    m_date->setEnabled(editing);
    m_apply->setEnabled(editing);
}
