#pragma once
// The vouchers the ledger's tests store: dated 10 March 2007, made by `preparer`, saved through the
// voucher store as a window would save them. Returns what the save returns (1: stored).

#include <QString>

#include "core/data/VoucherRecords.h"
#include "core/session/Session.h"
#include "ledger/vouchers/VoucherStore.h"

inline int StoreMarchVoucher(const Session& session, const QString& number,
                             const CVoucherLineArray& lines, const QString& preparer) {
    VoucherHeaderRecord header;
    header.T = "20070310";
    header.TT = "03";
    header.CER = number;
    header.OPP = preparer;
    return SaveVoucher(header, lines, session);
}
