/*
 * Collects and checks the conditions of an interest calculation. The constructor builds the
 * controls by id and splits its arguments into members; DoDataExchange moves values between the
 * two, and a change in an edit saves all of them at once. OnInitDialog fits the controls to the
 * ledger and ends the dialog if there is nothing to calculate. ValidateData works on the members,
 * and after OK ReadResults turns them back into dates and a daily rate. The rate text and
 * m_rateKind belong together and must change together.
 */
#include "books/interest/InterestCondDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

#include "books/interest/model/InterestCalc.h"
#include "core/data/LineStatus.h"
#include "core/data/SingleQueries.h"
#include "core/text/DateHelpers.h"
#include "platform/app/Message.h"
#include "platform/db/SqlText.h"
#include "shell/app/AccountDialogs.h"
#include "ui/dialogs/CMaskedEdit.h"
#include "ui/dialogs/DialogLayout.h"
#include "ui/dialogs/MessageCaption.h"

using namespace platform::app;

namespace {

// The length also tells the kind of field: 4 digits is a year and gets the wider box, 2 is a month
// or day.
QLineEdit* InterestDateEdit(QWidget* parent, int id, int length) {
    auto* edit = new CMaskedEdit(parent);
    ui::WithId(edit, id);
    edit->SetFilter(QStringLiteral("STRING DIGIT"), length);
    edit->setMaxLength(length);
    edit->setMaximumWidth(length == 4 ? 56 : 36);
    return edit;
}

QRadioButton* Radio(QWidget* parent, int id, const QString& text) {
    return ui::WithId(new QRadioButton(text, parent), id);
}

}  // namespace

// Dates are cut by position and must be "yyyymmdd": "20240105" gives 2024, 01 and 05. The daily
// rate is converted once into the unit of rateKind for display. firstStatusFlag also seeds
// m_otherRowsFlag, because in the single-entry ledger that flag belongs to the counterpart check
// box; ValidateData copies it back.
CInterestCondDlg::CInterestCondDlg(bool generalLedger, platform::db::Database& database,
                                   const QString& accountCode, const QString& startDate,
                                   const QString& endDate, int rateKind, double dailyRate,
                                   int debitDirection, int thirtyDayMonths, int allLevels,
                                   int firstStatusFlag, int secondStatusFlag, int skipZero,
                                   QWidget* parent)
    : CQvDlg(kTemplateId, parent),
      m_allLevels(allLevels),
      m_firstStatusFlag(firstStatusFlag),
      m_secondStatusFlag(secondStatusFlag),
      m_skipZero(skipZero),
      m_generalLedger(generalLedger),
      m_database(database),
      m_accountCode(accountCode),
      m_startYear(startDate.left(4)),
      m_startMonth(startDate.mid(4, 2)),
      m_startDay(startDate.right(2)),
      m_endYear(endDate.left(4)),
      m_endMonth(endDate.mid(4, 2)),
      m_endDay(endDate.right(2)),
      m_rateText(RateText(FromDailyRate(dailyRate, rateKind))),
      m_rateKind(rateKind),
      m_debitDirection(debitDirection),
      m_thirtyDayMonths(thirtyDayMonths),
      m_otherRowsFlag(firstStatusFlag) {
    setWindowTitle(QStringLiteral("Qelmar软件(利息计算)"));

    auto* dates = new QGridLayout;
    const struct {
        const char16_t* label;
        int first, month, day;
    } rows[] = {{u"起息时间:", kStartYear, kStartMonth, kStartDay},
                {u"止息时间:", kEndYear, kEndMonth, kEndDay}};
    for (int r = 0; r < 2; ++r) {
        dates->addWidget(new QLabel(QString::fromUtf16(rows[r].label), this), r, 0);
        dates->addWidget(InterestDateEdit(this, rows[r].first, 4), r, 1);
        dates->addWidget(new QLabel(QStringLiteral("年"), this), r, 2);
        dates->addWidget(InterestDateEdit(this, rows[r].month, 2), r, 3);
        dates->addWidget(new QLabel(QStringLiteral("月"), this), r, 4);
        dates->addWidget(InterestDateEdit(this, rows[r].day, 2), r, 5);
        dates->addWidget(new QLabel(QStringLiteral("日"), this), r, 6);
    }
    dates->setColumnStretch(7, 1);

    auto* accountRow = new QHBoxLayout;
    accountRow->addWidget(new QLabel(QStringLiteral("账户代码:"), this));
    auto* code = new CMaskedEdit(this);
    ui::WithId(code, kCode);
    code->SetFilter(QStringLiteral("CLASSNOSTRING"), 25);
    accountRow->addWidget(code, 1);
    auto* browse = ui::WithId(new QPushButton(QStringLiteral("浏览..."), this), kBrowse);
    // Otherwise Qt could make this the default button while it has the focus, and Enter would open
    // the account dialog instead of confirming.
    browse->setAutoDefault(false);
    connect(browse, &QPushButton::clicked, this, [this] { OnBrowseAccount(); });
    accountRow->addWidget(browse);

    auto* rateRow = new QHBoxLayout;
    rateRow->addWidget(new QLabel(QStringLiteral("利    率:"), this));
    auto* rate = new CMaskedEdit(this);
    ui::WithId(rate, kRate);
    rate->SetFilter(QStringLiteral("NUMBER 0123456789."));
    rateRow->addWidget(rate, 1);
    rateRow->addWidget(new QLabel(QStringLiteral("‰"), this));
    auto* kind = ui::WithId(new QComboBox(this), kRateKind);
    // The activated signal comes from the user's choice alone, so filling the list and setting its
    // index in OnInitDialog does not convert the rate.
    connect(kind, &QComboBox::activated, this, [this] { OnRateKindChosen(); });
    rateRow->addWidget(kind);

    const auto group = [this](const QString& title, std::initializer_list<QWidget*> widgets) {
        auto* box = new QGroupBox(title, this);
        auto* layout = new QHBoxLayout(box);
        for (QWidget* widget : widgets) {
            // Radio buttons exclude one another among siblings, so each pair needs its own box as
            // parent. OnInitDialog also relies on this parent to hide the whole box of ledger
            // states.
            widget->setParent(box);
            layout->addWidget(widget);
        }
        layout->addStretch();
        return box;
    };
    auto* choices = new QHBoxLayout;
    choices->addWidget(
        group(QStringLiteral("计息方法"), {Radio(this, kThirtyDayMonths, QStringLiteral("等月法")),
                                           Radio(this, kActualMonths, QStringLiteral("实月法"))}));
    choices->addWidget(group(
        QStringLiteral("余额方向"),
        {Radio(this, kDebit, QStringLiteral("借")), Radio(this, kCredit, QStringLiteral("贷"))}));
    choices->addWidget(
        group(QStringLiteral("账户"), {Radio(this, kNextLevel, QStringLiteral("下一级")),
                                       Radio(this, kAllLevels, QStringLiteral("所有下级"))}));

    auto* states = new QHBoxLayout;
    states->addWidget(
        ui::WithId(new QCheckBox(QStringLiteral("&P.包含未复核凭证"), this), kIncludeUnreviewed));
    states->addWidget(
        group(QStringLiteral("账簿记录状态"),
              {ui::WithId(new QCheckBox(QStringLiteral("本账"), this), kOwnRows),
               ui::WithId(new QCheckBox(QStringLiteral("对方账户"), this), kOtherRows)}));
    states->addWidget(
        ui::WithId(new QCheckBox(QStringLiteral("去掉利息为零的账户"), this), kSkipZero));
    states->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(dates);
    layout->addLayout(accountRow);
    layout->addLayout(rateRow);
    layout->addLayout(choices);
    layout->addLayout(states);
    layout->addLayout(ui::MakeButtonRow(
        this, {{kConfirm, QStringLiteral("&S.确认")}, {IDCANCEL, QStringLiteral("&X.取消")}}));
    auto* confirm = GetDlgItemAs<QPushButton>(kConfirm);
    connect(confirm, &QPushButton::clicked, this, [this] { OnOK(); });
    SetDefaultId(kConfirm);

    // DoDataExchange handles one button of each pair, so a flag of 0 would leave its partner
    // unchecked. Here the right one of the two is chosen: debitDirection 0 checks kCredit.
    GetDlgItemAs<QRadioButton>(thirtyDayMonths ? kThirtyDayMonths : kActualMonths)
        ->setChecked(true);
    GetDlgItemAs<QRadioButton>(debitDirection ? kDebit : kCredit)->setChecked(true);
    GetDlgItemAs<QRadioButton>(allLevels ? kAllLevels : kNextLevel)->setChecked(true);
    // Every change of an edit reaches the members at once.
    for (int id : {int(kStartYear), int(kStartMonth), int(kStartDay), int(kEndYear), int(kEndMonth),
                   int(kEndDay), int(kCode), int(kRate)})
        connect(GetDlgItemAs<QLineEdit>(id), &QLineEdit::textChanged, this, [this] {
            if (!m_loading) DoDataExchange(true);
        });
}

// Gives false when the dialog is being ended for lack of accounts or entries; the rate kinds are
// filled in only after both checks have passed.
bool CInterestCondDlg::OnInitDialog() {
    CQvDlg::OnInitDialog();
    const auto hide = [this](int id) {
        GetDlgItem(id)->setEnabled(false);
        GetDlgItem(id)->setVisible(false);
    };
    // The general ledger asks about unreviewed vouchers, the single-entry ledger about own and
    // counterpart rows. The box around those two is hidden as well, or an empty frame would
    // remain.
    if (m_generalLedger) {
        hide(kOwnRows);
        hide(kOtherRows);
        GetDlgItem(kOwnRows)->parentWidget()->setVisible(false);
    } else {
        hide(kIncludeUnreviewed);
    }
    // Shows the reason, schedules the end and returns false so that the caller can leave in one
    // statement.
    const auto end = [this](const QString& text) {
        Message(text, kCaption, MB_OK, MB_ICONSTOP);
        // Ended once the dialog's own run has begun, so that a modal run returns at once.
        QTimer::singleShot(0, this, [this] { EndDialog(IDCANCEL); });
        return false;
    };
    const QString chart = m_generalLedger ? QStringLiteral("Subt") : QStringLiteral("XM");
    if (QuerySingleLong(m_database, QStringLiteral("Select Count(*) From ") + chart) < 1)
        return end(QStringLiteral("本年度未建立账户无需计息！"));
    // Accounts alone are not enough: the ledger's entry table must also hold at least one row that
    // meets the posted condition.
    const QString entries = m_generalLedger ? QStringLiteral("P0") : QStringLiteral("PX");
    if (QuerySingleLong(
            m_database,
            QStringLiteral("Select Count(*) From %1 Where %2").arg(entries, PostedSql())) < 1)
        return end(QStringLiteral("本年度无任何数据，无需计息！"));
    auto* kind = GetDlgItemAs<QComboBox>(kRateKind);
    // The digit before the space is the kind that OnRateKindChosen reads back, and the items stand
    // in that order so that index and kind agree. Keep both when adding a kind.
    kind->addItems(
        {QStringLiteral("0 日利率"), QStringLiteral("1 月利率"), QStringLiteral("2 年利率")});
    kind->setCurrentIndex(std::clamp(m_rateKind, 0, 2));
    return true;
}

// With save the controls go to the members, without it the members go to the controls. Hidden
// check boxes take part too, so their flags pass through unchanged.
void CInterestCondDlg::DoDataExchange(bool save) {
    // Loading one edit must not read the others back before they are loaded.
    const bool wasLoading = m_loading;
    // A save made inside a load must not clear the mark, so the earlier value is kept and put back
    // at the end.
    m_loading = !save || wasLoading;
    ExchangeText(save, kStartYear, m_startYear);
    ExchangeText(save, kStartMonth, m_startMonth);
    ExchangeText(save, kStartDay, m_startDay);
    ExchangeText(save, kEndYear, m_endYear);
    ExchangeText(save, kEndMonth, m_endMonth);
    ExchangeText(save, kEndDay, m_endDay);
    ExchangeText(save, kCode, m_accountCode);
    ExchangeText(save, kRate, m_rateText);
    ExchangeCheck(save, kIncludeUnreviewed, m_firstStatusFlag);
    ExchangeCheck(save, kOwnRows, m_secondStatusFlag);
    ExchangeCheck(save, kOtherRows, m_otherRowsFlag);
    ExchangeCheck(save, kSkipZero, m_skipZero);
    ExchangeCheck(save, kThirtyDayMonths, m_thirtyDayMonths);
    ExchangeCheck(save, kDebit, m_debitDirection);
    ExchangeCheck(save, kAllLevels, m_allLevels);
    m_loading = wasLoading;
}

// Converts the rate shown when its unit changes, going through the daily rate: old unit to daily,
// daily to new unit. It starts from the text in the edit, so digits that RateText leaves out do
// not come back on a later switch.
void CInterestCondDlg::OnRateKindChosen() {
    auto* edit = GetDlgItemAs<QLineEdit>(kRate);
    const double shown = edit->text().trimmed().toDouble();
    const QString item = GetDlgItemAs<QComboBox>(kRateKind)->currentText();
    // Takes the leading number of the item: "2 年利率" gives 2, and an empty item counts as 0.
    const int kind = item.isEmpty() ? 0 : item.section(u' ', 0, 0).toInt();
    // m_rateKind must still hold the old kind here; assigning the new one first would read the
    // shown number in the wrong unit.
    m_rateText = RateText(FromDailyRate(ToDailyRate(shown, m_rateKind), kind));
    m_rateKind = kind;
    // Last, because setText triggers the save of all edits, which then finds text and kind already
    // matching.
    edit->setText(m_rateText);
}

// The code typed so far is handed to the account dialog. On cancel the edit keeps its text; the
// focus returns to it either way.
void CInterestCondDlg::OnBrowseAccount() {
    QString code = GetDlgItemAs<QLineEdit>(kCode)->text();
    if (ChooseAccount(m_generalLedger ? 1 : 0, &m_database, 3, code, this)) {
        GetDlgItemAs<QLineEdit>(kCode)->setText(code);
        m_accountCode = code;
    }
    GetDlgItem(kCode)->setFocus();
}

// Stops at the first condition that fails and passes that control's id to RefuseAt. Texts that are
// not numbers become 0 and fail the range checks.
bool CInterestCondDlg::ValidateData() {
    const auto refuse = [this](const char16_t* text, int id) {
        return RefuseAt(id, QString::fromUtf16(text), MB_ICONSTOP, kCaption);
    };
    const int startYear = m_startYear.trimmed().toInt();
    const int startMonth = m_startMonth.trimmed().toInt();
    const int startDay = m_startDay.trimmed().toInt();
    const int endYear = m_endYear.trimmed().toInt();
    const int endMonth = m_endMonth.trimmed().toInt();
    const int endDay = m_endDay.trimmed().toInt();
    if (startYear < 1990 || startYear > 9999)
        return refuse(u"起息日的年度不合理，请重输!", kStartYear);
    if (startMonth < 1 || startMonth > 12)
        return refuse(u"起息日的月份不合理，请重输!", kStartMonth);
    // Year and month are checked first, so DaysInMonth gets values in range; 30 February is
    // refused here.
    if (startDay < 1 || startDay > DaysInMonth(startYear, startMonth))
        return refuse(u"起息日的日不合理，请重输!", kStartDay);
    if (endYear < 1990 || endYear > 9999) return refuse(u"止息日的年度不合理，请重输!", kEndYear);
    if (endMonth < 1 || endMonth > 12) return refuse(u"止息日的月份不合理，请重输!", kEndMonth);
    if (endDay < 1 || endDay > DaysInMonth(endYear, endMonth))
        return refuse(u"止息日的日不合理，请重输!", kEndDay);
    // Packed as yyyymmdd numbers the days compare in calendar order: 20240131 is below 20240201.
    // Equal days are refused too, so the range spans at least one day.
    if (startYear * 10000 + startMonth * 100 + startDay >=
        endYear * 10000 + endMonth * 100 + endDay)
        return refuse(u"止息日不合理，请重输!", kEndYear);
    const QString code = m_accountCode.trimmed();
    // An empty code is accepted and skips the lookup.
    if (!code.isEmpty()) {
        // The code is a pattern here: its wildcards choose several accounts.
        const QString chart = m_generalLedger ? QStringLiteral("Subt") : QStringLiteral("XM");
        // The second pattern takes in the sub-accounts: 1001 matches the account itself and codes
        // that begin with "1001-". One match of either sort is enough.
        if (QuerySingleLong(m_database,
                            "Select Count(*) From " + chart + " Where KNO Like ? Or KNO Like ?",
                            {code, code + QStringLiteral("-*")}) < 1)
            return refuse(u"指定账户不存在，请重输!", kCode);
    }
    // Tests the number in the unit shown, before conversion. Empty or unreadable text counts as 0
    // and is refused here.
    if (m_rateText.trimmed().toDouble() < 0.000001)
        return refuse(u"日利率是一个千分数，且不得小于或等“0”，请重输!", kRate);
    // In the single-entry ledger the first flag was exchanged with a hidden box, so the
    // counterpart box replaces it once all checks have passed. Read m_firstStatusFlag only after
    // OK.
    if (!m_generalLedger) m_firstStatusFlag = m_otherRowsFlag;
    return true;
}

// Does no checking of its own and relies on ValidateData having accepted the members.
void CInterestCondDlg::ReadResults(QString& accountCode, QString& startDate, QString& endDate,
                                   int& debitDirection, int& thirtyDayMonths, double& dailyRate,
                                   int& rateKind) const {
    const auto date = [](const QString& y, const QString& m, const QString& d) {
        // Building the date from numbers restores the leading zeros: 2024, 3 and 5 give 20240305,
        // whether the month was typed as "3" or "03".
        return QString::number(y.trimmed().toLong() * 10000 + m.trimmed().toLong() * 100 +
                               d.trimmed().toLong());
    };
    accountCode = m_accountCode.trimmed();
    startDate = date(m_startYear, m_startMonth, m_startDay);
    endDate = date(m_endYear, m_endMonth, m_endDay);
    debitDirection = m_debitDirection;
    thirtyDayMonths = m_thirtyDayMonths;
    rateKind = m_rateKind;
    // Handed back per day whatever unit is shown, matching what the constructor takes, while
    // rateKind remembers the unit for the next time.
    dailyRate = ToDailyRate(m_rateText.trimmed().toDouble(), m_rateKind);
}

// On cancel the caller's variables stay untouched. Depth, status flags and the skip-zero option
// are not among the arguments; the caller reads them from the public members afterwards.
bool CInterestCondDlg::Run(QString& accountCode, QString& startDate, QString& endDate,
                           int& debitDirection, int& thirtyDayMonths, double& dailyRate,
                           int& rateKind) {
    if (DoModal() != IDOK) return false;
    ReadResults(accountCode, startDate, endDate, debitDirection, thirtyDayMonths, dailyRate,
                rateKind);
    return true;
}
