/*
 * Asks for the period, account and options of a balance or turnover query and hands them back in
 * its members. The constructor builds the controls, OnInitDialog adapts them to the ledger, and
 * OnTableKind switches fields on and off with the kind of table. DoDataExchange moves the texts
 * and check boxes; ValidateData reads the dates and the level straight from the controls, but
 * takes the account code from the member, so the exchange must have run before it. The final dates
 * are stored only when all checks have passed.
 */
#include "books/balances/BalanceQueryDlg.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

#include "core/catalog/CodeCondition.h"
#include "core/data/SingleQueries.h"
#include "core/months/BusinessMonths.h"
#include "core/text/DateHelpers.h"
#include "platform/app/Message.h"
#include "platform/db/SqlText.h"
#include "shell/app/AccountDialogs.h"
#include "shell/app/SystemApp.h"
#include "ui/dialogs/CMaskedEdit.h"
#include "ui/dialogs/DialogLayout.h"

using namespace platform::app;

namespace {

// The length limits the input and also picks the width: 4 digits for a year get 56 pixels, the 2
// of a month or day 36.
QLineEdit* DateEdit(QWidget* parent, int id, int length) {
    auto* edit = ui::WithId(new CMaskedEdit(parent), id);
    static_cast<CMaskedEdit*>(edit)->SetFilter(QStringLiteral("STRING DIGIT"), length);
    edit->setMaxLength(length);
    edit->setMaximumWidth(length == 4 ? 56 : 36);
    return edit;
}

}  // namespace

// The dates are cut by position: characters 0 to 3 are the year, 4 to 5 the month and 6 to 7 the
// day. An empty date gives empty fields. includeFlag also starts m_otherSideFlag, since the ledger
// that offers "对方账户" carries that choice in the same value.
CBalanceQueryDlg::CBalanceQueryDlg(int moduleFlag, platform::db::Database& database,
                                   const QString& startDate, const QString& endDate,
                                   const QString& accountCode, const QString& levelText,
                                   int includeFlag, int ownSideFlag, int dropZeroBalance,
                                   int dropZeroTurnover, int balanceTable, QWidget* parent)
    : CQvDlg(kTemplateId, parent),
      m_startDate(startDate),
      m_endDate(endDate),
      m_accountCode(accountCode),
      m_levelText(levelText),
      m_includeFlag(includeFlag),
      m_ownSideFlag(ownSideFlag),
      m_dropZeroBalance(dropZeroBalance),
      m_dropZeroTurnover(dropZeroTurnover),
      m_balanceTable(balanceTable),
      m_moduleFlag(moduleFlag),
      m_database(database),
      m_startYear(startDate.left(4)),
      m_startMonth(startDate.mid(4, 2)),
      m_startDay(startDate.mid(6, 2)),
      m_endYear(endDate.left(4)),
      m_endMonth(endDate.mid(4, 2)),
      m_endDay(endDate.mid(6, 2)),
      m_otherSideFlag(includeFlag) {
    CSystemApp* app = AfxGetApp();
    // Without an open session the year shown is taken from the start date.
    m_yearText = app && app->GetSession().IsOpen() ? QString::number(app->GetSession().GetYear())
                                                   : startDate.left(4);
    setWindowTitle(QStringLiteral("账簿余额发生额查询"));

    auto* dates = new QGroupBox(QStringLiteral("查询时间"), this);
    auto* dateGrid = new QGridLayout(dates);
    dateGrid->addWidget(new QLabel(QStringLiteral("会计年度："), dates), 0, 0);
    dateGrid->addWidget(ui::WithId(new QLabel(dates), kYear), 0, 1, 1, 6);
    // Each row gives only the id of its year field; month and day use the next two ids. ReadDate
    // counts the same way, so the three ids of a date must stay consecutive and in this order.
    const struct {
        const char16_t* label;
        int first;
    } rows[] = {{u"起始日期：", kStartYear}, {u"终止日期：", kEndYear}};
    for (int r = 0; r < 2; ++r) {
        dateGrid->addWidget(new QLabel(QString::fromUtf16(rows[r].label), dates), r + 1, 0);
        dateGrid->addWidget(DateEdit(dates, rows[r].first, 4), r + 1, 1);
        dateGrid->addWidget(new QLabel(QStringLiteral("年"), dates), r + 1, 2);
        dateGrid->addWidget(DateEdit(dates, rows[r].first + 1, 2), r + 1, 3);
        dateGrid->addWidget(new QLabel(QStringLiteral("月"), dates), r + 1, 4);
        dateGrid->addWidget(DateEdit(dates, rows[r].first + 2, 2), r + 1, 5);
        dateGrid->addWidget(new QLabel(QStringLiteral("日"), dates), r + 1, 6);
    }

    auto* accountRow = new QHBoxLayout;
    accountRow->addWidget(new QLabel(QStringLiteral("账户代码："), this));
    auto* code = ui::WithId(new CMaskedEdit(this), kCode);
    code->SetFilter(QStringLiteral("CLASSNOSTRING"), 25);
    accountRow->addWidget(code, 1);
    auto* browse = ui::WithId(new QPushButton(QStringLiteral("浏览..."), this), kBrowse);
    // Without this, Enter in a field could press the browse button instead of the default one.
    browse->setAutoDefault(false);
    connect(browse, &QPushButton::clicked, this, [this] { OnBrowseAccount(); });
    accountRow->addWidget(browse);

    auto* levels = new QGroupBox(QStringLiteral("列出"), this);
    auto* levelLayout = new QHBoxLayout(levels);
    // The radio buttons exclude each other within their group box, so the level and the kind of
    // table are chosen independently.
    levelLayout->addWidget(
        ui::WithId(new QRadioButton(QStringLiteral("下一级"), levels), kNextLevel));
    levelLayout->addWidget(
        ui::WithId(new QRadioButton(QStringLiteral("所有下级"), levels), kAllLevels));

    auto* options = new QGroupBox(QStringLiteral("选项"), this);
    auto* optionLayout = new QVBoxLayout(options);
    // All five boxes are created for both ledgers, because DoDataExchange addresses every one of
    // them; OnInitDialog hides those that do not apply.
    const struct {
        int id;
        const char16_t* text;
    } checks[] = {{kIncludeUnreviewed, u"&P.包含未复核凭证"},
                  {kOwnSide, u"本账"},
                  {kOtherSide, u"对方账户"},
                  {kDropZeroBalance, u"去掉期末余额平的账户"},
                  {kDropZeroTurnover, u"去掉零发生额的账户"}};
    for (const auto& check : checks)
        optionLayout->addWidget(
            ui::WithId(new QCheckBox(QString::fromUtf16(check.text), options), check.id), 0,
            Qt::AlignLeft);

    auto* kinds = new QGroupBox(QStringLiteral("表格"), this);
    auto* kindLayout = new QHBoxLayout(kinds);
    for (const auto& [id, text] : {std::pair{int(kBalanceTable), u"余额表"},
                                   std::pair{int(kTurnoverTable), u"余额及发生额表"}}) {
        auto* radio = ui::WithId(new QRadioButton(QString::fromUtf16(text), kinds), id);
        // The clicked signal comes from the user's action and not from setChecked, which is why
        // OnInitDialog calls OnTableKind itself.
        connect(radio, &QRadioButton::clicked, this, [this] { OnTableKind(); });
        kindLayout->addWidget(radio, 0, Qt::AlignLeft);
    }
    kindLayout->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(dates);
    layout->addLayout(accountRow);
    layout->addWidget(levels);
    layout->addWidget(options);
    layout->addWidget(kinds);
    layout->addLayout(ui::MakeButtonRow(
        this, {{IDOK, QStringLiteral("&O.打开")}, {IDCANCEL, QStringLiteral("&X.关闭")}}));
}

bool CBalanceQueryDlg::OnInitDialog() {
    CQvDlg::OnInitDialog();
    GetDlgItemAs<QLabel>(kYear)->setText(m_yearText);
    const QString chart = m_moduleFlag ? QStringLiteral("Subt") : QStringLiteral("XM");
    // An empty chart leaves nothing to query, so the user is told and the dialog is cancelled
    // before its options are set up.
    if (QuerySingleLong(m_database, QStringLiteral("Select Count(*) From ") + chart) < 1) {
        Message(QStringLiteral("本年度尚未建立会计科目"), QString(), MB_OK, MB_ICONSTOP);
        // Ended once the dialog's own run has begun, so that a modal run returns at once.
        QTimer::singleShot(0, this, [this] { EndDialog(IDCANCEL); });
        return false;
    }
    const auto hide = [this](int id) {
        GetDlgItem(id)->setEnabled(false);
        GetDlgItem(id)->setVisible(false);
    };
    // The ledger on Subt offers unreviewed vouchers, the one on XM the choice of own and opposite
    // account.
    if (m_moduleFlag) {
        hide(kOwnSide);
        hide(kOtherSide);
    } else {
        hide(kIncludeUnreviewed);
    }
    // Only "0" selects all levels; any other text, even an empty one, selects the next level.
    // ValidateData writes back "1" or "0".
    GetDlgItemAs<QRadioButton>(m_levelText != u"0" ? kNextLevel : kAllLevels)->setChecked(true);
    GetDlgItemAs<QRadioButton>(m_balanceTable ? kBalanceTable : kTurnoverTable)->setChecked(true);
    OnTableKind();
    return true;
}

// The radio buttons are left out: ValidateData takes the level from its button, and OnTableKind
// keeps m_balanceTable current.
void CBalanceQueryDlg::DoDataExchange(bool save) {
    ExchangeText(save, kStartYear, m_startYear);
    ExchangeText(save, kStartMonth, m_startMonth);
    ExchangeText(save, kStartDay, m_startDay);
    ExchangeText(save, kEndYear, m_endYear);
    ExchangeText(save, kEndMonth, m_endMonth);
    ExchangeText(save, kEndDay, m_endDay);
    ExchangeText(save, kCode, m_accountCode);
    ExchangeCheck(save, kIncludeUnreviewed, m_includeFlag);
    ExchangeCheck(save, kOwnSide, m_ownSideFlag);
    ExchangeCheck(save, kOtherSide, m_otherSideFlag);
    ExchangeCheck(save, kDropZeroBalance, m_dropZeroBalance);
    ExchangeCheck(save, kDropZeroTurnover, m_dropZeroTurnover);
}

void CBalanceQueryDlg::OnTableKind() {
    m_balanceTable = GetDlgItemAs<QRadioButton>(kBalanceTable)->isChecked() ? 1 : 0;
    // A balance table needs only the end date, so the start date and the turnover filter are
    // locked; choosing the turnover table unlocks them.
    for (int id : {int(kStartYear), int(kStartMonth), int(kStartDay), int(kDropZeroTurnover)})
        GetDlgItem(id)->setEnabled(!m_balanceTable);
    if (m_balanceTable) {
        // Member and box are cleared together, or the next exchange would bring the old tick back.
        // Returning to the turnover table does not restore it.
        m_dropZeroTurnover = 0;
        GetDlgItemAs<QCheckBox>(kDropZeroTurnover)->setChecked(false);
    }
}

void CBalanceQueryDlg::OnBrowseAccount() {
    // The typed code goes in as the starting value, and the field changes only when an account is
    // chosen. m_accountCode follows at the next exchange.
    QString code = GetDlgItemAs<QLineEdit>(kCode)->text();
    if (ChooseAccount(m_moduleFlag, &m_database, 3, code, this))
        GetDlgItemAs<QLineEdit>(kCode)->setText(code);
    GetDlgItem(kCode)->setFocus();
}

// The result is always false, so a check can show its message, set the focus and fail in one
// return statement.
bool CBalanceQueryDlg::Refuse(const QString& text, int control) {
    Message(text, QString(), MB_OK, MB_ICONSTOP);
    if (QWidget* widget = GetDlgItem(control)) widget->setFocus();
    return false;
}

bool CBalanceQueryDlg::ReadDate(int yearId, const QString& which, QString& date) {
    const QString yearText = GetDlgItemAs<QLineEdit>(yearId)->text().trimmed();
    const QString monthText = GetDlgItemAs<QLineEdit>(yearId + 1)->text().trimmed();
    const QString dayText = GetDlgItemAs<QLineEdit>(yearId + 2)->text().trimmed();
    // Empty or non-numeric text becomes 0, which the range checks below refuse.
    const int year = yearText.toInt();
    const int month = monthText.toInt();
    const int day = dayText.toInt();
    if (year < 1990 || year > 9999)
        return Refuse(which + QStringLiteral("年度不合理，请重输！"), yearId);
    if (month < 1 || month > 12)
        return Refuse(which + QStringLiteral("月份不合理，请重输！"), yearId + 1);
    // The month is checked first so that DaysInMonth gets a valid one. Day 31 in month 4 is
    // refused because that month has 30 days, and the focus goes to yearId + 2, the day field.
    if (day < 1 || day > DaysInMonth(year, month))
        return Refuse(which + QStringLiteral("日不合理，请重输！"), yearId + 2);
    // The caller's date is set only here, so a refused entry leaves it untouched.
    date = FormatDateText(year, month, day);
    return true;
}

bool CBalanceQueryDlg::ValidateData() {
    QString start;
    QString end;
    if (!m_balanceTable && !ReadDate(kStartYear, QStringLiteral("起始"), start)) return false;
    if (!ReadDate(kEndYear, QStringLiteral("终止"), end)) return false;
    // A balance table has one date; using it as the start too lets the checks below serve both
    // kinds of table.
    if (m_balanceTable) start = end;
    // The limits come from business months 1 and 12 in the database, not from the calendar year.
    // The dates are compared as text, which works only while they are written year first at a
    // fixed width.
    const QString first = GetBusinessMonthDateText(m_database, 1, false);
    const QString last = GetBusinessMonthDateText(m_database, 12, true);
    if (start < first || start > last || end < first || end > last)
        return Refuse(QStringLiteral("输入时间已不在当前会计年度内，请重输！"), kStartYear);
    if (start > end) return Refuse(QStringLiteral("起始时间大于终止时间，请重输！"), kStartYear);
    const QString code = m_accountCode.trimmed();
    // An empty code skips this check and sets no limit to one account.
    if (!code.isEmpty()) {
        const SqlCondition subtree = CodeAndDescendants(QStringLiteral("KNO"), code);
        const int rows = QuerySingleLong(
            m_database,
            QStringLiteral("Select Count(*) From %1 Where %2")
                .arg(m_moduleFlag ? QStringLiteral("Subt") : QStringLiteral("XM"), subtree.sql),
            subtree.values);
        // The count includes the account itself: 0 means an unknown code, 1 an account without
        // sub-accounts. Both are refused, as there would be nothing to list below it.
        if (rows <= 1)
            return Refuse(
                QStringLiteral("科目“") + code + QStringLiteral("”不存在或没有子科目，请重输！"),
                kCode);
    }
    m_startDate = start;
    m_endDate = end;
    m_accountCode = code;
    m_levelText = GetDlgItemAs<QRadioButton>(kNextLevel)->isChecked() ? QStringLiteral("1")
                                                                      : QStringLiteral("0");
    // Hands the "对方账户" choice back in the value it came in with, the reverse of what the
    // constructor did.
    if (!m_moduleFlag) m_includeFlag = m_otherSideFlag;
    return true;
}
