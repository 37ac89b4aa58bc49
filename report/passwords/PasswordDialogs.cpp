/*
 * Asks for, sets and confirms the passwords of a report in three modal dialogs. DoDataExchange
 * moves text between the controls and the public members, and ValidateData judges the members, so
 * an exchange with save set has to come before it. The setting dialog compares old and new values
 * and opens the confirming dialog from inside its own validation, passing an empty string for a
 * password that needs no retyping. The results stay in the members for the caller to read after
 * DoModal.
 */
#include "report/passwords/PasswordDialogs.h"

#include <QEvent>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/app/Message.h"
#include "ui/dialogs/CMaskedEdit.h"
#include "ui/dialogs/DialogLayout.h"
#include "ui/dialogs/MessageCaption.h"

using platform::app::IDCANCEL;
using platform::app::IDOK;
using platform::app::IDYES;
using platform::app::MB_DEFBUTTON2;
using platform::app::MB_ICONEXCLAMATION;
using platform::app::MB_ICONINFORMATION;
using platform::app::MB_ICONSTOP;
using platform::app::MB_YESNO;
using platform::app::Message;

// Filter and length have to stay the same in all three dialogs, or a password set in one could not
// be typed in another.
const QString report_passwords::kFilter =
    QStringLiteral("STRING 0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");

namespace {

CMaskedEdit* PasswordEdit(QWidget* parent, int id) {
    auto* edit = ui::WithId(new CMaskedEdit(parent), id);
    edit->setEchoMode(QLineEdit::Password);
    edit->setMinimumWidth(180);
    return edit;
}

}  // namespace

// --- Dialog 835 -------------------------------------------------------------------------------

CReportPasswordDlg::CReportPasswordDlg(const QString& reportName, const QString& expected,
                                       QWidget* parent)
    : CQvDlg(kTemplateId, parent),
      m_prompt(QStringLiteral("“%1”有密码保护").arg(reportName)),
      m_expected(expected) {
    setWindowTitle(QStringLiteral("密码"));
    auto* prompt = ui::WithId(new QLabel(this), kPrompt);
    m_edit = PasswordEdit(this, kPassword);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(prompt);
    layout->addWidget(m_edit);
    layout->addLayout(ui::MakeButtonRow(
        this, {{IDOK, QStringLiteral("确认")}, {IDCANCEL, QStringLiteral("取消")}}));
}

bool CReportPasswordDlg::OnInitDialog() {
    m_edit->SetFilter(report_passwords::kFilter, report_passwords::kMaxLength);
    CQvDlg::OnInitDialog();
    m_edit->setFocus();
    return true;
}

// With save false the members go to the controls, with save true the typed text comes back into
// m_entered; the prompt is only written out.
void CReportPasswordDlg::DoDataExchange(bool save) {
    if (!save) GetDlgItemAs<QLabel>(kPrompt)->setText(m_prompt);
    ExchangeText(save, kPassword, m_entered);
}

// An empty m_expected can never be matched, because an empty entry is refused first and any other
// one differs from it. The dialog therefore suits only a report that has a password. The
// comparison is exact: "Ab1" does not match "ab1".
bool CReportPasswordDlg::ValidateData() {
    if (m_entered.isEmpty())
        return RefuseAt(m_edit, QStringLiteral("请输入密码以进行验证。密码应区分大小写字母。"),
                        MB_ICONSTOP, kCaption);
    if (m_entered != m_expected)
        return RefuseAt(m_edit, QStringLiteral("输入的密码不正确。密码应区分大小写字母。"),
                        MB_ICONSTOP, kCaption);
    return true;
}

// --- Dialog 837 -------------------------------------------------------------------------------

CPasswordConfirmDlg::CPasswordConfirmDlg(const QString& newRead, const QString& newWrite,
                                         QWidget* parent)
    : CQvDlg(kTemplateId, parent), m_newRead(newRead), m_newWrite(newWrite) {
    setWindowTitle(QStringLiteral("确认密码"));
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("&M.确认修改权限密码:"), PasswordEdit(this, kConfirmWrite));
    form->addRow(QStringLiteral("&R.确认只读权限密码:"), PasswordEdit(this, kConfirmRead));
    auto* warning = new QLabel(
        QStringLiteral(
            "    警告：设置了密码之后，必须保存文件一次，以便使所设置的密码有效。并且要牢"
            "牢记住密码，一旦忘记了密码，将永远无法打开这个文件。"),
        this);
    warning->setWordWrap(true);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(warning);
    layout->addLayout(ui::MakeButtonRow(
        this, {{IDOK, QStringLiteral("确认")}, {IDCANCEL, QStringLiteral("取消")}}));
}

bool CPasswordConfirmDlg::OnInitDialog() {
    for (int id : {kConfirmWrite, kConfirmRead})
        GetDlgItemAs<CMaskedEdit>(id)->SetFilter(report_passwords::kFilter,
                                                 report_passwords::kMaxLength);
    // An empty new password means there is nothing to retype. This has to agree with ValidateData,
    // which skips the comparison for the same empty string; otherwise the user would be held to a
    // field that takes no input.
    GetDlgItem(kConfirmWrite)->setEnabled(!m_newWrite.isEmpty());
    GetDlgItem(kConfirmRead)->setEnabled(!m_newRead.isEmpty());
    CQvDlg::OnInitDialog();
    // A disabled widget cannot take the focus, so the read-only field gets it when no modify-right
    // password is to be confirmed.
    GetDlgItem(m_newWrite.isEmpty() ? kConfirmRead : kConfirmWrite)->setFocus();
    return true;
}

void CPasswordConfirmDlg::DoDataExchange(bool save) {
    ExchangeText(save, kConfirmWrite, m_confirmWrite);
    ExchangeText(save, kConfirmRead, m_confirmRead);
}

bool CPasswordConfirmDlg::ValidateData() {
    // A disabled field (its password not changed) matches.
    const bool writeMatches = m_newWrite.isEmpty() || m_confirmWrite == m_newWrite;
    const bool readMatches = m_newRead.isEmpty() || m_confirmRead == m_newRead;
    // Both wrong has its own message and must be tested first, since the checks below would name
    // only one field. With new passwords "Ab1" and "Cd2" confirmed as "ab1" and "Cd2", only the
    // modify-right check fails.
    if (!writeMatches && !readMatches)
        return RefuseAt(kConfirmWrite, QStringLiteral("确认的密码与先前输入的不一致。"),
                        MB_ICONSTOP, kCaption);
    if (!writeMatches)
        return RefuseAt(kConfirmWrite, QStringLiteral("确认的修改密码与先前输入的不一致。"),
                        MB_ICONSTOP, kCaption);
    if (!readMatches)
        return RefuseAt(kConfirmRead, QStringLiteral("确认的只读密码与先前输入的不一致。"),
                        MB_ICONSTOP, kCaption);
    return true;
}

// --- Dialog 836 -------------------------------------------------------------------------------

CPasswordSetDlg::CPasswordSetDlg(const QString& pathName, const QString& read, const QString& write,
                                 QWidget* parent)
    : CQvDlg(kTemplateId, parent),
      m_oldRead(read),
      m_oldWrite(write),
      m_pathName(pathName),
      m_newRead(read),
      m_newWrite(write) {
    setWindowTitle(QStringLiteral("密码设置"));
    auto* head = new QLabel(QStringLiteral("设置密码可以确保文件的所有权"), this);
    auto* file = new QHBoxLayout;
    file->addWidget(new QLabel(QStringLiteral("文件:"), this));
    file->addWidget(ui::WithId(new QLabel(this), kPath), 1);
    auto* write_ = PasswordEdit(this, kWrite);
    auto* read_ = PasswordEdit(this, kRead);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("&M.修改权限密码:"), write_);
    form->addRow(QStringLiteral("&R.只读权限密码:"), read_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(head);
    layout->addLayout(file);
    layout->addLayout(form);
    layout->addLayout(ui::MakeButtonRow(
        this, {{kConfirm, QStringLiteral("确认")}, {IDCANCEL, QStringLiteral("取消")}}));
    // The confirm button carries its own id instead of IDOK, so its click is tied to OnOK here.
    connect(ui::FindControlAs<QPushButton>(this, kConfirm), &QPushButton::clicked, this,
            [this] { OnOK(); });
    // Enter does not confirm from the fields: it moves on, and from the read-only field it
    // makes the confirm button the default.
    write_->installEventFilter(this);
    read_->installEventFilter(this);
}

// Focus changes are only noted and passed on. Enter in the read-only field is consumed, so the
// dialog does not act on it; the focus moves to the confirm button and confirming takes a further
// key press.
bool CPasswordSetDlg::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn) {
        if (watched == GetDlgItem(kWrite)) m_lastFocus = kWrite;
        if (watched == GetDlgItem(kRead)) m_lastFocus = kRead;
    }
    if (event->type() == QEvent::KeyPress && watched == GetDlgItem(kRead)) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            SetDefaultId(kConfirm);
            GetDlgItem(kConfirm)->setFocus();
            return true;
        }
    }
    return CQvDlg::eventFilter(watched, event);
}

bool CPasswordSetDlg::OnInitDialog() {
    for (int id : {kWrite, kRead})
        GetDlgItemAs<CMaskedEdit>(id)->SetFilter(report_passwords::kFilter,
                                                 report_passwords::kMaxLength);
    CQvDlg::OnInitDialog();
    GetDlgItem(kWrite)->setFocus();
    return true;
}

// The new passwords take the typed text on each pull, even if the dialog is cancelled afterwards,
// so they count only after IDOK.
void CPasswordSetDlg::DoDataExchange(bool save) {
    if (!save) GetDlgItemAs<QLabel>(kPath)->setText(m_pathName);
    ExchangeText(save, kWrite, m_newWrite);
    ExchangeText(save, kRead, m_newRead);
}

// Validation has three outcomes: true ends with IDOK, false with m_closeCancelled set ends with
// IDCANCEL, and plain false leaves the dialog open for correction. The flag is cleared first so
// that only this attempt can set it.
void CPasswordSetDlg::OnOK() {
    m_closeCancelled = false;
    if (PullAndValidate())
        EndDialog(IDOK);
    else if (m_closeCancelled)
        EndDialog(IDCANCEL);
}

bool CPasswordSetDlg::ValidateData() {
    if (m_newRead == m_oldRead && m_newWrite == m_oldWrite) {
        m_closeCancelled = true;  // nothing changed: the dialog ends as cancelled
        return false;
    }
    const bool hadPassword = !m_oldRead.isEmpty() || !m_oldWrite.isEmpty();
    if (m_newRead.isEmpty() && m_newWrite.isEmpty()) {
        if (hadPassword) return true;  // the protection is removed without confirmation
        return RefuseAt(kWrite, QStringLiteral("没有输入的密码。"), MB_ICONSTOP, kCaption);
    }
    // A read-only password alone needs the user's consent. No is the default button, and any
    // answer but Yes leaves the dialog open at the modify-right field. On Yes m_newWrite stays
    // empty for now, so the confirming dialog asks only for the read-only password.
    if (!m_newRead.isEmpty() && m_newWrite.isEmpty()) {
        const int answer =
            Message(QStringLiteral("    设置了只读权限密码必须同时设置修改权密码。\r\r"
                                   "若您坚持不设置修改权限密码，则本系统自动为您设\r\r"
                                   "置修改权限密码与只读权限密码一样样。\r\r\r您愿意这样做吗？"),
                    QStringLiteral("黄牌警告："), MB_YESNO | MB_DEFBUTTON2, MB_ICONEXCLAMATION);
        if (answer != IDYES) {
            GetDlgItem(kWrite)->setFocus();
            return false;
        }
    }
    // With both old values empty and "Q7" typed as read-only password, confirm gets "Q7" and an
    // empty string, so one field is enabled. A password that was cleared also arrives empty and is
    // not retyped.
    CPasswordConfirmDlg confirm(m_newRead != m_oldRead ? m_newRead : QString(),
                                m_newWrite != m_oldWrite ? m_newWrite : QString(), this);
    if (confirm.DoModal() != IDOK) return false;
    Message(QStringLiteral("请牢记密码。存盘时，系统将提示“其他设置”已改变，\r\r"
                           "您应确保其他设置被选中并存盘，否则设置无效。"),
            kCaption, platform::app::MB_OK, MB_ICONINFORMATION);
    // Filled in only after the confirmation, so a cancelled one leaves m_newWrite as typed.
    // m_newRead cannot be empty here if m_newWrite is, because the case of both empty has returned
    // above.
    if (m_newWrite.isEmpty()) m_newWrite = m_newRead;
    return true;
}
