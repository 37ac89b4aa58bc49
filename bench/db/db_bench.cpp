// What the database layer costs over plain SQLite on the ledger's own shapes, over a voucher-line
// table of a million lines (about 3,000 account codes such as "1001-01-02", an index on code and
// month). The plain side does the same work as well as plain code can: one prepared statement
// with bound values, the same connection settings (the page cache and journal mode are read from
// a connection of the layer), the same queries in SQLite's own dialect.
// Each shape runs five times per side, the sides alternating which goes first; the figures are
// the medians of wall and processor time, and every result is checked equal between the sides.
//
//     db_bench [lines [shape]]   lines: default 1000000, a smaller number for a quick run;
//                                shape: run only the shapes whose name holds this word
//                                (the insert always runs, to fill the table)
#include <sqlite3.h>

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <functional>
#include <vector>

#include "bench/support/BenchTiming.h"
#include "platform/db/Database.h"
#include "platform/db/DialectFunctions.h"
#include "platform/db/PreparedStatement.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlText.h"

using platform::db::Database;
using platform::db::PreparedStatement;
using platform::db::Recordset;

namespace {

// Times the same ledger work through the database layer and through direct sqlite3 calls, each
// behind the Side interface, and compares what the two give back. Measure has a side prepared
// where a shape asks for it, passes the work to Timed, then hands the outcomes to Check and the
// times to Report. The insert shapes must come first, because their last run leaves the filled
// tables that the reading shapes query. Both sides take their lines from MakeLine and their bound
// texts from one set of pools, so unequal outcomes mean that the sides answered differently.
// g_allEqual carries any mismatch into the exit code.
constexpr int kRuns = 5;
constexpr int kAccounts = 3000;  // 30 level-1 accounts x 10 x 10
constexpr int kLookups = 20000;
constexpr int kSums = 10000;
constexpr int kAccountBooks = 50;
constexpr char kStartDate[] = "20070401";
constexpr char kEndDate[] = "20070930";
constexpr double kLookupTarget = 1.3;  // a lookup or a sum through the layer over plain SQLite

// ---------------------------------------------------------------------------------------------
// The data, the same on both sides.

void AccountCode(int k, char* out, size_t size) {
    // k runs from 0 to kAccounts - 1; its last two digits choose the lower levels and the rest the
    // first one. For k = 1234 the parts are 1001 + 12, 3 + 1 and 4 + 1, giving "1013-04-05".
    std::snprintf(out, size, "%d-%02d-%02d", 1001 + k / 100, (k / 10) % 10 + 1, k % 10 + 1);
}

// The texts a line is made of, made once: each side's caller has its values at hand in its own
// form (the layer's QString, plain SQLite's UTF-8), so making them is not timed.
struct TextPool {
    // Both lists hold the same text at the same index because Add appends to the two together, so
    // one index from MakeLine names the value for either side.
    QStringList texts;
    std::vector<QByteArray> utf8;
    void Add(const QString& text) {
        texts << text;
        utf8.push_back(text.toUtf8());
    }
};

struct Pools {
    TextPool dates, vouchers, codes, states, months;
    Pools() {
        char buffer[32];
        // Each month gets exactly 28 days, so a date sits at month * 28 + day, both counted from
        // 0. MakeLine computes its index by the same formula, and the two must change together.
        for (int month = 1; month <= 12; ++month) {
            std::snprintf(buffer, sizeof buffer, "%02d", month);
            months.Add(QString::fromLatin1(buffer));
            for (int day = 1; day <= 28; ++day) {
                std::snprintf(buffer, sizeof buffer, "2007%02d%02d", month, day);
                dates.Add(QString::fromLatin1(buffer));
            }
        }
        // Index 0 is the empty number of an opening row, which shifts the others by one: "0000"
        // sits at 1 and "9999" at 10000.
        vouchers.Add(QString());
        for (int v = 0; v < 10000; ++v) {
            std::snprintf(buffer, sizeof buffer, "%04d", v);
            vouchers.Add(QString::fromLatin1(buffer));
        }
        for (int k = 0; k < kAccounts; ++k) {
            AccountCode(k, buffer, sizeof buffer);
            codes.Add(QString::fromLatin1(buffer));
        }
        // Index 1, the "4", is the state that BalancesSelect asks for; lines given index 0 drop
        // out of that select.
        states.Add(QStringLiteral("0"));
        states.Add(QStringLiteral("4"));
    }
};

const Pools& TheTexts() {
    // Built on the first call and kept until the program ends, so the plain side can bind pointers
    // into these texts without copying them.
    static const Pools pools;
    return pools;
}

// One line as indexes into the pools and its numbers: lines in date order over the year; every
// 40th an opening row (empty voucher number).
struct Line {
    // These are positions in dates, vouchers, codes, states and months, in that order; f is the
    // sign, 1 or -1, by which the queries multiply the two numbers.
    int t, cer, kno, mk, tt;
    int f;
    double my;
    double nu;
};

Line MakeLine(long i, long rows) {
    Line l;
    const int month = int(i * 12 / rows);
    l.tt = month;
    l.t = month * 28 + int(i % 28);
    l.cer = i % 40 == 0 ? 0 : 1 + int((i / 4) % 10000);
    l.kno = int((i * 7919) % kAccounts);
    l.mk = i % 7 == 0 ? 0 : 1;
    l.f = i % 3 == 0 ? -1 : 1;
    // Runs from 0.10 to 1000.09 and starts over after 100000 lines.
    l.my = double(i % 100000) * 0.01 + 0.1;
    l.nu = i % 5 == 0 ? double(i % 37) : 0.0;
    return l;
}

// The balances and turnover select of the ledger over the whole chart, reviewed lines only.
QString BalancesSelect() {
    QString sql = QStringLiteral("Select ");
    // These four columns split the period's movements by the sign of F. A line before the start
    // date or without a voucher number adds 0 to them but still belongs to its group.
    for (const char* fragment : {"Sum(MY*iif(F>0 And T>='%1' And Cer<>'',1,0)),",
                                 "Sum(NU*iif(F>0 And T>='%1' And Cer<>'',1,0)),",
                                 "Sum(MY*iif(F<0 And T>='%1' And Cer<>'',1,0)),",
                                 "Sum(NU*iif(F<0 And T>='%1' And Cer<>'',1,0)),"})
        sql += QString::fromLatin1(fragment).arg(QLatin1String(kStartDate));
    // The last two sums have no lower date, so they take in everything up to the end date. A
    // reviewed line of 20070315 with F = 1 and MY = 20 adds 20 to Sum(F*MY) and nothing to the
    // four columns before it. KNO comes seventh, and the plain side reads it by that position.
    sql += QStringLiteral("Sum(F*MY),Sum(F*NU),KNO From P0 Where T<='%1' And Mk='4' Group By KNO")
               .arg(QLatin1String(kEndDate));
    return sql;
}

const char kInsert[] = "Insert Into P0(T,CER,KNO,F,MY,NU,MK,TT) Values(?,?,?,?,?,?,?,?)";
const char kLookup[] = "Select NA From SUBT Where KNO=?";
const char kSum[] = "Select Sum(F*MY) From P0 Where KNO=? And TT=?";
// MY and F break ties between lines of the same date and voucher, so that both sides return them
// in one order; the weighted figure in Outcome depends on it.
const char kBook[] = "Select T,CER,F,MY,NU From P0 Where KNO=? Order By T,CER,MY,F";

// What a shape gives back, to be compared between the sides.
struct Outcome {
    // Counts the values added, not the records read: Balances adds seven for each account and
    // AccountBooks two for each line.
    long rows = 0;
    double total = 0;
    double weighted = 0;  // order-sensitive
    void Add(double value) {
        ++rows;
        total += value;
        // Older values fade by a thousandth with each new one, which makes the order show: 1 then
        // 2 gives 2.999, while 2 then 1 gives 2.998.
        weighted = weighted * 0.999 + value;
    }
    bool operator==(const Outcome& o) const {
        // The allowed difference grows with the figure, about 0.001 for a total of 1000, and stays
        // near 0.000001 around zero. A NaN on either side compares unequal.
        auto near = [](double a, double b) { return std::abs(a - b) <= 1e-6 * (1 + std::abs(a)); };
        return rows == o.rows && near(total, o.total) && near(weighted, o.weighted);
    }
};

// ---------------------------------------------------------------------------------------------
// The two sides.

class Side {
public:
    virtual ~Side() = default;
    // Create replaces the file with fresh tables, the account names filled in and P0 empty. It has
    // to run before the other methods, and Insert before the ones that read P0.
    virtual void Create(const QString& path) = 0;
    virtual Outcome Insert(long rows) = 0;
    virtual Outcome Lookups() = 0;
    virtual Outcome Sums() = 0;
    virtual Outcome Balances() = 0;
    virtual Outcome AccountBooks() = 0;
    virtual QString Plan(const QString& sql) = 0;
};

double Checksum(const char* text) {
    double sum = 0;
    // Turns a text into a number that Outcome can add, sensitive to the order of its characters:
    // "12" gives 49 * 31 + 50 = 1569. Both sides must pass the same UTF-8 bytes to get the same
    // number.
    for (const char* p = text; *p; ++p) sum = sum * 31 + *p;
    return std::fmod(sum, 1e9);
}

// The layer's side, with one open Database that Create replaces. Each shape prepares its statement
// inside the method, as PlainSide does, so preparation falls within the timed work on both sides.
class LayerSide : public Side {
public:
    void Create(const QString& path) override {
        // The old connection has to go before its file is removed; otherwise it would still hold
        // the file that is being replaced.
        db_.reset();
        QFile::remove(path);
        db_ = Database::Create(path);
        db_->Execute(
            "CREATE TABLE P0(T CHAR(8),CER CHAR(4),KNO CHAR(25),F LONG,MY DOUBLE,NU DOUBLE,"
            "MK CHAR(1),TT CHAR(2))");
        db_->Execute("CREATE INDEX P02 ON P0(KNO,TT)");
        db_->Execute("CREATE TABLE SUBT(KNO CHAR(25),NA CHAR(30))");
        db_->Execute("CREATE INDEX SUBT1 ON SUBT(KNO)");
        // One transaction around all the account names spares a commit for each of the 3000 rows.
        db_->BeginTrans();
        PreparedStatement insert(*db_, "Insert Into SUBT(KNO,NA) Values(?,?)");
        char code[16];
        for (int k = 0; k < kAccounts; ++k) {
            AccountCode(k, code, sizeof code);
            insert.BindText(1, QString::fromLatin1(code));
            insert.BindText(2, QStringLiteral("科目%1").arg(k));
            insert.Execute();
        }
        db_->CommitTrans();
    }

    Outcome Insert(long rows) override {
        Outcome out;
        db_->BeginTrans();
        PreparedStatement insert(*db_, kInsert);
        const Pools& p = TheTexts();
        for (long i = 0; i < rows; ++i) {
            const Line l = MakeLine(i, rows);
            insert.BindText(1, p.dates.texts[l.t]);
            insert.BindText(2, p.vouchers.texts[l.cer]);
            insert.BindText(3, p.codes.texts[l.kno]);
            insert.BindLong(4, l.f);
            insert.BindDouble(5, l.my);
            insert.BindDouble(6, l.nu);
            insert.BindText(7, p.states.texts[l.mk]);
            insert.BindText(8, p.months.texts[l.tt]);
            // The returned count is set against sqlite3_changes on the plain side, so the totals
            // agree only if both report the same number of inserted rows.
            out.Add(insert.Execute());
        }
        db_->CommitTrans();
        return out;
    }

    Outcome Lookups() override {
        Outcome out;
        PreparedStatement lookup(*db_, kLookup);
        const Pools& p = TheTexts();
        for (int i = 0; i < kLookups; ++i) {
            // 17 shares no factor with 3000, so the lookups pass through the whole chart before a
            // code repeats: 20000 of them make six full passes and 2000 more.
            lookup.BindText(1, p.codes.texts[int((i * 17L) % kAccounts)]);
            // The text goes back to UTF-8 so that the checksum sees the bytes the plain side
            // reads; this conversion counts in the layer's time.
            if (lookup.Step()) out.Add(Checksum(lookup.GetText(0).toUtf8().constData()));
            lookup.Reset();
        }
        return out;
    }

    Outcome Sums() override {
        Outcome out;
        PreparedStatement sum(*db_, kSum);
        const Pools& p = TheTexts();
        for (int i = 0; i < kSums; ++i) {
            sum.BindText(1, p.codes.texts[int((i * 31L) % kAccounts)]);
            // Because 12 divides 3000, an account meets the same month on each pass, so the 10000
            // sums run over 3000 different pairs.
            sum.BindText(2, p.months.texts[i % 12]);
            if (sum.Step()) out.Add(sum.GetDouble(0));
            sum.Reset();
        }
        return out;
    }

    Outcome Balances() override {
        Outcome out;
        for (Recordset rs(*db_, BalancesSelect()); !rs.IsEOF(); rs.MoveNext()) {
            // The six sums carry no alias in the select and are read here under the names Expr1000
            // to Expr1005, in select order. Giving a column an alias or moving it means changing
            // this loop.
            for (int j = 0; j < 6; ++j) out.Add(rs.GetDouble(QStringLiteral("Expr100%1").arg(j)));
            out.Add(Checksum(rs.GetText(QStringLiteral("KNO")).toUtf8().constData()));
        }
        return out;
    }

    Outcome AccountBooks() override {
        Outcome out;
        PreparedStatement book(*db_, kBook);
        const Pools& p = TheTexts();
        for (int a = 0; a < kAccountBooks; ++a) {
            // With a below 50 the product reaches at most 49 * 59 = 2891, so the 50 accounts are
            // all different and spread over the chart.
            book.BindText(1, p.codes.texts[int((a * 59L) % kAccounts)]);
            while (book.Step()) {
                out.Add(Checksum(book.GetText(0).toUtf8().constData()));
                out.Add(book.GetLong(2) * book.GetDouble(3) + book.GetDouble(4));
            }
            book.Reset();
        }
        return out;
    }

    QString Plan(const QString& sql) override {
        QStringList steps;
        // The fourth column of SQLite's query plan, index 3, holds the readable description of a
        // step.
        for (Recordset rs(*db_, QStringLiteral("EXPLAIN QUERY PLAN ") + sql); !rs.IsEOF();
             rs.MoveNext())
            steps << rs.GetText(3);
        return steps.join(QStringLiteral("; "));
    }

private:
    std::unique_ptr<Database> db_;
};

// The page cache and journal mode the layer gives a connection that writes, as SQL to set them.
QByteArray LayerSettings(const QString& path) {
    // Declared before the two recordsets, so it is destroyed after them and outlives their use of
    // it.
    auto db = Database::Create(path);
    Recordset cache(*db, QStringLiteral("PRAGMA cache_size"));
    Recordset journal(*db, QStringLiteral("PRAGMA journal_mode"));
    return QStringLiteral("PRAGMA cache_size=%1; PRAGMA journal_mode=%2")
        .arg(cache.GetLong(0))
        .arg(journal.GetText(0))
        .toUtf8();
}

// The same shapes written straight against the sqlite3 interface. Each method finalizes the
// statement it prepares, which must stay so: sqlite3_close refuses to close a connection that
// still has open statements.
class PlainSide : public Side {
public:
    // With textRules the plain table's text columns take the layer's collation and width check
    // (the layer's functions registered on the plain connection): what the layer costs beyond
    // the rules its texts follow.
    PlainSide(const QByteArray& settings, bool textRules)
        : settings_(settings), textRules_(textRules) {}
    ~PlainSide() override { sqlite3_close(db_); }

    void Create(const QString& path) override {
        // On the first call db_ is null, which sqlite3_close accepts as nothing to do; on later
        // runs this lets go of the file before it is removed.
        sqlite3_close(db_);
        QFile::remove(path);
        sqlite3_open_v2(QFile::encodeName(path).constData(), &db_,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
        // Set before any table exists and outside a transaction, since SQLite does not change the
        // journal mode to or from WAL inside one.
        Exec(settings_.constData());
        Exec("PRAGMA temp_store=MEMORY; PRAGMA synchronous=FULL");
        if (textRules_) {
            // Collations and functions belong to a connection, so they are registered anew after
            // each open and before the table that names them.
            platform::db::RegisterDialect(db_);
            Exec(
                "CREATE TABLE P0(T text COLLATE GBKNOCASE,CER text COLLATE GBKNOCASE,"
                "KNO text COLLATE GBKNOCASE,F integer,MY real,NU real,MK text COLLATE GBKNOCASE,"
                "TT text COLLATE GBKNOCASE,CHECK(textwidths(T,8,CER,4,KNO,25,MK,1,TT,2)))");
        } else {
            Exec(
                "CREATE TABLE P0(T text,CER text,KNO text,F integer,MY real,NU real,MK text,"
                "TT text)");
        }
        Exec("CREATE INDEX P02 ON P0(KNO,TT)");
        Exec("CREATE TABLE SUBT(KNO text,NA text)");
        Exec("CREATE INDEX SUBT1 ON SUBT(KNO)");
        Exec("BEGIN");
        sqlite3_stmt* insert = Prepare("Insert Into SUBT(KNO,NA) Values(?,?)");
        char code[16], name[32];
        for (int k = 0; k < kAccounts; ++k) {
            AccountCode(k, code, sizeof code);
            std::snprintf(name, sizeof name, "科目%d", k);
            // SQLITE_STATIC lets SQLite read the two buffers in place. They are rewritten only
            // after the step and reset are done, so no row sees the next one's text.
            sqlite3_bind_text(insert, 1, code, -1, SQLITE_STATIC);
            sqlite3_bind_text(insert, 2, name, -1, SQLITE_STATIC);
            sqlite3_step(insert);
            sqlite3_reset(insert);
        }
        sqlite3_finalize(insert);
        Exec("COMMIT");
    }

    Outcome Insert(long rows) override {
        Outcome out;
        Exec("BEGIN");
        sqlite3_stmt* insert = Prepare(kInsert);
        const Pools& p = TheTexts();
        auto bind = [insert](int index, const QByteArray& text) {
            // An empty QByteArray still gives a non-null pointer, so an opening row stores an
            // empty text and not NULL. The bytes live in the pools, which outlast the statement.
            sqlite3_bind_text(insert, index, text.constData(), int(text.size()), SQLITE_STATIC);
        };
        for (long i = 0; i < rows; ++i) {
            const Line l = MakeLine(i, rows);
            bind(1, p.dates.utf8[size_t(l.t)]);
            bind(2, p.vouchers.utf8[size_t(l.cer)]);
            bind(3, p.codes.utf8[size_t(l.kno)]);
            sqlite3_bind_int(insert, 4, l.f);
            sqlite3_bind_double(insert, 5, l.my);
            sqlite3_bind_double(insert, 6, l.nu);
            bind(7, p.states.utf8[size_t(l.mk)]);
            bind(8, p.months.utf8[size_t(l.tt)]);
            if (sqlite3_step(insert) != SQLITE_DONE) Fail("insert");
            out.Add(sqlite3_changes(db_));
            sqlite3_reset(insert);
        }
        sqlite3_finalize(insert);
        Exec("COMMIT");
        return out;
    }

    Outcome Lookups() override {
        Outcome out;
        sqlite3_stmt* lookup = Prepare(kLookup);
        const Pools& p = TheTexts();
        for (int i = 0; i < kLookups; ++i) {
            const QByteArray& code = p.codes.utf8[size_t((i * 17L) % kAccounts)];
            sqlite3_bind_text(lookup, 1, code.constData(), int(code.size()), SQLITE_STATIC);
            if (sqlite3_step(lookup) == SQLITE_ROW)
                out.Add(Checksum(reinterpret_cast<const char*>(sqlite3_column_text(lookup, 0))));
            // SQLite rejects a new binding while a statement is still part way through its rows,
            // so the reset must come before the next round binds its code.
            sqlite3_reset(lookup);
        }
        sqlite3_finalize(lookup);
        return out;
    }

    Outcome Sums() override {
        Outcome out;
        sqlite3_stmt* sum = Prepare(kSum);
        const Pools& p = TheTexts();
        for (int i = 0; i < kSums; ++i) {
            const QByteArray& code = p.codes.utf8[size_t((i * 31L) % kAccounts)];
            const QByteArray& month = p.months.utf8[size_t(i % 12)];
            sqlite3_bind_text(sum, 1, code.constData(), int(code.size()), SQLITE_STATIC);
            sqlite3_bind_text(sum, 2, month.constData(), int(month.size()), SQLITE_STATIC);
            // A sum without Group By returns one row even when no line matches; its NULL then
            // reads as 0 and still counts as a value.
            if (sqlite3_step(sum) == SQLITE_ROW) out.Add(sqlite3_column_double(sum, 0));
            sqlite3_reset(sum);
        }
        sqlite3_finalize(sum);
        return out;
    }

    Outcome Balances() override {
        Outcome out;
        const QByteArray sql = BalancesSelect().toUtf8();
        sqlite3_stmt* select = Prepare(sql.constData());
        while (sqlite3_step(select) == SQLITE_ROW) {
            for (int j = 0; j < 6; ++j) out.Add(sqlite3_column_double(select, j));
            out.Add(Checksum(reinterpret_cast<const char*>(sqlite3_column_text(select, 6))));
        }
        sqlite3_finalize(select);
        return out;
    }

    Outcome AccountBooks() override {
        Outcome out;
        sqlite3_stmt* book = Prepare(kBook);
        const Pools& p = TheTexts();
        for (int a = 0; a < kAccountBooks; ++a) {
            const QByteArray& code = p.codes.utf8[size_t((a * 59L) % kAccounts)];
            sqlite3_bind_text(book, 1, code.constData(), int(code.size()), SQLITE_STATIC);
            while (sqlite3_step(book) == SQLITE_ROW) {
                out.Add(Checksum(reinterpret_cast<const char*>(sqlite3_column_text(book, 0))));
                // Follows the select's column order, F, MY and NU at 2, 3 and 4, and must stay the
                // same expression as on the layer's side.
                out.Add(sqlite3_column_int(book, 2) * sqlite3_column_double(book, 3) +
                        sqlite3_column_double(book, 4));
            }
            sqlite3_reset(book);
        }
        sqlite3_finalize(book);
        return out;
    }

    QString Plan(const QString& sql) override {
        QStringList steps;
        const QByteArray text = (QStringLiteral("EXPLAIN QUERY PLAN ") + sql).toUtf8();
        sqlite3_stmt* plan = Prepare(text.constData());
        while (sqlite3_step(plan) == SQLITE_ROW)
            steps << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(plan, 3)));
        sqlite3_finalize(plan);
        return steps.join(QStringLiteral("; "));
    }

private:
    // Ends the program with code 2, apart from the 1 that main returns for differing results. Exec
    // and Prepare pass their SQL as the text to print.
    [[noreturn]] void Fail(const char* what) {
        std::fprintf(stderr, "plain side: %s: %s\n", what, sqlite3_errmsg(db_));
        std::exit(2);
    }
    void Exec(const char* sql) {
        if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK) Fail(sql);
    }
    sqlite3_stmt* Prepare(const char* sql) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db_, sql, -1, &stmt, nullptr) != SQLITE_OK) Fail(sql);
        // The caller owns the statement and has to finalize it.
        return stmt;
    }

    QByteArray settings_;
    bool textRules_;
    sqlite3* db_ = nullptr;
};

// ---------------------------------------------------------------------------------------------
// Timing.

struct Times {
    // One entry per run in each list, added by Timed.
    std::vector<double> wall, cpu;
};

Outcome Timed(Times& times, const std::function<Outcome()>& work) {
    // The wall clock starts before the processor reading and stops after it, so the wall time
    // encloses the whole measured span.
    const auto wall = std::chrono::steady_clock::now();
    const double cpu = bench::ProcessSeconds();
    Outcome out = work();
    times.cpu.push_back(bench::ProcessSeconds() - cpu);
    times.wall.push_back(
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wall).count());
    return out;
}

// Starts true and is only ever cleared, so one mismatch decides the exit code whatever the later
// shapes give.
bool g_allEqual = true;
const char* g_only = nullptr;

void Report(const char* what, double units, const char* unit, const Times& layer,
            const Times& plain, double target) {
    // Ratios above 1 mean that the layer is slower. With processor medians of 0.24 s and 0.20 s
    // the ratio is 1.20x, and 20000 lookups come to 20000 / 0.24, about 83333 a second; the rate
    // uses processor time, not wall time.
    const double lw = bench::Median(layer.wall), pw = bench::Median(plain.wall);
    const double lc = bench::Median(layer.cpu), pc = bench::Median(plain.cpu);
    std::printf(
        "%-36s layer %8.3f s wall %8.3f s cpu | plain %8.3f s wall %8.3f s cpu | "
        "layer/plain %.2fx wall %.2fx cpu | layer %.0f %s/s",
        what, lw, lc, pw, pc, lw / pw, lc / pc, units / lc, unit);
    // A target of 0 means that none is set. Going over one only prints the word and leaves the
    // exit code alone.
    if (target > 0)
        std::printf(" | target %.2fx cpu %s", target, lc / pc <= target ? "ok" : "over");
    std::printf("\n");
}

void Check(const char* what, const Outcome& layer, const Outcome& plain) {
    if (layer == plain) return;
    g_allEqual = false;
    std::printf("MISMATCH in %s: layer %ld rows %.6f, plain %ld rows %.6f\n", what, layer.rows,
                layer.total, plain.rows, plain.total);
}

// Runs one shape five times per side, alternating which side goes first.
void Measure(const char* what, double units, const char* unit,
             const std::function<Outcome(Side&)>& shape, Side& layer, Side& plain,
             const std::function<void(Side&)>& before = {}, double target = 0) {
    // A shape with a preparation step fills the tables for the shapes after it, so the name filter
    // does not apply to it. For the rest the match is a case-sensitive part of the name, as "sums"
    // is of "single-value sums, account and month".
    if (g_only && !before && !std::strstr(what, g_only)) return;
    Times lt, pt;
    Outcome lo, po;
    for (int run = 0; run < kRuns; ++run) {
        for (int k = 0; k < 2; ++k) {
            // Run 0 goes layer then plain, run 1 plain then layer, and so on, so neither side
            // always has the machine as the other left it.
            const bool layerNow = (run + k) % 2 == 0;
            Side& side = layerNow ? layer : plain;
            // Preparation stays outside Timed, so creating the file and filling the account names
            // is not counted.
            if (before) before(side);
            const Outcome out = Timed(layerNow ? lt : pt, [&] { return shape(side); });
            (layerNow ? lo : po) = out;
        }
    }
    Check(what, lo, po);
    Report(what, units, unit, lt, pt, target);
}

void PrintPlans(const char* what, const QString& layerSql, const QString& plainSql, Side& layer,
                Side& plain) {
    if (g_only) return;
    std::printf("  plan of %s\n    layer: %s\n    plain: %s\n", what,
                qPrintable(layer.Plan(layerSql)), qPrintable(plain.Plan(plainSql)));
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // The floor of 1000 also catches an argument that is not a number, which atol reads as 0, and
    // keeps rows from being zero where MakeLine divides by it.
    const long rows = argc > 1 ? std::max(1000L, std::atol(argv[1])) : 1000000L;
    if (argc > 2) g_only = argv[2];
    // Declared before the sides, so their connections close before the directory and its files are
    // removed.
    QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/db_bench-XXXXXX"));
    const QString layerPath = dir.filePath(QStringLiteral("layer.kvd"));
    const QString plainPath = dir.filePath(QStringLiteral("plain.db"));
    // Read from a file of its own, leaving both measured databases untouched.
    const QByteArray settings = LayerSettings(dir.filePath(QStringLiteral("settings.kvd")));
    LayerSide layer;
    PlainSide plain(settings, false);
    // Builds the pools now; otherwise the first timed insert would pay for them.
    TheTexts();

    std::printf(
        "%ld voucher lines, %d account codes, index on (KNO,TT); median of %d runs per "
        "side, sides alternating.\nWall time counts what the machine's other work takes "
        "from this process; processor time is this process's own.\n\n",
        rows, kAccounts, kRuns);
    // Create runs before every insert, so each run fills an empty table. The last run leaves the
    // plain table that the balances and account shapes read further down.
    Measure(
        "insert, one transaction", double(rows), "lines",
        [rows](Side& s) { return s.Insert(rows); }, layer, plain,
        [&](Side& s) { s.Create(&s == &layer ? layerPath : plainPath); });
    PlainSide plainWithRules(settings, true);
    const QString rulesPath = dir.filePath(QStringLiteral("plain-rules.db"));
    // Creates and fills the layer's file again with the same lines, since MakeLine depends only on
    // the index and the row count. The layer therefore ends with the same contents as both plain
    // files.
    Measure(
        "  the same, plain with the text rules", double(rows), "lines",
        [rows](Side& s) { return s.Insert(rows); }, layer, plainWithRules,
        [&](Side& s) { s.Create(&s == &layer ? layerPath : rulesPath); });
    // One-row lookups and single-value sums against their bound: a prepared plain statement with
    // bound values over the table whose texts follow the same collation.
    Measure(
        "one-row lookups of an account name", kLookups, "lookups",
        [](Side& s) { return s.Lookups(); }, layer, plainWithRules, {}, kLookupTarget);
    PrintPlans("the lookup", kLookup, kLookup, layer, plainWithRules);
    Measure(
        "single-value sums, account and month", kSums, "sums", [](Side& s) { return s.Sums(); },
        layer, plainWithRules, {}, kLookupTarget);
    PrintPlans("the sum", kSum, kSum, layer, plainWithRules);
    // From here the layer is set against the plain table without the text rules, still filled from
    // the first insert shape.
    Measure(
        "balances and turnover select", double(rows), "lines", [](Side& s) { return s.Balances(); },
        layer, plain);
    PrintPlans("the balances select", BalancesSelect(), BalancesSelect(), layer, plain);
    Measure(
        "one account's lines by date", kAccountBooks, "accounts",
        [](Side& s) { return s.AccountBooks(); }, layer, plain);
    PrintPlans("the account's lines", kBook, kBook, layer, plain);
    std::printf("\nresults %s between the sides\n", g_allEqual ? "equal" : "DIFFER");
    return g_allEqual ? 0 : 1;
}
