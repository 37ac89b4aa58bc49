#pragma once
// The voucher categories (CERCLS): each splits a month's voucher numbers into a series that
// begins with its code. All codes of a year have one length; new categories come only while the
// year has no voucher, and a changed code renumbers every voucher of the category, header and
// lines, in the same transaction as the change, so that no voucher is left under a code that no
// longer exists.
//
//   if (!InsertVoucherCategory({"A", "收款凭证"}, db)) ...   // the code exists or vouchers do
//   switch (ModifyVoucherCategory("A", {"C", "收款凭证"}, db)) { ... }
//
// The functions show no messages; values are bound, never pasted into the SQL text. Engine
// errors reach the caller as platform::db::DbException with nothing changed.

#include <QString>

#include "core/data/VoucherRecords.h"

namespace platform::db {
class Database;
}

// What the category dialog says when a code change would orphan the voucher generator's
// back-links (its source documents name the vouchers by number).
inline constexpr const char16_t* kGeneratedVouchersText =
    u"类别字“%1”下已有凭证生成器生成的凭证，不能修改类别字!";

// ModifyVoucherCategory's results.
enum VoucherCategoryChange {
    kCategoryGenerated = -1,  // refused: generated vouchers carry the old code
    kCategoryRefused = 0,     // refused: the new code is another category's
    kCategoryChanged = 1,
};

// 1 stored; 0 when the code exists or the year has vouchers (nothing written).
int InsertVoucherCategory(const CodeNameRecord& category, platform::db::Database& database);
// Gives the category `oldCode` the new code and name; a new code renumbers the category's
// vouchers in CERDIR and P0 within the same transaction.
int ModifyVoucherCategory(const QString& oldCode, const CodeNameRecord& category,
                          platform::db::Database& database);
// The name, or an empty text.
QString GetVoucherCategoryName(const QString& code, platform::db::Database& database);
// The index of the first record with exactly this code; 0 when none has it.
int FindVoucherCategoryIndex(const QString& code, const CCodeNameArray& categories);
// The length a category code must have: with vouchers, more than one category or (when adding)
// any category, the longest code's length; otherwise 2, free.
int VoucherCategoryLetterLength(bool adding, platform::db::Database& database);
// Whether that length binds the code typed (when modifying the only category of a year without
// vouchers, its length is free).
bool VoucherCategoryLengthBinds(bool adding, platform::db::Database& database);
// Deletes the category when no voucher number begins with its code (case-sensitive); false when
// one does (nothing changed).
bool DeleteVoucherCategory(const QString& code, platform::db::Database& database);
