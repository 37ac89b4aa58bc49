#pragma once
// HeldRead: keeps a connection reading one state of its file until it goes. Every statement of
// the connection meanwhile reads that state, so that a calculation asking many questions one
// after the other gets answers that fit together, whatever other programs commit in between.
//
//   platform::db::HeldRead held(database);   // the state is the one committed now
//   ... queries through database ...
//   // held goes: the next statement reads what is committed then
//
// In the rollback-journal modes the connection keeps its shared lock while the read is held: no
// writer can commit, and another connection starting to read meanwhile reads that state too.
// In WAL mode writers go on committing; this connection alone keeps reading its state (see
// Database::WritersWaitForReaders). The connection's own writes are read at once, as always.
// The read is a statement left after its first row: the connection stays in autocommit mode, its
// transactions begin and end as without it. Let the read go before the connection closes, and
// before the program waits for a person: in the rollback-journal modes a read held then keeps
// every other program's commit out for as long as the person takes. Version() tells a later read
// whether the state is still the same.

#include <QtGlobal>

struct sqlite3_stmt;

namespace platform::db {

class Database;

class HeldRead {
public:
    // Starts reading; Held() is false when the file could not be read (busy past the wait,
    // damaged): the connection then reads as without it.
    explicit HeldRead(Database& database);
    ~HeldRead();
    HeldRead(const HeldRead&) = delete;
    HeldRead& operator=(const HeldRead&) = delete;

    bool Held() const { return statement_ != nullptr; }
    // The state held, as SQLite's data version of the file for this connection: two reads of
    // one connection hold the same state exactly when their versions are equal (every commit in
    // between, of any connection, changes it). -1 when nothing is held or it cannot be told.
    qint64 Version() const { return version_; }

private:
    sqlite3_stmt* statement_ = nullptr;
    qint64 version_ = -1;
};

}  // namespace platform::db
