#pragma once
// The year a data file holds, as its header row (SysTab) says: the year of its voucher months.

namespace platform::db {
class Database;
}

// 0 when the file has no header. Engine errors reach the caller as platform::db::DbException.
int DataFileYear(platform::db::Database& database);
