#pragma once
// Reading the posted lines of a year file's P0 for a calculation run, in parts side by side.
// One reading of a table of millions of lines is bound by the engine's stepping through its rows;
// a large table is therefore cut by rowid into parts, each read through a connection of its own
// on threads of its own while the caller's connection holds the file's read lock, so that every
// part sees the same committed state (no writer commits while a reader holds that lock). A part
// whose connection cannot be opened or is refused its lock (a writer waiting to commit) is read
// through the caller's connection after the others.
//
//   PostedLineSums sums = ReadPostedLines(db);   // throws DbException

#include "ledger/fetch/PostedLineSums.h"

namespace platform::db {
class Database;
}

// The sums and vouchers of every posted line of P0, as one reading of the whole table in its
// order gives them: in as many parts as the table's size and the processors make worth it.
PostedLineSums ReadPostedLines(platform::db::Database& db);
// The same in that many parts (one while the connection has a transaction open).
PostedLineSums ReadPostedLines(platform::db::Database& db, int parts);
