/*
 * Puts the report audit on the screen and lets the user drive it: each press of a button moves
 * m_run on, and the list and buttons are then redrawn from what the run holds. The go button
 * arrives in ValidateData and the next button in OnNext; both pass their work through GoOnWithRun
 * and give the text it returns to ShowRun. An empty text means the audit went on, any other that
 * it has to start again. Verdicts are kept in m_run and only copied to the list.
 */
#include "report/audit/ReportAuditDlg.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/formula/RunStartsAgain.h"
#include "platform/app/Message.h"
#include "report/document/VoduDoc.h"
#include "ui/dialogs/DialogLayout.h"
#include "ui/lists/ListControl.h"

using platform::app::IDCANCEL;

CReportAuditDlg::CReportAuditDlg(CVoduDoc* doc, QWidget* parent)
    : CQvDlg(kTemplateId, parent), m_pDoc(doc) {
    setWindowTitle(QStringLiteral("报表审核"));
    m_list = ui::WithId(new ui::ListControl(this), kList);
    m_list->SetViewStyle(ui::ListControl::kReportView);
    m_list->SetExtendedStyle(ui::ListControl::kGridLines | ui::ListControl::kFullRowSelect);
    m_list->SetSingleSelection(true);
    m_list->setMinimumSize(540, 260);
    auto* area = new QHBoxLayout;
    area->addWidget(new QLabel(QStringLiteral("审核区域："), this));
    auto* areaText = ui::WithId(new QLabel(this), kArea);
    areaText->setFrameShape(QFrame::Panel);
    areaText->setFrameShadow(QFrame::Sunken);
    area->addWidget(areaText, 1);
    auto* pause =
        ui::WithId(new QCheckBox(QStringLiteral("&E.在公式错误处暂停"), this), kPauseOnError);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_list, 1);
    layout->addLayout(area);
    layout->addWidget(pause, 0, Qt::AlignLeft);
    layout->addLayout(ui::MakeButtonRow(this, {{kGo, QStringLiteral("&B.开始")},
                                               {kNext, QStringLiteral("&N.下一个")},
                                               {IDCANCEL, QStringLiteral("取消")}}));
    // Go uses the dialog's OK path, where ValidateData decides between carrying on with the audit
    // and closing.
    connect(GetDlgItemAs<QPushButton>(kGo), &QPushButton::clicked, this, [this] { OnOK(); });
    connect(GetDlgItemAs<QPushButton>(kNext), &QPushButton::clicked, this, [this] { OnNext(); });
    // The member follows the box at once, so a change made during a pause counts from the next
    // press of go.
    connect(pause, &QCheckBox::toggled, this, [this](bool on) { m_bPauseOnError = on ? 1 : 0; });
}

bool CReportAuditDlg::OnInitDialog() {
    // Prepare comes first, because the title and the area text are read from what it fills in.
    m_run.Prepare(*m_pDoc);
    setWindowTitle(QStringLiteral("报表审核：") + m_run.m_strReportName);
    m_bPauseOnError = 0;
    // The order of the columns must match the row built in CReportAuditRun::EvaluateCell: cell,
    // comment, verdict, formula.
    m_list->InsertColumn(0, QStringLiteral("单元格"), ui::ListControl::kAlignLeft, 50);
    m_list->InsertColumn(1, QStringLiteral("说明"), ui::ListControl::kAlignLeft, 200);
    m_list->InsertColumn(2, QStringLiteral("结果"), ui::ListControl::kAlignLeft, 70);
    m_list->InsertColumn(3, QStringLiteral("审核公式"), ui::ListControl::kAlignLeft, 200);
    CQvDlg::OnInitDialog();
    SetDefaultId(kGo);
    UpdateButtons();
    return true;
}

void CReportAuditDlg::DoDataExchange(bool save) {
    ExchangeCheck(save, kPauseOnError, m_bPauseOnError);
    // The area is a label, so it is only written to the screen and not read back.
    if (!save) ExchangeText(false, kArea, m_run.m_strArea);
}

// Returns true only if the audit was finished before the press. The press that audits the last
// cell still returns false, which leaves the results on view with the button now reading "&S.确认";
// the next press confirms.
bool CReportAuditDlg::ValidateData() {
    if (m_run.IsFinished()) return true;
    ShowRun(GoOnWithRun([this] { return m_run.Run(m_bPauseOnError != 0); }));
    return false;
}

void CReportAuditDlg::OnNext() {
    ShowRun(GoOnWithRun([this] { return m_run.Step(); }));
}

void CReportAuditDlg::ShowRun(const QString& told) {
    // The verdicts before the wait were reached on a state the file no longer holds, or by an
    // audit that failed.
    if (!told.isEmpty()) {
        m_run.StartAgain(*m_pDoc);
        // ShowRows rewrites and adds rows but removes none, so the old ones have to go here.
        m_list->DeleteAllItems();
    }
    ShowRows();
    UpdateButtons();
    // The message comes last, so that the dialog behind it already shows the audit back at its
    // start.
    if (!told.isEmpty())
        platform::app::Message(told, QString(), platform::app::MB_OK,
                               platform::app::MB_ICONEXCLAMATION);
}

void CReportAuditDlg::ShowRows() {
    const int last = m_run.m_nChangedRow;
    // Rows already listed are rewritten, as a cell may have been audited again, and the rest are
    // added. With 2 rows listed and 5 in the run, rows 0 and 1 are rewritten and 2 to 4 inserted.
    for (int i = 0; i < m_run.m_rows.size(); ++i) {
        if (i >= m_list->GetItemCount()) {
            m_list->InsertItem(i, m_run.m_rows[i]);
            continue;
        }
        for (int column = 0; column < 4; ++column)
            m_list->SetItemText(i, column, m_run.m_rows[i][column]);
    }
    // m_nChangedRow is -1 as long as no cell has produced a row; there is nothing to select then.
    if (last < 0 || last >= m_list->GetItemCount()) return;
    m_list->SetItemSelected(last, true);
    m_list->SetItemFocused(last, true);
    m_list->EnsureVisible(last);
}

void CReportAuditDlg::UpdateButtons() {
    auto* go = GetDlgItemAs<QPushButton>(kGo);
    const bool finished = m_run.IsFinished();
    go->setText(finished            ? QStringLiteral("&S.确认")
                : m_run.IsAtStart() ? QStringLiteral("&B.开始")
                                    : QStringLiteral("&C.继续"));
    GetDlgItem(kNext)->setEnabled(!finished);
}
