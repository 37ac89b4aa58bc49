#include "ledger/vouchers/VoucherDelete.h"

#include "core/data/LineStatus.h"
#include "core/months/ClosedMonths.h"
#include "ledger/generator/GeneratedLinkChange.h"
#include "ledger/vouchers/VoucherDeletionStep.h"
#include "ledger/vouchers/VoucherKeys.h"
#include "ledger/vouchers/VoucherStore.h"
#include "platform/db/Database.h"
#include "platform/db/PreparedStatement.h"
#include "platform/db/Transaction.h"

namespace {

using platform::db::PreparedStatement;

// Removes the voucher's header, its lines and the rows other modules keep about it; with
// `clearReferences` also empties the month and number of the rows that point back to it. The
// checks are the caller's, made under the same write transaction.
void DeleteVoucherRows(const QString& month, const QString& number, bool clearReferences,
                       platform::db::Database& database) {
    const auto run = [&](const QString& sql) {
        PreparedStatement statement(database, sql);
        statement.BindText(1, month);
        statement.BindText(2, number);
        statement.Execute();
    };
    run(QStringLiteral("Delete From CerDir Where TT=? And CER=?"));
    run(QStringLiteral("Delete From P0 Where TT=? And CER=?"));
    for (const KeyReference& ref : VoucherReferences(QStringLiteral("CERDIR_DELETE")))
        run(QStringLiteral("Delete From %1 where %2=? And %3=?")
                .arg(ref.table, ref.monthColumn, ref.numberColumn));
    if (!clearReferences) return;
    for (const KeyReference& ref : VoucherReferences(QStringLiteral("CERDIR_UPDATE_CER")))
        run(QStringLiteral("Update %1 Set %2='',%3='' where %2=? And %3=?")
                .arg(ref.table, ref.monthColumn, ref.numberColumn));
}

// Whether a line of the voucher is posted. The header says so too, but another program's or an
// old archive's header may not: posted lines stay in the books whatever their header holds.
bool HasPostedLines(const QString& month, const QString& number, platform::db::Database& database) {
    PreparedStatement posted(
        database,
        QStringLiteral("Select Count(*) From P0 Where TT=? And CER=? And %1").arg(PostedSql()));
    posted.BindText(1, month);
    posted.BindText(2, number);
    return posted.Step() && posted.GetLong(0) > 0;
}

}  // namespace

VoucherDeletionStep DeleteVoucherInTransaction(const QString& month, const QString& number,
                                               bool clearReferences, const Session& session,
                                               VoucherHeaderRecord& stored) {
    platform::db::Database& database = session.database;
    if (!ReadVoucherHeader(month, number, stored, database)) {
        DeleteVoucherRows(month, number, clearReferences, database);
        return VoucherDeletionStep::kMissing;
    }
    // The months are compared as the two-digit texts they are stored as.
    if (month <= QString::number(ReadClosedMonths(database) + 100).right(2))
        return VoucherDeletionStep::kClosedMonth;
    if (!stored.OPN.isEmpty() || IsPosted(stored.MK) || HasPostedLines(month, number, database))
        return VoucherDeletionStep::kReviewed;
    if (stored.OPP != session.operatorNo) return VoucherDeletionStep::kOtherPreparer;
    DeleteVoucherRows(month, number, clearReferences, database);
    return VoucherDeletionStep::kDeleted;
}

QString VoucherListName(const QString& month, const QString& number) {
    return month + QStringLiteral("月份 ") + number + QStringLiteral("号凭证");
}

VoucherRefusal DeleteStoredVoucher(const VoucherDeletion& deletion, const Session& session) {
    platform::db::Database& database = session.database;
    const QString name = VoucherListName(deletion.month, deletion.number);
    // A generated voucher's documents are locked before the year data file, as every change of
    // links is; a voucher the generator made meanwhile has its change recorded all the same, and
    // made the next time the business data file can be locked.
    GeneratedLinkChange links(database);
    VoucherHeaderRecord seen;
    if (ReadVoucherHeader(deletion.month, deletion.number, seen, database) &&
        IsGeneratedVoucherMark(seen.LY))
        links.Begin(true);
    {
        platform::db::ImmediateTransaction transaction(database);
        VoucherHeaderRecord stored;
        switch (
            DeleteVoucherInTransaction(deletion.month, deletion.number, true, session, stored)) {
            case VoucherDeletionStep::kDeleted:
                break;
            case VoucherDeletionStep::kMissing:
                return VoucherRefusal{true, name + QStringLiteral("不存在！")};
            case VoucherDeletionStep::kClosedMonth:
                return VoucherRefusal{true, name + QStringLiteral("已被月结，不能删除！")};
            case VoucherDeletionStep::kReviewed:
                return VoucherRefusal{
                    true, name + QStringLiteral(
                                     "已被复核登账，不能删除！\n\t若真的要删除，请先取消复核。")};
            case VoucherDeletionStep::kOtherPreparer:
                return VoucherRefusal{true,
                                      name + QStringLiteral("不能被%1(%2)操作员删除！")
                                                 .arg(session.operatorNo, deletion.operatorName)};
        }
        if (IsGeneratedVoucherMark(stored.LY))
            links.Record(PendingVoucherLink::Clear(stored.LY, stored.TT, stored.CER));
        transaction.Commit();
    }
    links.Commit();
    return VoucherRefusal{};
}
