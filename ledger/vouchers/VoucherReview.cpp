#include "ledger/vouchers/VoucherReview.h"

#include <cmath>

#include "core/catalog/CodeCondition.h"
#include "core/data/SingleQueries.h"
#include "core/months/ClosedMonths.h"
#include "core/text/AmountDigits.h"
#include "ledger/entrytypes/EntryTypes.h"
#include "ledger/vouchers/VoucherKeys.h"
#include "ledger/vouchers/VoucherStore.h"
#include "platform/db/Database.h"
#include "platform/db/EngineErrorText.h"
#include "platform/db/PreparedStatement.h"
#include "platform/db/Transaction.h"

using platform::db::Database;
using platform::db::DbException;
using platform::db::ImmediateTransaction;
using platform::db::PreparedStatement;

namespace {

// Rows of the account and its whole subtree in the general ledger's chart.
int AccountRowCount(const QString& code, Database& database) {
    const SqlCondition subtree = CodeAndDescendants(QStringLiteral("KNO"), code);
    return QuerySingleLong(database, "Select Count(*) From SUBT Where " + subtree.sql,
                           subtree.values);
}

// The closed months as two digits ("00", "05"), read from the file itself: another program may
// have closed one since the login.
QString ClosedMonthText(Database& database) {
    return QString::number(ReadClosedMonths(database) + 100).right(2);
}

// Header, lines and the references of other modules, inside the caller's transaction.
void MarkVoucher(const QString& month, const QString& number, const QString& state,
                 const QString& reviewer, Database& database) {
    PreparedStatement header(database,
                             QStringLiteral("Update CerDir Set MK=?,OPN=? Where TT=? And CER=?"));
    header.BindText(1, state);
    header.BindText(2, reviewer);
    header.BindText(3, month);
    header.BindText(4, number);
    header.Execute();
    PreparedStatement lines(database, QStringLiteral("Update P0 Set MK=? Where TT=? And CER=?"));
    lines.BindText(1, state);
    lines.BindText(2, month);
    lines.BindText(3, number);
    lines.Execute();
    const std::pair<QString, QString> keys[] = {{QStringLiteral("CERDIR_UPDATE_OPNO"), reviewer},
                                                {QStringLiteral("CERDIR_UPDATE_MK"), state}};
    for (const auto& [key, value] : keys) {
        for (const KeyReference& ref : VoucherReferences(key)) {
            if (ref.rest.isEmpty()) continue;
            PreparedStatement update(
                database, QStringLiteral("Update %1 Set %2=? where %3=? And %4=?")
                              .arg(ref.table, ref.rest, ref.monthColumn, ref.numberColumn));
            update.BindText(1, value);
            update.BindText(2, month);
            update.BindText(3, number);
            update.Execute();
        }
    }
}

// Runs a check and the write it allows in one transaction that holds the file's write lock from
// before the check, so that another program can neither rewrite nor delete the voucher between
// them. A file another program keeps busy is a refusal that says so. A fault of the disk may come
// after the commit went through: the file is read again by `isStored`, and a change it holds
// counts as made, with the error and what the file holds in `message`. Other engine errors reach
// the caller after the roll-back.
template <typename CheckAndWrite, typename IsStored>
int UnderWriteLock(QString& message, const QString& prefix, Database& database,
                   CheckAndWrite checkAndWrite, IsStored isStored) {
    try {
        ImmediateTransaction transaction(database);
        if (!checkAndWrite()) return 0;
        transaction.Commit();
        return 1;
    } catch (const DbException& error) {
        switch (error.Kind()) {
            case platform::db::DbError::Busy:
                message = prefix + platform::db::EngineErrorText(error);
                return 0;
            case platform::db::DbError::IoError:
            case platform::db::DbError::DiskFull: {
                const platform::db::FailedChange failed =
                    platform::db::ReadBackFailedChange(error, isStored);
                message = prefix + failed.text;
                return failed.stored ? 1 : 0;
            }
            default:
                throw;
        }
    }
}

// Whether the file holds the voucher with `reviewer` as its reviewer (empty: entered).
bool StoredWithReviewer(const QString& month, const QString& number, const QString& reviewer,
                        Database& database) {
    VoucherHeaderRecord header;
    return ReadVoucherHeader(month, number, header, database) && header.OPN == reviewer;
}

// 1 and the voucher marked reviewed, or 0 with the refusal; run under the write lock.
int CheckAndReview(QString& message, const QString& prefix, const QString& month,
                   const QString& number, const Session& session) {
    Database& database = session.database;
    const QString& op = session.operatorNo;
    VoucherHeaderRecord header;
    if (!ReadVoucherHeader(month, number, header, database)) {
        message = prefix + QStringLiteral("不存在！");
        return 0;
    }
    if (op == header.OPP) {
        message = prefix + QStringLiteral("操作员与复核员相同，不能复核！");
        return 0;
    }
    if (!header.OPN.isEmpty()) {
        message = prefix + QStringLiteral("已经被复核！");
        return 0;
    }
    CVoucherLineArray lines;
    if (ReadVoucherLines(month, number, lines, database) == 0) {
        message = prefix + QStringLiteral("为空凭证，不能复核！");
        return 0;
    }
    bool debit = false;
    bool credit = false;
    double balance = 0;
    // Whole cents as integers: beside 1e20 a double sum loses the cents that unbalance it.
    CentSum cents;
    for (int i = 0; i < lines.GetSize(); ++i) {
        const VoucherLineRecord& line = lines.ElementAt(i);
        (line.F > 0 ? debit : credit) = true;
        if (line.MRY.isEmpty()) {
            message = prefix + QStringLiteral("有空摘要的分录行，不能复核！");
            return 0;
        }
        const int rows = AccountRowCount(line.KNO, database);
        if (rows == 0) {
            message =
                prefix + QStringLiteral("科目：") + line.KNO + QStringLiteral("不存在，不能复核！");
            return 0;
        }
        if (rows > 1) {
            message = prefix + QStringLiteral("科目：") + line.KNO +
                      QStringLiteral("非最低级，不能复核！");
            return 0;
        }
        balance += line.F * line.MY;
        cents.Add(line.F * line.MY);
    }
    // Amounts are stored to the cent; the margin absorbs the sum's binary rounding.
    if (!cents.IsZero() || std::fabs(balance) > 0.001 + 1e-9) {
        message = prefix + QStringLiteral("借贷不平，不能复核！");
        return 0;
    }
    if (!debit) {
        message = prefix + QStringLiteral("此凭证没有借方分录，不能复核！");
        return 0;
    }
    if (!credit) {
        message = prefix + QStringLiteral("此凭证没有贷方分录，不能复核！");
        return 0;
    }
    EntryTypeRecord violated;
    if (!CheckVoucherEntryTypes(lines, database, violated)) {
        message = QStringLiteral("凭证：%1_%2不符合：\n(%3)%4\n对分录的限制！\n\t不能复核！")
                      .arg(month, number, violated.code, violated.name);
        return 0;
    }
    MarkVoucher(month, number, QStringLiteral("4"), op, database);
    return 1;
}

// 1 and the voucher returned to entered, or 0 with the refusal; run under the write lock.
int CheckAndCancel(QString& message, const QString& prefix, const QString& month,
                   const QString& number, const Session& session) {
    Database& database = session.database;
    VoucherHeaderRecord header;
    if (!ReadVoucherHeader(month, number, header, database)) {
        message = prefix + QStringLiteral("不存在！");
        return 0;
    }
    if (header.OPN.isEmpty()) {
        message = prefix + QStringLiteral("没有被复核！不必取消它的复核！");
        return 0;
    }
    if (session.operatorNo != header.OPN) {
        message = prefix + QStringLiteral("非您复核的凭证，不能取消它的复核！");
        return 0;
    }
    const QString closed = ClosedMonthText(database);
    if (closed >= header.TT) {
        message = prefix + QStringLiteral("已被月结，不能取消它的复核！");
        return 0;
    }
    MarkVoucher(month, number, QStringLiteral("0"), QString(), database);
    return 1;
}

QString Prefix(const QString& month, const QString& number) {
    return QStringLiteral("凭证：") + month + '_' + number + QStringLiteral("\n\t");
}

}  // namespace

int ReviewVoucher(QString& message, const QString& month, const QString& number,
                  const Session& session) {
    Database& database = session.database;
    const QString prefix = Prefix(month, number);
    message.clear();
    return UnderWriteLock(
        message, prefix, database,
        [&] { return CheckAndReview(message, prefix, month, number, session); },
        [&] { return StoredWithReviewer(month, number, session.operatorNo, database); });
}

int CancelVoucherReview(QString& message, const QString& month, const QString& number,
                        const Session& session) {
    Database& database = session.database;
    const QString prefix = Prefix(month, number);
    message.clear();
    return UnderWriteLock(
        message, prefix, database,
        [&] { return CheckAndCancel(message, prefix, month, number, session); },
        [&] { return StoredWithReviewer(month, number, QString(), database); });
}
