#pragma once
// The vouchers of a year file as the books rely on them: every line belongs to a voucher header,
// a voucher has one header, every header has lines numbered 1 to n, every line carries what the
// store copies into it from its header (date, state, preparer, source and fetch flag), and every
// posted voucher names its reviewer and balances to the cent (VoucherCents). A year file rebuilt
// from a backup must pass before it takes the open file's place.
//
// The header keeps no count of its lines and no totals: a line moved from one voucher into
// another of the same date, state and preparer leaves nothing that contradicts it, and only the
// checksum of a backup can tell. A column that an older file did not have (NULL where its
// archive is rebuilt) is not compared, nor is a line's operator left empty, as files older than
// that column have it.

#include <QString>

namespace platform::db {
class Database;
}

// The first voucher that breaks the rules, described for the user (month, number and what is
// wrong); empty when every voucher is sound. Engine errors pass as platform::db::DbException.
QString FindBrokenVoucher(platform::db::Database& database);
