/*
 * Builds two condition dialogs, checks what is typed against the open business year and the chart,
 * and hands the choice back as fixed-width text. Parameters fill the members, DoDataExchange moves
 * them to and from the controls, and ValidateData judges the members, so the controls must have
 * been exchanged into them first. LeadingNumber turns a typed text into a number for range checks,
 * and Padded turns it back into digits of fixed width, which lets months and dates be compared as
 * plain strings.
 */
#include "single/entries/XmEntryDialogs.h"

#include <QCheckBox>
#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "core/catalog/CodeCondition.h"
#include "core/data/SingleQueries.h"
#include "core/months/BusinessMonths.h"
#include "core/text/IntegerText.h"
#include "platform/app/Message.h"
#include "platform/db/Database.h"
#include "platform/db/PreparedStatement.h"
#include "shell/app/AccountDialogs.h"
#include "shell/app/SystemApp.h"
#include "ui/dialogs/DialogLayout.h"
#include "ui/dialogs/MessageCaption.h"
#include "ui/input/NumberFields.h"

using namespace platform::app;

namespace {

// An edit as wide as its longest text, or at least `width` for a code.
QLineEdit* MakeEdit(QWidget* parent, int id, int maxLength, int width) {
    auto* edit = ui::WithId(new QLineEdit(parent), id);
    edit->setMaxLength(maxLength);
    // The length limit also decides the kind of field: up to 4 characters means a digits-only
    // number field of fixed width, anything longer a text field that may grow.
    if (maxLength <= 4) {
        // The year, month and day (the account code is longer) are read as whole numbers: they
        // take digits only, so that "1.5" is never read as month 1.
        ui::MarkNumberField(edit, QStringLiteral("STRING DIGIT"));
        // Room for one digit more than the limit, five zeros for a year, plus 16 pixels.
        edit->setFixedWidth(edit->fontMetrics().horizontalAdvance(QString(maxLength + 1, u'0')) +
                            16);
    } else {
        edit->setMinimumWidth(width);
    }
    return edit;
}

// The number read from a typed text as "%d" reads it: leading digits, 0 without any.
int LeadingNumber(const QString& text) {
    const QString trimmed = text.trimmed();
    qsizetype end = 0;
    // A sign counts only in first place, so "+7x" is cut to "+7" and "12-3" to "12".
    if (end < trimmed.size() && (trimmed[0] == u'-' || trimmed[0] == u'+')) ++end;
    while (end < trimmed.size() && trimmed[end].isDigit()) ++end;
    return TextToInt(trimmed.left(end));
}

// "%4d" (or "%2d") with its blanks turned into "0".
QString Padded(int value, int width) {
    // 3 in width 2 gives "03". The width is a minimum: 123 stays "123", and -3 in width 4 becomes
    // "00-3", so a result is a usable date part only after the range checks in ValidateData.
    return QStringLiteral("%1").arg(value, width, 10, QChar(u' ')).replace(u' ', u'0');
}

}  // namespace

// --- Dialog 880 -------------------------------------------------------------------------------

CXmByAccountDlg::CXmByAccountDlg(platform::db::Database& database, const QStringList& parameters,
                                 QWidget* parent)
    : CQvDlg(kTemplateId, parent),
      m_database(database),
      m_year(parameters.value(0)),
      m_month(parameters.value(1)),
      m_account(parameters.value(2)),
      m_readOnly(parameters.value(3) == u"1" ? 1 : 0) {
    // The parameter list may be short: QStringList::value gives an empty text past its end, which
    // leaves a field blank and, for the flag, the document editable.
    setWindowTitle(QStringLiteral("按账户录入数据"));
    auto* year = MakeEdit(this, kYear, 4, 60);
    auto* month = MakeEdit(this, kMonth, 2, 40);
    auto* account = MakeEdit(this, kAccount, 20, 160);
    auto* readOnly = ui::WithId(new QCheckBox(QStringLiteral("只读打开"), this), kReadOnly);
    auto* open = ui::WithId(new QPushButton(QStringLiteral("&O.打开"), this), kOpen);
    auto* browse = ui::WithId(new QPushButton(QStringLiteral("浏览..."), this), kBrowse);
    auto* cancel = ui::WithId(new QPushButton(QStringLiteral("&X.取消"), this), IDCANCEL);

    auto* fields = new QGridLayout;
    fields->addWidget(new QLabel(QStringLiteral("年度："), this), 0, 0);
    auto* period = new QHBoxLayout;
    period->addWidget(year);
    period->addWidget(new QLabel(QStringLiteral("年"), this));
    period->addWidget(month);
    period->addWidget(new QLabel(QStringLiteral("月"), this));
    period->addStretch(1);
    fields->addLayout(period, 0, 1);
    fields->addWidget(new QLabel(QStringLiteral("账户："), this), 1, 0);
    fields->addWidget(account, 1, 1);
    fields->addWidget(readOnly, 2, 1);
    fields->setRowStretch(3, 1);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(fields, 1);
    layout->addSpacing(12);
    layout->addLayout(ui::MakeButtonColumn({open, browse, cancel}));

    connect(open, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(browse, &QPushButton::clicked, this, [this] { Browse(); });
    // textChanged also fires when a program sets the text, so an account put in by Browse updates
    // the button just as typing does.
    for (QLineEdit* edit : {year, month, account})
        connect(edit, &QLineEdit::textChanged, this, [this] { UpdateOpenButton(); });
}

QString CXmByAccountDlg::GetMonthText() const {
    // 2007 and 3 give "200703"; with both parts at fixed width, text order is month order.
    return Padded(LeadingNumber(m_year), 4) + Padded(LeadingNumber(m_month), 2);
}

bool CXmByAccountDlg::OnInitDialog() {
    CQvDlg::OnInitDialog();
    // Without the data-entry right the entries can only be looked at.
    if (!HasRight(QStringLiteral("0213"))) {
        // Both the member and the box are set, because the next saving exchange copies the box
        // back into the member. Disabling the box keeps the user from clearing it.
        m_readOnly = 1;
        GetDlgItemAs<QCheckBox>(kReadOnly)->setChecked(true);
        GetDlgItem(kReadOnly)->setEnabled(false);
    }
    UpdateOpenButton();
    return true;
}

void CXmByAccountDlg::DoDataExchange(bool save) {
    ExchangeText(save, kYear, m_year);
    ExchangeText(save, kMonth, m_month);
    ExchangeText(save, kAccount, m_account);
    ExchangeCheck(save, kReadOnly, m_readOnly);
    // Needed only after the controls are filled; a saving exchange does not change their texts.
    if (!save) UpdateOpenButton();
}

void CXmByAccountDlg::UpdateOpenButton() {
    // Tests only that something is typed. Month 13 enables the button too and is refused later by
    // ValidateData.
    const auto filled = [this](int id) { return !GetDlgItemAs<QLineEdit>(id)->text().isEmpty(); };
    GetDlgItem(kOpen)->setEnabled(filled(kYear) && filled(kMonth) && filled(kAccount));
}

void CXmByAccountDlg::Browse() {
    auto* account = GetDlgItemAs<QLineEdit>(kAccount);
    // The single-entry chart, choosing only accounts without sub-accounts.
    QString code = account->text().trimmed();
    // A cancelled choice leaves the typed code as it was; the focus returns to the field either
    // way.
    if (ChooseAccount(0, &m_database, 1, code, this)) account->setText(code);
    account->setFocus();
}

bool CXmByAccountDlg::ValidateData() {
    const int year = LeadingNumber(m_year);
    const int month = LeadingNumber(m_month);
    // The number ranges come first, so that GetMonthText is exactly six digits when it is compared
    // as text below.
    if (year < 1990 || year > 9999)
        return RefuseAt(kYear, QStringLiteral("输入年度不合理，请重输！"), MB_ICONEXCLAMATION,
                        kCaption);
    if (month < 1 || month > 12)
        return RefuseAt(kMonth, QStringLiteral("输入月份不合理，请重输！"), MB_ICONEXCLAMATION,
                        kCaption);
    const QString monthText = GetMonthText();
    // Both limits are cut to yyyymm and belong to the year. With a year from 20070301 to 20080229,
    // "200703" and "200802" pass and "200702" is refused.
    if (monthText < GetBusinessMonthDateText(m_database, 1, false).left(6) ||
        monthText > GetBusinessMonthDateText(m_database, 12, true).left(6))
        return RefuseAt(kYear, QStringLiteral("指定月份不在本年度内，请重输！"), MB_ICONEXCLAMATION,
                        kCaption);
    const QString code = m_account.trimmed();
    // Counts the account together with its descendants: 0 means unknown, 1 an account without
    // sub-accounts, 3 one with two of them. Only 1 is accepted.
    platform::db::PreparedStatement count(
        m_database, QStringLiteral("Select Count(*) From XM Where Trim(KNO)=? Or KNO Like ?"));
    count.BindText(1, code);
    count.BindText(2, DescendantsPattern(code));
    const qint32 accounts = count.Step() ? count.GetLong(0) : 0;
    // Ends the query before a refusal can put up its message and wait for the user.
    count.Reset();
    if (accounts != 1)
        return RefuseAt(
            kAccount,
            QStringLiteral("账户“") + code + QStringLiteral("”不存在或还有子账户，请重输！"),
            MB_ICONEXCLAMATION, kCaption);
    return true;
}

// --- Dialog 881 -------------------------------------------------------------------------------

CXmByDateDlg::CXmByDateDlg(platform::db::Database& database, const QStringList& parameters,
                           QWidget* parent)
    : CQvDlg(kTemplateId, parent),
      m_database(database),
      m_year(parameters.value(0)),
      m_month(parameters.value(1)),
      m_day(parameters.value(2)),
      m_readOnly(parameters.value(3) == u"0" ? 0 : 1) {
    // A missing flag means read-only here, the reverse of the dialog by account: only an explicit
    // "0" opens the day for editing.
    setWindowTitle(QStringLiteral("按日期录入数据"));
    auto* year = MakeEdit(this, kYear, 4, 60);
    auto* month = MakeEdit(this, kMonth, 2, 40);
    auto* day = MakeEdit(this, kDay, 2, 40);
    auto* readOnly = ui::WithId(new QCheckBox(QStringLiteral("只读打开"), this), kReadOnly);
    auto* open = ui::WithId(new QPushButton(QStringLiteral("&O.打开"), this), kOpen);
    auto* cancel = ui::WithId(new QPushButton(QStringLiteral("&X.取消"), this), IDCANCEL);

    auto* date = new QHBoxLayout;
    date->addWidget(new QLabel(QStringLiteral("日期："), this));
    date->addLayout(ui::MakeDateRow(this, year, month, day), 1);
    auto* fields = new QVBoxLayout;
    fields->addLayout(date);
    fields->addWidget(readOnly);
    fields->addStretch(1);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(fields, 1);
    layout->addSpacing(12);
    layout->addLayout(ui::MakeButtonColumn({open, cancel}));

    // The open button does not follow the typing in this dialog. Empty fields are caught by
    // ValidateData: an empty year sorts below the first year, and an empty month or day reads as
    // 0.
    connect(open, &QPushButton::clicked, this, [this] { OnOK(); });
}

QString CXmByDateDlg::GetDate() const {
    // 2007, 3 and 5 give "20070305", the form in which ValidateData compares the day with the
    // year's limits.
    return Padded(LeadingNumber(m_year), 4) + Padded(LeadingNumber(m_month), 2) +
           Padded(LeadingNumber(m_day), 2);
}

bool CXmByDateDlg::OnInitDialog() {
    CQvDlg::OnInitDialog();
    // Checked before anything else is prepared, since without accounts there is no day to enter.
    if (QuerySingleLong(m_database, QStringLiteral("Select Count(*) From XM")) == 0) {
        Message(QStringLiteral("本年度尚未设置任何账户"), kCaption, MB_OK, MB_ICONEXCLAMATION);
        // Ended once the dialog's own run has begun, so that a modal run returns at once.
        QTimer::singleShot(0, this, [this] { EndDialog(IDCANCEL); });
        return false;
    }
    const QString start = GetBusinessMonthDateText(m_database, 1, false);
    const QString end = GetBusinessMonthDateText(m_database, 12, true);
    // A year that lies in one calendar year leaves nothing to choose.
    GetDlgItem(kYear)->setEnabled(start.left(4) != end.left(4));
    return true;
}

void CXmByDateDlg::DoDataExchange(bool save) {
    ExchangeText(save, kYear, m_year);
    ExchangeText(save, kMonth, m_month);
    ExchangeText(save, kDay, m_day);
    ExchangeCheck(save, kReadOnly, m_readOnly);
}

bool CXmByDateDlg::ValidateData() {
    const QString start = GetBusinessMonthDateText(m_database, 1, false);
    const QString end = GetBusinessMonthDateText(m_database, 12, true);
    // Compared as text, not as a number: "20" sorts below "2007" and "3" above it, so both are
    // refused.
    if (m_year < start.left(4) || m_year > end.left(4))
        return RefuseAt(kYear, QStringLiteral("你输入的年已不在本年度之内，请重输"),
                        MB_ICONEXCLAMATION, kCaption);
    const int year = LeadingNumber(m_year);
    const int month = LeadingNumber(m_month);
    const int day = LeadingNumber(m_day);
    if (month < 1 || month > 12)
        return RefuseAt(kMonth, QStringLiteral("非法的月份，请重输"), MB_ICONEXCLAMATION, kCaption);
    // Relies on the month check above: QDate has no days for an invalid month, and every day would
    // then be refused with the wrong message. February allows 28 in 2007 and 29 in 2008.
    if (day < 1 || day > QDate(year, month, 1).daysInMonth())
        return RefuseAt(kDay, QStringLiteral("非法的日期，请重输"), MB_ICONEXCLAMATION, kCaption);
    const QString date = GetDate();
    // The year check alone is not enough when the business year spans two calendar years: with a
    // start of 20070301, 20070115 has a valid year but lies before it. Both end days are allowed.
    if (date < start || date > end)
        return RefuseAt(kDay, QStringLiteral("日期已不在本年度内，请重输"), MB_ICONEXCLAMATION,
                        kCaption);
    return true;
}
