#include "ledger/monthclose/MonthClose.h"

#include <cmath>

#include "core/data/LineStatus.h"
#include "core/system/LogSink.h"
#include "core/text/AmountDigits.h"
#include "platform/db/Database.h"
#include "platform/db/EngineErrorText.h"
#include "platform/db/PreparedStatement.h"
#include "platform/db/Statistics.h"
#include "platform/db/Transaction.h"

using platform::db::Database;
using platform::db::PreparedStatement;

namespace {

double SingleDouble(Database& database, const QString& sql, const QString& month,
                    const QString& prefix = QString()) {
    PreparedStatement query(database, sql);
    query.BindText(1, month);
    if (query.ParameterCount() > 1) query.BindText(2, prefix);
    return query.Step() ? query.GetDouble(0) : 0;
}

// The month's lines summed in whole cents, exactly: a double sum loses the cent beside 1e20.
bool MonthLinesBalance(const QString& month, Database& database) {
    PreparedStatement lines(database, QStringLiteral("Select F,MY From P0 Where TT=?"));
    lines.BindText(1, month);
    CentSum sum;
    while (lines.Step()) sum.Add(lines.GetLong(0) * lines.GetDouble(1));
    return sum.IsZero();
}

}  // namespace

QString MonthToClose(Database& database) {
    PreparedStatement query(database, QStringLiteral("Select Max(MM)+1 From SysTab"));
    const int month = query.Step() ? query.GetLong(0) : 1;
    return QString::number(month).rightJustified(2, '0');
}

int MonthVoucherCount(const QString& month, Database& database) {
    return int(
        SingleDouble(database, QStringLiteral("Select Count(*) From CerDir Where TT=?"), month));
}

int CheckMonthClose(const QString& month, Database& database, QString& message) {
    if (SingleDouble(database,
                     QStringLiteral("Select Count(*) From CerDir Where TT=? And ") + UnpostedSql(),
                     month) > 0) {
        message = QStringLiteral("本月尚有未复核的凭证，不能结账!");
        return 0;
    }
    PreparedStatement length(database, QStringLiteral("Select Len(Trim(CNO)) From CerCls"));
    const int u = length.Step() ? length.GetLong(0) : 0;
    if (u == 0) {
        if (MonthVoucherCount(month, database) !=
            qint64(SingleDouble(
                database, QStringLiteral("Select Max(Val(CER)) From CerDir Where TT=?"), month))) {
            message = QStringLiteral("本月凭证号不连续，不能结账!");
            return 0;
        }
    } else {
        // The series come from the vouchers themselves, not from the category list.
        PreparedStatement prefixes(
            database,
            QStringLiteral("Select Distinct Left(CER,%1) From CerDir Where TT=? Order By 1")
                .arg(u));
        prefixes.BindText(1, month);
        while (prefixes.Step()) {
            const QString prefix = prefixes.GetText(0);
            const QString same = QStringLiteral(
                                     " From CerDir Where TT=? And strcomp(Left(CER,%1),"
                                     "?,0)=0")
                                     .arg(u);
            const double count =
                SingleDouble(database, QStringLiteral("Select Count(*)") + same, month, prefix);
            const double highest = SingleDouble(
                database, QStringLiteral("Select Max(Val(Mid(CER,%1)))").arg(u + 1) + same, month,
                prefix);
            if (qint64(count) != qint64(highest)) {
                message =
                    QStringLiteral("本月“") + prefix + QStringLiteral("”类凭证号不连续，不能结账!");
                return 0;
            }
        }
    }
    if (!MonthLinesBalance(month, database) ||
        std::fabs(SingleDouble(database, QStringLiteral("Select Sum(F*MY) From P0 Where TT=?"),
                               month)) > 0.00001 + 1e-12) {
        message = QStringLiteral("本月账务未平衡，不能结账!");
        return 0;
    }
    return 1;
}

void CloseMonth(Database& database) {
    database.Execute(QStringLiteral("Update SysTab Set MM=MM+1"));
    // A closed month has added its vouchers for good: the books' queries are planned on
    // statistics that count them.
    platform::db::UpdateStatistics(database);
}

namespace {

int CloseMonthInTransaction(const QString& month, Database& database, QString& message) {
    try {
        platform::db::ImmediateTransaction transaction(database);
        if (MonthToClose(database) != month) {
            message = QStringLiteral("%1 月份已被其他程序结账！").arg(month);
            return 0;
        }
        if (MonthVoucherCount(month, database) > 0 && !CheckMonthClose(month, database, message))
            return 0;
        CloseMonth(database);
        transaction.Commit();
        return 1;
    } catch (const platform::db::DbException& error) {
        // A fault of the disk may come after the commit went through: the month is closed when
        // the file says so.
        const platform::db::FailedChange failed = platform::db::ReadBackFailedChange(
            error, [&] { return MonthToClose(database) > month; });
        message = failed.text;
        return failed.stored ? 1 : 0;
    }
}

}  // namespace

int CloseMonthChecked(const QString& month, Database& database, QString& message) {
    message.clear();
    const int closed = CloseMonthInTransaction(month, database, message);
    // Logged once the file holds the close: the log is a file of its own, and the close is the
    // accountant's whether or not the log takes its row.
    if (closed) LogOperation(1, 4, month + QStringLiteral(" 月份结账"));
    return closed;
}
