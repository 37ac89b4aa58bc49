#pragma once
// The cash and bank accounts of the business data file (table MoneyDir: a four-digit code, a
// name and a third text) and the operations the account list runs on them. Every statement runs
// on the business data file's database; user texts reach the SQL with their quotes doubled.

#include <QList>
#include <QString>

#include "core/data/ThreeTextRecord.h"

namespace platform::db {
class Database;
}

// A cash account is a ThreeTextRecord whose third text is the unused MNo.
using ThreeTextRecordArray = QList<ThreeTextRecord>;

// Appends every account by code (then MNo); returns their number.
int LoadCashAccounts(ThreeTextRecordArray& records, platform::db::Database& database);
// The index of the first record of the code; 0 when none.
int FindCashAccount(const QString& code, const ThreeTextRecordArray& records);
// "1" for an empty table, else the highest numeric code plus one, never past "9999".
QString NextCashAccountCode(platform::db::Database& database);
// False (nothing written) when the code existed already.
bool InsertCashAccount(const QString& code, const QString& name, const QString& third,
                       platform::db::Database& database);
// Rewrites the account; a changed code follows into the settlement lines (MoneySheet) in the
// same transaction. False (nothing written) when the new code belongs to another account.
bool UpdateCashAccount(const QString& oldCode, const QString& code, const QString& name,
                       const QString& third, platform::db::Database& database);
// False while settlement lines use the account.
bool DeleteCashAccount(const QString& code, platform::db::Database& database);
