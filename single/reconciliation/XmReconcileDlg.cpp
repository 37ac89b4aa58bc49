/*
 * Asks for the conditions of a reconciliation: a start date, an end date, an account and the other
 * side's balance. The eight inputs are held as texts in m_texts, in the order of kEdits, and a
 * change in an edit is copied there at once. ValidateData and the getters read those texts and not
 * the controls. Run ties it together: it shows the dialog modally and converts the texts once the
 * dialog has ended with IDOK. The date getters give proper dates only for texts within the ranges
 * ValidateData tests.
 */
#include "single/reconciliation/XmReconcileDlg.h"

#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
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
#include "ui/dialogs/CMaskedEdit.h"
#include "ui/dialogs/DialogLayout.h"
#include "ui/dialogs/MessageCaption.h"

using namespace platform::app;

namespace {

// The parameter index of each edit.
constexpr int kEdits[8] = {CXmReconcileDlg::kStartYear, CXmReconcileDlg::kStartMonth,
                           CXmReconcileDlg::kStartDay,  CXmReconcileDlg::kEndYear,
                           CXmReconcileDlg::kEndMonth,  CXmReconcileDlg::kEndDay,
                           CXmReconcileDlg::kAccount,   CXmReconcileDlg::kBalance};

// The number read from a typed text as "%d" reads it: leading digits, 0 without any.
int LeadingInteger(const QString& text) {
    const QString trimmed = text.trimmed();
    qsizetype end = 0;
    // One sign belongs to the number: "-5x" stops at index 2 and yields "-5".
    if (end < trimmed.size() && (trimmed[0] == u'-' || trimmed[0] == u'+')) ++end;
    while (end < trimmed.size() && trimmed[end].isDigit()) ++end;
    // For "12ab" the scan ends at 2 and "12" is converted; for "ab" it ends at 0 and an empty text
    // is.
    return TextToInt(trimmed.left(end));
}

// "%4d%2d%2d" with its blanks turned into "0".
QString DateText(const QString& year, const QString& month, const QString& day) {
    // The widths pad with blanks, so 2007, 3 and 5 give "2007 3 5" and then "20070305". Eight
    // fixed characters let dates be compared as texts. A number wider than its field is not cut,
    // so the ranges must be checked before the result is used.
    return QStringLiteral("%1%2%3")
        .arg(LeadingInteger(year), 4)
        .arg(LeadingInteger(month), 2)
        .arg(LeadingInteger(day), 2)
        .replace(u' ', u'0');
}

CMaskedEdit* MakeEdit(QWidget* parent, int id, const QString& filter, int maxLength, int width) {
    auto* edit = ui::WithId(new CMaskedEdit(parent), id);
    edit->SetFilter(filter);
    edit->setMaxLength(maxLength);
    // Short fields are sized by their font, with room for one digit more than maxLength, and
    // ignore `width`; that is why the date edits pass 0. Longer fields take `width` as a minimum
    // and may grow with the layout.
    if (maxLength <= 4)
        edit->setFixedWidth(edit->fontMetrics().horizontalAdvance(QString(maxLength + 1, u'0')) +
                            16);
    else
        edit->setMinimumWidth(width);
    return edit;
}

}  // namespace

CXmReconcileDlg::CXmReconcileDlg(platform::db::Database& database, const QStringList& parameters,
                                 QWidget* parent)
    : CQvDlg(kTemplateId, parent), m_database(database) {
    // value() gives an empty text for a missing index, so a list shorter than eight is accepted.
    for (int i = 0; i < 8; ++i) m_texts[i] = parameters.value(i);
    setWindowTitle(QStringLiteral("Qelmar软件(余额调节)"));
    auto* fields = new QGridLayout;
    const auto dateRow = [&](int row, const QString& label, int yearId, int monthId, int dayId) {
        fields->addWidget(new QLabel(label, this), row, 0);
        auto* year = MakeEdit(this, yearId, QStringLiteral("STRING DIGIT"), 4, 0);
        auto* month = MakeEdit(this, monthId, QStringLiteral("STRING DIGIT"), 2, 0);
        auto* day = MakeEdit(this, dayId, QStringLiteral("STRING DIGIT"), 2, 0);
        fields->addLayout(ui::MakeDateRow(this, year, month, day), row, 1);
    };
    dateRow(0, QStringLiteral("起始时间:"), kStartYear, kStartMonth, kStartDay);
    dateRow(1, QStringLiteral("终止时间:"), kEndYear, kEndMonth, kEndDay);
    fields->addWidget(new QLabel(QStringLiteral("账 户 代 码:"), this), 2, 0);
    auto* account = new QHBoxLayout;
    account->addWidget(MakeEdit(this, kAccount, QStringLiteral("CLASSNOSTRING"), 20, 160), 1);
    auto* browse = ui::WithId(new QPushButton(QStringLiteral("浏览..."), this), kBrowse);
    account->addWidget(browse);
    fields->addLayout(account, 2, 1);
    fields->addWidget(new QLabel(QStringLiteral("对方账户余额:"), this), 3, 0);
    // Any number of either sign: a bank balance may be overdrawn.
    fields->addWidget(MakeEdit(this, kBalance, QStringLiteral("NUMBER - +"), 14, 160), 3, 1);
    // The empty row below the four used ones takes the spare height and keeps them together at the
    // top.
    fields->setRowStretch(4, 1);

    auto* ok = ui::WithId(new QPushButton(QStringLiteral("&S.确认"), this), kOk);
    auto* cancel = ui::WithId(new QPushButton(QStringLiteral("&X.取消"), this), IDCANCEL);
    auto* buttons = ui::MakeButtonColumn({ok, cancel});
    auto* layout = new QHBoxLayout(this);
    // The grid was created without a parent; adding it here hands its ownership to the dialog's
    // layout.
    layout->addLayout(fields, 1);
    layout->addSpacing(12);
    layout->addLayout(buttons);

    connect(ok, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(browse, &QPushButton::clicked, this, [this] { Browse(); });
    // Keeps m_texts[i] in step with the edit kEdits[i], also when code sets the text, as Browse
    // does. The index is captured by value because the loop variable is gone when the signal
    // arrives.
    for (int i = 0; i < 8; ++i)
        connect(GetDlgItemAs<QLineEdit>(kEdits[i]), &QLineEdit::textChanged, this,
                [this, i](const QString& text) { m_texts[i] = text; });
}

bool CXmReconcileDlg::OnInitDialog() {
    CQvDlg::OnInitDialog();
    // Enter confirms; without a default of its own the dialog would give the part to its first
    // button, "浏览...", and Enter would open the account chooser instead.
    SetDefaultId(kOk);
    if (QuerySingleLong(m_database, QStringLiteral("Select Count(*) From XM")) == 0) {
        Message(QStringLiteral("本年度尚未设置账户"), kCaption, MB_OK, MB_ICONEXCLAMATION);
        // Ended once the dialog's own run has begun, so that a modal run returns at once.
        QTimer::singleShot(0, this, [this] { EndDialog(IDCANCEL); });
        return false;
    }
    // The first day of business month 1 and the last day of month 12 bound the open year. 20070101
    // and 20071231 share the year 2007, while 20061226 and 20071225 do not, and then the year
    // edits must stay usable.
    const QString first = GetBusinessMonthDateText(m_database, 1, false);
    const QString last = GetBusinessMonthDateText(m_database, 12, true);
    CSystemApp* app = AfxGetApp();
    // Without an application object the year is 0, and the test below then leaves both year edits
    // enabled.
    const int year = app ? app->GetSession().GetYear() : 0;
    // A year within one calendar year leaves no year to choose.
    if (first.left(4) == last.left(4) && LeadingInteger(m_texts[0]) == year && year != 0) {
        // Disabling only stops typing: the year texts stay in m_texts and still go into the dates.
        GetDlgItem(kStartYear)->setEnabled(false);
        GetDlgItem(kEndYear)->setEnabled(false);
    }
    return true;
}

void CXmReconcileDlg::DoDataExchange(bool save) {
    // One loop serves both directions, as `save` is passed on. It relies on kEdits and m_texts
    // having the same order.
    for (int i = 0; i < 8; ++i) ExchangeText(save, kEdits[i], m_texts[i]);
}

void CXmReconcileDlg::Browse() {
    auto* account = GetDlgItemAs<QLineEdit>(kAccount);
    // The single-entry chart, choosing only accounts without sub-accounts.
    QString code = account->text().trimmed();
    // When an account was chosen, setText fires textChanged, which stores the code in m_texts[6].
    // Otherwise the typed text stays as it was; the focus returns to the edit in both cases.
    if (ChooseAccount(0, &m_database, 1, code, this)) account->setText(code);
    account->setFocus();
}

QString CXmReconcileDlg::GetStartDate() const {
    return DateText(m_texts[0], m_texts[1], m_texts[2]);
}

QString CXmReconcileDlg::GetEndDate() const {
    return DateText(m_texts[3], m_texts[4], m_texts[5]);
}

double CXmReconcileDlg::GetBalance() const {
    // As "%lf" reads it: the leading number, 0 without one.
    static const QRegularExpression number(
        QStringLiteral("^\\s*[-+]?(\\d+\\.?\\d*|\\.\\d+)([eE][-+]?\\d+)?"));
    // "12.5abc" matches as 12.5, "-.5" as -0.5 and "1e3" as 1000; "abc" does not match.
    const QRegularExpressionMatch match = number.match(m_texts[7]);
    // The match includes leading blanks, so they are trimmed before the conversion.
    return match.hasMatch() ? match.captured(0).trimmed().toDouble() : 0.0;
}

QStringList CXmReconcileDlg::GetTexts() const {
    // The order is that of the constructor's parameters, so the list can be handed to a later
    // dialog to show the same values again.
    return QStringList(std::begin(m_texts), std::end(m_texts));
}

// Checks run from plain ranges to database queries and stop at the first failure, which names the
// edit at fault. Later checks build on earlier ones: the date comparisons need valid parts, and
// the row count needs a code known to exist.
bool CXmReconcileDlg::ValidateData() {
    const struct {
        int yearId, monthId, dayId;
        const char* side;
        // Position of the side's year in m_texts; month and day follow it, so 3 leads to texts 3,
        // 4 and 5.
        int offset;
    } dates[] = {{kStartYear, kStartMonth, kStartDay, "起始时间", 0},
                 {kEndYear, kEndMonth, kEndDay, "终止时间", 3}};
    for (const auto& date : dates) {
        const QString side = QString::fromUtf8(date.side);
        const int year = LeadingInteger(m_texts[date.offset]);
        const int month = LeadingInteger(m_texts[date.offset + 1]);
        const int day = LeadingInteger(m_texts[date.offset + 2]);
        if (year < 1990 || year > 9999)
            return RefuseAt(date.yearId, side + QStringLiteral("的年度不合理，请重输!"),
                            MB_ICONSTOP, kCaption);
        if (month < 1 || month > 12)
            return RefuseAt(date.monthId, side + QStringLiteral("的月份不合理，请重输!"),
                            MB_ICONSTOP, kCaption);
        // Year and month have passed by now, so the QDate is valid and knows its month's length:
        // day 29 of February passes for 2008 and is refused for 2007.
        if (day < 1 || day > QDate(year, month, 1).daysInMonth())
            return RefuseAt(date.dayId, side + QStringLiteral("的日不合理，请重输!"), MB_ICONSTOP,
                            kCaption);
    }
    // Both texts are yyyymmdd, so comparing them as texts compares the dates: "20061231" is less
    // than "20070101".
    if (GetStartDate() < GetBusinessMonthDateText(m_database, 1, false))
        return RefuseAt(kStartYear, QStringLiteral("起始时间小于本年度的年初日，请重输!"),
                        MB_ICONSTOP, kCaption);
    if (GetEndDate() > GetBusinessMonthDateText(m_database, 12, true))
        return RefuseAt(kEndYear, QStringLiteral("终止时间大于本年度的年末日，请重输!"),
                        MB_ICONSTOP, kCaption);
    const QString code = m_texts[6].trimmed();
    if (code.isEmpty())
        return RefuseAt(kAccount, QStringLiteral("指定账户不能为空，请重输!"), MB_ICONSTOP,
                        kCaption);
    // The account must exist and have no sub-accounts.
    platform::db::PreparedStatement count(
        m_database,
        QStringLiteral("Select Count(*),Sum(iif(Trim(KNO)=?,1,0)) From XM Where Trim(KNO)=? Or "
                       "Trim(KNO) Like ?"));
    count.BindText(1, code);
    count.BindText(2, code);
    count.BindText(3, DescendantsPattern(code));
    // The query counts the account together with its sub-accounts, and the sum counts exact
    // matches. An account on its own gives 1 and 1; one with a single sub-account gives 2 and 1; a
    // lone sub-account whose parent is absent gives 1 and 0 and is refused.
    const bool lowest = count.Step() && count.GetLong(0) == 1 && count.GetLong(1) == 1;
    count.Reset();
    if (!lowest)
        return RefuseAt(kAccount, QStringLiteral("指定账户不存在或非明细账户，请重输!"),
                        MB_ICONSTOP, kCaption);
    // Items carried open from the year before are the year's data too: they are reconciled.
    bool hasRows = false;
    for (const QString& table : {QStringLiteral("PX"), QStringLiteral("PXWD")}) {
        // A table name cannot be a bound parameter, so it is put into the text from the two
        // literals above; the code is bound. RN is not tested, so an opening row counts as data
        // too.
        platform::db::PreparedStatement rows(
            m_database, QStringLiteral("Select Count(*) From %1 Where Trim(KNO)=?").arg(table));
        rows.BindText(1, code);
        // Once one table has rows, the short circuit skips running the query on the next.
        hasRows = hasRows || (rows.Step() && rows.GetLong(0) > 0);
    }
    if (!hasRows)
        return RefuseAt(kAccount, QStringLiteral("指定账户本年度无任何数据，请重新指定其他账户！"),
                        MB_ICONSTOP, kCaption);
    return true;
}

int CXmReconcileDlg::Run(QString& startDate, QString& endDate, QString& accountCode,
                         double& otherBalance) {
    // On cancel the four output arguments keep the values the caller gave them.
    if (DoModal() != IDOK) return 0;
    startDate = GetStartDate();
    endDate = GetEndDate();
    // The code goes out as typed, blanks included; BuildReconciliationRows trims it itself.
    accountCode = m_texts[6];
    otherBalance = GetBalance();
    return 1;
}
