#pragma once
// The books' questions answered by the program's own code, in the form the benchmarks set beside
// plain SQLite (PlainBooks.h): the balances and turnover table as its document computes it, and
// the detail book of an account over the whole year.

#include <vector>

#include "bench/books/PlainBooks.h"

namespace platform::db {
class Database;
}

class BookRowArray;

// The listed accounts (the whole chart, or the top level) with their codes, names and six sums
// of reviewed lines from start to end ("yyyymmdd").
std::vector<TableRow> ProgramTable(platform::db::Database& db, bool allLevels, const char* start,
                                   const char* end);
// The detail book of the account and its sub-accounts, months 01 to 12, appended to rows.
void ProgramDetail(platform::db::Database& db, const QString& code, BookRowArray& rows);
