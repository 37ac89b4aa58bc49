/*
 * Two modal editors that each work on their own copy of one record and store it through the
 * entry-template functions. The constructor builds the controls and, in add mode, proposes a
 * number; OnInitDialog sets the input filters; DoDataExchange moves values between controls and
 * copy in either direction; ValidateData checks the copy, writes it and logs the change. In edit
 * mode the number the record had on opening is kept apart from the copy, because the user may
 * change the number and the update still has to find the old row.
 */
#include "ledger/templates/EntryTemplateEditDlgs.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "ledger/accounts/dialogs/AccountDlg.h"
#include "platform/app/Message.h"
#include "shell/log/LogEntry.h"
#include "ui/dialogs/CMaskedEdit.h"
#include "ui/dialogs/CMaskedTextEdit.h"
#include "ui/dialogs/ControlId.h"
#include "ui/dialogs/DialogLayout.h"
#include "ui/dialogs/MessageCaption.h"

using platform::app::IDCANCEL;
using platform::app::IDOK;

namespace {

// Names, memos and formulas keep out |, [, ], ' and the double quote (names, memos) or the
// quote-free rest (formulas, which need the double quote for their texts).
const QString kNameFilter = QStringLiteral("STRING NOT |[]'\"");
const QString kFormulaFilter = QStringLiteral("STRING NOT |[]'");
const QString kPatternFilter = QStringLiteral("STRING 0123456789-\\;\"*?");
constexpr int kTemplateLogModule = 1;
constexpr int kTemplateEditOperation = 3;

}  // namespace

// --- Dialog 874 ------------------------------------------------------------------------------

CEntryTemplateEditDlg::CEntryTemplateEditDlg(platform::db::Database& db,
                                             const EntryTemplateRecord& record, bool add,
                                             QWidget* parent)
    : CPosMemoryDlg(kTemplateId, parent), m_record(record), m_db(db), m_add(add) {
    m_number = ui::WithId(new CMaskedEdit(this), kNumber);
    m_name = ui::WithId(new CMaskedEdit(this), kName);
    m_flag = ui::WithId(new QComboBox(this), kFlag);
    // Ten entries in ascending order make the index of an entry equal to the flag it shows.
    // DoDataExchange relies on this and stores the index itself, so entries cannot be reordered or
    // inserted without changing it too.
    for (int i = 0; i <= 9; ++i) m_flag->addItem(QString::number(i));
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("模板序号："), m_number);
    form->addRow(QStringLiteral("模板名称："), m_name);
    form->addRow(QStringLiteral("取数标志："), m_flag);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(ui::MakeButtonRow(
        this, {{kConfirm, QStringLiteral("&S.确认")}, {IDCANCEL, QStringLiteral("&X.取消")}}));
    m_name->setMinimumWidth(280);
    connect(GetDlgItemAs<QPushButton>(kConfirm), &QPushButton::clicked, this, [this] { OnOK(); });
    // In add mode the number passed in is replaced, while name and flag stay as the caller gave
    // them. The proposal is capped: with 999 in use the next number would be 1000, so 999 is shown
    // and the insert refuses it until the user types a free one.
    if (m_add)
        m_record.N = QString::number(std::min(NextEntryTemplateNumber(db), kHighestNumber));
    else
        m_oldNumber = record.N;
    setWindowTitle(m_add ? QStringLiteral("增加自动凭证模板目录...")
                         : QStringLiteral("修改自动凭证模板目录..."));
}

bool CEntryTemplateEditDlg::OnInitDialog() {
    // Digits only: the number is a number, never a text that could reach SQL as something else.
    m_number->SetFilter(QStringLiteral("STRING DIGIT"), 3);
    m_name->SetFilter(kNameFilter, 40);
    CPosMemoryDlg::OnInitDialog();
    SetDefaultId(kConfirm);
    m_number->setFocus();
    return true;
}

// Copies controls to m_record when save is true and m_record to controls otherwise. The flag is
// held to 0..9 both ways: a record with flag 12 opens showing 0 and is stored as 0 on confirming,
// and an index of -1 (nothing selected) is also saved as 0.
void CEntryTemplateEditDlg::DoDataExchange(bool save) {
    ExchangeText(save, kNumber, m_record.N);
    ExchangeText(save, kName, m_record.NA);
    if (save) {
        const int index = m_flag->currentIndex();
        m_record.bz = index >= 0 && index <= 9 ? index : 0;
    } else {
        m_flag->setCurrentIndex(m_record.bz >= 0 && m_record.bz <= 9 ? m_record.bz : 0);
    }
}

// Works on m_record, so the controls must have been read into it before. The empty checks come
// first and touch no storage; a number already taken is only found by the write itself. True means
// that the row is stored and logged.
bool CEntryTemplateEditDlg::ValidateData() {
    m_record.N = m_record.N.trimmed();
    if (m_record.N.isEmpty())
        return RefuseAt(m_number, QStringLiteral("模板序号不能为空，请重输!"));
    // Trimming serves the test only; spaces around the name stay in the record that is stored.
    if (m_record.NA.trimmed().isEmpty())
        return RefuseAt(m_name, QStringLiteral("模板名称不能为空，请重输!"));
    // Going through an int drops leading zeros, so "007" becomes "7". ListEntryTemplates returns
    // numbers in that form and FindEntryTemplateIndex compares them as text, so "007" would not be
    // found there.
    m_record.N = QString::number(m_record.N.toInt());
    const bool stored = m_add ? InsertEntryTemplate(m_record, m_db)
                              : UpdateEntryTemplate(m_oldNumber, m_record, m_db);
    if (!stored)
        return RefuseAt(m_number, QStringLiteral("模板序号已存在，请重输!"),
                        platform::app::MB_ICONEXCLAMATION, kCaption);
    // Logged after storage reported success, so a refused number leaves no log row.
    WriteLogRow(
        kTemplateLogModule, kTemplateEditOperation,
        (m_add ? QStringLiteral("增加") : QStringLiteral("修改")) + QStringLiteral("凭证分录模板"));
    return true;
}

// --- Dialog 873 ------------------------------------------------------------------------------

CEntryTemplateLineEditDlg::CEntryTemplateLineEditDlg(platform::db::Database& db,
                                                     const QString& templateNumber,
                                                     const EntryTemplateLineRecord& line, bool add,
                                                     QWidget* parent)
    : CPosMemoryDlg(kTemplateId, parent),
      m_line(line),
      m_db(db),
      m_templateNumber(templateNumber),
      m_add(add) {
    // The controls are kept in locals only. The other methods fetch them again by id through
    // GetDlgItemAs, so id and control class must agree with the casts used there.
    auto* lineEdit = ui::WithId(new CMaskedEdit(this), kLine);
    auto* memo = ui::WithId(new CMaskedEdit(this), kMemo);
    auto* account = ui::WithId(new CMaskedEdit(this), kAccount);
    auto* accountButton = ui::WithId(new QPushButton(QStringLiteral("…"), this), kAccountButton);
    auto* all = ui::WithId(new QRadioButton(QStringLiteral("所有子目"), this), kAllSubAccounts);
    auto* used = ui::WithId(new QRadioButton(QStringLiteral("在使用子目"), this), kUsedSubAccounts);
    auto* debit = ui::WithId(new QRadioButton(QStringLiteral("借方"), this), kDebit);
    auto* credit = ui::WithId(new QRadioButton(QStringLiteral("贷方"), this), kCredit);
    auto* amount = ui::WithId(new CMaskedTextEdit(this), kAmount);
    auto* quantity = ui::WithId(new CMaskedTextEdit(this), kQuantity);
    // Qt makes a push button inside a dialog auto-default, which lets Enter press it. Without this
    // line Enter in a field could open the account choice instead of confirming.
    accountButton->setAutoDefault(false);
    accountButton->setFixedWidth(28);

    // Qt radio buttons exclude each other among siblings. All four were created as children of the
    // dialog, and the layouts of the two group boxes move them into their box, which makes two
    // independent pairs. Under a single parent, choosing a side would clear the sub-account
    // choice.
    auto* choiceBox = new QGroupBox(QStringLiteral("若此科目有子目，则取它的"), this);
    auto* choices = new QHBoxLayout(choiceBox);
    choices->addWidget(all);
    choices->addWidget(used);
    choices->addStretch();
    auto* sideBox = new QGroupBox(QStringLiteral("&4.方向："), this);
    auto* sides = new QHBoxLayout(sideBox);
    sides->addWidget(debit);
    sides->addWidget(credit);
    sides->addStretch();
    auto* accountRow = new QHBoxLayout;
    accountRow->addWidget(account, 1);
    accountRow->addWidget(accountButton);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("&1.序号："), lineEdit);
    form->addRow(QStringLiteral("&2.摘要："), memo);
    form->addRow(QStringLiteral("&3.科目："), accountRow);
    form->addRow(QString(), choiceBox);
    form->addRow(QString(), sideBox);
    form->addRow(QStringLiteral("&5.金额取数公式："), amount);
    form->addRow(QStringLiteral("&6.取数量外币数公式："), quantity);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(ui::MakeButtonRow(
        this, {{kConfirm, QStringLiteral("&S.确认")}, {IDCANCEL, QStringLiteral("&X.取消")}}));
    amount->setMinimumSize(360, 60);
    quantity->setMinimumSize(360, 60);
    PassEnterToDialog(amount);
    PassEnterToDialog(quantity);
    connect(GetDlgItemAs<QPushButton>(kConfirm), &QPushButton::clicked, this, [this] { OnOK(); });
    connect(accountButton, &QPushButton::clicked, this, [this] { ChooseAccount(); });

    // Line numbers are counted within this template, so one without lines starts at 1. The cap is
    // the same as for template numbers.
    if (m_add)
        m_line.RN = QString::number(std::min(NextEntryTemplateLineNumber(templateNumber, db),
                                             CEntryTemplateEditDlg::kHighestNumber));
    else
        m_oldLine = line.RN;
    setWindowTitle((m_add ? QStringLiteral("增加模板(") : QStringLiteral("修改模板(")) +
                   templateNumber + QStringLiteral(")分录取数公式..."));
}

bool CEntryTemplateLineEditDlg::OnInitDialog() {
    GetDlgItemAs<CMaskedEdit>(kLine)->SetFilter(QStringLiteral("STRING DIGIT"), 3);
    // The memo takes the formula filter, not the name filter, so unlike a template name it accepts
    // the double quote.
    GetDlgItemAs<CMaskedEdit>(kMemo)->SetFilter(kFormulaFilter, 40);
    GetDlgItemAs<CMaskedEdit>(kAccount)->SetFilter(kPatternFilter, 200);
    GetDlgItemAs<CMaskedTextEdit>(kAmount)->SetFilter(kFormulaFilter, 250);
    GetDlgItemAs<CMaskedTextEdit>(kQuantity)->SetFilter(kFormulaFilter, 250);
    CPosMemoryDlg::OnInitDialog();
    SetDefaultId(kConfirm);
    GetDlgItem(kLine)->setFocus();
    return true;
}

// Direction is 1 for debit and -1 for credit; choice is 0 for all sub-accounts and 1 for those in
// use. On loading, any other value falls back to debit and all sub-accounts, so each pair always
// opens with one button checked. On saving only these values can result, the same ones SetStoredF
// yields for a stored 1, 2, -1 or -2.
void CEntryTemplateLineEditDlg::DoDataExchange(bool save) {
    ExchangeText(save, kLine, m_line.RN);
    ExchangeText(save, kMemo, m_line.MRY);
    ExchangeText(save, kAccount, m_line.KNO);
    ExchangeText(save, kAmount, m_line.FML);
    ExchangeText(save, kQuantity, m_line.FMLNU);
    auto* credit = GetDlgItemAs<QRadioButton>(kCredit);
    auto* used = GetDlgItemAs<QRadioButton>(kUsedSubAccounts);
    if (save) {
        m_line.direction = credit->isChecked() ? -1 : 1;
        m_line.choice = used->isChecked() ? 1 : 0;
    } else {
        (m_line.direction == -1 ? credit : GetDlgItemAs<QRadioButton>(kDebit))->setChecked(true);
        (m_line.choice == 1 ? used : GetDlgItemAs<QRadioButton>(kAllSubAccounts))->setChecked(true);
    }
}

bool CEntryTemplateLineEditDlg::ValidateData() {
    const auto refuse = [this](int id, const char16_t* text) {
        return RefuseAt(id, QString::fromUtf16(text), platform::app::MB_ICONEXCLAMATION, kCaption);
    };
    m_line.RN = m_line.RN.trimmed();
    if (m_line.RN.isEmpty()) return refuse(kLine, u"分录序号不能为空，请重输!");
    if (m_line.MRY.trimmed().isEmpty()) return refuse(kMemo, u"分录摘要不能为空，请重输!");
    if (m_line.KNO.trimmed().isEmpty()) return refuse(kAccount, u"会计科目不能为空，请重输!");
    // The last required field. The quantity formula is not checked and may be stored empty.
    if (m_line.FML.trimmed().isEmpty())
        return refuse(kAmount, u"分录金额取数分式不能为空，请重输!");
    m_line.RN = QString::number(m_line.RN.toInt());
    // The template number is fixed in this dialog; only the line number can move, from m_oldLine
    // to m_line.RN.
    const bool stored = m_add ? InsertEntryTemplateLine(m_templateNumber, m_line, m_db)
                              : UpdateEntryTemplateLine(m_templateNumber, m_oldLine, m_line, m_db);
    if (!stored) return refuse(kLine, u"分录序号已存在，请重输!");
    WriteLogRow(kTemplateLogModule, kTemplateEditOperation,
                (m_add ? QStringLiteral("增加") : QStringLiteral("修改")) +
                    QStringLiteral("凭证分录模板记录"));
    return true;
}

// All controls are read into m_line first because the closing UpdateData(false) writes every field
// back, and edits not yet read would be overwritten with old values. The read also gives the
// account dialog the pattern as typed. On cancel the controls stay as they are.
void CEntryTemplateLineEditDlg::ChooseAccount() {
    UpdateData(true);
    CAccountDlg accounts(AccountChart::kGeneralLedger, &m_db, 2, m_line.KNO, false, false, 0, 1, 0,
                         0, this);
    if (accounts.DoModal() != IDOK) return;
    // The chosen code replaces the whole field and is not added to what was typed.
    m_line.KNO = accounts.GetChosenCode();
    UpdateData(false);
}
