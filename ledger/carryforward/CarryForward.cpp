/*
 * Carries a ledger's chart, closing balances and exchange rates from the previous year's file into
 * the new one. The balance and rate runs first read what they need from the source into memory,
 * then write to the target inside one transaction that is committed at the very end, so an
 * exception on the way undoes the whole run. The balance run looks up each code in the target's
 * chart, so the chart has to be carried before the balances: a code the new chart lacks is
 * skipped. The ledger flag only chooses the table names; the steps are the same for both ledgers.
 */
#include "ledger/carryforward/CarryForward.h"

#include <QStringList>
#include <algorithm>
#include <cmath>
#include <vector>

#include "core/catalog/CodeCondition.h"
#include "core/catalog/QvDataArray.h"
#include "core/data/DataFileYear.h"
#include "core/data/LineStatus.h"
#include "core/data/ParamRow.h"
#include "core/data/SingleQueries.h"
#include "core/data/TableCopy.h"
#include "ledger/accounts/ZwSubt.h"
#include "platform/db/Collation.h"
#include "platform/db/Database.h"
#include "platform/db/LikePattern.h"
#include "platform/db/PreparedStatement.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"

using platform::db::Database;
using platform::db::PreparedStatement;

namespace {

QString ChartTable(int ledgerFlag) {
    return ledgerFlag ? QStringLiteral("Subt") : QStringLiteral("XM");
}

QString EntryTable(int ledgerFlag) {
    return ledgerFlag ? QStringLiteral("P0") : QStringLiteral("PX");
}

// The start date of business month 1 stored in the file, empty when there is none.
QString StoredYearStart(Database& database) {
    // A Select on a table that does not exist is an engine error, so the table is looked for first
    // and its absence counts as no stored date.
    if (!database.HasTable(QStringLiteral("SysCsTab"))) return QString();
    PreparedStatement query(
        database, QStringLiteral("Select Rtrim(CsVal) From SysCsTab Where Cs=4 And CsN=1"));
    return query.Step() ? query.GetText(0).trimmed() : QString();
}

// The date the carried rows are given: the new year's start of month 1, else the old year's,
// else 1 January of the new year.
QString OpeningDate(Database& source, Database& target) {
    // Falls back step by step, each time only when the date before is empty. With nothing stored
    // in either file, a target of year 2024 gives "20240101".
    QString date = StoredYearStart(target);
    if (date.isEmpty()) date = StoredYearStart(source);
    if (date.isEmpty()) {
        const int year = DataFileYear(target);
        date = QStringLiteral("%1").arg(year, 4, 10, QChar(u'0')) + QStringLiteral("0101");
    }
    return date;
}

// The codes of a chart in the engine's order of texts (letters without regard to case, trailing
// blanks not counting), so that a code's account and sub-accounts are found by a search rather
// than by a pass over the whole chart for every balance.
class SortedChart {
public:
    // The chart is read once, when the object is built; accounts added to the table afterwards are
    // not seen by Matches.
    SortedChart(Database& database, const QString& chart) {
        PreparedStatement codes(database, QStringLiteral("Select KNo From ") + chart);
        while (codes.Step()) m_codes.push_back(codes.GetText(0).toUtf8());
        std::sort(m_codes.begin(), m_codes.end(), Less);
    }

    // How many accounts the engine finds for "KNo=code Or KNo Like pattern", counted up to 2.
    int Matches(const QString& code, const QString& pattern) const {
        // The equal codes are found by binary search and capped at 2, since the caller only needs
        // to tell exactly one from none or several.
        const QByteArray key = code.toUtf8();
        const auto [first, last] = std::equal_range(m_codes.begin(), m_codes.end(), key, Less);
        int found = int(std::min<std::ptrdiff_t>(last - first, 2));
        // The sub-accounts sort together from the code with its separator on.
        const QByteArray like = pattern.toUtf8();
        // The search starts at the code with "-" added and stops at the first code that does not
        // match, or as soon as the count is 2. In a chart with 1002, 1002-01 and 1002-02, the code
        // 1002 itself gives 1 and 1002-01 makes it 2, so 1002-02 is not looked at.
        for (auto it = std::lower_bound(m_codes.begin(), m_codes.end(), key + '-', Less);
             it != m_codes.end() && found < 2; ++it, ++found) {
            if (platform::db::MatchLike(Bytes(like), int(like.size()), Bytes(*it),
                                        int(it->size())) != platform::db::LikeResult::Match)
                break;
        }
        return found;
    }

private:
    static const platform::db::utf8::Byte* Bytes(const QByteArray& text) {
        return reinterpret_cast<const platform::db::utf8::Byte*>(text.constData());
    }
    // The sort and both searches must use this one order; with a plain byte comparison the binary
    // searches could miss codes that the engine holds equal.
    static bool Less(const QByteArray& a, const QByteArray& b) {
        return platform::db::CompareText(Bytes(a), int(a.size()), Bytes(b), int(b.size())) < 0;
    }

    // In UTF-8, as the engine's comparison and pattern functions take bytes; sorted by Less and
    // not changed after the constructor.
    std::vector<QByteArray> m_codes;
};

// Calling an empty std::function throws, so progress is reported through here and a caller without
// a status window may pass none.
void Tell(const CarryForwardProgress& progress, const QString& text) {
    if (progress) progress(text);
}

}  // namespace

int CarryForwardTableRows(Database& source, Database& target, const QString& table,
                          const QStringList& keyColumns, const CarryForwardProgress& progress) {
    return CopyTableRows(
        source, target, table,
        [&progress, &table](const QString& keys) { Tell(progress, table + u' ' + keys); },
        keyColumns);
}

void CarryForwardChart(int ledgerFlag, Database& source, Database& target,
                       const CarryForwardProgress& progress) {
    const QString chart = ChartTable(ledgerFlag);
    platform::db::Transaction transaction(target);
    // Counts every row of the entry table, opening rows too, so once balances have been carried a
    // second run takes the slower way through the chart's rules.
    if (QuerySingleLong(target, QStringLiteral("Select Count(*) From ") + EntryTable(ledgerFlag)) <=
        0) {
        CarryForwardTableRows(source, target, chart, {QStringLiteral("KNo")}, progress);
    } else {
        CZwSubt reader(ledgerFlag);
        CQvDataArray accounts;
        reader.LoadAll(source, accounts, CQvData::kWhereSubtree);
        for (int i = 0; i < accounts.GetSize(); ++i) {
            CZwSubt account(ledgerFlag);
            // The flag is set after the copy, so that the account works on this ledger's tables
            // whatever flag the copied element brought along.
            account.Copy(accounts[i]);
            account.SetLedgerFlag(ledgerFlag);
            Tell(progress, account.Code());
            // An account the new chart has already, or one its rules refuse, stays out.
            account.Insert(target, false);
        }
    }
    transaction.Commit();
}

void CarryForwardLedgerBalances(int ledgerFlag, Database& source, Database& target,
                                const CarryForwardProgress& progress) {
    const QString chart = ChartTable(ledgerFlag);
    const QString entries = EntryTable(ledgerFlag);
    const QString date = OpeningDate(source, target);

    struct Balance {
        QString code;
        double amount = 0;
        double quantity = 0;
    };
    // The sums are all fetched before the target's transaction begins. f is the sign of a row: one
    // with f 1 and My 500 and one with f -1 and My 200 add up to 300.
    std::vector<Balance> balances;
    {
        platform::db::Recordset sums(
            source, QStringLiteral("Select Rtrim(KNo),Sum(f*My),Sum(f*Nu) From %1 Where %2 "
                                   "Group By KNo")
                        .arg(entries, PostedSql()));
        for (; !sums.IsEOF(); sums.MoveNext())
            balances.push_back({sums.GetText(0), sums.GetDouble(1), sums.GetDouble(2)});
    }

    platform::db::Transaction transaction(target);
    // One reading of the chart serves the whole loop, which writes only to the entry table and so
    // cannot make it stale.
    const SortedChart newChart(target, chart);
    PreparedStatement remove(
        target, QStringLiteral("Delete From %1 Where %2 And KNo=?").arg(entries, OpeningRowSql()));
    // The row goes into month '01' with F fixed at 1, so the sign of the balance stays in MY and
    // NU: a balance of -200 is stored as F 1 and MY -200, and f*My gives -200 again.
    PreparedStatement insert(
        target, QStringLiteral("Insert Into %1(TT,T,CER,RN,MRY,KNO,OPNO,F,MY,NU,MK,LY,bz) "
                               "Values('01',?,'',0,'上年结转',?,'',1,?,?,'4','0','0')")
                    .arg(entries));
    for (const Balance& balance : balances) {
        Tell(progress, QStringLiteral("结转分类账余额：") + balance.code);
        // Missing from the new chart, or a parent there: nothing is carried.
        if (newChart.Matches(balance.code, DescendantsPattern(balance.code)) != 1) continue;
        // The account's opening rows and their replacement are one savepoint, so no account is
        // ever left with its old rows gone and no new one.
        platform::db::Transaction account(target);
        remove.BindText(1, balance.code);
        remove.Execute();
        // The absolute values are added so that an amount of 100 and a quantity of -100 do not
        // cancel out. The small limit takes the residue of floating-point sums for zero; the old
        // opening rows are removed even then.
        if (std::fabs(balance.quantity) + std::fabs(balance.amount) > 0.000001) {
            insert.BindText(1, date);
            insert.BindText(2, balance.code);
            // Rounding by way of text drops the noise of the sum: 1234.5600000001 is stored as
            // 1234.56. Amounts keep two decimals, quantities six.
            insert.BindDouble(3, QString::number(balance.amount, 'f', 2).toDouble());
            insert.BindDouble(4, QString::number(balance.quantity, 'f', 6).toDouble());
            insert.Execute();
        }
        account.Commit();
    }
    transaction.Commit();
}

void CarryForwardExchangeRates(Database& source, Database& target,
                               const CarryForwardProgress& progress) {
    struct Latest {
        QString currency;
        QString date;
    };
    // Only the last date of each currency is gathered here; the rates of that date are fetched one
    // by one in the loop below.
    std::vector<Latest> latest;
    {
        platform::db::Recordset dates(
            source, QStringLiteral("Select Rtrim(WNo),Rtrim(Max(T)) From Wbr Group By WNo"));
        for (; !dates.IsEOF(); dates.MoveNext())
            latest.push_back({dates.GetText(0), dates.GetText(1)});
    }

    platform::db::Transaction transaction(target);
    PreparedStatement known(target, QStringLiteral("Select Count(*) From Wbt Where WNo=?"));
    PreparedStatement rate(source, QStringLiteral("Select My1,My2 From Wbr Where WNo=? And T=?"));
    PreparedStatement remove(target, QStringLiteral("Delete From Wbr Where WNo=? And T=?"));
    PreparedStatement insert(target,
                             QStringLiteral("Insert Into Wbr(WNO,T,MY1,MY2) Values(?,?,?,?)"));
    for (const Latest& row : latest) {
        Tell(progress, QStringLiteral("结转外币汇率：") + row.currency);
        known.BindText(1, row.currency);
        // This query is stepped rather than executed, so it is reset before the next currency is
        // bound. That happens ahead of the continue, which would otherwise leave it open.
        const qint32 currencies = known.Step() ? known.GetLong(0) : 0;
        known.Reset();
        if (currencies <= 0) continue;
        rate.BindText(1, row.currency);
        rate.BindText(2, row.date);
        if (rate.Step()) {
            // Both figures are taken out of the source row before the target is written and the
            // query is reset.
            const double foreign = rate.GetDouble(0);
            const double home = rate.GetDouble(1);
            // Deleting before inserting serves both a target that has a rate for this currency and
            // date and one that has none, so a repeated run leaves one row, not two.
            remove.BindText(1, row.currency);
            remove.BindText(2, row.date);
            remove.Execute();
            insert.BindText(1, row.currency);
            insert.BindText(2, row.date);
            insert.BindDouble(3, foreign);
            insert.BindDouble(4, home);
            insert.Execute();
        }
        rate.Reset();
    }
    transaction.Commit();
}
