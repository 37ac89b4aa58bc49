#pragma once
// Deleting a stored voucher: the one way every window deletes one (the voucher list, and the
// voucher window through the save of a voucher emptied of its lines, VoucherSave.h). Under the
// year data file's write lock the voucher is read again and refused when it is gone, its month is
// closed, it is reviewed or posted (its header says so, or any of its lines is posted, whatever
// the header says) or another operator prepared it: the window's own look at it came before, and
// another program may have changed it since. Otherwise its header, its lines and the rows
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

// "03月份 0001号凭证": how the voucher list names a voucher in what it says about one.
QString VoucherListName(const QString& month, const QString& number);

// Deletes the stored voucher whole, clearing the references other modules keep to it. Refused,
// nothing changed in either file, with the voucher list's texts after VoucherListName:
// "不存在！" (no such voucher), "已被月结，不能删除！" (its month closed),
// "已被复核登账，不能删除！\n\t若真的要删除，请先取消复核。" (reviewed or posted),
// and "不能被<operator>(<name>)操作员删除！" (another preparer).
// Engine errors roll everything back in both files and are rethrown as platform::db::DbException.
VoucherRefusal DeleteStoredVoucher(const VoucherDeletion& deletion, const Session& session);
