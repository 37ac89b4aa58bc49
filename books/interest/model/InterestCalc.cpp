/*
 * Computes interest by the balance product method and writes the result as ledger entries. An
 * account's product is the sum of its signed amounts, each times the days it stood until the end
 * date, and interest is product times daily rate in per mille. The rate helpers convert between
 * the user's rate kind and that daily rate. Posting goes the other way, from shown texts to
 * entries: it writes them in one transaction and, after a database error, reads the file back to
 * learn whether they are there.
 */
#include "books/interest/model/InterestCalc.h"

#include <cmath>
#include <vector>

#include "books/queries/BalanceAccounts.h"
#include "books/queries/BookRow.h"
#include "core/catalog/CodeCondition.h"
#include "core/catalog/QvDataArray.h"
#include "core/data/LineStatus.h"
#include "core/data/QvDbset.h"
#include "core/data/SingleQueries.h"
#include "core/months/BusinessMonths.h"
#include "core/text/DateHelpers.h"
#include "core/text/NumberFormat.h"
#include "ledger/accounts/ZwSubt.h"
#include "platform/db/Database.h"
#include "platform/db/EngineErrorText.h"
#include "platform/db/PreparedStatement.h"
#include "platform/db/SqlText.h"
#include "platform/db/Transaction.h"

using platform::db::QuoteText;

// A month counts as 30 days and a year as 12 such months, so 9 per month and 108 per year both
// give 0.3 per day. An unknown kind is taken as daily.
double ToDailyRate(double rate, int kind) {
    if (kind == kMonthlyRate) return rate / 30;
    if (kind == kYearlyRate) return rate / 30 / 12;
    return rate;
}

// The exact reverse of ToDailyRate; the two must use the same month and year lengths.
double FromDailyRate(double dailyRate, int kind) {
    if (kind == kMonthlyRate) return dailyRate * 30;
    if (kind == kYearlyRate) return dailyRate * 30 * 12;
    return dailyRate;
}

QString RateText(double rate) {
    return FormatNumber(rate, 0, 0, 4).remove(u',');
}

// Rows are appended to the caller's array and the return value is its whole size, so the caller
// should pass it empty. Each account is worked out with everything below it, which means that a
// parent's product contains those of its sub-accounts.
int ComputeInterestRows(const QString& accountCode, const QString& startDate,
                        const QString& endDate, double dailyRate, bool debitDirection,
                        bool thirtyDayMonths, bool allLevels, bool firstStatusFlag,
                        bool secondStatusFlag, bool skipZero, InterestRowArray& rows,
                        platform::db::Database& database, const QString& table,
                        const StepProgress& progress) {
    CQvDataArray accounts;
    LoadBalanceAccounts(table == u"P0", accountCode, allLevels, database, accounts);
    if (progress) progress(0, accounts.GetSize());
    const QString start = QuoteText(startDate);
    const QString end = QuoteText(endDate);
    // The sign factor f is 1 for debit and -1 for credit, so f*My adds up to a debit balance.
    // Dates are "yyyymmdd" texts, whose text order is their date order. Both ends of the period
    // belong to it.
    QString range = QStringLiteral("Select Trim(T),f*My From %1 Where %4 And T>='%2' And T<='%3'")
                        .arg(table, start, end, VoucherLineSql());
    // The count test is needed because a sum over no rows is null. The comparison is strictly
    // before the start, so an entry on the start date is counted in the period only.
    QString before =
        QStringLiteral("Select iif(Count(*)>0,sum(f*My),0) From %1 Where %3 And T<'%2'")
            .arg(table, start, VoucherLineSql());
    const QString opening = QStringLiteral("Select iif(Count(*)>0,sum(f*My),0) From %1 Where %2")
                                .arg(table, OpeningRowSql());
    // The status filter is added to the two queries over voucher lines; the opening rows are read
    // without it.
    const QString status = BookRow(table).BuildStatusFilter(firstStatusFlag, secondStatusFlag);
    if (!status.isEmpty()) {
        range += QStringLiteral(" And ") + status;
        before += QStringLiteral(" And ") + status;
    }
    const int wholeRange = DaysBetweenDateTexts(startDate, endDate, thirtyDayMonths);
    for (int i = 0; i < accounts.GetSize(); ++i) {
        const QString code = accounts[i].m_textValues.GetAt(CZwSubt::kKno);
        // Written in: the Like keeps its index range on the entry table.
        const QString clause = " And " + CodeAndDescendants(QStringLiteral("KNO"), code).Inline();
        InterestRow row;
        QV_Dbset entries(0, 1, 1, database);
        entries.m_textNames[0] = QStringLiteral("Expr1000");
        entries.m_doubleNames[0] = QStringLiteral("Expr1001");
        entries.Open(range + clause);
        double product = 0;
        // Each entry weighs by its days up to the end date: 1000 standing for 10 days adds 10000,
        // and a credit of the same size takes it away.
        while (!entries.IsEOF()) {
            product += DaysBetweenDateTexts(entries.m_textValues[0], endDate, thirtyDayMonths) *
                       entries.m_doubleValues[0];
            entries.MoveNext();
        }
        // What the account held before the period stood through all of it, so earlier entries and
        // the opening balance both count with the full number of days.
        product += wholeRange * QuerySingleDouble(database, before + clause);
        product += wholeRange * QuerySingleDouble(database, opening + clause);
        // Reported before the skip below, so that accounts left out still move the progress to its
        // end.
        if (progress) progress(i + 1, accounts.GetSize());
        if (std::fabs(product) < 0.001 && skipZero) continue;
        // In credit direction the sign is turned, so that a credit balance yields positive
        // interest.
        if (!debitDirection) product = -product;
        row.code = code;
        row.name = accounts[i].m_textValues.GetAt(CZwSubt::kNa);
        row.product = product;
        // The factor 0.001 is the per mille: a product of 10000 at 0.3 gives 3.
        row.interest = product * dailyRate * 0.001;
        rows.Add(row);
    }
    return rows.GetSize();
}

namespace {

// An entry the posting writes.
struct PostedEntry {
    // The values are kept as they were bound to the insert, so that HoldsPostedEntries can look
    // for the very same ones.
    QString code;
    double amount = 0;
    int rn = 0;
};

// Whether the file holds every entry as the posting wrote it.
bool HoldsPostedEntries(platform::db::Database& database, const QString& table, const QString& date,
                        const QString& memo, int f, const QString& operatorNo,
                        const std::vector<PostedEntry>& entries) {
    // One statement serves the whole list and is reset before each entry. The amount is compared
    // with a small tolerance, as equality is unreliable for floating-point numbers.
    platform::db::PreparedStatement query(
        database, QStringLiteral("Select Count(*) From %1 Where T=? And KNO=? And RN=? And MRY=? "
                                 "And F=? And Abs(MY-?)<0.000001 And OPNO=?")
                      .arg(table));
    for (const PostedEntry& entry : entries) {
        query.Reset();
        query.BindText(1, date);
        query.BindText(2, entry.code);
        query.BindLong(3, entry.rn);
        query.BindText(4, memo);
        query.BindLong(5, f);
        query.BindDouble(6, entry.amount);
        query.BindText(7, operatorNo);
        // Exactly one match is required for each entry; a missing or a doubled one makes the
        // answer false.
        if (!query.Step() || query.GetLong(0) != 1) return false;
    }
    return true;
}

}  // namespace

// Writes one entry per account without sub-accounts and with a non-zero amount, the rest being
// passed over. codes and amounts run in parallel. The result tells whether the entries are in the
// file and carries the error text, which is empty on success.
platform::db::FailedChange PostInterestEntries(platform::db::Database& database,
                                               const QString& date, const QString& memo,
                                               const CTextArray& codes, const CTextArray& amounts,
                                               const QString& table, bool debit,
                                               const QString& operatorNo) {
    // The month comes from the business calendar of the data file, which need not agree with the
    // month in the date text. It is stored with two digits, 3 as "03".
    const int month = GetBusinessMonthOfDate(date, database);
    const QString monthText =
        month < 10 ? QStringLiteral("0%1").arg(month) : QString::number(month);
    const int f = debit ? 1 : -1;
    const QString chart = table == u"P0" ? QStringLiteral("Subt") : QStringLiteral("XM");
    // Declared outside the try block because the handler still needs the list after the
    // transaction object is gone.
    std::vector<PostedEntry> posted;
    try {
        platform::db::Transaction transaction(database);
        for (int i = 0; i < codes.GetSize(); ++i) {
            QString code = codes.GetAt(i);
            while (code.endsWith(u' ')) code.chop(1);
            if (code.isEmpty()) continue;
            // An account with others below it gets no entry. Its interest already contains theirs
            // and would be posted twice.
            const SqlCondition below = DescendantsOf(QStringLiteral("KNO"), code);
            if (QuerySingleLong(database, "Select Count(*) From " + chart + " Where " + below.sql,
                                below.values) > 0)
                continue;
            QString text = amounts.GetAt(i);
            // The amounts are display texts: "1,234.50" is read as 1234.5, and a blank one gives 0
            // and is skipped by the next test.
            const double amount = text.remove(u',').trimmed().toDouble();
            if (std::fabs(amount) < 0.0001) continue;
            // The entry goes behind those the account already has on that day: after a highest
            // number of 3 it becomes 4.
            const int rn =
                QuerySingleLong(database, QStringLiteral("Select Max(RN) From %1 Where KNO='%2' "
                                                         "And T='%3'")
                                              .arg(table, QuoteText(code), QuoteText(date))) +
                1;
            platform::db::PreparedStatement insert(
                database, QStringLiteral("Insert InTo %1(T,MRY,CER,KNO,F,MY,NU,MK,RN,TT,OPNO,LY,"
                                         "bz) VALUES(?,?,'0',?,?,?,0,'4',?,?,?,'0','0')")
                              .arg(table));
            // Noted before the insert runs, and the insert binds this same rounded amount, so the
            // list and the file cannot differ by rounding.
            posted.push_back({code, RoundTo(amount, 2), rn});
            insert.BindText(1, date);
            insert.BindText(2, memo);
            insert.BindText(3, code);
            insert.BindLong(4, f);
            insert.BindDouble(5, posted.back().amount);
            insert.BindLong(6, rn);
            insert.BindText(7, monthText);
            insert.BindText(8, operatorNo);
            insert.Execute();
        }
        transaction.Commit();
    } catch (const platform::db::DbException& error) {
        // A fault of the disk may come after the commit went through: the file says whether it
        // holds the entries.
        return platform::db::ReadBackFailedChange(error, [&] {
            // The list must be tested for being empty, since HoldsPostedEntries finds nothing
            // wrong with an empty one and would report a failure before the first insert as
            // stored.
            return !posted.empty() &&
                   HoldsPostedEntries(database, table, date, memo, f, operatorNo, posted);
        });
    }
    return {true, QString()};
}
