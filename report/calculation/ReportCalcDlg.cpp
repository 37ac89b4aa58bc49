/*
 * Shows a calculation run in a window and turns each button press into one stretch of that run.
 * Run or Step works inside GoOnWithRun, whose text is empty when the run went on; ShowRun then
 * brings the run's state back into the controls and relabels the buttons. The run itself lives in
 * m_run and stays readable after the dialog has closed, which is how the caller gets the values
 * and formulas.
 */
#include "report/calculation/ReportCalcDlg.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/formula/RunStartsAgain.h"
#include "platform/app/Message.h"
#include "report/document/VoduDoc.h"
#include "ui/dialogs/DialogLayout.h"

using platform::app::IDCANCEL;

namespace {

QLabel* ValueLabel(QWidget* parent, int id) {
    auto* label = ui::WithId(new QLabel(parent), id);
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    label->setMinimumWidth(300);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

}  // namespace

CReportCalcDlg::CReportCalcDlg(CVoduDoc* doc, QWidget* parent)
    : CQvDlg(kTemplateId, parent), m_pDoc(doc) {
    setWindowTitle(QStringLiteral("按公式填制报表:"));
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("单元格："), this), 0, 0);
    grid->addWidget(ValueLabel(this, kCell), 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("公  式："), this), 1, 0);
    grid->addWidget(ui::WithId(new QLineEdit(this), kFormula), 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("结  果："), this), 2, 0);
    grid->addWidget(ValueLabel(this, kResult), 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("提  示："), this), 3, 0);
    grid->addWidget(ValueLabel(this, kHint), 3, 1);
    grid->addWidget(new QLabel(QStringLiteral("区  域："), this), 4, 0);
    grid->addWidget(ValueLabel(this, kArea), 4, 1);
    auto* pause =
        ui::WithId(new QCheckBox(QStringLiteral("在公式错误处暂停"), this), kPauseOnError);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(pause, 0, Qt::AlignLeft);
    layout->addLayout(ui::MakeButtonRow(this, {{kGo, QStringLiteral("&B.开始")},
                                               {kNext, QStringLiteral("&N.下一个")},
                                               {IDCANCEL, QStringLiteral("取消")}}));
    connect(GetDlgItemAs<QPushButton>(kGo), &QPushButton::clicked, this, [this] { OnOK(); });
    connect(GetDlgItemAs<QPushButton>(kNext), &QPushButton::clicked, this, [this] { OnNext(); });
    // The box is mirrored into the member at once, so the next Run sees the choice whether or not
    // the controls were read before.
    connect(pause, &QCheckBox::toggled, this, [this](bool on) { m_bPauseOnError = on ? 1 : 0; });
}

bool CReportCalcDlg::OnInitDialog() {
    // The title below needs the report name that Prepare sets, and Prepare also loads the first
    // cell, so that its texts exist before the controls are filled.
    m_run.Prepare(*m_pDoc);
    setWindowTitle(QStringLiteral("报表计算：") + m_run.m_strReportName);
    m_bPauseOnError = 0;
    CQvDlg::OnInitDialog();
    SetDefaultId(kGo);
    UpdateButtons();
    return true;
}

// Only the formula and the check box travel both ways. The other fields are labels written by the
// run, so saving returns before reaching them.
void CReportCalcDlg::DoDataExchange(bool save) {
    ExchangeText(save, kFormula, m_run.m_strFormula);
    ExchangeCheck(save, kPauseOnError, m_bPauseOnError);
    if (save) return;
    ExchangeText(false, kCell, m_run.m_strCell);
    ExchangeText(false, kResult, m_run.m_strResult);
    ExchangeText(false, kHint, m_run.m_strHint);
    ExchangeText(false, kArea, m_run.m_strArea);
}

// The press that completes the run still returns false, so the user sees the final state first.
// Only a further press, with the run already finished, returns true and lets the dialog close.
bool CReportCalcDlg::ValidateData() {
    if (m_run.IsFinished()) return true;
    ShowRun(GoOnWithRun([this] { return m_run.Run(m_bPauseOnError != 0); }));
    return false;
}

void CReportCalcDlg::OnNext() {
    UpdateData(true);
    ShowRun(GoOnWithRun([this] { return m_run.Step(); }));
}

// The restart comes before UpdateData so that the controls show the first cell again, and the
// message comes last, when the window behind it is already up to date.
void CReportCalcDlg::ShowRun(const QString& told) {
    // What was computed before the wait belongs to a state the file no longer holds, what a
    // failed run computed is not whole: no value of it may stand beside the values computed
    // now.
    if (!told.isEmpty()) m_run.StartAgain(*m_pDoc);
    UpdateData(false);
    UpdateButtons();
    if (!told.isEmpty())
        platform::app::Message(told, QString(), platform::app::MB_OK,
                               platform::app::MB_ICONEXCLAMATION);
}

void CReportCalcDlg::UpdateButtons() {
    auto* go = GetDlgItemAs<QPushButton>(kGo);
    // A finished run has no current cell, so there is nothing to step past and no formula to
    // correct; both controls are disabled then.
    const bool finished = m_run.IsFinished();
    go->setText(finished            ? QStringLiteral("&S.确认")
                : m_run.IsAtStart() ? QStringLiteral("&B.开始")
                                    : QStringLiteral("&C.继续"));
    GetDlgItem(kNext)->setEnabled(!finished);
    GetDlgItem(kFormula)->setEnabled(!finished);
}
