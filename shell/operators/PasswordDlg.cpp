/*
 * Changes a password in two steps in one dialog, using the first edit field for the old password
 * and then for the new one. ValidateData chooses the step by m_phase: the first step compares with
 * the session's password, the second compares the two entries and stores the result. The session
 * keeps its own copy of the password, so it is updated once the database holds the new one.
 */
#include "shell/operators/PasswordDlg.h"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "platform/app/Message.h"
#include "shell/app/SystemApp.h"
#include "shell/operators/OperatorChanges.h"
#include "shell/operators/OperatorRecord.h"
#include "ui/dialogs/CMaskedEdit.h"
#include "ui/dialogs/DialogLayout.h"
#include "ui/dialogs/EngineErrorStop.h"
#include "ui/dialogs/Messages.h"

using platform::app::IDCANCEL;
using platform::app::IDOK;
using platform::app::Message;

namespace {

constexpr char kPasswordFilter[] = "STRING 0123456789abcdefghijklmnopqrstuvwxyz";
constexpr int kPasswordLength = 10;

// Read from the session, not from OPR; without an application object it counts as empty.
QString CurrentPassword() {
    CSystemApp* app = AfxGetApp();
    return app ? app->GetSession().GetPassword() : QString();
}

}  // namespace

CPasswordDlg::CPasswordDlg(platform::db::Database& database, const QString& operatorNo,
                           QWidget* parent)
    : CQvDlg(kTemplateId, parent), m_database(database), m_operatorNo(operatorNo) {
    setWindowTitle(QStringLiteral("操作员口令设置"));
    m_passwordLabel = ui::WithId(new QLabel(QStringLiteral("输入老口令："), this), kPasswordLabel);
    m_confirmLabel = ui::WithId(new QLabel(QStringLiteral("确认口令："), this), kConfirmLabel);
    m_password = ui::WithId(new CMaskedEdit(this), kPasswordEdit);
    m_confirm = ui::WithId(new CMaskedEdit(this), kConfirmEdit);

    auto* fields = new QGridLayout;
    fields->addWidget(m_passwordLabel, 0, 0);
    fields->addWidget(m_password, 0, 1);
    fields->addWidget(m_confirmLabel, 1, 0);
    fields->addWidget(m_confirm, 1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(ui::MakeButtonRow(
        this, {{IDOK, QStringLiteral("&S.确认")}, {IDCANCEL, QStringLiteral("&X.取消")}}));
}

bool CPasswordDlg::OnInitDialog() {
    CQvDlg::OnInitDialog();
    for (CMaskedEdit* edit : {m_password, m_confirm}) {
        edit->SetFilter(QString::fromLatin1(kPasswordFilter), kPasswordLength);
        edit->setEchoMode(QLineEdit::Password);
        edit->clear();
    }
    // The constructor leaves both rows visible, so the dialog is put back to phase 0 here, with
    // the second row hidden and disabled until the old password has matched.
    m_passwordLabel->setText(QStringLiteral("输入老口令："));
    m_confirmLabel->hide();
    m_confirm->hide();
    m_confirm->setEnabled(false);
    m_phase = 0;
    m_password->setFocus();
    return true;
}

bool CPasswordDlg::ValidateData() {
    return m_phase == 0 ? CheckOldPassword() : ChangePassword();
}

bool CPasswordDlg::CheckOldPassword() {
    if (m_password->text() != CurrentPassword()) {
        return RefuseAt(m_password, QStringLiteral("老口令校验不能通过！"));
    }
    // A match also ends in false, because the dialog must stay open for the new password; only
    // m_phase tells that the next confirmation goes to ChangePassword.
    m_confirm->setEnabled(true);
    m_confirm->show();
    m_passwordLabel->setText(QStringLiteral("输入口令："));
    m_confirmLabel->show();
    // Emptied so that the old password is not taken as the first entry of the new one.
    m_password->clear();
    m_password->setFocus();
    m_phase = 1;
    return false;
}

bool CPasswordDlg::ChangePassword() {
    const QString password = m_password->text();
    // The comparison is exact, including case. Two empty entries are equal and go on to remove the
    // password.
    if (password != m_confirm->text()) {
        return RefuseAt(m_confirm, QStringLiteral("两次输入不一致！请重新确认。"));
    }
    // An unchanged password closes the dialog without a write or a message.
    if (password == CurrentPassword()) return true;
    const ui::ChangeOutcome outcome = ui::ChangeOrTellWhatIsStored(
        [&] { SetOperatorPassword(m_database, m_operatorNo, password); },
        [&] {
            // Counts as stored only when the operator's row is found and holds exactly the new
            // password.
            OperatorRecord now;
            return LoadOperator(m_operatorNo, now, m_database) && now.password == password;
        });
    // The dialog stays in phase 1 and the session keeps the old password, so both entries can be
    // confirmed again.
    if (!ui::IsStored(outcome)) return false;
    // Other outcomes that count as stored skip this message but still update the session.
    if (outcome == ui::ChangeOutcome::Made)
        ui::Inform(password.isEmpty() ? QStringLiteral("您的口令已被取消!")
                                      : QStringLiteral("您的口令设置成功，请牢记之！"),
                   QStringLiteral("Qelmar软件"));
    if (CSystemApp* app = AfxGetApp()) app->GetSession().SetPassword(password);
    return true;
}
