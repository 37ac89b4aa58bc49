#pragma once
// The books' questions answered by plain SQLite, for the benchmark to set beside the program's own
// code: statements prepared once with their values bound, in SQLite's own dialect, each with the
// best index the year file has for it, building the same output the program builds (the table's
// rows with their code, name and six sums; the account book's rows with their six texts and
// amounts, month totals and year-to-date rows included). It runs on the program's connection, so
// that both sides read through the same page cache and the layer's collation.

#include <QString>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

// One row of the balances and turnover table: debit, debit quantity, credit, credit quantity,
// balance and balance quantity, as BookRow::QueryAccountSums sums them.
struct TableRow {
    QString code;
    QString name;
    double sums[6] = {};
};

// One row of an amount book.
struct PlainBookRow {
    QString year, month, day, voucherNo, memo, operatorNo;
    double debit = 0, credit = 0, balance = 0;
};

class PlainBooks {
public:
    explicit PlainBooks(sqlite3* handle);
    ~PlainBooks();
    PlainBooks(const PlainBooks&) = delete;
    PlainBooks& operator=(const PlainBooks&) = delete;

    // The whole chart depth first with indented names, or the top level; sums of reviewed lines
    // from start to end ("yyyymmdd"), each account with its descendants.
    std::vector<TableRow> Table(bool allLevels, const char* start, const char* end);
    // The top level rolled up in SQL: grouped by the top-level code, or (ranges) summed over
    // each top-level account's range of codes in the covering index.
    std::vector<TableRow> TopLevel(bool ranges, const char* start, const char* end);
    // The detail book of the account and its sub-accounts over the whole year.
    std::vector<PlainBookRow> Detail(const QString& code);

    // The statements' texts, for printing their plans.
    static const char* const kStatements[];

private:
    sqlite3* handle_;
    sqlite3_stmt* chart_ = nullptr;
    sqlite3_stmt* topLevel_ = nullptr;
    sqlite3_stmt* sums_ = nullptr;
    sqlite3_stmt* months_ = nullptr;
    sqlite3_stmt* opening_ = nullptr;
    sqlite3_stmt* entries_ = nullptr;
    sqlite3_stmt* levelGrouped_ = nullptr;
    sqlite3_stmt* levelRanges_ = nullptr;
};
