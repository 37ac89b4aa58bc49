#pragma once
// Deleting a stored voucher: the one way every window deletes one (the voucher list, and the
// voucher window through the save of a voucher emptied of its lines, VoucherSave.h). Under the
// year data file's write lock the voucher is read again and refused when it is gone, its month is
// closed, it is reviewed or another operator prepared it: the window's own look at it came before,
// and another program may have changed it since. Otherwise its header, its lines and the rows
// other modules keep about it go in one transaction, and a voucher made by the generator frees
// its documents in the business data file with it (GeneratedLinkChange.h).
//
//   VoucherDeletion deletion{"03", "0001", operatorName};
//   const VoucherRefusal refusal = DeleteStoredVoucher(deletion, session);
//   if (refusal) Show(refusal.text);   // "03月份 0001号凭证已被月结，不能删除！"

#include <QString>

#include "core/data/VoucherRecords.h"
#include "core/session/Session.h"
#include "ledger/vouchers/VoucherSave.h"

// What a deletion is told.
struct VoucherDeletion {
    QString month;   // TT
    QString number;  // CER
    // The name of the operator at work, said when another operator prepared the voucher.
    QString operatorName;
};

// How the checks and the deletion inside a write transaction ended.
enum class VoucherDeletionStep {
    kDeleted,
    // No such header; its stray lines and references went all the same.
    kMissing,
    kClosedMonth,
    kReviewed,
    kOtherPreparer,
};

// The checks and the deletion of the stored voucher inside the caller's write transaction (its
// lock taken before, so that nothing changes between the checks and the deletion): its month not
// closed, not reviewed, prepared by the session's operator; then its header, its lines and the
// rows other modules keep about it go, and with `clearReferences` the rows pointing back to it
// lose its month and number (a save replacing the voucher keeps them for the new version).
// `stored` receives the header as it was read. Anything but kDeleted and kMissing leaves the
// voucher as it was; the caller commits or rolls back, and frees the documents of a generated
// voucher. Engine errors are thrown as platform::db::DbException.
VoucherDeletionStep DeleteVoucherInTransaction(const QString& month, const QString& number,
                                               bool clearReferences, const Session& session,
                                               VoucherHeaderRecord& stored);

// "03月份 0001号凭证": how the voucher list names a voucher in what it says about one.
QString VoucherListName(const QString& month, const QString& number);

// Deletes the stored voucher whole, clearing the references other modules keep to it. Refused,
// nothing changed in either file, with the voucher list's texts after VoucherListName:
// "不存在！" (no such voucher), "已被月结，不能删除！" (its month closed),
// "已被复核登账，不能删除！\n\t若真的要删除， 请先取消复核。" (reviewed),
// and "不能被<operator>(<name>)操作员删除！" (another preparer).
// Engine errors roll everything back in both files and are rethrown as platform::db::DbException.
VoucherRefusal DeleteStoredVoucher(const VoucherDeletion& deletion, const Session& session);
