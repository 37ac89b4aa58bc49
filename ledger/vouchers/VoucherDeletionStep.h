#pragma once
// The step the voucher store's two writers share: deleting a stored voucher (VoucherDelete.h) and
// saving over it (VoucherSave.h) both remove it here, inside their own write transaction, after
// the same checks. Nothing else includes this: windows and other modules delete a voucher through
// DeleteStoredVoucher, the one way that also frees a generated voucher's documents.

#include <QString>

#include "core/data/VoucherRecords.h"
#include "core/session/Session.h"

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
// closed, not reviewed, neither its header nor any of its lines posted (kReviewed), prepared by
// the session's operator; then its header, its lines and the
// rows other modules keep about it go, and with `clearReferences` the rows pointing back to it
// lose its month and number (a save replacing the voucher keeps them for the new version).
// `stored` receives the header as it was read. Anything but kDeleted and kMissing leaves the
// voucher as it was; the caller commits or rolls back, and frees the documents of a generated
// voucher. Engine errors are thrown as platform::db::DbException.
VoucherDeletionStep DeleteVoucherInTransaction(const QString& month, const QString& number,
                                               bool clearReferences, const Session& session,
                                               VoucherHeaderRecord& stored);
