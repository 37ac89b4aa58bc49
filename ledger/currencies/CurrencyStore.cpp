/*
 * Reads and writes the currency table Wbt and the rate table Wbr with prepared statements. Inserts
 * and renames write first, then count the rows under the resulting key and commit only when there
 * is no second one; an early return leaves the transaction uncommitted. Renames and deletes also
 * involve the FZN column of the charts the file has. GetAccountExchangeRate links the tables,
 * going from an account to its currency code and from there to the latest applicable rate.
 */
#include "ledger/currencies/CurrencyStore.h"

#include <QStringList>
#include <cmath>

#include "ledger/accounts/ZwSubt.h"
#include "platform/db/Database.h"
#include "platform/db/PreparedStatement.h"
#include "platform/db/Transaction.h"

using platform::db::Database;
using platform::db::PreparedStatement;

namespace {

// Binds the second value only if the statement has a second placeholder, so the same helper counts
// by code alone or by code and date.
qint32 CountWithCode(Database& database, const QString& sql, const QString& code,
                     const QString& second = {}) {
    PreparedStatement count(database, sql);
    count.BindText(1, code);
    if (count.ParameterCount() > 1) count.BindText(2, second);
    return count.Step() ? count.GetLong(0) : 0;
}

// The charts that may name a currency in FZN, those present in this file.
QStringList ChartTables(Database& database) {
    // Statements are built by joining these table names into the SQL text, which a bound value
    // cannot do; they come only from this fixed list. A chart the file lacks is left out, since a
    // statement on it would fail.
    QStringList tables;
    for (const QString& table : {QStringLiteral("Subt"), QStringLiteral("XM")})
        if (database.HasTable(table)) tables << table;
    return tables;
}

// The amount as the rate rows keep it: two decimals, rounded as "%.2f" rounds.
double RoundedToCents(double value) {
    // The detour through text fixes the value to what two printed decimals show: 6.8349 becomes
    // 6.83.
    return QString::asprintf("%.2f", value).toDouble();
}

}  // namespace

bool ExchangeRateRecord::Equals(const ExchangeRateRecord& other) const {
    return m_date == other.m_date && std::fabs(m_foreign - other.m_foreign) < 0.00001 &&
           std::fabs(m_home - other.m_home) < 0.00001;
}

int LoadCurrencies(CThreeTextArray& currencies, Database& database) {
    PreparedStatement query(
        database, QStringLiteral("Select Trim(WNO),Trim(NA),Trim(HO) From Wbt Order By WNO"));
    int read = 0;
    for (; query.Step(); ++read)
        currencies.emplace_back(query.GetText(0), query.GetText(1), query.GetText(2));
    return read;
}

bool GetCurrencyInfo(const QString& code, QString& name, QString& account, Database& database) {
    name.clear();
    account.clear();
    PreparedStatement query(database,
                            QStringLiteral("Select Trim(NA),Trim(HO) From Wbt Where WNO=?"));
    query.BindText(1, code);
    if (!query.Step()) return false;
    name = query.GetText(0);
    account = query.GetText(1);
    return true;
}

int FindCurrencyIndex(const QString& code, const CThreeTextArray& currencies) {
    // A 0 can mean the first position or no match, so a caller that must tell them apart has to
    // compare the code itself.
    for (size_t i = 0; i < currencies.size(); ++i)
        if (currencies[i].m_code == code) return int(i);
    return 0;
}

int NextCurrencyCode(Database& database) {
    PreparedStatement count(database, QStringLiteral("Select Count(*) From Wbt"));
    // The maximum of an empty table is Null, not a number, so the count is asked first.
    if (!count.Step() || count.GetLong(0) == 0) return 1;
    // Val makes the comparison numeric; as text, "9" would rank above "10". Codes 0001 and 0007
    // give 8, a plain number without leading zeros.
    PreparedStatement largest(database, QStringLiteral("Select Max(Val(WNO)) From Wbt"));
    return largest.Step() ? int(largest.GetDouble(0)) + 1 : 1;
}

int InsertCurrency(const ThreeTextRecord& currency, Database& database) {
    platform::db::Transaction transaction(database);
    PreparedStatement insert(database, QStringLiteral("Insert Into Wbt(WNO,NA,HO) Values(?,?,?)"));
    insert.BindText(1, currency.m_code);
    insert.BindText(2, currency.m_name);
    insert.BindText(3, currency.m_third);
    insert.Execute();
    // Nothing in the table keeps codes unique: the rows counted after the write decide.
    if (CountWithCode(database, QStringLiteral("Select Count(*) From Wbt Where WNO=?"),
                      currency.m_code) >= 2)
        return 0;
    transaction.Commit();
    return 1;
}

int ModifyCurrency(const QString& oldCode, const ThreeTextRecord& currency, Database& database) {
    platform::db::Transaction transaction(database);
    PreparedStatement update(database,
                             QStringLiteral("Update Wbt Set WNO=?,NA=?,HO=? Where WNO=?"));
    update.BindText(1, currency.m_code);
    update.BindText(2, currency.m_name);
    update.BindText(3, currency.m_third);
    update.BindText(4, oldCode);
    update.Execute();
    // The rewritten row counts as one itself, so only a second row shows that another currency has
    // the code. Keeping the old code therefore passes.
    if (CountWithCode(database, QStringLiteral("Select Count(*) From Wbt Where WNO=?"),
                      currency.m_code) > 1)
        return 0;
    if (currency.m_code != oldCode) {
        // The rates and the accounts follow the code inside the same transaction.
        QStringList statements = {QStringLiteral("Update Wbr Set WNO=? Where WNO=?")};
        for (const QString& table : ChartTables(database))
            statements << "Update " + table + " Set FZN=? Where FZN=?";
        for (const QString& sql : statements) {
            // The new code is bound first and the old one second, so every statement in the list
            // must keep its placeholders in that order.
            PreparedStatement move(database, sql);
            move.BindText(1, currency.m_code);
            move.BindText(2, oldCode);
            move.Execute();
        }
    }
    transaction.Commit();
    return 1;
}

int DeleteCurrency(const QString& code, Database& database) {
    platform::db::Transaction transaction(database);
    // All charts are checked before the first delete, so a refusal comes before anything is
    // written.
    for (const QString& table : ChartTables(database))
        if (CountWithCode(database, "Select Count(*) From " + table + " Where FZN=?", code) > 0)
            return 0;
    for (const QString& sql : {QStringLiteral("Delete From Wbt Where WNO=?"),
                               QStringLiteral("Delete From Wbr Where WNO=?")}) {
        PreparedStatement remove(database, sql);
        remove.BindText(1, code);
        remove.Execute();
    }
    transaction.Commit();
    return 1;
}

void CopyCurrency(const QString& code, Database& target, Database& source) {
    QString name;
    QString account;
    // InsertCurrency's result is dropped here: a caller that needs to know whether the currency
    // arrived has to look it up in the target afterwards.
    if (!GetCurrencyInfo(code, name, account, source)) return;
    InsertCurrency(ThreeTextRecord(code, name, account), target);
}

int LoadExchangeRates(const QString& code, CExchangeRateArray& rates, Database& database) {
    if (code.isEmpty()) return 0;
    // Dates are yyyymmdd texts, so sorting them as text is also sorting them by time.
    PreparedStatement query(
        database, QStringLiteral("Select Trim(T),MY1,MY2 From Wbr Where WNO=? Order By T"));
    query.BindText(1, code);
    int read = 0;
    for (; query.Step(); ++read)
        rates.push_back({query.GetText(0), query.GetDouble(1), query.GetDouble(2)});
    return read;
}

int InsertExchangeRate(const QString& code, const ExchangeRateRecord& rate, Database& database) {
    platform::db::Transaction transaction(database);
    PreparedStatement insert(database,
                             QStringLiteral("Insert Into Wbr(WNO,T,MY1,MY2) Values(?,?,?,?)"));
    insert.BindText(1, code);
    insert.BindText(2, rate.m_date);
    insert.BindDouble(3, RoundedToCents(rate.m_foreign));
    insert.BindDouble(4, RoundedToCents(rate.m_home));
    insert.Execute();
    // The key of a rate is code and date together; a second row for the pair means the date
    // already had a rate.
    if (CountWithCode(database, QStringLiteral("Select Count(*) From Wbr Where WNO=? And T=?"),
                      code, rate.m_date) >= 2)
        return 0;
    transaction.Commit();
    return 1;
}

void DeleteExchangeRate(const QString& code, const QString& date, Database& database) {
    PreparedStatement remove(database, QStringLiteral("Delete From Wbr Where WNO=? And T=?"));
    remove.BindText(1, code);
    remove.BindText(2, date);
    remove.Execute();
}

int FindExchangeRateIndex(const QString& date, const CExchangeRateArray& rates) {
    for (size_t i = 0; i < rates.size(); ++i)
        if (rates[i].m_date == date) return int(i);
    return 0;
}

double GetAccountExchangeRate(const QString& date, const QString& account, Database& database,
                              int ledgerFlag) {
    if (account.isEmpty()) return 0;
    CZwSubt record(ledgerFlag);
    if (!database.HasTable(record.ChartTable())) return 0;
    record.SetCode(account);
    if (record.LoadFirst(database, CQvData::kWhereKey, false) == 0) return 0;
    if (record.Text(CZwSubt::kFz) != "2") return 0;
    const QString currency = record.Text(CZwSubt::kFzn);

    // An aggregate query returns a row even when nothing matches, so the count tells a date before
    // the first rate. With rates at 20070101 and 20070301, the date 20070228 finds 20070101.
    PreparedStatement latest(
        database, QStringLiteral("Select Rtrim(Max(T)),Count(*) From Wbr Where WNO=? And T<=?"));
    latest.BindText(1, currency);
    latest.BindText(2, date);
    if (!latest.Step() || latest.GetLong(1) == 0) return 0;
    const QString rateDate = latest.GetText(0);

    // Reads the row of the date just found; 100 foreign for 800 home units gives 8, and iif avoids
    // dividing by zero foreign units.
    PreparedStatement rate(
        database, QStringLiteral("Select iif(My1=0,0,My2/My1) From Wbr Where WNO=? And T=?"));
    rate.BindText(1, currency);
    rate.BindText(2, rateDate);
    return rate.Step() ? rate.GetDouble(0) : 0;
}
