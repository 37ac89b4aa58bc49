/*
 * Edits one entry type record and writes it to the table. OnInitDialog fills the record,
 * DoDataExchange carries its texts between record and controls, and ValidateData normalises and
 * checks the fields before it inserts or rewrites the row, so an accepted OK means the row is
 * stored. The account choice comes from a function installed from outside and shared by all
 * dialogs of this class. The object can be run again after OK, so its record and old code are kept
 * fit for that.
 */
#include "ledger/entrytypes/dialogs/EntryTypeEditDlg.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/app/Message.h"
#include "platform/app/MessageCodes.h"
#include "ui/dialogs/CMaskedEdit.h"
#include "ui/dialogs/DialogLayout.h"
#include "ui/dialogs/DropDownList.h"

using namespace platform::app;

namespace {

// A list of account patterns as the check reads it: no empty pattern, no dangling dash and no
// segment after a dash that begins with 0.
bool IsAccountList(const QString& list) {
    // Expects blanks to be removed already: "51; ;52" would slip past the ";;" test. "51-1;52*"
    // passes, while "51;;52", "51-" and "51-01" are refused.
    if (list.isEmpty()) return false;
    for (const char* bad : {";;", ";-", "-;", "--", "-0"})
        if (list.contains(QLatin1String(bad))) return false;
    for (QChar edge : {list.front(), list.back()})
        if (edge == u';' || edge == u'-') return false;
    return true;
}

// A function-local static is built on first use, so a picker can be installed at start-up without
// depending on the order in which static objects are initialised.
CEntryTypeEditDlg::AccountPicker& Picker() {
    static CEntryTypeEditDlg::AccountPicker picker;
    return picker;
}

// Removes blanks inside the text as well as at its ends, so "51 ; 52" becomes "51;52".
// ValidateData applies it to the name too.
QString WithoutBlanks(QString text) {
    for (QChar blank : {u' ', u'\t', u'\n', u'\r'}) text.remove(blank);
    return text;
}

}  // namespace

CEntryTypeEditDlg::CEntryTypeEditDlg(Mode mode, const QString& code,
                                     platform::db::Database& database, QWidget* parent)
    : CPosMemoryDlg(kTemplateId, parent), m_database(database), m_mode(mode), m_oldCode(code) {
    auto* codeEdit = ui::WithId(new CMaskedEdit(this), kCode);
    auto* name = ui::WithId(new CMaskedEdit(this), kName);
    auto* debit = ui::WithId(new CMaskedEdit(this), kDebit);
    auto* credit = ui::WithId(new CMaskedEdit(this), kCredit);
    codeEdit->SetFilter(QStringLiteral("STRING DIGIT"), 4);
    name->SetFilter(QStringLiteral("MDBSTRING"), 250);
    for (CMaskedEdit* list : {debit, credit})
        list->SetFilter(QStringLiteral("STRING 0123456789-;?*"), 250);
    codeEdit->setFixedWidth(60);
    auto* pickDebit = ui::WithId(new QPushButton(QStringLiteral("..."), this), kPickDebit);
    auto* pickCredit = ui::WithId(new QPushButton(QStringLiteral("..."), this), kPickCredit);
    for (QPushButton* pick : {pickDebit, pickCredit}) {
        pick->setFixedWidth(28);
        // In a QDialog an auto-default button takes over Enter when it has the focus; turning this
        // off leaves Enter to the OK button.
        pick->setAutoDefault(false);
        // Read once, at construction: a picker installed later does not enable the buttons of a
        // dialog that already exists.
        pick->setEnabled(bool(Picker()));
    }
    m_ownUse = ui::WithId(new ui::DropDownList(this), kOwnUse);
    // The item order is the stored value, because the index is written to the record as it stands:
    // 0 forbidden, 1 allowed. The reverse list adds 2, not checked, which the own direction does
    // not have.
    m_ownUse->addItems({QStringLiteral("禁止使用"), QStringLiteral("分录取数")});
    m_reverseUse = ui::WithId(new ui::DropDownList(this), kReverseUse);
    m_reverseUse->addItems(
        {QStringLiteral("禁止使用"), QStringLiteral("分录取数"), QStringLiteral("不指定")});

    const auto label = [this](const QString& text, QWidget* buddy) {
        auto* made = new QLabel(text, this);
        made->setBuddy(buddy);
        return made;
    };
    auto* fields = new QGridLayout;
    fields->addWidget(label(QStringLiteral("&D.代    码："), codeEdit), 0, 0);
    fields->addWidget(codeEdit, 0, 1, Qt::AlignLeft);
    fields->addWidget(label(QStringLiteral("&M.\n名称："), name), 1, 0);
    fields->addWidget(name, 1, 1, 1, 2);
    fields->addWidget(label(QStringLiteral("&J.\n借方\n科目"), debit), 2, 0);
    fields->addWidget(debit, 2, 1);
    fields->addWidget(pickDebit, 2, 2);
    fields->addWidget(label(QStringLiteral("&C.\n贷方\n科目"), credit), 3, 0);
    fields->addWidget(credit, 3, 1);
    fields->addWidget(pickCredit, 3, 2);
    auto* usage = new QHBoxLayout;
    usage->addWidget(label(QStringLiteral("&B.本分录："), m_ownUse));
    usage->addWidget(m_ownUse);
    usage->addSpacing(12);
    usage->addWidget(label(QStringLiteral("&R.反向分录："), m_reverseUse));
    usage->addWidget(m_reverseUse);
    usage->addStretch(1);
    fields->addLayout(usage, 4, 0, 1, 3);
    fields->setColumnMinimumWidth(1, 300);
    auto* ok = ui::WithId(new QPushButton(QStringLiteral("&S.确认"), this), IDOK);
    auto* cancel = ui::WithId(new QPushButton(QStringLiteral("&X.取消"), this), IDCANCEL);
    auto* buttons = ui::MakeButtonColumn({ok, cancel});
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(fields, 1);
    layout->addSpacing(10);
    layout->addLayout(buttons);

    connect(pickDebit, &QPushButton::clicked, this, [this] { PickAccounts(kDebit); });
    connect(pickCredit, &QPushButton::clicked, this, [this] { PickAccounts(kCredit); });
}

bool CEntryTypeEditDlg::OnInitDialog() {
    if (m_mode == kAdd) {
        setWindowTitle(QStringLiteral("新增分录类型"));
        // Only the code is replaced; a repeated run asks for the next free one each time, as the
        // previous OK has used up the last.
        m_edited.code = NextEntryTypeCode(m_database);
    } else {
        setWindowTitle(QStringLiteral("修改分录类型"));
        EntryTypeRecord read;
        // If the code is no longer in the table, the record keeps what it held before.
        if (ReadEntryType(read, m_oldCode, m_database)) m_edited = read;
    }
    // The record must be complete before the base call, since nothing after it in this method
    // sends the values to the controls.
    CPosMemoryDlg::OnInitDialog();
    GetDlgItem(kCode)->setFocus();
    return true;
}

void CEntryTypeEditDlg::DoDataExchange(bool save) {
    ExchangeText(save, kCode, m_edited.code);
    ExchangeText(save, kName, m_edited.name);
    ExchangeText(save, kDebit, m_edited.debit);
    ExchangeText(save, kCredit, m_edited.credit);
    if (!save) {
        // A stored value outside the list shows as no selection (-1), which ValidateData refuses
        // until the user picks an entry.
        m_ownUse->setCurrentIndex(m_edited.own >= 0 && m_edited.own < 2 ? m_edited.own : -1);
        m_reverseUse->setCurrentIndex(
            m_edited.reverse >= 0 && m_edited.reverse < 3 ? m_edited.reverse : -1);
    }
}

void CEntryTypeEditDlg::PickAccounts(int listId) {
    // Takes over text typed so far; otherwise the UpdateData(false) below would overwrite it with
    // the older record.
    UpdateData(true);
    QStringList codes;
    if (!Picker() || !Picker()(m_database, this, codes)) return;
    QString& list = listId == kDebit ? m_edited.debit : m_edited.credit;
    // A separator is added only where one is needed: with 52 and 53 picked, "51" and "51;" both
    // become "51;52;53", and an empty list becomes "52;53".
    if (!list.isEmpty() && !list.endsWith(u';')) list += u';';
    list += codes.join(u';');
    UpdateData(false);
    GetDlgItem(listId)->setFocus();
}

void CEntryTypeEditDlg::SetAccountPicker(AccountPicker picker) {
    Picker() = std::move(picker);
}

bool CEntryTypeEditDlg::ValidateData() {
    bool number = false;
    const int code = m_edited.code.toInt(&number);
    // Four characters and a value above 0 limit the code to 1 through 9999; "0000" and text that
    // is not a number are refused.
    if (!number || code <= 0 || m_edited.code.size() > 4)
        return RefuseAt(kCode, QStringLiteral("代码为空或代码不合适！"));
    // Padding keeps text order equal to number order: "7" becomes "0007". The padded form goes
    // back to the control at once, so it shows even if a later field is refused.
    m_edited.code = QString::number(code).rightJustified(4, u'0');
    ExchangeText(false, kCode, m_edited.code);
    m_edited.name = WithoutBlanks(m_edited.name);
    if (m_edited.name.isEmpty()) return RefuseAt(kName, QStringLiteral("名称不能为空！"));
    // Both lists are cleaned before either is tested, because IsAccountList relies on it. The
    // first failing check ends the method, and nothing has been written by then.
    m_edited.debit = WithoutBlanks(m_edited.debit);
    m_edited.credit = WithoutBlanks(m_edited.credit);
    if (!IsAccountList(m_edited.debit)) return RefuseAt(kDebit, QStringLiteral("借方科目不合适！"));
    m_edited.own = m_ownUse->currentIndex();
    if (m_edited.own < 0 || m_edited.own > 1)
        return RefuseAt(kOwnUse, QStringLiteral("分录使用情况不正确！"));
    if (!IsAccountList(m_edited.credit))
        return RefuseAt(kCredit, QStringLiteral("贷方科目不合适！"));
    m_edited.reverse = m_reverseUse->currentIndex();
    if (m_edited.reverse < 0 || m_edited.reverse > 2)
        return RefuseAt(kReverseUse, QStringLiteral("分录使用情况不正确！"));
    QString refusal;
    // Modifying finds the row by the old code, so the code itself may be changed. Whether the new
    // code is taken is decided by these calls, not by the checks above.
    const int done = m_mode == kAdd ? InsertEntryType(m_edited, m_database, &refusal)
                                    : ModifyEntryType(m_oldCode, m_edited, m_database, &refusal);
    if (!done) {
        platform::app::Message(refusal, QString(), platform::app::MB_OK,
                               platform::app::MB_ICONSTOP);
        // The refusal concerns a code already in use, so the user is sent to that field; returning
        // false keeps the input open for correction.
        GetDlgItem(kCode)->setFocus();
        return false;
    }
    // Follows a changed code, so that running this object again reads and rewrites the row under
    // its present code.
    if (m_mode == kModify) m_oldCode = m_edited.code;
    return true;
}
