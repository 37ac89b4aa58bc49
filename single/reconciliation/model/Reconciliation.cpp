/*
 * Computes a reconciliation statement from the entries of one account and appends its lines to the
 * caller's array. For each of the marks "1" and "0" it gathers totals and a detail list, lets
 * AddCarriedItems extend both, and gives them to a Half. The two halves are then walked in step,
 * each filling its own columns of a shared line. Totals and list of a half must describe the same
 * entries, because the receipt count decides where the separator falls.
 */
#include "single/reconciliation/model/Reconciliation.h"

#include <algorithm>
#include <utility>

#include "core/months/BusinessMonths.h"
#include "platform/db/Database.h"
#include "platform/db/PreparedStatement.h"

using platform::db::Database;
using platform::db::PreparedStatement;

namespace {

// Totals of one half. The receipt count must equal the number of receipt rows in the matching
// list, since Half places its separator by it.
struct SideSums {
    qint32 receipts = 0;  // how many unreached receipts
    double receiptTotal = 0;
    double paymentTotal = 0;
};

// Expects a query selecting Count(*) and then a sum. The count is tested first because a sum over
// no rows is null. The query is left on its row, so the caller can still read the count.
double SumOf(PreparedStatement& query) {
    return query.Step() && query.GetLong(0) != 0 ? query.GetDouble(1) : 0.0;
}

// The unreached receipts and payments of the entries marked `cer` in the range.
SideSums UnreachedSums(Database& database, const QString& code, const QString& start,
                       const QString& end, const QString& cer) {
    SideSums sums;
    // F is 1 for a receipt and -1 for a payment; amounts are stored apart from that sign, so each
    // side is summed on its own.
    for (const int side : {1, -1}) {
        PreparedStatement query(database,
                                QStringLiteral("Select Count(*),Sum(MY) From PX Where "
                                               "Trim(KNO)=? And T>=? And T<=? And RN>0 And F=? "
                                               "And Trim(CER)=?"));
        query.BindText(1, code);
        query.BindText(2, start);
        query.BindText(3, end);
        query.BindLong(4, side);
        query.BindText(5, cer);
        if (side == 1) {
            // SumOf has to come first: it steps the query onto the row from which the next line
            // reads the count.
            sums.receiptTotal = SumOf(query);
            sums.receipts = query.GetLong(0);
        } else {
            sums.paymentTotal = SumOf(query);
        }
    }
    return sums;
}

struct ListRow {
    QString date;
    QString memo;
    double amount = 0;
    qint32 side = 0;
};

// The query must select date, memo, amount and side in this order.
std::vector<ListRow> ReadList(PreparedStatement& query) {
    std::vector<ListRow> list;
    while (query.Step()) {
        const QString t = query.GetText(0);
        // "20070305" becomes "2007.03.05".
        list.push_back({t.left(4) + u'.' + t.mid(4, 2) + u'.' + t.right(2), query.GetText(1),
                        query.GetDouble(2), query.GetLong(3)});
    }
    return list;
}

// The entries marked `cer` in the range: receipts first, then payments, each by date.
std::vector<ListRow> UnreachedList(Database& database, const QString& code, const QString& start,
                                   const QString& end, const QString& cer) {
    // The conditions match those of UnreachedSums, so the list and the receipt count agree.
    // Sorting by -1*F gives receipts -1 and payments 1, which puts receipts first.
    PreparedStatement query(database,
                            QStringLiteral("Select T,Rtrim(MRY),MY,F From PX Where Trim(KNO)=? "
                                           "And T>=? And T<=? And RN>0 And Trim(CER)=? "
                                           "Order By -1*F,T"));
    query.BindText(1, code);
    query.BindText(2, start);
    query.BindText(3, end);
    query.BindText(4, cer);
    return ReadList(query);
}

// The items carried from the years before into the account that are still open with the mark
// `cer` (see single/carried/CarriedItems.h), when the range takes in the year's first day: the
// new year's statement starts where the old one ended. Their sums go onto `sums`, their lines
// before the entries' lines of the same side in `list`.
void AddCarriedItems(Database& database, const QString& code, const QString& start,
                     const QString& end, const QString& cer, SideSums& sums,
                     std::vector<ListRow>& list) {
    PreparedStatement open(database, QStringLiteral("Select Count(*) From PXWD Where KNO=? And "
                                                    "Trim(CER)=?"));
    open.BindText(1, code);
    open.BindText(2, cer);
    // With nothing carried, the sums and the list stay untouched and the date lookup is saved.
    if (!open.Step() || open.GetLong(0) == 0) return;
    const QString yearStart = GetBusinessMonthDateText(database, 1, false);
    // For a year starting 20070101, a range from 20070101 to 20070331 takes the carried items in,
    // while one starting 20070201 leaves them out.
    if (start > yearStart || end < yearStart) return;
    for (const int side : {1, -1}) {
        PreparedStatement query(database,
                                QStringLiteral("Select Count(*),Sum(MY) From PXWD Where KNO=? "
                                               "And F=? And Trim(CER)=?"));
        query.BindText(1, code);
        query.BindLong(2, side);
        query.BindText(3, cer);
        const double total = SumOf(query);
        if (side == 1) {
            sums.receiptTotal += total;
            // The count grows along with the total. Otherwise the separator would come too early
            // and the last receipts would be listed under the payments.
            sums.receipts += query.GetLong(0);
        } else {
            sums.paymentTotal += total;
        }
    }
    PreparedStatement query(database, QStringLiteral("Select T,Rtrim(MRY),MY,F From PXWD Where "
                                                     "KNO=? And Trim(CER)=? Order By -1*F,T,RN"));
    query.BindText(1, code);
    query.BindText(2, cer);
    std::vector<ListRow> carried = ReadList(query);
    // Receipts before payments; on each side the older items first.
    carried.insert(carried.end(), list.begin(), list.end());
    // The sort must be stable: it compares the side alone and keeps the joined order within it.
    // Carried R1, P1 followed by the year's R2, P2 becomes R1, R2, P1, P2.
    std::stable_sort(carried.begin(), carried.end(),
                     [](const ListRow& a, const ListRow& b) { return a.side > b.side; });
    list = std::move(carried);
}

// One half's walk through its list: the receipts, then the separator with the payment total,
// then the payments.
class Half {
public:
    Half(std::vector<ListRow> list, qint32 receipts, double paymentTotal)
        : m_list(std::move(list)), m_receipts(receipts), m_paymentTotal(paymentTotal) {}

    // A half without any entries is still not done until its separator has been shown.
    bool Done() const { return m_separatorShown && m_next >= m_list.size(); }

    // Writes nothing once the half has run out, so the caller must clear the line beforehand for
    // its columns to stay empty.
    void Fill(int step, QString& date, QString& memo, double& amount) {
        // With two receipts, steps 0 and 1 show them, step 2 shows the separator and step 3 the
        // first payment. After that the flag sends each further step on to the list.
        if (!m_separatorShown && step >= m_receipts) {
            m_separatorShown = true;
            memo = QStringLiteral("减：未达支出");
            amount = m_paymentTotal;
        } else if (m_next < m_list.size()) {
            const ListRow& row = m_list[m_next++];
            date = row.date;
            memo = row.memo;
            amount = row.amount;
        }
    }

private:
    std::vector<ListRow> m_list;
    qint32 m_receipts;
    double m_paymentTotal;
    size_t m_next = 0;
    bool m_separatorShown = false;
};

}  // namespace

void BuildReconciliationRows(const QString& startDate, const QString& endDate,
                             const QString& accountCode, double otherBalance, Database& database,
                             ReconcileRowArray& rows) {
    const QString code = accountCode.trimmed();
    double ownBalance = 0;
    {
        // The own balance has no start date: it sums everything up to the end date, receipts
        // positive and payments negative through F*MY. RN is not tested, so opening rows are
        // included. Entries marked "1" stay out because the own books do not have them.
        PreparedStatement query(database,
                                QStringLiteral("Select Count(*),Sum(F*MY) From PX Where "
                                               "Trim(KNO)=? And T<=? And Trim(CER)<>'1'"));
        query.BindText(1, code);
        query.BindText(2, endDate);
        ownBalance = SumOf(query);
    }
    // Entries only the other side has are unreached on the own side, and the other way round.
    SideSums own = UnreachedSums(database, code, startDate, endDate, QStringLiteral("1"));
    SideSums other = UnreachedSums(database, code, startDate, endDate, QStringLiteral("0"));
    std::vector<ListRow> ownList =
        UnreachedList(database, code, startDate, endDate, QStringLiteral("1"));
    std::vector<ListRow> otherList =
        UnreachedList(database, code, startDate, endDate, QStringLiteral("0"));
    // Has to run before the halves are built, as they take over the lists and the counts.
    AddCarriedItems(database, code, startDate, endDate, QStringLiteral("1"), own, ownList);
    AddCarriedItems(database, code, startDate, endDate, QStringLiteral("0"), other, otherList);

    ReconcileRow line;
    line.ownMemo = QStringLiteral("调节前本账户余额");
    line.ownAmount = ownBalance;
    line.otherMemo = QStringLiteral("调节前对方账户余额");
    line.otherAmount = otherBalance;
    rows.Add(line);

    // The same object serves for each line, so it is cleared first; otherwise texts and amounts of
    // the line before would show through.
    line.Clear();
    line.ownMemo = line.otherMemo = QStringLiteral("加：未达收入");
    line.ownAmount = own.receiptTotal;
    line.otherAmount = other.receiptTotal;
    rows.Add(line);

    Half ownHalf(std::move(ownList), own.receipts, own.paymentTotal);
    Half otherHalf(std::move(otherList), other.receipts, other.paymentTotal);
    // Runs until the longer half is finished. Two receipts and one payment on one side need four
    // steps with the separator; an empty other side shows its separator at step 0 and leaves the
    // remaining three blank.
    for (int step = 0; !(ownHalf.Done() && otherHalf.Done()); ++step) {
        line.Clear();
        ownHalf.Fill(step, line.ownDate, line.ownMemo, line.ownAmount);
        otherHalf.Fill(step, line.otherDate, line.otherMemo, line.otherAmount);
        rows.Add(line);
    }

    line.Clear();
    line.ownMemo = QStringLiteral("调节后本账户余额");
    // Carried items are already in these totals. With 1000 before adjustment, 200 unreached
    // receipts and 50 unreached payments the result is 1150.
    line.ownAmount = ownBalance + own.receiptTotal - own.paymentTotal;
    line.otherMemo = QStringLiteral("调节后对方账户余额");
    line.otherAmount = otherBalance + other.receiptTotal - other.paymentTotal;
    rows.Add(line);
}
