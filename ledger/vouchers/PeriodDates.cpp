/*
 * Checks a new period date against the stored vouchers and passes a move of month 1 on to the
 * opening rows; the change itself checks nothing, so the refusal must be asked for first.
 */
#include "ledger/vouchers/PeriodDates.h"

#include "core/data/SingleQueries.h"
#include "ledger/accounts/OpeningBalance.h"
#include "platform/db/Database.h"

namespace {

constexpr int kYearEnd = 13;

}  // namespace

QString LedgerPeriodDatesRefusal(int month, const QString& newDate, const QString& oldDate,
                                 platform::db::Database& database) {
    if (month == kYearEnd && newDate > oldDate) return {};
    // The dates may come in either order, so both ranges are tested; the reversed one matches
    // nothing.
    const qint32 vouchers = QuerySingleLong(
        database,
        QStringLiteral("Select Count(*) From CerDir Where (T>=? And T<=?) Or (T>=? And T<=?)"),
        {newDate, oldDate, oldDate, newDate});
    if (vouchers <= 0) return {};
    return QStringLiteral("在修改的范围内已有会计记录，修改失败!");
}

void ChangeLedgerPeriodDates(int month, const QString& newDate, platform::db::Database& database) {
    if (month == 1) RedateOpeningRows(newDate, database);
}
