/*
 * Builds the month-end dialog in code and runs the close. Opening it looks up the month once and
 * keeps it in m_month, which the label, the voucher count, the check and the close all use, so
 * OnInitDialog has to run before OnOK. OnOK takes one route for a month without vouchers and
 * another for one with them; both put a question before CloseMonthChecked, and every path through
 * OnOK ends the dialog.
 */
#include "ledger/monthclose/dialogs/MonthCloseDlg.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "ledger/monthclose/MonthClose.h"
#include "platform/app/Message.h"
#include "shell/app/SystemApp.h"
#include "ui/dialogs/DialogLayout.h"

using namespace platform::app;

namespace {

const QString kWarningCaption = QStringLiteral("黄牌警告：");

}  // namespace

CMonthCloseDlg::CMonthCloseDlg(platform::db::Database& database, QWidget* parent)
    : CQvDlg(kTemplateId, parent), m_database(database) {
    setWindowTitle(QStringLiteral("Qelmar软件"));
    auto* warning = new QLabel(
        QStringLiteral(
            "警告：\n    结账后，将永远不能操纵本月的\n    数据，请慎重地作出你的选择。"),
        this);
    auto* current = new QLabel(QStringLiteral("当前可以结账的月份是："), this);
    auto* month = ui::WithId(new QLabel(this), kMonthLabel);
    month->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    month->setAlignment(Qt::AlignCenter);
    QFont bold = month->font();
    bold.setBold(true);
    month->setFont(bold);
    auto* ok = ui::WithId(new QPushButton(QStringLiteral("&S.确认"), this), IDOK);
    auto* cancel = ui::WithId(new QPushButton(QStringLiteral("&X.取消"), this), IDCANCEL);

    auto* body = new QVBoxLayout;
    body->addWidget(warning);
    body->addSpacing(8);
    body->addWidget(current);
    body->addWidget(month);
    body->addStretch(1);
    auto* buttons = ui::MakeButtonColumn({ok, cancel});
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(body, 1);
    layout->addSpacing(12);
    layout->addLayout(buttons);
}

bool CMonthCloseDlg::OnInitDialog() {
    CQvDlg::OnInitDialog();
    GetDlgItem(IDOK)->setEnabled(true);
    m_month = MonthToClose(m_database);
    // A text comparison is enough because months are two digits: "12" is still offered, while "13"
    // is greater and means that no month of the year is left.
    if (m_month > u"12") {
        Message(QStringLiteral("本年度12月份已月结！"));
        // Ended once the dialog's own run has begun, so that a modal run returns at once.
        QTimer::singleShot(0, this, [this] { EndDialog(IDCANCEL); });
        return false;
    }
    // Without an application object the label shows the year as 0.
    const int year = AfxGetApp() ? AfxGetApp()->GetSession().GetYear() : 0;
    GetDlgItemAs<QLabel>(kMonthLabel)
        ->setText(QStringLiteral("%1 年 %2 月").arg(year, 4).arg(m_month));
    return true;
}

void CMonthCloseDlg::OnOK() {
    // Stays disabled for the rest of the run, so a second press cannot start another close while a
    // message is up; OnInitDialog enables it again.
    GetDlgItem(IDOK)->setEnabled(false);
    if (MonthVoucherCount(m_month, m_database) == 0) {
        const int answer = Message(
            QStringLiteral("    本月没有处理任何账务，建议不做月结；若要坚持\r\r") +
                QStringLiteral(
                    "进行月结，则月结后将永远不能在本月处理任何账务。\r\r您是否坚持现在就做月结？"),
            kWarningCaption, MB_YESNO | MB_DEFBUTTON2, MB_ICONEXCLAMATION);
        QString why;
        if (answer == IDYES) CloseMonthChecked(m_month, m_database, why);
        // Empty after a No as well as after a close that reported nothing, so the stop box appears
        // only for a text that CloseMonthChecked set.
        if (!why.isEmpty()) Message(why, QStringLiteral("Qelmar软件"), MB_OK, MB_ICONSTOP);
        EndDialog(IDCANCEL);
        return;
    }
    QString why;
    // Checked before the question, so that the user is not asked to confirm a close that would be
    // refused anyway.
    if (!CheckMonthClose(m_month, m_database, why)) {
        Message(why, QStringLiteral("Qelmar软件"), MB_OK, MB_ICONSTOP);
        EndDialog(IDCANCEL);
        return;
    }
    if (Message(QStringLiteral("结账后，永远不能操纵本月数据。\r\r立即结账吗？"), kWarningCaption,
                MB_YESNO | MB_DEFBUTTON2, MB_ICONEXCLAMATION) != IDYES) {
        EndDialog(IDCANCEL);
        return;
    }
    // Other programs may have saved vouchers of the month while the question was shown.
    const int closed = CloseMonthChecked(m_month, m_database, why);
    // A month the file holds closed after a fault of the disk ends the dialog as closed.
    if (!why.isEmpty()) Message(why, QStringLiteral("Qelmar软件"), MB_OK, MB_ICONSTOP);
    EndDialog(closed ? IDOK : IDCANCEL);
}
