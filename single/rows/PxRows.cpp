/*
 * Loads and saves pages of PX rows, where a page is either one account in one month or one
 * operator's entries of one date; `byAccount` picks between the two throughout. A save reduces the
 * page to the rows worth storing, then replaces the operator's old rows inside one transaction.
 * The reduced list serves twice: it is what gets inserted, and after a database error it is
 * compared with what the file holds to tell whether the save went through. Queries for an opening
 * balance and for a count with a sum complete it.
 */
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
    // Reads the twelve month starts and the year's last day once, so that placing a row's date
    // needs no further query.
    explicit BusinessMonthOf(Database& database) {
        for (int n = 1; n <= 12; ++n)
            m_starts.push_back(GetBusinessMonthDateText(database, n, false));
        m_end = GetBusinessMonthDateText(database, 12, true);
    }
    QString operator()(const QString& date) const {
        // Stays 0 when the date lies before the first month. The search runs from month 12 down
        // and takes the first start not after the date: with starts 20070201 and 20070301, the
        // date 20070215 gives 2.
        int month = 0;
        if (date > m_end)
            month = 13;
        else
            for (int n = 12; n >= 1; --n)
                if (date >= m_starts[n - 1]) {
                    month = n;
                    break;
                }
        // Padded to two digits, so 3 becomes "03".
        return QStringLiteral("%1").arg(month, 2, 10, QChar(u'0'));
    }

private:
    std::vector<QString> m_starts;
    QString m_end;
};

}  // namespace

// Quantity and amount are compared with a tolerance, as doubles may come back from the file
// slightly changed. It is far below the steps of 0.0001 and 0.01 that a save keeps, so different
// stored values still count as different.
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
    // A negative index is ignored without notice.
    if (index < 0) return;
    if (size_t(index) >= m_rows.size()) {
        // Room grows by an eighth of the present size, but by at least 4 and at most 1024 rows:
        // 800 rows give 100, while 100000 give 1024 and not 12500.
        const size_t step = std::clamp<size_t>(m_rows.size() / 8, 4, 1024);
        if (m_rows.capacity() <= size_t(index))
            m_rows.reserve(std::max(size_t(index) + 1, m_rows.size() + step));
        // Rows between the old end and the index are filled with default ones.
        m_rows.resize(size_t(index) + 1);
    }
    m_rows[index] = row;
}

int LoadPxRows(const QString& account, const QString& period, PxRowArray& rows,
               const Session& session, bool byAccount) {
    Database& database = session.database;
    // The order of the columns is the one the getters below count on.
    const QString select = QStringLiteral(
        "Select F,NU,MY,RTrim(T),RTrim(KNO),Rtrim(MRY),RTrim(CER),RTrim(Opno) From PX");
    // By account the period is a month (yyyymm) and rows of all operators are read; by date it is
    // the full date and the session's operator limits the rows. RN>0 leaves opening rows out in
    // both cases.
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
    // Counts the rows of this call alone: the array is not emptied first, so its size may be
    // larger.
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

namespace {

// The rows a save stores, in the order of their RN: empty ones and (by account) undated ones
// left out, the quantity and amount rounded as the file keeps them.
std::vector<PxRow> RowsAsStored(const QString& account, const QString& period,
                                const PxRowArray& rows, const QString& op, bool byAccount) {
    std::vector<PxRow> stored;
    for (int i = 0; i < rows.GetSize(); ++i) {
        PxRow row = rows[i];
        // Absolute values keep a quantity of 5 and an amount of -5 from cancelling out; a row with
        // just one of the two is kept.
        if (std::fabs(row.NU) + std::fabs(row.MY) < 0.00001) continue;
        if (!byAccount) row.T = period;
        // By date this tests the period just assigned, by account the row's own date.
        if (row.T.size() != 8) continue;
        if (byAccount) row.KNO = account;
        // Rounded here, before the insert, so that a later comparison with the file sees the same
        // numbers: 12.345678 becomes 12.3457 as a quantity, and 10.129 becomes 10.13 as an amount.
        row.NU = QString::number(row.NU, 'f', 4).toDouble();
        row.MY = QString::number(row.MY, 'f', 2).toDouble();
        row.OPNO = op;
        stored.push_back(row);
    }
    return stored;
}

// The operator's rows a save replaces: of the account and month, or of the date.
QString SavedRowsCondition(bool byAccount) {
    // RN>0 protects the opening rows from the delete, and Opno the rows of other operators. The
    // placeholders must keep the order in which BindSavedRows fills them.
    return byAccount ? QStringLiteral("KNO=? And RN>0 And Left(T,6)=? And Opno=?")
                     : QStringLiteral("T=? And RN>0 And Opno=?");
}

void BindSavedRows(PreparedStatement& statement, const QString& account, const QString& period,
                   const QString& op, bool byAccount) {
    // By account the parameters 1 to 3 are account, month and operator; by date there is no
    // account, and date and operator move up to 1 and 2.
    int at = 1;
    if (byAccount) statement.BindText(at++, account);
    statement.BindText(at++, period);
    statement.BindText(at, op);
}

// Whether the file holds exactly `expected` as the operator's rows the save replaces, numbered
// 1, 2, ... and marked as the save marks them.
bool HoldsSavedRows(const QString& account, const QString& period,
                    const std::vector<PxRow>& expected, const QString& op, bool byAccount,
                    Database& database) {
    PreparedStatement query(database, QStringLiteral("Select T,KNO,MRY,CER,F,NU,MY,MK,RN,OPNO "
                                                     "From PX Where %1 Order By RN")
                                          .arg(SavedRowsCondition(byAccount)));
    BindSavedRows(query, account, period, op, byAccount);
    size_t read = 0;
    for (; query.Step(); ++read) {
        // More rows in the file than expected means the save is not there; the test also keeps the
        // index into `expected` in range.
        if (read >= expected.size()) return false;
        PxRow row;
        row.T = query.GetText(0);
        row.KNO = query.GetText(1);
        row.MRY = query.GetText(2);
        row.CER = query.GetText(3);
        row.F = query.GetLong(4);
        row.NU = query.GetDouble(5);
        row.MY = query.GetDouble(6);
        row.OPNO = query.GetText(9);
        // The same rule by which SavePxRows fills MK; the two must change together, or a stored
        // save would be reported as failed.
        const QString mark = expected[read].CER == u"1" ? QStringLiteral("0") : QStringLiteral("4");
        if (row != expected[read] || query.GetText(7) != mark ||
            query.GetLong(8) != qint32(read + 1))
            return false;
    }
    // Catches the file ending before all expected rows were seen.
    return read == expected.size();
}

}  // namespace

int SavePxRows(const QString& account, const QString& period, const PxRowArray& rows,
               const Session& session, bool byAccount, QString& told,
               std::vector<CarriedMark>* carried) {
    Database& database = session.database;
    const QString& op = session.operatorNo;
    // Declared outside the try block so that the handler further down can end the transaction
    // before it reads the file.
    std::unique_ptr<platform::db::ImmediateTransaction> transaction;
    try {
        transaction = std::make_unique<platform::db::ImmediateTransaction>(
            database, platform::db::ImmediateTransaction::kShortBusyTimeoutMs);
    } catch (const DbException&) {
        told = QStringLiteral("有人正在存盘！");
        return 0;
    }

    const std::vector<PxRow> stored = RowsAsStored(account, period, rows, op, byAccount);
    std::vector<CarriedMark> noMarks;
    // Carried marks belong to an account's page; by date, or without a list from the caller, the
    // empty local one stands in.
    std::vector<CarriedMark>& marks = byAccount && carried ? *carried : noMarks;
    try {
        // The page's marks first: refused, nothing is written.
        told = WriteCarriedMarks(database, account, marks);
        if (!told.isEmpty()) return 0;
        PreparedStatement remove(
            database, QStringLiteral("Delete From PX Where %1").arg(SavedRowsCondition(byAccount)));
        BindSavedRows(remove, account, period, op, byAccount);
        // The old rows go first: the new ones are numbered from 1 again and would otherwise stand
        // beside them.
        remove.Execute();
        const BusinessMonthOf businessMonth(database);
        PreparedStatement insert(
            database, QStringLiteral("Insert Into PX(T,KNO,MRY,CER,F,NU,MY,MK,RN,TT,OPNO,LY,bz) "
                                     "VALUES(?,?,?,?,?,?,?,?,?,?,?,'0','0')"));
        // Numbering starts at 1 because RN 0 belongs to opening rows. It follows the reduced list,
        // so rows left out cause no gaps.
        qint32 number = 1;
        for (const PxRow& row : stored) {
            insert.BindText(1, row.T);
            insert.BindText(2, row.KNO);
            insert.BindText(3, row.MRY);
            insert.BindText(4, row.CER);
            insert.BindLong(5, row.F);
            insert.BindDouble(6, row.NU);
            insert.BindDouble(7, row.MY);
            insert.BindText(8, row.CER == u"1" ? QStringLiteral("0") : QStringLiteral("4"));
            insert.BindLong(9, number++);
            insert.BindText(10, businessMonth(row.T));
            insert.BindText(11, op);
            insert.Execute();
        }
        transaction->Commit();
    } catch (const DbException& error) {
        // Ends the transaction before the check, which must see what the file really holds and not
        // changes still pending.
        transaction.reset();
        // A fault of the disk may come after the commit went through: the file says whether it
        // holds the rows.
        const platform::db::FailedChange failed = platform::db::ReadBackFailedChange(error, [&] {
            // Rows and marks were written in one transaction, so the save counts as stored when
            // both are found.
            return HoldsSavedRows(account, period, stored, op, byAccount, database) &&
                   HoldsCarriedMarks(database, account, marks);
        });
        told = failed.text;
        // The result may be 1 although an error was thrown, with `told` still carrying its text.
        return failed.stored ? 1 : 0;
    }
    return 1;
}

double GetMonthOpeningBalance(const QString& account, const QString& month, Database& database) {
    // For month 200703 this sums all posted rows up to 200702 and the RN 0 rows of 200703 itself.
    // The iif gives 0 where a sum over no rows would be null.
    PreparedStatement query(
        database, QStringLiteral("Select iif(Count(*)>0,Sum(F*MY),0) From PX Where KNO=? And "
                                 "%1 And (Left(T,6)<? Or (Left(T,6)=? And RN=0))")
                      .arg(PostedSql()));
    query.BindText(1, account);
    // Placeholders are positional, so the month is bound once for each of its two uses.
    query.BindText(2, month);
    query.BindText(3, month);
    return query.Step() ? query.GetDouble(0) : 0.0;
}

qint32 QueryLongAndDouble(Database& database, const QString& sql, double& value) {
    QV_Dbset query(1, 1, 0, database);
    // The two columns are looked up under these names, so `sql` must select the count first and
    // the sum second, both without an alias.
    query.m_longNames[0] = QStringLiteral("Expr1000");
    query.m_doubleNames[0] = QStringLiteral("Expr1001");
    query.Open(sql);
    const qint32 count = query.IsEOF() ? 0 : query.m_longValues[0];
    // `value` is set in every case, to 0 when nothing was counted, so a null sum is not passed on.
    value = count != 0 ? query.m_doubleValues[0] : 0.0;
    return count;
}
