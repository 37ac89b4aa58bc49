/*
 * Builds the two entry dialogs, turns what is typed into a record and stores it. In each,
 * OnInitDialog sets the text members, DoDataExchange moves them between members and controls, and
 * ValidateData checks them, fills m_result and saves. The save runs as a lambda inside
 * ChangeOrTellWhatIsStored, and a read-back method compares m_result with the database when that
 * helper needs to know what was stored. The log row is written only once the save counts as done.
 * In modify mode the old key (m_oldCode, m_oldDate) names the row to replace and moves on after
 * each success.
 */
#include "ledger/currencies/dialogs/CurrencyEditDlg.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/catalog/CodeCondition.h"
#include "core/data/SingleQueries.h"
#include "core/text/DateHelpers.h"
#include "core/text/NumberFormat.h"
#include "core/text/NumberText.h"
#include "platform/app/Message.h"
#include "platform/db/Database.h"
#include "platform/db/PreparedStatement.h"
#include "platform/db/Transaction.h"
#include "platform/io/Clock.h"
#include "shell/app/SystemApp.h"
#include "shell/log/LogEntry.h"
#include "ui/dialogs/CMaskedEdit.h"
#include "ui/dialogs/DialogLayout.h"
#include "ui/dialogs/EngineErrorStop.h"
#include "ui/dialogs/MessageCaption.h"

using namespace platform::app;

namespace {

// The application's own operation 20 "外币账户设置" (module 0), which the ledger adds to the
// application's list and the single-entry ledger shares.
constexpr int kCurrencyLogOperation = 20;

// Buttons to the right of the fields, as the ledger's small edit dialogs have them.
void LayOut(QDialog* dialog, QLayout* fields, QPushButton* confirm, QPushButton* cancel) {
    // The fields get the stretch factor 1, so extra width goes to them and the buttons keep
    // theirs.
    auto* buttons = ui::MakeButtonColumn({confirm, cancel});
    auto* layout = new QHBoxLayout(dialog);
    layout->addLayout(fields, 1);
    layout->addSpacing(10);
    layout->addLayout(buttons);
}

// A decimal integer as the system reads one: leading digits, 0 for none.
int LeadingInteger(const QString& text) {
    // Reading stops at the first character that is not a digit: "12a3" gives 12, while "-5" and an
    // empty text give 0. Callers reject 0 through their lower limits.
    int value = 0;
    for (QChar c : text.trimmed()) {
        // The size test comes before the multiplication and keeps value inside an int: the largest
        // value let through, 100000000, grows to at most 1000000009.
        if (!c.isDigit() || value > 100000000) break;
        value = value * 10 + c.digitValue();
    }
    return value;
}

}  // namespace

// The passed currency is used only in modify mode, where its code is kept twice: m_code follows
// the edit field, m_oldCode keeps naming the stored row. In add mode name and account start empty
// and the code is left to OnInitDialog.
CCurrencyEditDlg::CCurrencyEditDlg(platform::db::Database& database,
                                   const ThreeTextRecord& currency, Mode mode, QWidget* parent)
    : CPosMemoryDlg(kTemplateId, parent), m_database(database), m_mode(mode) {
    m_nPlaceMode = 10;
    if (mode == kModify) {
        m_code = m_oldCode = currency.m_code;
        m_name = currency.m_name;
        m_account = currency.m_third;
    }
    auto* code = ui::WithId(new CMaskedEdit(this), kCode);
    auto* name = ui::WithId(new CMaskedEdit(this), kName);
    auto* account = ui::WithId(new CMaskedEdit(this), kAccount);
    code->SetFilter(QStringLiteral("STRING DIGIT"), 4);
    name->SetFilter(QStringLiteral("STRING NOT |[]'\""), 10);
    account->SetFilter(QStringLiteral("CLASSNOSTRING"), 25);
    code->setFixedWidth(60);
    name->setMinimumWidth(140);
    auto* fields = new QGridLayout;
    const QString labels[] = {QStringLiteral("币种代码"), QStringLiteral("币种名称"),
                              QStringLiteral("汇兑损益科目")};
    QWidget* edits[] = {code, name, account};
    for (int i = 0; i < 3; ++i) {
        fields->addWidget(new QLabel(labels[i], this), i, 0);
        fields->addWidget(edits[i], i, 1);
    }
    auto* confirm = ui::WithId(new QPushButton(QStringLiteral("&S.确认"), this), kConfirm);
    auto* cancel = ui::WithId(new QPushButton(QStringLiteral("&X.取消"), this), IDCANCEL);
    LayOut(this, fields, confirm, cancel);
    // The button carries kConfirm as its id, so its click is tied to OnOK here.
    connect(confirm, &QPushButton::clicked, this, [this] { OnOK(); });
}

// Add mode proposes a fresh code each time the dialog opens but leaves m_name and m_account as
// they are, so a reused object shows the values of its last run. The members have to be set before
// the base class call if a transfer to the controls there is to show them.
bool CCurrencyEditDlg::OnInitDialog() {
    if (m_mode == kAdd) {
        // The proposal is capped at 9999, the highest code ValidateData accepts. Once the next
        // code would be 10000, the user sees 9999 and has to pick a free one if that is taken.
        m_code = QString::number(std::min(NextCurrencyCode(m_database), 9999));
        setWindowTitle(QStringLiteral("增加外币币种..."));
    } else {
        setWindowTitle(QStringLiteral("修改外币币种..."));
    }
    CPosMemoryDlg::OnInitDialog();
    GetDlgItem(kCode)->setFocus();
    return true;
}

// With save true the controls are read into the members; with false the members are written to the
// controls.
void CCurrencyEditDlg::DoDataExchange(bool save) {
    ExchangeText(save, kCode, m_code);
    ExchangeText(save, kName, m_name);
    ExchangeText(save, kAccount, m_account);
}

// Checks run from the top field down and stop at the first refusal. Nothing is written until code,
// name and account have passed.
bool CCurrencyEditDlg::ValidateData() {
    const int code = LeadingInteger(m_code);
    if (m_code.trimmed().isEmpty() || code < 1 || code > 9999)
        return RefuseAt(kCode, QStringLiteral("币种代码不能小于1或大于9999，请重输！"),
                        MB_ICONEXCLAMATION, kCaption);
    // The code is stored with four digits, so 7 becomes "0007". Typing "7" or "0007" therefore
    // names the same currency.
    IntToZeroPaddedText(code, m_code, 4, true);
    ExchangeText(false, kCode, m_code);  // shown padded even when a later check fails
    if (m_name.isEmpty())
        return RefuseAt(kName, QStringLiteral("币名不能为空，请重输!"), MB_ICONEXCLAMATION,
                        kCaption);
    // The account is optional; an empty one skips the lookup.
    if (!m_account.isEmpty()) {
        if (m_database.HasTable(QStringLiteral("SUBT"))) {
            // Counts the account together with everything below it. Exactly 1 means that it exists
            // and has no sub-accounts; 0 means it is unknown, and an account with one sub-account
            // counts 2 and is refused.
            platform::db::PreparedStatement count(
                m_database, QStringLiteral("Select Count(*) From Subt Where Trim(KNO)=? or "
                                           "Trim(KNO) Like ?"));
            count.BindText(1, m_account);
            count.BindText(2, DescendantsPattern(m_account));
            if (!count.Step() || count.GetLong(0) != 1)
                return RefuseAt(kAccount,
                                QStringLiteral("汇兑损益科目不存在或非最低明细科目，请重输！"),
                                MB_ICONEXCLAMATION, kCaption);
        } else {
            // Without the Subt table there is nothing to check the account against, so it is
            // dropped and the currency is stored without one.
            m_account.clear();
        }
    }
    // Set before the save, because both the save and the read-back in IsCurrencyStored work from
    // m_result.
    m_result = ThreeTextRecord(m_code, m_name, m_account);
    int done = 0;
    // done stays 0 when the store refuses the code, which is reported below as a code already in
    // use.
    const auto save = [&] {
        done = m_mode == kAdd ? InsertCurrency(m_result, m_database)
                              : ModifyCurrency(m_oldCode, m_result, m_database);
    };
    const ui::ChangeOutcome outcome =
        ui::ChangeOrTellWhatIsStored(save, [&] { return IsCurrencyStored(); });
    if (!ui::IsStored(outcome)) return false;  // open for another try
    // An error can end the save before done is set although the row is there. Without this line
    // the user would be told that the code is taken.
    if (outcome == ui::ChangeOutcome::StoredDespiteError) done = 1;
    if (!done)
        return RefuseAt(
            kCode,
            QStringLiteral("代码为") + m_code + QStringLiteral("的外币已存在，重新指定代码！"), 0,
            kCaption);
    // The text for a modification quotes m_oldCode, so the log row has to be written before
    // m_oldCode moves on below.
    WriteLogRow(0, kCurrencyLogOperation,
                m_mode == kAdd
                    ? QStringLiteral("设置外币(") + m_code + QStringLiteral(")：") + m_name
                    : QStringLiteral("修改外币(") + m_oldCode + QStringLiteral(")为：") + m_code);
    // A further save from the same object must look for the row under its new code.
    if (m_mode == kModify) m_oldCode = m_code;
    return true;
}

// Name and account must both equal what was to be written. When a modification changes the code,
// say from 0001 to 0005, 0005 must hold the new values and 0001 must be gone; finding both means
// the change is not complete.
bool CCurrencyEditDlg::IsCurrencyStored() {
    QString name;
    QString account;
    if (!GetCurrencyInfo(m_result.m_code, name, account, m_database) || name != m_result.m_name ||
        account != m_result.m_third)
        return false;
    // A new code leaves no row under the old one.
    return m_mode == kAdd || m_oldCode == m_result.m_code ||
           !GetCurrencyInfo(m_oldCode, name, account, m_database);
}

// The record is copied into m_template, from which OnInitDialog fills the fields in modify mode.
// Add mode does not read it.
CRateEditDlg::CRateEditDlg(platform::db::Database& database, const QString& currencyCode,
                           const ExchangeRateRecord& rate, Mode mode, QWidget* parent)
    : CPosMemoryDlg(kTemplateId, parent),
      m_database(database),
      m_currency(currencyCode),
      m_template(rate),
      m_mode(mode) {
    m_nPlaceMode = 10;
    auto* year = ui::WithId(new CMaskedEdit(this), kYear);
    auto* month = ui::WithId(new CMaskedEdit(this), kMonth);
    auto* day = ui::WithId(new CMaskedEdit(this), kDay);
    auto* foreign = ui::WithId(new CMaskedEdit(this), kForeign);
    auto* home = ui::WithId(new CMaskedEdit(this), kHome);
    year->SetFilter(QStringLiteral("STRING DIGIT"), 4);
    month->SetFilter(QStringLiteral("STRING DIGIT"), 2);
    day->SetFilter(QStringLiteral("STRING DIGIT"), 2);
    for (CMaskedEdit* amount : {foreign, home}) {
        amount->SetFilter(QStringLiteral("NUMBER"), 12, 2);
        amount->setMaxLength(14);
        amount->setAlignment(Qt::AlignRight);
    }
    year->setFixedWidth(50);
    month->setFixedWidth(30);
    day->setFixedWidth(30);
    auto* date = ui::MakeDateRow(this, year, month, day);
    auto* fields = new QGridLayout;
    fields->addWidget(new QLabel(QStringLiteral("设置时间"), this), 0, 0);
    fields->addLayout(date, 0, 1);
    fields->addWidget(new QLabel(QStringLiteral("外币数"), this), 1, 0);
    fields->addWidget(foreign, 1, 1);
    fields->addWidget(new QLabel(QStringLiteral("本位币数"), this), 2, 0);
    fields->addWidget(home, 2, 1);
    auto* confirm = ui::WithId(new QPushButton(QStringLiteral("&S.确认"), this), kConfirm);
    auto* cancel = ui::WithId(new QPushButton(QStringLiteral("&X.取消"), this), IDCANCEL);
    LayOut(this, fields, confirm, cancel);
    connect(confirm, &QPushButton::clicked, this, [this] { OnOK(); });
}

// Add mode sets all five fields anew at each opening, so a reused object does not keep the amounts
// typed before. Modify mode takes them from m_template and remembers the date as the key of the
// row to replace.
bool CRateEditDlg::OnInitDialog() {
    if (m_mode == kAdd) {
        const QDate today = platform::io::Today();
        // The year comes from the session, month and day from the clock. Working in 2023 on 15
        // March 2024 proposes 2023-3-15. Without an application object the clock's year is used.
        const int year = AfxGetApp() ? AfxGetApp()->GetSession().GetYear() : today.year();
        m_year = QString::number(year);
        m_month = QString::number(today.month());
        m_day = QString::number(today.day());
        // The foreign amount starts at 100, so normally only the home amount for 100 units has to
        // be typed.
        m_foreign = QStringLiteral("100");
        m_home.clear();
        setWindowTitle(QStringLiteral("增加汇率..."));
    } else {
        // Dates are held as eight digits, year, month, day: "20240315" splits into "2024", "03"
        // and "15".
        m_year = m_template.m_date.mid(0, 4);
        m_month = m_template.m_date.mid(4, 2);
        m_day = m_template.m_date.mid(6, 2);
        m_oldDate = m_template.m_date;
        // The thousands commas are taken out so that the edit field holds a plain number.
        m_foreign = FormatNumber(m_template.m_foreign, 0, 2, 2).remove(u',');
        m_home = FormatNumber(m_template.m_home, 0, 2, 2).remove(u',');
        setWindowTitle(QStringLiteral("修改汇率..."));
    }
    CPosMemoryDlg::OnInitDialog();
    GetDlgItem(kYear)->setFocus();
    return true;
}

void CRateEditDlg::DoDataExchange(bool save) {
    ExchangeText(save, kYear, m_year);
    ExchangeText(save, kMonth, m_month);
    ExchangeText(save, kDay, m_day);
    ExchangeText(save, kForeign, m_foreign);
    ExchangeText(save, kHome, m_home);
}

// The date parts are checked in the order year, month, day, because the limit for the day depends
// on the other two.
bool CRateEditDlg::ValidateData() {
    const int year = LeadingInteger(m_year);
    const int month = LeadingInteger(m_month);
    const int day = LeadingInteger(m_day);
    if (year < 1990 || year > 9999)
        return RefuseAt(kYear, QStringLiteral("设置的年份不合理，输入一数!"), MB_ICONSTOP,
                        kCaption);
    if (month < 1 || month > 12)
        return RefuseAt(kMonth, QStringLiteral("设置的月份不合理，输入一数!"), MB_ICONSTOP,
                        kCaption);
    // The month is known to be 1 to 12 here. 29 February passes for 2024 and is refused for 2023,
    // which has 28 days in that month.
    if (day < 1 || day > DaysInMonth(year, month))
        return RefuseAt(kDay, QStringLiteral("设置的日期不合理，输入一数!"), MB_ICONSTOP, kCaption);
    const double foreign = TextToDouble(m_foreign);
    const double home = TextToDouble(m_home);
    // Zero and negative amounts are refused; both sides of a rate must be positive.
    if (foreign < 0.000001)
        return RefuseAt(kForeign, QStringLiteral("外币数不合理，输入一数!"), MB_ICONSTOP, kCaption);
    if (home < 0.000001)
        return RefuseAt(kHome, QStringLiteral("本位币数不合理，输入一数!"), MB_ICONSTOP, kCaption);
    // Zero padding keeps the fixed positions that OnInitDialog cuts apart: 2024, 3, 5 becomes
    // "20240305".
    m_result.m_date = QStringLiteral("%1%2%3")
                          .arg(year, 4, 10, QChar(u'0'))
                          .arg(month, 2, 10, QChar(u'0'))
                          .arg(day, 2, 10, QChar(u'0'));
    m_result.m_foreign = foreign;
    m_result.m_home = home;
    bool done = false;
    const auto save = [&] {
        if (m_mode == kAdd) {
            done = InsertExchangeRate(m_currency, m_result, m_database);
            return;
        }
        CExchangeRateArray rates;
        LoadExchangeRates(m_currency, rates, m_database);
        bool taken = false;
        // Looks for a row that already has the new date. In modify mode the row being changed may
        // be that row, so an unchanged date is let through below; any other match leaves done
        // false and leads to the refusal.
        for (const ExchangeRateRecord& rate : rates) taken |= rate.m_date == m_result.m_date;
        if (m_result.m_date == m_oldDate || !taken) {
            // Removing the old row and writing the new one go together or not at all.
            platform::db::Transaction transaction(m_database);
            // The old row goes first, since with an unchanged date the new row would otherwise
            // meet it under the same date. If the insert then fails, the transaction is not
            // committed and the old row stays.
            DeleteExchangeRate(m_currency, m_oldDate, m_database);
            done = InsertExchangeRate(m_currency, m_result, m_database);
            if (done) transaction.Commit();
        }
    };
    const ui::ChangeOutcome outcome =
        ui::ChangeOrTellWhatIsStored(save, [&] { return IsRateStored(); });
    if (!ui::IsStored(outcome)) return false;  // open for another try
    if (outcome == ui::ChangeOutcome::StoredDespiteError) done = true;
    if (!done)
        return RefuseAt(kYear, QStringLiteral("当前设置日期的汇率已存在，重新指定一个日期！"), 0,
                        kCaption);
    WriteLogRow(0, kCurrencyLogOperation,
                (m_mode == kAdd ? QStringLiteral("设置外币(") : QStringLiteral("修改外币(")) +
                    m_currency + QStringLiteral(")的汇率，时间：") + m_result.m_date);
    // The object can be opened again: the next run shows the stored values and replaces the row
    // under its new date.
    if (m_mode == kModify) {
        m_oldDate = m_result.m_date;
        m_template = m_result;
    }
    return true;
}

// Tells whether the new row is there with both amounts and, after a modification that moved the
// date, whether the old row is gone.
bool CRateEditDlg::IsRateStored() {
    CExchangeRateArray rates;
    // Amounts are compared as text with two decimals, since a typed double and one read back may
    // differ in their last bits: 712.5 and 712.50 both give "712.50".
    LoadExchangeRates(m_currency, rates, m_database);
    // The amounts as the rate rows keep them, two decimals.
    const auto cents = [](double value) { return QString::asprintf("%.2f", value); };
    bool stored = false;
    bool oldLeft = false;
    for (const ExchangeRateRecord& rate : rates) {
        // This test comes first, so when the date did not change the row counts as the new one and
        // not as a leftover.
        if (rate.m_date == m_result.m_date)
            stored = cents(rate.m_foreign) == cents(m_result.m_foreign) &&
                     cents(rate.m_home) == cents(m_result.m_home);
        else if (m_mode == kModify && rate.m_date == m_oldDate)
            oldLeft = true;
    }
    return stored && !oldLeft;
}
