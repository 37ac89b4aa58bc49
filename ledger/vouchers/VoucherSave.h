#pragma once
// Saving a voucher: the one way every window stores one (the voucher window, the browser's paste,
// the make-voucher dialog). The stored version it replaces goes, the header and the lines come in,
// and a voucher made by the generator changes its links in the business data file with it, all
// under the year data file's write lock, where the checks run again; the caller only shows what
// is refused.
//
//   VoucherSave save;
//   save.header = header;                    // TT and CER set, OPP the operator at work
//   save.lines = lines;
//   save.replaced = stored;                  // the loaded version, or empty CER for a new one
//   save.source = generatorSource;           // the generator's documents, or empty
//   const VoucherRefusal refusal = SaveVoucher(save, session);
//   if (refusal) Show(refusal.text) ...      // save.header.LY now as stored (or "0")
//
// The links change as the voucher does: written for a generated voucher saved with lines, moved
// when a generated voucher gets another month or number, cleared when a save without lines
// deletes it. The business data file is locked from the check of its documents until the links
// are written, and each change is recorded in the voucher's transaction (GeneratedLinkChange.h),
// so that a program killed between the two files' commits leaves it to be completed later.

#include <QString>
#include <functional>

#include "core/data/VoucherRecords.h"
#include "core/session/Session.h"
#include "ledger/generator/VoucherGeneratorLink.h"

namespace platform::db {
class Database;
}

// What a save stores.
struct VoucherSave {
    // The new version; its back-link letter LY is set by the generator's check.
    VoucherHeaderRecord header;
    // Its lines; without any, nothing is inserted and the replaced version is only deleted.
    CVoucherLineArray lines;
    // The stored version this one replaces, as it was read (its month, number and back-link
    // letter count); an empty CER for a new voucher.
    VoucherHeaderRecord replaced;
    // The documents a voucher made by the generator comes from; empty for any other.
    GeneratedVoucherSource source;
    // Called after the header was inserted, inside the save's transaction; false undoes the save
    // without a word.
    std::function<bool(const VoucherHeaderRecord& header, const CVoucherLineArray& lines,
                       platform::db::Database& database)>
        headerStored;
};

// Why a save was refused; nothing stored or changed then.
struct VoucherRefusal {
    bool refused = false;
    // The reason; empty when the generator has already told the user (its documents are taken,
    // its data file stays busy) or the header hook said no.
    QString text;
    // True when the text is a whole sentence ("该凭证号已存在，不能存盘！"); false when it gives
    // the reason only and the caller says that the voucher was not saved.
    bool whole = true;

    explicit operator bool() const { return refused; }
};

// The voucher's key against the stored vouchers, before anything is collected: the number in use
// by another voucher, or the replaced version reviewed or prepared by another operator. Empty when
// the save may go on.
QString VoucherKeyRefusal(const VoucherHeaderRecord& header, const VoucherHeaderRecord& replaced,
                          const Session& session);
// A line whose amount or quantity has more digits than the books hold; empty when none has.
QString VoucherLinesRefusal(const CVoucherLineArray& lines);
// The line's account in the general ledger's chart, as the voucher window checks each row it
// collects: "会计科目不存在" (no account, or none of that code), "会计科目非最低级" (it has
// sub-accounts), or the amount and the quantity or foreign amount of opposite signs on an account
// that keeps them (AuxiliarySignRefusal, ChartRules.h). Empty when the line may be stored.
QString VoucherLineAccountRefusal(const VoucherLineRecord& line, platform::db::Database& database);

// Saves the voucher whole, with the change of its generator links. Refused (nothing changed):
// a line too large, the generator's documents or data file, the new or the replaced version's
// month closed (kClosedMonthText, as a reason), the replaced version reviewed or prepared by
// another operator meanwhile, the number taken or outside its series. Engine errors roll
// everything back in both files (a new link's letter LY becomes "0") and are rethrown as
// platform::db::DbException.
VoucherRefusal SaveVoucher(VoucherSave& save, const Session& session);
