#include "ledger/vouchers/VoucherSave.h"

#include "core/catalog/CodeCondition.h"
#include "core/data/SingleQueries.h"
#include "core/months/ClosedMonths.h"
#include "core/text/AmountDigits.h"
#include "ledger/accounts/ChartRules.h"
#include "ledger/generator/GeneratedLinkChange.h"
#include "ledger/vouchers/VoucherDeletionStep.h"
#include "ledger/vouchers/VoucherStore.h"
#include "platform/db/Database.h"
#include "platform/db/DbException.h"
#include "platform/db/PreparedStatement.h"
#include "platform/db/Transaction.h"

namespace {

const QString kNumberTakenText = QStringLiteral("该凭证号已存在，不能存盘！");
const QString kReplacedReviewedText = QStringLiteral("原凭证已被复核，不能存盘！");

VoucherRefusal Refused(const QString& text, bool whole) {
    return VoucherRefusal{true, text, whole};
}

bool KeyChanged(const VoucherHeaderRecord& header, const VoucherHeaderRecord& replaced) {
    return header.TT != replaced.TT || header.CER != replaced.CER;
}

// A voucher goes into no closed month (nor leaves one: the deletion of the replaced version checks
// its own month). Read under the save's write lock: the window's own check came before, and
// another program may have closed the month since.
bool GoesIntoClosedMonth(const VoucherHeaderRecord& header, platform::db::Database& database) {
    const int month = header.TT.toInt();
    return month >= 1 && month <= ReadClosedMonths(database);
}

}  // namespace

QString VoucherKeyRefusal(const VoucherHeaderRecord& header, const VoucherHeaderRecord& replaced,
                          const Session& session) {
    platform::db::Database& database = session.database;
    const bool replacing = !replaced.CER.isEmpty();
    VoucherHeaderRecord stored;
    if (ReadVoucherHeader(header.TT, header.CER, stored, database) &&
        (!replacing || KeyChanged(header, replaced)))
        return kNumberTakenText;
    VoucherHeaderRecord previous;
    if (replacing && ReadVoucherHeader(replaced.TT, replaced.CER, previous, database) &&
        (!previous.OPN.isEmpty() || previous.OPP != session.operatorNo))
        return kReplacedReviewedText;
    return QString();
}

QString VoucherLinesRefusal(const CVoucherLineArray& lines) {
    // Typed amounts are held to the column's digits; computed ones (templates, exchange
    // differences, generated vouchers) are held here, before a sum of them can lose a cent.
    for (int i = 0; i < lines.GetSize(); ++i) {
        if (!IsAmountInRange(lines.ElementAt(i).MY)) return QString::fromUtf16(kAmountTooLargeText);
        if (!IsQuantityInRange(lines.ElementAt(i).NU))
            return QString::fromUtf16(kQuantityTooLargeText);
    }
    return QString();
}

QString VoucherLineAccountRefusal(const VoucherLineRecord& line, platform::db::Database& database) {
    const QString missing = QStringLiteral("会计科目不存在");
    if (line.KNO.isEmpty()) return missing;
    const SqlCondition subtree = CodeAndDescendants(QStringLiteral("KNO"), line.KNO);
    const qint32 rows =
        QuerySingleLong(database, "Select Count(*) From SUBT Where " + subtree.sql, subtree.values);
    if (rows == 0) return missing;
    if (rows > 1) return QStringLiteral("会计科目非最低级");
    platform::db::PreparedStatement kind(database,
                                         QStringLiteral("Select Trim(FZ) From SUBT Where KNO=?"));
    kind.BindText(1, line.KNO);
    return AuxiliarySignRefusal(kind.Step() ? kind.GetText(0) : QString(), line.MY, line.NU);
}

VoucherRefusal SaveVoucher(VoucherSave& save, const Session& session) {
    platform::db::Database& database = session.database;
    VoucherHeaderRecord& header = save.header;
    const VoucherHeaderRecord& replaced = save.replaced;
    const QString linesRefusal = VoucherLinesRefusal(save.lines);
    if (!linesRefusal.isEmpty()) return Refused(linesRefusal, false);

    const bool hasLines = save.lines.GetSize() > 0;
    const bool replacing = !replaced.CER.isEmpty();
    const bool writeLinks = hasLines && !save.source.IsEmpty();
    const bool generated = replacing && IsGeneratedVoucherMark(replaced.LY);
    const bool moveLinks = generated && hasLines && KeyChanged(header, replaced);
    const bool clearLinks = generated && !hasLines;
    // A business data file that cannot be locked now refuses a new link; a move or a clear is
    // recorded and made the next time the file can be locked.
    GeneratedLinkChange links(database);
    if ((writeLinks || moveLinks || clearLinks) && !links.Begin(true) && writeLinks) {
        header.LY = QStringLiteral("0");
        return Refused(QString(), true);
    }
    if (writeLinks && !links.Check(save.source, header.LY)) return Refused(QString(), true);

    try {
        // The stored version goes and the new one comes in one transaction, which holds the
        // write lock from before the stored version is checked again.
        platform::db::ImmediateTransaction transaction(database);
        if (GoesIntoClosedMonth(header, database))
            return Refused(QString::fromUtf16(kClosedMonthText), false);
        // The replaced version is deleted as the voucher list deletes one, its references kept
        // for the new version; saved without lines, the voucher is gone.
        if (replacing) {
            VoucherHeaderRecord stored;
            const VoucherDeletionStep step =
                DeleteVoucherInTransaction(replaced.TT, replaced.CER, false, session, stored);
            if (step == VoucherDeletionStep::kClosedMonth)
                return Refused(QString::fromUtf16(kClosedMonthText), false);
            // Gone meanwhile, the stored version has nothing left to replace.
            if (step != VoucherDeletionStep::kDeleted && step != VoucherDeletionStep::kMissing)
                return Refused(kReplacedReviewedText, true);
        }
        if (hasLines) {
            if (!InsertVoucherHeader(header, database)) return Refused(kNumberTakenText, true);
            if (save.headerStored && !save.headerStored(header, save.lines, database))
                return Refused(QString(), true);
            InsertVoucherLines(header, save.lines, database);
        }
        if (moveLinks)
            links.Record(PendingVoucherLink::Move(replaced.LY, replaced.TT, replaced.CER, header.TT,
                                                  header.CER));
        if (clearLinks)
            links.Record(PendingVoucherLink::Clear(replaced.LY, replaced.TT, replaced.CER));
        // A voucher whose links cannot be written is not saved.
        if (writeLinks)
            links.Record(PendingVoucherLink::Write(save.source.kind, save.source.linkText,
                                                   header.TT, header.CER));
        transaction.Commit();
    } catch (const platform::db::DbException&) {
        // Rolled back, in both files: the stored voucher and its documents are as they were.
        if (writeLinks) header.LY = QStringLiteral("0");
        throw;
    }
    links.Commit();
    return VoucherRefusal{};
}

int SaveVoucher(const VoucherHeaderRecord& header, const CVoucherLineArray& lines,
                const Session& session, const QString& replacedMonth,
                const QString& replacedNumber) {
    VoucherSave save;
    save.header = header;
    save.lines = lines;
    save.replaced.TT = replacedMonth;
    save.replaced.CER = replacedNumber;
    return SaveVoucher(save, session) ? 0 : 1;
}
