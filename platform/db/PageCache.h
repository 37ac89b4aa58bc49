#pragma once
// The page cache of a connection, which grows with use.
//
// A connection starts with SQLite's default of 2 MB. Every page a larger cache holds is fresh
// memory that the process must fault in once, and a book over a million entry lines reads more
// of the file than any cache a desktop would give it: the first question after login would pay
// for filling 32 MB and find nothing in it (measured at a million lines: 9,600 page faults
// against 1,800 for the whole process, the balances table 1.9 times the processor time; on
// virtual machines a first touch of a page costs tens of microseconds). A small cache recycles
// the same memory instead.
// Later questions are different: a report asks for the same accounts' balances again and again,
// and with 2 MB the table pages of a lowest-level account's rows are gone by the next call (at
// 100,000 posted lines a leaf balance took three times as long), while 32 MB keeps a year file
// of that size whole. So the cache grows to 32 MB once the connection has read as many pages
// from the file as the grown cache holds: by then the file is being read again and again, and
// the growth comes before a statement starts, never in the middle of one.
//
// Memory-mapped reads were measured too and lose: each page of the file mapped into the process
// is a first touch of its own (the balances table at a million lines took 1.6 times the
// processor time of the small cache, 4,500 page faults).

struct sqlite3;

namespace platform::db {

class PageCache {
public:
    static constexpr int kStartKiB = 2000;
    static constexpr int kGrownKiB = 32000;

    // The starting size, on a new connection whose schema has been read; false when SQLite
    // refuses.
    bool Start(sqlite3* db);

    // Before each statement of the connection: grows the cache once the connection has missed
    // as many pages as the grown cache holds.
    void BeforeStatement(sqlite3* db);
    bool Grown() const { return grown_; }
    // Whether the cache was made to grow: its pages, freed when the connection closes, are then
    // more than the heap should keep.
    bool Enlarged() const { return enlarged_; }
    // Keeps the cache as it is (a connection that reads part of a table once).
    void Fix() { grown_ = true; }

private:
    bool grown_ = false;
    bool enlarged_ = false;
    int pageSize_ = 4096;
};

}  // namespace platform::db
