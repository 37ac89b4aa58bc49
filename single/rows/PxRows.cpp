#include "single/rows/PxRows.h"

#include <algorithm>
#include <cmath>

#include "core/data/LineStatus.h"
#include "core/data/QvDbset.h"
#include "core/months/BusinessMonths.h"
#include "platform/db/Database.h"
#include "platform/db/EngineErrorText.h"
#include "platform/db/PreparedStatement.h"
#include "platform/db/Transaction.h"

using platform::db::Database;
using platform::db::DbException;
using platform::db::PreparedStatement;

namespace {

// The business month of a date: 1 to 12, 0 before the year and 13 after it, as two digits.
class BusinessMonthOf {
public:
    explicit BusinessMonthOf(Database& database) {
        for (int n = 1; n <= 12; ++n)
            m_starts.push_back(GetBusinessMonthDateText(database, n, false));
        m_end = GetBusinessMonthDateText(database, 12, true);
    }
    QString operator()(const QString& date) const {
        int month = 0;
        if (date > m_end)
            month = 13;
        else
            for (int n = 12; n >= 1; --n)
                if (date >= m_starts[n - 1]) {
                    month = n;
                    break;
                }
        return QStringLiteral("%1").arg(month, 2, 10, QChar(u'0'));
    }

private:
    std::vector<QString> m_starts;
    QString m_end;
};

}  // namespace

bool PxRow::operator==(const PxRow& other) const {
    return T == other.T && KNO == other.KNO && MRY == other.MRY && OPNO == other.OPNO &&
           CER == other.CER && F == other.F && std::fabs(NU - other.NU) < 1e-6 &&
           std::fabs(MY - other.MY) < 1e-6;
}

int PxRowArray::Add(const PxRow& row) {
    SetAtGrow(GetSize(), row);
    return GetSize() - 1;
}

void PxRowArray::SetAtGrow(int index, const PxRow& row) {
    if (index < 0) return;
    if (size_t(index) >= m_rows.size()) {
        const size_t step = std::clamp<size_t>(m_rows.size() / 8, 4, 1024);
        if (m_rows.capacity() <= size_t(index))
            m_rows.reserve(std::max(size_t(index) + 1, m_rows.size() + step));
        m_rows.resize(size_t(index) + 1);
    }
    m_rows[index] = row;
}

int LoadPxRows(const QString& account, const QString& period, PxRowArray& rows,
               const Session& session, bool byAccount) {
    Database& database = session.database;
    const QString select = QStringLiteral(
        "Select F,NU,MY,RTrim(T),RTrim(KNO),Rtrim(MRY),RTrim(CER),RTrim(Opno) From PX");
    PreparedStatement query(
        database, select + (byAccount ? QStringLiteral(" Where KNO=? And RN>0 And Left(T,6)=? "
                                                       "Order By T,RN")
                                      : QStringLiteral(" Where RN>0 And T=? And Opno=? "
                                                       "Order By RN,KNO")));
    if (byAccount) {
        query.BindText(1, account);
        query.BindText(2, period);
    } else {
        query.BindText(1, period);
        query.BindText(2, session.operatorNo);
    }
    int read = 0;
    for (; query.Step(); ++read) {
        PxRow row;
        row.F = query.GetLong(0);
        row.NU = query.GetDouble(1);
        row.MY = query.GetDouble(2);
        row.T = query.GetText(3);
        row.KNO = query.GetText(4);
        row.MRY = query.GetText(5);
        row.CER = query.GetText(6);
        row.OPNO = query.GetText(7);
        rows.Add(row);
    }
    return read;
}

int SavePxRows(const QString& account, const QString& period, const PxRowArray& rows,
               const Session& session, bool byAccount, QString& refusal) {
    Database& database = session.database;
    const QString& op = session.operatorNo;
    std::unique_ptr<platform::db::ImmediateTransaction> transaction;
    try {
        transaction = std::make_unique<platform::db::ImmediateTransaction>(
            database, platform::db::ImmediateTransaction::kShortBusyTimeoutMs);
        PreparedStatement remove(
            database, byAccount ? QStringLiteral("Delete From PX Where KNO=? And RN>0 And "
                                                 "Left(T,6)=? And Opno=?")
                                : QStringLiteral("Delete From PX Where T=? And RN>0 And Opno=?"));
        int at = 1;
        if (byAccount) remove.BindText(at++, account);
        remove.BindText(at++, period);
        remove.BindText(at, op);
        remove.Execute();
    } catch (const DbException&) {
        transaction.reset();
        refusal = QStringLiteral("有人正在存盘！");
        return 0;
    }

    try {
        const BusinessMonthOf businessMonth(database);
        PreparedStatement insert(
            database, QStringLiteral("Insert Into PX(T,KNO,MRY,CER,F,NU,MY,MK,RN,TT,OPNO,LY,bz) "
                                     "VALUES(?,?,?,?,?,?,?,?,?,?,?,'0','0')"));
        qint32 number = 1;
        for (int i = 0; i < rows.GetSize(); ++i) {
            const PxRow& row = rows[i];
            if (std::fabs(row.NU) + std::fabs(row.MY) < 0.00001) continue;
            const QString date = byAccount ? row.T : period;
            if (date.size() != 8) continue;
            insert.BindText(1, date);
            insert.BindText(2, byAccount ? account : row.KNO);
            insert.BindText(3, row.MRY);
            insert.BindText(4, row.CER);
            insert.BindLong(5, row.F);
            insert.BindDouble(6, QString::number(row.NU, 'f', 4).toDouble());
            insert.BindDouble(7, QString::number(row.MY, 'f', 2).toDouble());
            insert.BindText(8, row.CER == u"1" ? QStringLiteral("0") : QStringLiteral("4"));
            insert.BindLong(9, number++);
            insert.BindText(10, businessMonth(date));
            insert.BindText(11, op);
            insert.Execute();
        }
        transaction->Commit();
    } catch (const DbException& error) {
        transaction.reset();
        refusal = platform::db::EngineErrorText(error);
        return 0;
    }
    return 1;
}

double GetMonthOpeningBalance(const QString& account, const QString& month, Database& database) {
    PreparedStatement query(
        database, QStringLiteral("Select iif(Count(*)>0,Sum(F*MY),0) From PX Where KNO=? And "
                                 "%1 And (Left(T,6)<? Or (Left(T,6)=? And RN=0))")
                      .arg(PostedSql()));
    query.BindText(1, account);
    query.BindText(2, month);
    query.BindText(3, month);
    return query.Step() ? query.GetDouble(0) : 0.0;
}

qint32 QueryLongAndDouble(Database& database, const QString& sql, double& value) {
    QV_Dbset query(1, 1, 0, database);
    query.m_longNames[0] = QStringLiteral("Expr1000");
    query.m_doubleNames[0] = QStringLiteral("Expr1001");
    query.Open(sql);
    const qint32 count = query.IsEOF() ? 0 : query.m_longValues[0];
    value = count != 0 ? query.m_doubleValues[0] : 0.0;
    return count;
}
