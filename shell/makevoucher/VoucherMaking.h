#pragma once
// What the make-voucher dialog (MakeVoucherDlg.h) needs of the general ledger's rules: numbering,
// the chart and the voucher store are the ledger's, built above the shell. The ledger fills this
// table when it installs its dialogs:
//
//   GetVoucherMaking().save = [](const VoucherHeaderRecord& header,
//                                const CVoucherLineArray& lines, platform::db::Database& db) {
//       VoucherSave save;
//       save.header = header;
//       save.lines = lines;
//       return SaveVoucher(save, SessionOf(db)).text;
//   };
//
// The dialog refuses to store a voucher while the table is not filled.

#include <QString>
#include <functional>

#include "core/data/VoucherRecords.h"

namespace platform::db {
class Database;
}

struct VoucherMaking {
    // The next free number of the category (empty: the first category) in the month "01".."12".
    std::function<QString(const QString& category, const QString& month, platform::db::Database&)>
        nextNumber;
    // The category code of a typed voucher number.
    std::function<QString(const QString& number, platform::db::Database&)> categoryOf;
    // Rows of the account and its whole subtree in the general ledger's chart: 1 for a lowest-level
    // account, 0 for a missing one.
    std::function<int(const QString& code, platform::db::Database&)> accountRows;
    // Stores header and lines whole or not at all: the refusal ("该凭证号已存在，不能存盘！" when
    // the number is taken, kClosedMonthText when the month was closed meanwhile), empty when
    // stored. Engine errors reach the caller as platform::db::DbException.
    std::function<QString(const VoucherHeaderRecord& header, const CVoucherLineArray& lines,
                          platform::db::Database&)>
        save;
    // Whether the file holds the voucher as `save` stores it: read back after an engine error,
    // which a fault of the disk may raise after the commit went through.
    std::function<bool(const VoucherHeaderRecord& header, const CVoucherLineArray& lines,
                       platform::db::Database&)>
        holds;
};

// The rules the ledger installed; empty ones until it does.
VoucherMaking& GetVoucherMaking();
