#pragma once
// ChangeWatch: whether a database file has changed since a moment, through the watched
// connection itself or through any other connection, in this process or another. What was read
// from the file before may be used again only while nothing has changed.
//
//   platform::db::ChangeWatch watch(database);   // the moment is now
//   ... read and keep sums ...
//   if (watch.Changed()) ... read again ...
//
// Asking mostly costs no lock and no statement, so a cache may ask before every answer it gives.
// The connection's own writes and every commit through a connection of this process are seen at
// once; other programs' commits are learnt the way SQLite learns them itself, by starting a read
// on the connection (a one-row pragma, a few system calls), when this process committed since
// the last look or kRecheck has passed. Another program's commit is therefore seen at most
// kRecheck after it returned, as if it had come that much later: nothing orders it against this
// program's reads but time. That holds after a program killed inside its commit (its change is
// undone before anything is read) and in every journal mode. Ask from the thread that uses the
// connection. The connection must outlive the watch.

#include <QtGlobal>
#include <chrono>
#include <cstdint>

struct sqlite3;

namespace platform::db {

class Database;

class ChangeWatch {
public:
    static constexpr std::chrono::milliseconds kRecheck{10};

    explicit ChangeWatch(Database& database);
    ChangeWatch(const ChangeWatch&) = delete;
    ChangeWatch& operator=(const ChangeWatch&) = delete;

    // True once anything was written to the file since the watch began, or when that cannot be
    // told.
    bool Changed();

    // Counts the connection's commits for the watches of this process (every connection the
    // layer opens).
    static void CountCommits(sqlite3* db);

private:
    // SQLite's data version of the file for the connection, which every commit of any
    // connection changes once the connection has started to read after it; -1 when it cannot
    // be told.
    qint64 DataVersion() const;

    Database& database_;
    qint64 ownStart_ = 0;  // rows changed through this connection
    qint64 versionStart_ = 0;
    std::uint64_t commitsSeen_ = 0;
    std::chrono::steady_clock::time_point lookedAt_;
    bool changed_ = false;
};

}  // namespace platform::db
