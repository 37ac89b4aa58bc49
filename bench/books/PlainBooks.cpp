/*
 * Answers the questions of the account books with hand-written SQL straight on SQLite: sums for
 * the accounts of the chart, the top level rolled up inside SQL in two ways, and one account's
 * detail book with running balance and totals. The statements are prepared once on construction,
 * and each question binds, steps and resets them, so a statement serves one question at a time.
 * The table rolls sums up the account tree in C++, while the detail book makes its total rows as
 * the month changes in the sorted entries.
 */
#include "bench/books/PlainBooks.h"

#include <sqlite3.h>

#include <QDate>
#include <QHash>
#include <array>
#include <cstdio>
#include <cstdlib>

namespace {

// Indexes into kStatements, so a statement added or moved there needs the same change here.
enum { kChart, kTopLevel, kSums, kMonths, kOpening, kEntries, kLevelGrouped, kLevelRanges };

// The account and its subtree: the code itself or a code between "code-" and "code.".
#define ACCOUNT_AND_SUBTREE "(KNO=?1 OR (KNO>=?2 AND KNO<?3))"

// The six sums of the table over the lines of P0 as P.
#define SIX_SUMS                                                           \
    "SUM(CASE WHEN P.F>0 AND P.T>=?1 AND P.CER<>'' THEN P.MY ELSE 0 END)," \
    "SUM(CASE WHEN P.F>0 AND P.T>=?1 AND P.CER<>'' THEN P.NU ELSE 0 END)," \
    "SUM(CASE WHEN P.F<0 AND P.T>=?1 AND P.CER<>'' THEN P.MY ELSE 0 END)," \
    "SUM(CASE WHEN P.F<0 AND P.T>=?1 AND P.CER<>'' THEN P.NU ELSE 0 END)," \
    "SUM(P.F*P.MY),SUM(P.F*P.NU)"

// Ends the program with the SQL on stderr when it does not compile, for example for a missing
// table, so callers get a usable statement or do not return.
sqlite3_stmt* Prepare(sqlite3* handle, const char* sql) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(handle, sql, -1, &statement, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "plain side: %s: %s\n", sqlite3_errmsg(handle), sql);
        std::exit(2);
    }
    return statement;
}

// A NULL column comes back as a null pointer with 0 bytes and gives an empty string.
QString Text(sqlite3_stmt* statement, int column) {
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, column)),
                             sqlite3_column_bytes(statement, column));
}

// "-" and "." are neighbours in ASCII, so the range from "1001-01-" up to "1001-01." takes in
// 1001-01-02 but not 1001-010. SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed
// because the arrays die on return, before the statement is stepped.
void BindSubtree(sqlite3_stmt* statement, const QString& code) {
    const QByteArray a = code.toUtf8(), b = (code + u'-').toUtf8(), c = (code + u'.').toUtf8();
    sqlite3_bind_text(statement, 1, a.constData(), int(a.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(statement, 2, b.constData(), int(b.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(statement, 3, c.constData(), int(c.size()), SQLITE_TRANSIENT);
}

void SetDate(PlainBookRow& row, const QString& date) {
    row.year = date.left(4);
    row.month = date.mid(4, 2);
    row.day = date.mid(6, 2);
}

}  // namespace

// In the same order as the enum. In the sums, ?1 limits only the debit and credit columns, while
// ?2 limits all: for February, a January debit of 100 counts in SUM(F*MY) alone. F carries the
// sign, so debit balances are positive. The opening query has no GROUP BY and therefore yields a
// row even without lines; its count(*) tells the cases apart.
const char* const PlainBooks::kStatements[] = {
    "SELECT KNO,NA,FZ FROM SUBT ORDER BY KNO",
    "SELECT KNO,NA,FZ FROM SUBT WHERE CLAS=1 ORDER BY KNO",
    "SELECT KNO,SUM(CASE WHEN F>0 AND T>=?1 AND CER<>'' THEN MY ELSE 0 END),"
    "SUM(CASE WHEN F>0 AND T>=?1 AND CER<>'' THEN NU ELSE 0 END),"
    "SUM(CASE WHEN F<0 AND T>=?1 AND CER<>'' THEN MY ELSE 0 END),"
    "SUM(CASE WHEN F<0 AND T>=?1 AND CER<>'' THEN NU ELSE 0 END),SUM(F*MY),SUM(F*NU) "
    "FROM P0 WHERE T<=?2 AND MK='4' GROUP BY KNO",
    "SELECT CSVAL FROM SysCsTab WHERE CS=4 ORDER BY CSN",
    "SELECT max(rtrim(MRY)),max(OPNO),SUM(CASE WHEN F>0 AND CER<>'' THEN MY ELSE 0 END),"
    "SUM(CASE WHEN F<0 AND CER<>'' THEN MY ELSE 0 END),SUM(F*MY),count(*) FROM P0 "
    "WHERE " ACCOUNT_AND_SUBTREE " AND MK='4' AND (TT<'01' OR CER='' OR CER IS NULL)",
    "SELECT T,trim(CER),rtrim(MRY),F,MY,TT,OPNO FROM P0 WHERE " ACCOUNT_AND_SUBTREE
    " AND MK='4' AND CER<>'' AND TT>='01' AND TT<='12' ORDER BY T,CER,RN",
    // The top level rolled up in SQL: the lines grouped by their top-level code (the leading
    // digits of KNO, the part before its first "-"), beside the chart's top-level rows.
    "SELECT S.KNO,S.NA,S.FZ,G.* FROM SUBT S LEFT JOIN (SELECT "
    "substr(P.KNO,1,length(P.KNO)-length(ltrim(P.KNO,'0123456789'))) AS K," SIX_SUMS
    " FROM P0 P WHERE P.T<=?2 AND P.MK='4' GROUP BY K) G ON G.K=S.KNO WHERE S.CLAS=1 "
    "ORDER BY S.KNO",
    // The same through the covering index: each top-level account reads the range of its own
    // code and its descendants' ("c" up to "c."; codes are digits and "-").
    "SELECT S.KNO,S.NA,S.FZ,S.KNO," SIX_SUMS
    " FROM SUBT S LEFT JOIN P0 P ON P.KNO>=S.KNO AND P.KNO<S.KNO||'.' AND P.T<=?2 AND "
    "P.MK='4' WHERE S.CLAS=1 GROUP BY S.KNO ORDER BY S.KNO",
    nullptr};

// The tables must exist already. The handle is not closed here, and it has to stay open until the
// destructor has finalized the statements.
PlainBooks::PlainBooks(sqlite3* handle)
    : handle_(handle),
      chart_(Prepare(handle, kStatements[kChart])),
      topLevel_(Prepare(handle, kStatements[kTopLevel])),
      sums_(Prepare(handle, kStatements[kSums])),
      months_(Prepare(handle, kStatements[kMonths])),
      opening_(Prepare(handle, kStatements[kOpening])),
      entries_(Prepare(handle, kStatements[kEntries])),
      levelGrouped_(Prepare(handle, kStatements[kLevelGrouped])),
      levelRanges_(Prepare(handle, kStatements[kLevelRanges])) {}

PlainBooks::~PlainBooks() {
    for (sqlite3_stmt* statement :
         {chart_, topLevel_, sums_, months_, opening_, entries_, levelGrouped_, levelRanges_})
        sqlite3_finalize(statement);
}

// Reads the chart into rows first, then adds the sums of each account that has lines to its own
// row and to those of its ancestors. Accounts without lines keep their row.
std::vector<TableRow> PlainBooks::Table(bool allLevels, const char* start, const char* end) {
    std::vector<TableRow> rows;
    QHash<QString, int> byCode;
    std::vector<bool> withQuantity;
    sqlite3_stmt* chart = allLevels ? chart_ : topLevel_;
    while (sqlite3_step(chart) == SQLITE_ROW) {
        TableRow row;
        row.code = Text(chart, 0);
        // Two spaces of indent for each level below the top: 1001-01-02 gets four.
        row.name = QString(2 * int(row.code.count(u'-')), u' ') + Text(chart, 1);
        // An index, not a pointer, because `rows` may move its elements as it grows.
        byCode.insert(row.code, int(rows.size()));
        withQuantity.push_back(sqlite3_column_int(chart, 2) != 0);
        rows.push_back(std::move(row));
    }
    sqlite3_reset(chart);

    // SQLITE_STATIC makes no copy, so both strings must stay valid until the stepping below is
    // done.
    sqlite3_bind_text(sums_, 1, start, -1, SQLITE_STATIC);
    sqlite3_bind_text(sums_, 2, end, -1, SQLITE_STATIC);
    while (sqlite3_step(sums_) == SQLITE_ROW) {
        const QString code = Text(sums_, 0);
        double values[6];
        for (int j = 0; j < 6; ++j) values[j] = sqlite3_column_double(sums_, j + 1);
        // Cuts the code at its last "-" each time round: 1001-01-02, then 1001-01, then 1001,
        // where lastIndexOf returns -1 and the loop ends.
        for (qsizetype cut = code.size(); cut > 0; cut = code.lastIndexOf(u'-', cut - 1)) {
            const auto it = byCode.constFind(code.left(cut));
            // Goes on to the next shorter code instead of stopping: with only the top level in the
            // table, the lower codes are not found but their ancestor is.
            if (it == byCode.constEnd()) continue;
            TableRow& row = rows[size_t(it.value())];
            // Odd positions hold quantities, added only where the receiving account's own FZ is
            // set; amounts are added regardless.
            for (int j = 0; j < 6; ++j)
                if (j % 2 == 0 || withQuantity[size_t(it.value())]) row.sums[j] += values[j];
        }
    }
    sqlite3_reset(sums_);
    return rows;
}

// Both statements return the same columns, so one loop reads either. Their left joins keep
// top-level accounts without lines, whose NULL sums read as 0.
std::vector<TableRow> PlainBooks::TopLevel(bool ranges, const char* start, const char* end) {
    std::vector<TableRow> rows;
    sqlite3_stmt* statement = ranges ? levelRanges_ : levelGrouped_;
    sqlite3_bind_text(statement, 1, start, -1, SQLITE_STATIC);
    sqlite3_bind_text(statement, 2, end, -1, SQLITE_STATIC);
    while (sqlite3_step(statement) == SQLITE_ROW) {
        TableRow row;
        row.code = Text(statement, 0);
        row.name = Text(statement, 1);
        const bool withQuantity = sqlite3_column_int(statement, 2) != 0;
        // Sums start at column 4, because column 3 holds the group's code in one statement and a
        // repeated S.KNO in its place in the other.
        for (int j = 0; j < 6; ++j)
            if (j % 2 == 0 || withQuantity) row.sums[j] = sqlite3_column_double(statement, 4 + j);
        rows.push_back(std::move(row));
    }
    sqlite3_reset(statement);
    return rows;
}

// Builds the book in order: the opening row if there is one, then the entries with their running
// balance, and total rows after the months that have entries.
std::vector<PlainBookRow> PlainBooks::Detail(const QString& code) {
    // The first and last day of every business month.
    std::array<QString, 13> starts;
    for (size_t n = 0; n < starts.size() && sqlite3_step(months_) == SQLITE_ROW; ++n)
        starts[n] = Text(months_, 0).trimmed();
    // The loop above may stop on a row after 13 values, so the statement has to be rewound for the
    // next call.
    sqlite3_reset(months_);
    // Months 1 to 11 end the day before the next one starts: for January, starts[1] of 20070201
    // gives 20070131. The thirteenth value is itself the last day of December.
    const auto lastDay = [&starts](int month) {
        if (month == 12) return starts[12];
        return QDate::fromString(starts[size_t(month)], QStringLiteral("yyyyMMdd"))
            .addDays(-1)
            .toString(QStringLiteral("yyyyMMdd"));
    };

    std::vector<PlainBookRow> rows;
    PlainBookRow yearTotal;
    double balance = 0;
    BindSubtree(opening_, code);
    if (sqlite3_step(opening_) == SQLITE_ROW && sqlite3_column_int(opening_, 5) > 0) {
        PlainBookRow row;
        SetDate(row, starts[0]);
        // One opening line shows its own memo and operator. Several, as for a parent account with
        // two leaves, are merged under a summary memo, since no single line's texts fit.
        if (sqlite3_column_int(opening_, 5) == 1) {
            row.memo = Text(opening_, 0);
            row.operatorNo = Text(opening_, 1);
        } else {
            row.memo = QStringLiteral("期 初 余 额 汇 总");
        }
        row.debit = sqlite3_column_double(opening_, 2);
        row.credit = sqlite3_column_double(opening_, 3);
        row.balance = balance = sqlite3_column_double(opening_, 4);
        // The year's totals start from the opening figures. The copy has to come before the move
        // below empties the row.
        yearTotal = row;
        rows.push_back(std::move(row));
    }
    sqlite3_reset(opening_);

    BindSubtree(entries_, code);
    // `taken` counts the entries of the current month, `closed` the months already finished.
    int month = 0, taken = 0, closed = 0;
    double monthDebit = 0, monthCredit = 0;
    // The month's total is shown from two entries on, the year's from the second month with
    // entries on. With three entries in January and one in March, January gets only a month total
    // and March only a year total. The year's sums grow even when no row is shown.
    const auto closeMonth = [&] {
        const QString last = lastDay(month);
        PlainBookRow total;
        SetDate(total, last);
        total.memo = QStringLiteral("  本 月 合 计");
        total.debit = monthDebit;
        total.credit = monthCredit;
        total.balance = balance;
        if (taken >= 2) rows.push_back(total);
        yearTotal.debit += monthDebit;
        yearTotal.credit += monthCredit;
        yearTotal.balance = balance;
        yearTotal.voucherNo.clear();
        // The operator came along with the copy of the opening row and does not belong on a total.
        yearTotal.operatorNo.clear();
        SetDate(yearTotal, last);
        yearTotal.memo = QStringLiteral("  本 年 累 计");
        if (closed > 0) rows.push_back(yearTotal);
        monthDebit = monthCredit = 0;
        taken = 0;
        ++closed;
    };
    while (sqlite3_step(entries_) == SQLITE_ROW) {
        const char* tt = reinterpret_cast<const char*>(sqlite3_column_text(entries_, 5));
        const int entryMonth = (tt[0] - '0') * 10 + (tt[1] - '0');
        // Must run before `month` changes, because closeMonth takes its date from it. The grouping
        // relies on the entries of one TT following each other in date order.
        if (entryMonth != month && taken > 0) closeMonth();
        month = entryMonth;
        PlainBookRow row;
        const char* t = reinterpret_cast<const char*>(sqlite3_column_text(entries_, 0));
        row.year = QString::fromLatin1(t, 4);
        row.month = QString::fromLatin1(t + 4, 2);
        row.day = QString::fromLatin1(t + 6, 2);
        row.voucherNo = Text(entries_, 1);
        row.memo = Text(entries_, 2);
        row.operatorNo = Text(entries_, 6);
        const double amount = sqlite3_column_double(entries_, 4);
        if (sqlite3_column_int(entries_, 3) > 0)
            row.debit = amount;
        else
            row.credit = amount;
        // Carries on from the opening balance; a credit balance is negative.
        balance += row.debit - row.credit;
        row.balance = balance;
        monthDebit += row.debit;
        monthCredit += row.credit;
        ++taken;
        rows.push_back(std::move(row));
    }
    // No later entry closes the last month, so it is done here; without entries there is nothing
    // to total.
    if (taken > 0) closeMonth();
    sqlite3_reset(entries_);
    return rows;
}
