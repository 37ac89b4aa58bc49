#pragma once
// The foreign currencies of a year data file (WBT: code "0001".."9999", name, exchange gain/loss
// account) and their exchange rates by date (WBR: MY1 foreign units are worth MY2 home units from
// the date T on). Both ledgers share them; an account is a currency account when its FZ is "2",
// its currency code then stands in FZN.
//
//   ThreeTextRecord currency("0001", "美元", "5503");
//   if (!InsertCurrency(currency, db)) ...          // the code is taken
//   InsertExchangeRate("0001", {"20070101", 100, 800}, db);
//   GetAccountExchangeRate("20070228", "1002-1", db, 1);   // 8.0
//
// The operations keep no state and show no messages: a refusal is a 0 result and leaves the
// tables as they were; engine errors reach the caller as platform::db::DbException. Every value
// from a user, a file or the clipboard is bound, never pasted into the SQL text. A rename or a
// delete carries the currency's rates and the accounts that name it in the same transaction, so
// no interruption leaves rates or accounts under a code that no longer exists.

#include <QString>
#include <vector>

#include "core/data/ThreeTextRecord.h"

namespace platform::db {
class Database;
}

using CThreeTextArray = std::vector<ThreeTextRecord>;

// One rate row of a currency, without the currency's code.
struct ExchangeRateRecord {
    QString m_date;        // yyyymmdd, the first day the rate applies
    double m_foreign = 0;  // MY1
    double m_home = 0;     // MY2

    void Clear() { *this = ExchangeRateRecord(); }
    // Same date and both amounts within 0.00001.
    bool Equals(const ExchangeRateRecord& other) const;
    // Home units per foreign unit; 0 when the foreign units are 0.
    double Rate() const { return m_foreign == 0 ? 0.0 : m_home / m_foreign; }
};

using CExchangeRateArray = std::vector<ExchangeRateRecord>;

// Appends every currency in code order (the array is not emptied first); the number read.
int LoadCurrencies(CThreeTextArray& currencies, platform::db::Database& database);
// Empties both outputs, then reads the currency; FALSE when there is none.
bool GetCurrencyInfo(const QString& code, QString& name, QString& account,
                     platform::db::Database& database);
// The position of the first currency with exactly this code; 0 when none has it.
int FindCurrencyIndex(const QString& code, const CThreeTextArray& currencies);
// 1 for an empty table, else the largest code plus 1 (gaps are not reused).
int NextCurrencyCode(platform::db::Database& database);
// 1 inserted; 0 when the code is already used (nothing written).
int InsertCurrency(const ThreeTextRecord& currency, platform::db::Database& database);
// Rewrites the currency `oldCode` with the new code, name and account; a new code also moves the
// rates and the FZN of the accounts of both charts. 1 done; 0 when the new code is another
// currency's (nothing changed).
int ModifyCurrency(const QString& oldCode, const ThreeTextRecord& currency,
                   platform::db::Database& database);
// Deletes the currency with its rates; 0 (nothing changed) while an account of either chart
// names it.
int DeleteCurrency(const QString& code, platform::db::Database& database);
// Copies code, name and account (no rates) from the source file; a code the target has already
// is left alone.
void CopyCurrency(const QString& code, platform::db::Database& target,
                  platform::db::Database& source);
// Appends the currency's rates in date order; 0 at once for an empty code.
int LoadExchangeRates(const QString& code, CExchangeRateArray& rates,
                      platform::db::Database& database);
// Stores both amounts rounded to two decimals. 1 inserted; 0 when the currency has a rate at
// that date already (nothing written).
int InsertExchangeRate(const QString& code, const ExchangeRateRecord& rate,
                       platform::db::Database& database);
void DeleteExchangeRate(const QString& code, const QString& date, platform::db::Database& database);
// The position of the first rate with exactly this date; 0 when none has it.
int FindExchangeRateIndex(const QString& date, const CExchangeRateArray& rates);
// The rate of a foreign-currency account at a date: the currency's latest rate dated on or
// before it. 0 for a missing or non-currency account, a date before the first rate and a rate
// row with no foreign units. A non-zero flag reads the general ledger's chart, 0 the
// single-entry chart.
double GetAccountExchangeRate(const QString& date, const QString& account,
                              platform::db::Database& database, int ledgerFlag);
