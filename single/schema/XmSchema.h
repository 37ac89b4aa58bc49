#pragma once
// The single-entry ledger's tables in a year data file: the chart XM (the columns of SUBT) and
// the entry rows PX (the columns of P0), made in a file without them and brought up to date in
// a file of an older layout. Runs on every open of a year data file; a current file passes
// through without a single statement.
//
//   CreateSingleEntryTables(db);   // from CXmDataType::CreateTables
//
// Each upgrade step (the operator column with its fill-in; the LY and bz columns of PX with the
// K0, K1 and DW columns of XM; the table PXWD of the open items carried from the year before)
// runs in one transaction: a step that fails half-way leaves the file as before it, so the next
// open, which tests only the step's first column (or its table), runs all of it again. Engine
// errors reach the caller as platform::db::DbException.
//
// In PX, CER is the reconciliation mark ("0" recorded by the unit only, "1" by the other side
// only, "2" by both, blank for an opening row); rows marked "1" are stored with MK "0" and count
// in no balance of the unit. The items a year end leaves open live on in the next year's PXWD,
// outside PX (single/carried/CarriedItems.h).

#include <QString>

namespace platform::db {
class Database;
}

void CreateSingleEntryTables(platform::db::Database& database);

// Whether business month `month` may start on newDate instead of oldDate: an empty text when it
// may, else the refusal for the caller to show (an entry row lies between the two dates, both
// included).
QString SingleEntryPeriodDatesRefusal(platform::db::Database& database, const QString& newDate,
                                      const QString& oldDate);
// A new start of business month 1 re-dates every opening row; other months change nothing.
void ChangeSingleEntryPeriodDates(platform::db::Database& database, int month,
                                  const QString& newDate);
