#pragma once
// The vouchers of a year file as the books rely on them: every line belongs to a voucher header,
// every header has lines numbered 1 to n, and every posted voucher balances to the cent
// (VoucherCents). A year file rebuilt from a backup must pass before it takes the open file's
// place.

#include <QString>

namespace platform::db {
class Database;
}

// The first voucher that breaks the rules, described for the user (month, number and what is
// wrong); empty when every voucher is sound. Engine errors pass as platform::db::DbException.
QString FindBrokenVoucher(platform::db::Database& database);
