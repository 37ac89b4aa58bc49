/*
 * Drives a CTemplateVoucherRun from one button and shows each evaluated line in a grid. The first
 * press starts the run, later presses resume and step it, and a press after the last line logs the
 * use and closes with IDOK. m_started and the run's IsFinished decide what a press means; the
 * button text only reflects them. A missing template or one without lines closes the dialog as
 * cancelled, while a failure told by GoOnWithRun puts it back to its start.
 */
#include "ledger/templates/TemplateVoucherDlg.h"

#include <QPushButton>
#include <QVBoxLayout>

#include "core/formula/RunStartsAgain.h"
#include "platform/app/Message.h"
#include "shell/log/LogEntry.h"
#include "ui/dialogs/ControlId.h"
#include "ui/dialogs/DialogLayout.h"
#include "ui/lists/CQvListCtrl.h"

using platform::app::IDCANCEL;
using platform::app::IDOK;

CTemplateVoucherDlg::CTemplateVoucherDlg(platform::db::Database& db, const QString& number,
                                         int year, int month, int day, QWidget* parent)
    : CQvDlg(kTemplateId, parent), m_run(db, number, year, month, day) {
    setWindowTitle(QStringLiteral("利用凭证分录模板生成凭证"));
    m_list = ui::WithId(new CQvListCtrl(this), kResultList);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_list, 1);
    layout->addLayout(ui::MakeButtonRow(this, {{kPause, QStringLiteral("逐条暂停")},
                                               {IDOK, QStringLiteral("开始(&S)")},
                                               {IDCANCEL, QStringLiteral("取消(&X)")}}));
    m_runButton = GetDlgItemAs<QPushButton>(IDOK);
    m_pauseButton = GetDlgItemAs<QPushButton>(kPause);
    // Checkable turns the button into a switch. OnOK reads it on each press, so pausing can be
    // turned on or off between steps.
    m_pauseButton->setCheckable(true);
    resize(520, 300);
}

CTemplateVoucherDlg::~CTemplateVoucherDlg() = default;

// Returns before the dialog is closed, since the queued call runs later from the event loop.
// Callers therefore return right after it and do not go on with the run.
void CTemplateVoucherDlg::CloseCancelled(const QString& message) {
    platform::app::Message(message, QString(), platform::app::MB_OK,
                           platform::app::MB_ICONEXCLAMATION);
    // Closed once its modal run has begun, as a cancelled dialog.
    QMetaObject::invokeMethod(
        this, [this] { EndDialog(IDCANCEL); }, Qt::QueuedConnection);
}

bool CTemplateVoucherDlg::OnInitDialog() {
    CQvDlg::OnInitDialog();
    m_list->InitList();
    m_list->InsertColumns(
        {QStringLiteral("分录项"), QStringLiteral("结果"), QStringLiteral("模板公式")},
        {100, 100, 260});
    m_list->AddExtendedStyle(0x21);
    // Items and blank rows alternate, so the five items stand in rows 0, 2, 4, 6 and 8. ShowLine
    // addresses them as i * 2, and its two arrays must keep this order.
    for (const char16_t* item :
         {u"摘要", u"", u"科目", u"", u"方向", u"", u"金额", u"", u"数量或本位币"})
        m_list->AppendRow({QString::fromUtf16(item), QString(), QString()});
    m_runButton->setText(QStringLiteral("开始(&S)"));
    m_pauseButton->setChecked(false);
    if (!m_run.LoadTemplate()) {
        CloseCancelled(QStringLiteral("无此凭证分录模板！"));
        return true;
    }
    setWindowTitle(QStringLiteral("利用分录模板--(%1)%2：自动生成凭证")
                       .arg(m_run.Template().N, m_run.Template().NA));
    m_runButton->setFocus();
    return true;
}

// Account and side have no separate formula text, so the same value fills both columns for them.
void CTemplateVoucherDlg::ShowLine() {
    const CTemplateVoucherRun::Shown& shown = m_run.LastShown();
    const QString results[] = {shown.memo, shown.account, shown.side, shown.amount, shown.quantity};
    const QString formulas[] = {shown.memoFormula, shown.account, shown.side, shown.amountFormula,
                                shown.quantityFormula};
    for (int i = 0; i < 5; ++i) {
        m_list->SetItemText(i * 2, 1, results[i]);
        m_list->SetItemText(i * 2, 2, formulas[i]);
    }
    // repaint() draws at once instead of queuing a paint event, so a line is visible while Step is
    // still going on to the next.
    m_list->repaint();
}

// Clearing m_started sends the next press through Start again. Column 0 keeps its item names; only
// results and formulas are emptied, before the message is shown.
void CTemplateVoucherDlg::StartAgain(const QString& told) {
    // The lines shown were computed from a state the file no longer holds, or by a run that
    // failed.
    m_started = false;
    for (int row = 0; row < m_list->GetItemCount(); ++row) {
        m_list->SetItemText(row, 1, QString());
        m_list->SetItemText(row, 2, QString());
    }
    m_runButton->setText(QStringLiteral("开始(&S)"));
    platform::app::Message(told, QString(), platform::app::MB_OK,
                           platform::app::MB_ICONEXCLAMATION);
}

void CTemplateVoucherDlg::OnOK() {
    // m_started is tested as well, so after StartAgain a press begins anew whatever the run still
    // reports.
    if (m_started && m_run.IsFinished()) {
        WriteLogRow(1, 5, QStringLiteral("使用分录模板“%1”生成记账凭证").arg(m_run.Template().NA));
        EndDialog(IDOK);
        return;
    }
    // Taken before m_started is set below, so the press that starts the run skips Resume and only
    // later ones call it.
    const bool goingOn = m_started;
    if (!m_started) {
        m_started = true;
        const auto result = m_run.Start([](const QString& message) {
            platform::app::Message(message, QString(), platform::app::MB_OK,
                                   platform::app::MB_ICONEXCLAMATION);
        });
        if (result == CTemplateVoucherRun::kNoTemplate) {
            CloseCancelled(QStringLiteral("无此凭证分录模板！"));
            return;
        }
        if (result == CTemplateVoucherRun::kNoLines) {
            CloseCancelled(QStringLiteral("此模板未定义凭证分录行！"));
            return;
        }
    }
    // When Resume fails, the lambda returns before Step, so no further line is evaluated on a
    // state that no longer holds. Any text that comes back leads to StartAgain.
    const QString told = GoOnWithRun([&] {
        if (goingOn && !m_run.Resume()) return false;
        // Each line shows as soon as it is evaluated.
        m_run.Step(m_pauseButton->isChecked(), [this] { ShowLine(); });
        return true;
    });
    if (!told.isEmpty()) {
        StartAgain(told);
        return;
    }
    m_runButton->setText(m_run.IsFinished() ? QStringLiteral("确认(&S)")
                                            : QStringLiteral("继续(&S)"));
}
