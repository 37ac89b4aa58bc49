/*
 * Lets the header texts of an open year file and the operation-log switch be edited in one dialog.
 * The session supplies the starting values and stays the yardstick for what counts as changed,
 * while the member strings carry the edited texts between the controls and the database. On OK the
 * header row is written first, then the session is brought in line, and the log switch comes last,
 * stored in the application's parameter database and not in the year file.
 */
#include "shell/yearfiles/YearFileInfoDlg.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/data/ParamRow.h"
#include "platform/app/Message.h"
#include "platform/db/Database.h"
#include "platform/db/SqlText.h"
#include "shell/app/DataFileSession.h"
#include "shell/app/SystemApp.h"
#include "shell/log/LogEntry.h"
#include "ui/dialogs/CMaskedEdit.h"
#include "ui/dialogs/DialogLayout.h"

using platform::app::IDCANCEL;
using platform::app::IDOK;
using platform::db::QuoteText;

namespace {

// The parameter row that holds the log switch while the log is off.
constexpr int kLogSwitchParamGroup = 0;
constexpr int kLogSwitchNumber = 0;

// Without an application object the log counts as off.
bool LogSwitch() {
    CSystemApp* app = AfxGetApp();
    return app && app->GetLogSwitch();
}

}  // namespace

// The session and the database are kept as references, so both must outlive the dialog.
CYearFileInfoDlg::CYearFileInfoDlg(CDataFileSession& session, platform::db::Database& database,
                                   QWidget* parent)
    : CQvDlg(kTemplateId, parent), m_session(session), m_database(database) {
    setWindowTitle(QStringLiteral("年度文件信息"));
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("年度："), ui::WithId(new QLabel(this), kYear));
    form->addRow(QStringLiteral("文件："), ui::WithId(new QLabel(this), kFilePath));
    const struct {
        const char16_t* label;
        int id;
        int length;
    } edits[] = {{u"&1.单位名称：", kUnitName, 40},
                 {u"&2.主管：", kSupervisor, 8},
                 {u"&3.识别码：", kIdentityCode, 10},
                 {u"&4.法人代表：", kLegalRepresentative, 8}};
    for (const auto& field : edits) {
        auto* edit = ui::WithId(new CMaskedEdit(this), field.id);
        edit->SetFilter(QStringLiteral("MDBSTRING"), field.length);
        form->addRow(QString::fromUtf16(field.label), edit);
        connect(edit, &QLineEdit::textChanged, this, [this] { UpdateOkButton(); });
    }
    auto* logBox = new QGroupBox(QStringLiteral("操作日志"), this);
    m_logOn = ui::WithId(new QRadioButton(QStringLiteral("开"), logBox), kLogOn);
    m_logOff = ui::WithId(new QRadioButton(QStringLiteral("关"), logBox), kLogOff);
    auto* logLayout = new QHBoxLayout(logBox);
    logLayout->addWidget(m_logOn);
    logLayout->addWidget(m_logOff);
    // The two buttons share a parent and exclude each other, so this one signal reports a click on
    // either.
    connect(m_logOn, &QRadioButton::toggled, this, [this] { UpdateOkButton(); });

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(logBox);
    layout->addLayout(ui::MakeButtonRow(
        this, {{IDOK, QStringLiteral("&S.确认")}, {IDCANCEL, QStringLiteral("&X.取消")}}));
}

bool CYearFileInfoDlg::OnInitDialog() {
    // DoDataExchange shows these members in the edits, so they must be filled before the first
    // exchange towards the controls.
    m_unitName = m_session.GetUnitName();
    m_supervisor = m_session.GetSupervisor();
    m_identityCode = m_session.GetIdentityCode();
    m_legalRepresentative = m_session.GetLegalRepresentative();
    CQvDlg::OnInitDialog();
    GetDlgItemAs<QLabel>(kYear)->setText(QString::number(m_session.GetYear()));
    GetDlgItemAs<QLabel>(kFilePath)->setText(m_session.GetFilePath());
    (LogSwitch() ? m_logOn : m_logOff)->setChecked(true);
    // Needed even after the signals above: checking "关" does not toggle m_logOn, which starts
    // unchecked.
    UpdateOkButton();
    return true;
}

void CYearFileInfoDlg::DoDataExchange(bool save) {
    ExchangeText(save, kUnitName, m_unitName);
    ExchangeText(save, kSupervisor, m_supervisor);
    ExchangeText(save, kIdentityCode, m_identityCode);
    ExchangeText(save, kLegalRepresentative, m_legalRepresentative);
}

// Reads the controls themselves, because the members follow only at the next exchange.
void CYearFileInfoDlg::UpdateOkButton() {
    const auto text = [this](int id) { return GetDlgItemAs<QLineEdit>(id)->text(); };
    const bool changed = text(kUnitName) != m_session.GetUnitName() ||
                         text(kSupervisor) != m_session.GetSupervisor() ||
                         text(kIdentityCode) != m_session.GetIdentityCode() ||
                         text(kLegalRepresentative) != m_session.GetLegalRepresentative() ||
                         m_logOn->isChecked() != LogSwitch();
    // The texts are not trimmed: a supervisor of one space counts as filled, a cleared one
    // disables OK.
    GetDlgItem(IDOK)->setEnabled(changed && !text(kUnitName).isEmpty() &&
                                 !text(kSupervisor).isEmpty());
}

// Relies on the members already holding the edited texts; it runs no exchange itself.
bool CYearFileInfoDlg::ValidateData() {
    // One arg call fills all four places in a single pass, so a unit name containing "%2" is not
    // taken for a placeholder.
    m_database.Execute(QStringLiteral("Update Systab Set NA='%1',AN='%2',KJ='%3',T1='%4'")
                           .arg(QuoteText(m_unitName), QuoteText(m_identityCode),
                                QuoteText(m_supervisor), QuoteText(m_legalRepresentative)));
    // T13 has no field here, so the session's own value is handed back unchanged.
    m_session.SetHeaderTexts(m_unitName, m_supervisor, m_legalRepresentative,
                             m_session.GetT13Text());
    m_session.SetIdentityCode(m_identityCode);
    WriteLogRow(2, QStringLiteral("修改主体及主管名为：") + m_unitName + QStringLiteral(" 和 ") +
                       m_supervisor);
    // LogSwitch still gives the old state here, so an untouched switch writes no parameter and no
    // start or end of work.
    if (m_logOn->isChecked() != LogSwitch()) ApplyLogSwitch(m_logOn->isChecked());
    return true;
}

void CYearFileInfoDlg::ApplyLogSwitch(bool on) {
    CSystemApp* app = AfxGetApp();
    if (!app || !app->GetParamDatabase()) return;
    app->SetLogSwitch(on);
    const CParamRow store(app->GetParamDatabase());
    // A missing row means the log is on. Deleting first therefore completes switching on, and when
    // switching off it keeps a second row for the same group and number from arising.
    store.DeleteParam(kLogSwitchParamGroup, kLogSwitchNumber);
    if (on) return app->LogStartOfWork(QString());
    CParamRow row;
    row.Set(kLogSwitchParamGroup, kLogSwitchNumber, QStringLiteral("日志开关"),
            QStringLiteral("0"));
    store.InsertParam(row, nullptr, platform::db::Database::FailOnError);
    app->LogEndOfWork(QString());
}
