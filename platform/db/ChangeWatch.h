#pragma once
// ChangeWatch: whether a database file has changed since a moment, through the watched
// connection itself or through any other connection, in this process or another. What was read
// from the file before may be used again only while nothing has changed.
//
//   platform::db::ChangeWatch watch(database);   // the moment is now
//   ... read and keep sums ...
//   if (watch.Changed()) ... read again ...
//
// Asking costs no lock and no statement (the file's change counter is read from its header, one
// small read), so a cache may ask before every answer it gives. The connection must outlive the
// watch.

#include <QtGlobal>

namespace platform::db {

class Database;

class ChangeWatch {
public:
    explicit ChangeWatch(Database& database);
    ChangeWatch(const ChangeWatch&) = delete;
    ChangeWatch& operator=(const ChangeWatch&) = delete;

    // True once anything was written to the file since the watch began, or when that cannot be
    // told.
    bool Changed();

private:
    struct Stamp {
        qint64 own = 0;     // rows changed through this connection
        qint64 others = 0;  // the change counter in the file's header, which every commit raises
        bool operator==(const Stamp&) const = default;
    };
    Stamp Now();

    Database& database_;
    Stamp start_;
};

}  // namespace platform::db
