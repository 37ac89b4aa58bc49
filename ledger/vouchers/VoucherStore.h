#pragma once
// The vouchers of the open year data file: reading headers and lines, proposing and normalising
// voucher numbers and saving a voucher; a voucher is deleted only by DeleteStoredVoucher
// (VoucherDelete.h), which checks it under the write lock and frees its documents. Every function
// takes the year file's database, or the session where the year or the operator at work matters,
// and keeps no state of its own.
//
//   VoucherHeaderRecord header;
//   const Session session{db, 2007, "102"};
//   PrepareNewVoucher(header, "20070315", session);   // TT "03", first free number, preparer 102
//   if (header.CER.isEmpty()) ... kVoucherSeriesFullText
//   if (!SaveVoucher(header, lines, session)) ...      // the number is taken in that month
//
// A voucher number is 4 characters: the category code (all codes have one length, 0 to 2) and
// the rest in zero-padded digits counting from 1 within a month and category. Numbering never
// leaves its series: after A999 (or 9999) nothing is proposed and no number of all zeros is stored.
//
// A voucher is saved whole or not at all: SaveVoucher (VoucherSave.cpp) puts the removal of a
// stored version, the header and every line in one transaction, so a refused line (a memo over its
// width), an engine error or a crash leaves the stored voucher as it was. Values are bound, never
// pasted into SQL, so a memo "O'Neil" is stored unchanged. The functions show no messages: a
// refusal is a 0 or a message text; engine errors reach the caller as platform::db::DbException
// after everything the call began is rolled back.

#include <QString>

#include "core/data/VoucherRecords.h"
#include "core/session/Session.h"

namespace platform::db {
class Database;
}

// What callers say when a month's series of one category has no number left.
inline constexpr const char16_t* kVoucherSeriesFullText = u"本月该类凭证号已用完，不能再增加凭证！";
// What NormalizeVoucherNumber says when the typed text starts with no category code.
inline constexpr const char16_t* kNoValidCategoryText = u"未录入有效分类号！";

// 1 with the header filled; 0 with the header cleared when there is no such voucher.
int ReadVoucherHeader(const QString& month, const QString& number, VoucherHeaderRecord& header,
                      platform::db::Database& database);
// Appends the headers matching an SQL condition composed by the caller (empty: all), by month
// and number; the number appended.
int ReadVoucherHeaders(const QString& filter, CVoucherHeaderArray& headers,
                       platform::db::Database& database);
// Appends the voucher's lines in line order (the array is not emptied first); the number read.
int ReadVoucherLines(const QString& month, const QString& number, CVoucherLineArray& lines,
                     platform::db::Database& database);

bool LookupVoucherCategory(const QString& code, platform::db::Database& database);
// Appends the categories in code order; the number appended.
int LoadVoucherCategories(CCodeNameArray& categories, platform::db::Database& database);
// The code when it is a category, else the first category's code, else empty.
QString ValidOrFirstVoucherCategory(const QString& code, platform::db::Database& database);
// The first category (in code order) the number begins with, else empty.
QString CategoryOfVoucherNumber(const QString& number, platform::db::Database& database);
// Rewrites what the user typed into a stored number ("A5" → "A005"): empty text when accepted,
// else kNoValidCategoryText with the number emptied.
QString NormalizeVoucherNumber(QString& number, platform::db::Database& database);

// One above the highest number of the month and category; empty when the highest number is the
// last of the series.
QString NextVoucherNumber(const QString& category, const QString& month,
                          platform::db::Database& database);
// The first gap in the month's numbers of the category; empty when every number is used.
QString FirstFreeVoucherNumber(const QString& category, const QString& month,
                               platform::db::Database& database);
// A new voucher's header: the date (today in the session's year when `date` is not 8 characters),
// brought into business months 1..12, its month, the session's operator as preparer and the first
// free number of the first category (empty when the series is full).
void PrepareNewVoucher(VoucherHeaderRecord& header, const QString& date, const Session& session);

// Stores the header when its number is free in its month, fits a category and is in the series;
// 1 stored, 0 refused (nothing written).
int InsertVoucherHeader(const VoucherHeaderRecord& header, platform::db::Database& database);
// Stores the lines under the header (lines with neither amount nor quantity are left out,
// the rest numbered 1, 2, 3 ...), all or none. Throws on a line the engine refuses.
void InsertVoucherLines(const VoucherHeaderRecord& header, const CVoucherLineArray& lines,
                        platform::db::Database& database);
// Whether the file holds the voucher as InsertVoucherHeader and InsertVoucherLines write it: its
// header under its month and number, and exactly these lines (those with an amount or a
// quantity) in order. Read back after an engine error to tell whether the save is stored.
bool HoldsVoucher(const VoucherHeaderRecord& header, const CVoucherLineArray& lines,
                  platform::db::Database& database);
// Saves an ordinary voucher whole through the one voucher save (VoucherSave.h), without generator
// links: when `replacedMonth`/`replacedNumber` name a stored voucher it is deleted first (its
// references kept for the new version), then the header and the lines are inserted, all in one
// transaction. 1 saved; 0 when an amount or a quantity is too large (see
// core/text/AmountDigits.h), the stored voucher may not be deleted or the header is refused
// (nothing changed). Engine errors roll everything back and are rethrown.
int SaveVoucher(const VoucherHeaderRecord& header, const CVoucherLineArray& lines,
                const Session& session, const QString& replacedMonth = QString(),
                const QString& replacedNumber = QString());
