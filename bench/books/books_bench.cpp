// How fast an account book opens on a year of posted entries: a year data file of 1,000,000
// entry lines over 3,100 accounts (100 top-level accounts, 10 children each, 2 grandchildren per
// child; the lines go to the 2,000 lowest-level accounts, one of them takes 8% of all lines) is
// written by a bulk path that stores exactly the rows the voucher store writes (headers in CerDir,
// lines in P0, one opening row per account), and opened again the way a login opens it (a file
// without statistics gets them then; the time is printed).
//
// First the program beside plain SQLite, each side building the same output, checked equal: the
// balances and turnover table (the whole year at all levels, one month at all levels, the whole
// year rolled up to the top level: the listed accounts with code, name and six sums) and the
// detail rows of the busiest account's book (each with its six texts and amounts, month totals
// and year-to-date rows included). The plain side runs prepared statements with bound values on
// the same connection, with the best index the file has for each; the program runs its own code.
// The top-level roll-up has three plain forms (the lines grouped in SQL by their top-level code,
// summed in SQL over each top-level account's range of codes, or grouped by code and rolled up
// in C++), each timed, and the program is set beside the fastest. Each question runs five times
// per side, the sides rotating which goes first; the medians of processor time are printed with
// their ratio beside the target, and the plans SQLite chose for the plain statements. Then the
// first table after a login (a new connection) beside the same table opened again on it.
//
// Then each book is opened several times: a typical
// lowest-level account, the busiest one, a top-level account with its subtree, and the top-level
// account above the busiest, in detail and summary; beside each, the same rows and sums by plain
// SQL on the same connection (prepared once, values bound, the best form of the condition). The
// figures are medians of processor time (the engine runs in the calling thread); the query plans
// SQLite chose are printed for every select the books ran, and the books' closing balances are
// checked against plain SQL. Last, the balances and turnover table of the whole year (its account
// list and period sums, top level and all levels) beside the same grouped sums by plain SQL.
//
//     books_bench [lines]   default 1000000; a smaller number for a quick run
#include <sqlite3.h>

#include <QCoreApplication>
#include <QSet>
#include <QTemporaryDir>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>

#include "bench/books/BooksYear.h"
#include "bench/books/PlainBooks.h"
#include "bench/books/ProgramBooks.h"
#include "bench/support/BenchTiming.h"
#include "books/balances/ZwFaShengEDoc.h"
#include "books/queries/BalanceAccounts.h"
#include "books/queries/BookRow.h"
#include "core/catalog/QvDataArray.h"
#include "ledger/accounts/ZwSubt.h"
#include "platform/db/Database.h"

using platform::db::Database;
using namespace BooksYear;

namespace {

constexpr int kRuns = 5;
constexpr double kTarget = 1.3;       // the program's time over plain SQLite's, at most
constexpr double kLoginTarget = 1.2;  // the first table after login over the second, at most

double WallSeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// Back in the event loop between questions, as the program is after each (the page cache grows
// only there).
void EndQuestion() {
    QCoreApplication::processEvents();
}

double Time(const std::function<void()>& work) {
    std::vector<double> runs;
    for (int i = 0; i < kRuns; ++i) {
        const double start = bench::ThreadSeconds();
        work();
        runs.push_back(bench::ThreadSeconds() - start);
        EndQuestion();
    }
    return bench::Median(runs);
}

// Every statement the engine runs, in the form SQLite gets it, for printing its plan.
QStringList g_statements;
int Trace(unsigned, void*, void* statement, void*) {
    char* sql = sqlite3_expanded_sql(static_cast<sqlite3_stmt*>(statement));
    if (sql) {
        const QString text = QString::fromUtf8(sql);
        if (!g_statements.contains(text)) g_statements << text;
        sqlite3_free(sql);
    }
    return 0;
}

void PrintPlan(sqlite3* handle, const QString& sql) {
    std::printf("    %s\n", qPrintable(sql.simplified().left(160)));
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(handle, ("EXPLAIN QUERY PLAN " + sql).toUtf8().constData(), -1,
                           &statement, nullptr) != SQLITE_OK)
        return;
    while (sqlite3_step(statement) == SQLITE_ROW)
        std::printf("      plan: %s\n", sqlite3_column_text(statement, 3));
    sqlite3_finalize(statement);
}

// Plain SQL of one book: the entries of the account and its subtree in book order with the
// running balance, and the opening sums; or the opening sums and the sums per month.
struct Plain {
    Plain(Database& db)
        : entries(db.Handle(),
                  "SELECT T,CER,MRY,F*MY FROM P0 WHERE (KNO=?1 OR (KNO>=?2 AND KNO<?3))"
                  " AND MK='4' AND CER<>'' ORDER BY T,CER,RN"),
          months(db.Handle(),
                 "SELECT TT,SUM(CASE WHEN CER<>'' AND F>0 THEN MY ELSE 0 END),"
                 "SUM(CASE WHEN CER<>'' AND F<0 THEN MY ELSE 0 END),SUM(F*MY) FROM P0"
                 " WHERE (KNO=?1 OR (KNO>=?2 AND KNO<?3)) AND MK='4' GROUP BY TT"),
          opening(db.Handle(),
                  "SELECT SUM(F*MY) FROM P0 WHERE (KNO=?1 OR (KNO>=?2 AND KNO<?3)) AND"
                  " MK='4' AND CER=''") {}
    struct Statement {
        Statement(sqlite3* handle, const char* sql) {
            sqlite3_prepare_v2(handle, sql, -1, &s, nullptr);
            text = QString::fromLatin1(sql);
        }
        ~Statement() { sqlite3_finalize(s); }
        void Bind(const QString& code) {
            sqlite3_reset(s);
            const QByteArray a = code.toUtf8(), b = (code + u'-').toUtf8(),
                             c = (code + u'.').toUtf8();
            sqlite3_bind_text(s, 1, a.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(s, 2, b.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(s, 3, c.constData(), -1, SQLITE_TRANSIENT);
        }
        sqlite3_stmt* s = nullptr;
        QString text;
    };
    double Detail(const QString& code, int& rows) {
        opening.Bind(code);
        double balance =
            sqlite3_step(opening.s) == SQLITE_ROW ? sqlite3_column_double(opening.s, 0) : 0;
        entries.Bind(code);
        rows = 0;
        while (sqlite3_step(entries.s) == SQLITE_ROW) {
            const QString memo =
                QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(entries.s, 2)));
            balance += sqlite3_column_double(entries.s, 3);
            rows += memo.isEmpty() ? 0 : 1;
        }
        return balance;
    }
    double Summary(const QString& code) {
        months.Bind(code);
        double balance = 0;
        while (sqlite3_step(months.s) == SQLITE_ROW) balance += sqlite3_column_double(months.s, 3);
        return balance;
    }
    Statement entries, months, opening;
};

// ---------------------------------------------------------------------------------------------
// The program beside plain SQLite on the same questions and output.

bool Near(double a, double b) {
    return std::fabs(a - b) <= 0.005 + 1e-9 * std::fabs(a);
}

bool SameTable(const std::vector<TableRow>& ours, const std::vector<TableRow>& plain) {
    if (ours.size() != plain.size()) return false;
    for (size_t i = 0; i < ours.size(); ++i) {
        if (ours[i].code != plain[i].code || ours[i].name != plain[i].name) return false;
        for (int j = 0; j < 6; ++j)
            if (!Near(ours[i].sums[j], plain[i].sums[j])) return false;
    }
    return true;
}

bool SameBook(const BookRowArray& ours, const std::vector<PlainBookRow>& plain) {
    if (size_t(ours.GetSize()) != plain.size()) return false;
    for (size_t i = 0; i < plain.size(); ++i) {
        const BookRow& a = ours[int(i)];
        const PlainBookRow& b = plain[i];
        if (a.m_year != b.year || a.m_month != b.month || a.m_day != b.day ||
            a.m_voucherNo != b.voucherNo || a.m_memo != b.memo || a.m_operator != b.operatorNo ||
            !Near(a.m_debit, b.debit) || !Near(a.m_credit, b.credit) ||
            !Near(a.m_balance, b.balance))
            return false;
    }
    return true;
}

// Runs the program and each plain variant kRuns times, rotating which goes first, and prints the
// medians of processor time with the ratio against the best plain variant beside the target.
struct PlainVariant {
    const char* how;
    std::function<void()> run;
};

void Beside(const char* what, long rows, const std::function<void()>& ours,
            const std::vector<PlainVariant>& plain, bool same, bool& ok) {
    const size_t sides = plain.size() + 1;
    std::vector<std::vector<double>> times(sides);
    for (int run = 0; run < kRuns; ++run) {
        for (size_t k = 0; k < sides; ++k) {
            const size_t side = (size_t(run) + k) % sides;
            const double start = bench::ThreadSeconds();
            (side == 0 ? ours : plain[side - 1].run)();
            times[side].push_back(bench::ThreadSeconds() - start);
            EndQuestion();
        }
    }
    const double x = bench::Median(times[0]);
    size_t best = 1;
    for (size_t side = 1; side < sides; ++side) {
        const double y = bench::Median(times[side]);
        if (y < bench::Median(times[best])) best = side;
        if (plain.size() > 1)
            std::printf("    plain, %-32s %10.1f ms\n", plain[side - 1].how, y * 1000);
    }
    const double y = bench::Median(times[best]);
    std::printf("%-40s %8ld %10.1f %10.1f %7.2f %7.2f %s\n", what, rows, x * 1000, y * 1000, x / y,
                kTarget,
                !same              ? "DIFFERENT"
                : x / y <= kTarget ? "ok"
                                   : "over");
    ok = ok && same;
}

void CompareWithPlain(Database& db, const QString& busiest, bool& ok) {
    std::printf(
        "\nthe program beside plain SQLite, same output (median of %d interleaved runs, "
        "processor time)\n%-40s %8s %10s %10s %7s %7s\n",
        kRuns, "question", "rows", "program ms", "plain ms", "ratio", "target");
    PlainBooks plain(db.Handle());
    struct Question {
        const char* what;
        bool allLevels;
        const char* start;
        const char* end;
    };
    for (const Question& q :
         {Question{"table, whole year, all levels", true, "20070101", "20071231"},
          Question{"table, one month (May), all levels", true, "20070501", "20070531"}}) {
        std::vector<TableRow> ours, theirs;
        Beside(
            q.what, 0, [&] { ours = ProgramTable(db, q.allLevels, q.start, q.end); },
            {{"grouped by code, rolled up",
              [&] { theirs = plain.Table(q.allLevels, q.start, q.end); }}},
            SameTable(ProgramTable(db, q.allLevels, q.start, q.end),
                      plain.Table(q.allLevels, q.start, q.end)),
            ok);
    }
    {
        // The top level: the plain side rolls up in SQL, grouped by the top-level code or over
        // each top-level account's range of codes, or groups by code and rolls up itself; the
        // program is set beside the fastest.
        const char* start = "20070101";
        const char* end = "20071231";
        std::vector<TableRow> ours, theirs;
        const std::vector<TableRow> program = ProgramTable(db, false, start, end);
        Beside(
            "table, whole year, level-1 roll-up", 0,
            [&] { ours = ProgramTable(db, false, start, end); },
            {{"grouped by top-level code", [&] { theirs = plain.TopLevel(false, start, end); }},
             {"summed over code ranges", [&] { theirs = plain.TopLevel(true, start, end); }},
             {"grouped by code, rolled up", [&] { theirs = plain.Table(false, start, end); }}},
            SameTable(program, plain.TopLevel(false, start, end)) &&
                SameTable(program, plain.TopLevel(true, start, end)) &&
                SameTable(program, plain.Table(false, start, end)),
            ok);
    }
    BookRowArray rows;
    std::vector<PlainBookRow> theirs;
    const auto ours = [&] {
        rows.RemoveAll();
        BookRow(QStringLiteral("P0"))
            .QueryDetail(false, false, busiest, QStringLiteral("01"), QStringLiteral("12"), rows,
                         db);
    };
    ours();
    theirs = plain.Detail(busiest);
    const bool same = SameBook(rows, theirs);
    Beside("account book, busiest account, detail", long(theirs.size()), ours,
           {{"entries in book order", [&] { theirs = plain.Detail(busiest); }}}, same, ok);
    std::printf("plain SQL plans:\n");
    for (int i = 0; PlainBooks::kStatements[i]; ++i)
        PrintPlan(db.Handle(), QString::fromUtf8(PlainBooks::kStatements[i]));
}

// The first balances and turnover table on a newly opened connection (the first after login)
// beside the same table opened again on it.
void FirstAfterLogin(const QString& path) {
    std::vector<double> first, second, firstWall, secondWall;
    for (int run = 0; run < kRuns; ++run) {
        auto db = Database::Open(path);
        for (auto* times : {&first, &second}) {
            const double wall = WallSeconds();
            const double start = bench::ThreadSeconds();
            ProgramTable(*db, true, "20070101", "20071231");
            times->push_back(bench::ThreadSeconds() - start);
            (times == &first ? firstWall : secondWall).push_back(WallSeconds() - wall);
            EndQuestion();
        }
    }
    const double a = bench::Median(first), b = bench::Median(second);
    std::printf(
        "\nfirst table after login (whole year, all levels, a new connection each run)\n"
        "  first %.1f ms, second %.1f ms (wall %.1f, %.1f): ratio %.2f, target %.2f %s\n",
        a * 1000, b * 1000, bench::Median(firstWall) * 1000, bench::Median(secondWall) * 1000,
        a / b, kLoginTarget, a / b <= kLoginTarget ? "ok" : "over");
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    const int total = argc > 1 ? std::max(100, std::atoi(argv[1])) : 1000000;
    QTemporaryDir dir;
    double start = WallSeconds();
    auto db = CreateBooksYear(dir.path() + QStringLiteral("/2007.kvd"), total);
    std::printf("year data file: %d entry lines over 3100 accounts written in %.1f s\n", total,
                WallSeconds() - start);
    // Opened again the way a login opens it: a file without statistics gets them now.
    const QString path = db->Name();
    db.reset();
    start = WallSeconds();
    db = Database::Open(path);
    std::printf("opened again in %.2f s, statistics gathered on the way\n", WallSeconds() - start);
    bool ok = true;
    CompareWithPlain(*db, Leaf(0, 0, 0), ok);
    FirstAfterLogin(path);

    struct Book {
        const char* what;
        QString code;
    };
    const Book books[] = {{"typical lowest-level account", Leaf(49, 4, 1)},
                          {"busiest lowest-level account", Leaf(0, 0, 0)},
                          {"top-level account with its subtree", Top(49)},
                          {"top-level account above the busiest", Top(0)}};
    Plain plain(*db);
    std::printf("\n%-38s %-8s %8s %10s %10s %7s\n", "book", "mode", "lines", "book ms", "plain ms",
                "ratio");
    for (const Book& book : books) {
        for (const bool summary : {false, true}) {
            BookRowArray rows;
            const auto run = [&] {
                rows.RemoveAll();
                const BookRow query(QStringLiteral("P0"));
                if (summary)
                    query.QueryMonthlySummary(false, false, book.code, QStringLiteral("01"),
                                              QStringLiteral("12"), rows, *db);
                else
                    query.QueryDetail(false, false, book.code, QStringLiteral("01"),
                                      QStringLiteral("12"), rows, *db);
            };
            const double ours = Time(run);
            int lines = 0;
            double plainBalance = 0;
            const double theirs = Time([&] {
                plainBalance = summary ? plain.Summary(book.code) : plain.Detail(book.code, lines);
            });
            if (summary) plain.Detail(book.code, lines);
            const double balance = rows.GetSize() ? rows[rows.GetSize() - 1].m_balance : 0;
            if (std::fabs(balance - plainBalance) > 0.005) {
                ok = false;
                std::printf("  WRONG balance %.2f, plain SQL %.2f\n", balance, plainBalance);
            }
            std::printf("%-38s %-8s %8d %10.1f %10.1f %7.2f\n", book.what,
                        summary ? "summary" : "detail", lines, ours * 1000, theirs * 1000,
                        ours / theirs);
        }
    }

    // The balances and turnover table of the whole year: the account list and the period sums,
    // beside the same grouped sums by plain SQL (the sums per entry code; rolling them up to the
    // listed accounts is the table's own work and is timed with it).
    std::printf("\n%-38s %10s %10s %7s\n", "balances and turnover table, whole year", "table ms",
                "plain ms", "ratio");
    sqlite3_stmt* grouped = nullptr;
    const char* groupedSql =
        "SELECT KNO,SUM(CASE WHEN F>0 AND T>=?1 AND CER<>'' THEN MY ELSE 0 END),"
        "SUM(CASE WHEN F>0 AND T>=?1 AND CER<>'' THEN NU ELSE 0 END),"
        "SUM(CASE WHEN F<0 AND T>=?1 AND CER<>'' THEN MY ELSE 0 END),"
        "SUM(CASE WHEN F<0 AND T>=?1 AND CER<>'' THEN NU ELSE 0 END),SUM(F*MY),SUM(F*NU) "
        "FROM P0 WHERE T<=?2 AND MK='4' GROUP BY KNO";
    sqlite3_prepare_v2(db->Handle(), groupedSql, -1, &grouped, nullptr);
    double plainTotal = 0;
    const double plainTime = Time([&] {
        sqlite3_reset(grouped);
        sqlite3_bind_text(grouped, 1, "20070101", -1, SQLITE_STATIC);
        sqlite3_bind_text(grouped, 2, "20071231", -1, SQLITE_STATIC);
        plainTotal = 0;
        while (sqlite3_step(grouped) == SQLITE_ROW) plainTotal += sqlite3_column_double(grouped, 5);
    });
    for (const bool allLevels : {false, true}) {
        double tableTotal = 0;
        int listed = 0;
        const double tableTime = Time([&] {
            CQvDataArray accounts;
            LoadBalanceAccounts(true, QString(), allLevels, *db, accounts);
            AccountSumsOptions options;
            options.startDate = QStringLiteral("20070101");
            options.endDate = QStringLiteral("20071231");
            const AccountSumsResult result =
                BookRow(QStringLiteral("P0")).QueryAccountSums(options, *db, accounts);
            listed = int(result.sums.size());
            tableTotal = 0;
            for (int m = 0; m < listed; ++m)
                if (!allLevels || !accounts[m].m_textValues.GetAt(CZwSubt::kKno).contains(u'-'))
                    tableTotal += result.sums[size_t(m)].balance;
        });
        if (std::fabs(tableTotal - plainTotal) > 0.05) {
            ok = false;
            std::printf("  WRONG total %.2f, plain SQL %.2f\n", tableTotal, plainTotal);
        }
        std::printf("%-38s %10.1f %10.1f %7.2f\n",
                    allLevels ? "all levels (3100 accounts)" : "top level (100 accounts)",
                    tableTime * 1000, plainTime * 1000, tableTime / plainTime);
        (void)listed;
    }
    sqlite3_finalize(grouped);

    std::printf("\nplans of the books' selects (%s):\n", qPrintable(Leaf(0, 0, 0)));
    sqlite3_trace_v2(db->Handle(), SQLITE_TRACE_STMT, Trace, nullptr);
    BookRowArray rows;
    BookRow(QStringLiteral("P0"))
        .QueryDetail(false, false, Leaf(0, 0, 0), QStringLiteral("05"), QStringLiteral("12"), rows,
                     *db);
    BookRow(QStringLiteral("P0"))
        .QueryMonthlySummary(false, false, Leaf(0, 0, 0), QStringLiteral("05"),
                             QStringLiteral("12"), rows, *db);
    BookRow(QStringLiteral("P0"))
        .QueryDetail(false, false, QStringLiteral("100?-01-01"), QStringLiteral("05"),
                     QStringLiteral("12"), rows, *db);
    {
        CZwSubt chart(1);
        CQvDataArray accounts;
        chart.LoadAll(*db, accounts, CQvData::kWhereChildren);
        AccountSumsOptions options;
        options.startDate = QStringLiteral("20070101");
        options.endDate = QStringLiteral("20071231");
        BookRow(QStringLiteral("P0")).QueryAccountSums(options, *db, accounts);
    }
    sqlite3_trace_v2(db->Handle(), 0, nullptr, nullptr);
    for (const QString& sql : g_statements)
        if (sql.startsWith(QLatin1String("select"), Qt::CaseInsensitive) &&
            sql.contains(QLatin1String("P0")))
            PrintPlan(db->Handle(), sql);
    std::printf("\nplain SQL plans:\n");
    PrintPlan(db->Handle(), plain.entries.text);
    PrintPlan(db->Handle(), plain.months.text);
    PrintPlan(db->Handle(), QString::fromLatin1(groupedSql));
    std::printf("\ncheck: closing balances equal to plain SQL: %s\n", ok ? "ok" : "WRONG");
    return ok ? 0 : 1;
}
