#include "single/reconciliation/model/Reconciliation.h"

#include "platform/db/Database.h"
#include "platform/db/PreparedStatement.h"

using platform::db::Database;
using platform::db::PreparedStatement;

namespace {

struct SideSums {
    qint32 receipts = 0;  // how many unreached receipts
    double receiptTotal = 0;
    double paymentTotal = 0;
};

double SumOf(PreparedStatement& query) {
    return query.Step() && query.GetLong(0) != 0 ? query.GetDouble(1) : 0.0;
}

// The unreached receipts and payments of the entries marked `cer` in the range.
SideSums UnreachedSums(Database& database, const QString& code, const QString& start,
                       const QString& end, const QString& cer) {
    SideSums sums;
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
};

// The entries marked `cer` in the range: receipts first, then payments, each by date.
std::vector<ListRow> UnreachedList(Database& database, const QString& code, const QString& start,
                                   const QString& end, const QString& cer) {
    PreparedStatement query(database,
                            QStringLiteral("Select T,Rtrim(MRY),MY From PX Where Trim(KNO)=? And "
                                           "T>=? And T<=? And RN>0 And Trim(CER)=? "
                                           "Order By -1*F,T"));
    query.BindText(1, code);
    query.BindText(2, start);
    query.BindText(3, end);
    query.BindText(4, cer);
    std::vector<ListRow> list;
    while (query.Step()) {
        const QString t = query.GetText(0);
        list.push_back({t.left(4) + u'.' + t.mid(4, 2) + u'.' + t.right(2), query.GetText(1),
                        query.GetDouble(2)});
    }
    return list;
}

// One half's walk through its list: the receipts, then the separator with the payment total,
// then the payments.
class Half {
public:
    Half(std::vector<ListRow> list, qint32 receipts, double paymentTotal)
        : m_list(std::move(list)), m_receipts(receipts), m_paymentTotal(paymentTotal) {}

    bool Done() const { return m_separatorShown && m_next >= m_list.size(); }

    void Fill(int step, QString& date, QString& memo, double& amount) {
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
        PreparedStatement query(database,
                                QStringLiteral("Select Count(*),Sum(F*MY) From PX Where "
                                               "Trim(KNO)=? And T<=? And Trim(CER)<>'1'"));
        query.BindText(1, code);
        query.BindText(2, endDate);
        ownBalance = SumOf(query);
    }
    // Entries only the other side has are unreached on the own side, and the other way round.
    const SideSums own = UnreachedSums(database, code, startDate, endDate, QStringLiteral("1"));
    const SideSums other = UnreachedSums(database, code, startDate, endDate, QStringLiteral("0"));

    ReconcileRow line;
    line.ownMemo = QStringLiteral("调节前本账户余额");
    line.ownAmount = ownBalance;
    line.otherMemo = QStringLiteral("调节前对方账户余额");
    line.otherAmount = otherBalance;
    rows.Add(line);

    line.Clear();
    line.ownMemo = line.otherMemo = QStringLiteral("加：未达收入");
    line.ownAmount = own.receiptTotal;
    line.otherAmount = other.receiptTotal;
    rows.Add(line);

    Half ownHalf(UnreachedList(database, code, startDate, endDate, QStringLiteral("1")),
                 own.receipts, own.paymentTotal);
    Half otherHalf(UnreachedList(database, code, startDate, endDate, QStringLiteral("0")),
                   other.receipts, other.paymentTotal);
    for (int step = 0; !(ownHalf.Done() && otherHalf.Done()); ++step) {
        line.Clear();
        ownHalf.Fill(step, line.ownDate, line.ownMemo, line.ownAmount);
        otherHalf.Fill(step, line.otherDate, line.otherMemo, line.otherAmount);
        rows.Add(line);
    }

    line.Clear();
    line.ownMemo = QStringLiteral("调节后本账户余额");
    line.ownAmount = ownBalance + own.receiptTotal - own.paymentTotal;
    line.otherMemo = QStringLiteral("调节后对方账户余额");
    line.otherAmount = otherBalance + other.receiptTotal - other.paymentTotal;
    rows.Add(line);
}
