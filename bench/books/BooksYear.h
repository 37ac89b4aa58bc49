#pragma once
// The year data file the books benchmarks read: `total` posted entry lines over 3,100 accounts
// (100 top-level accounts, 10 children each, 2 grandchildren per child; the lines go to the 2,000
// lowest-level accounts, one of them, the busiest, takes 8% of all lines), written by a bulk path
// that stores exactly the rows the voucher store writes (headers in CerDir, lines in P0, one
// opening row per account), vouchers of 2 to 16 lines (more above a million lines, so that a
// month keeps to four-digit voucher numbers) month by month, so that the index pages
// lie as the rows went in. The same file for the same number of lines.
//
//   auto db = CreateBooksYear(dir + "/2007.kvd", 1000000);
//   BookRow(QStringLiteral("P0")).QueryDetail(false, false, BooksYear::Busiest(), ...);

#include <QString>
#include <memory>

namespace platform::db {
class Database;
}

namespace BooksYear {
QString Top(int i);
QString Child(int i, int c);
QString Leaf(int i, int c, int g);
// The lowest-level account with 8% of the lines.
inline QString Busiest() {
    return Leaf(0, 0, 0);
}
}  // namespace BooksYear

// Creates the file with the ledger's tables and the year's months and writes the lines; the
// connection stays open.
std::unique_ptr<platform::db::Database> CreateBooksYear(const QString& path, int total);
// Writes the chart, the opening rows and the lines into a year file that has the ledger's tables
// and no accounts or vouchers yet (one the application made, for a benchmark that logs in).
void FillBooksYear(platform::db::Database& db, int total);
