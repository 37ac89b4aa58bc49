#pragma once
// The page cache of a connection, which grows with use, between questions.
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
// from the file as the grown cache holds: by then the file is being read again and again.
//
// It grows between questions, never within one. A question (a book, a table, a report) is what
// the program does for one event of the user, and its statements follow one another without the
// event loop running between them; a cache grown after its first statement would have its next
// ones fill 32 MB of fresh pages that the question never reads again (the busiest account's
// book at three million lines, whose first two statements read more than that: 26,300 page
// faults and 112 MB against 18,500 and 82 MB with the cache kept small). So a statement
// leaves word in the event loop of the application, which takes it once the question is done,
// and the first statement after that grows the cache when the file has been read enough. The
// word only marks that a question ended; the connection itself is touched by the thread that
// runs its statements alone. Without a running event loop the cache keeps its starting size.
//
// A connection that fills a file it has just made with a year of rows (the import of the standard
// interface) is another case: it inserts each entry line into indexes ordered by account, in the
// order of the lines, and with 2 MB nearly every insertion reads a page of an index back from the
// file and writes another out (a million voucher lines took 56 s to store, most of it in the
// kernel's reads and writes; with 32 MB 27 s, with 64 MB 23 s and with 128 MB 21 s, the process
// at 110, 147 and 222 MB). It takes kBuildKiB for the whole work.
//
// Memory-mapped reads were measured too and lose: each page of the file mapped into the process
// is a first touch of its own (the balances table at a million lines took 1.6 times the
// processor time of the small cache, 4,500 page faults).

#include <atomic>
#include <memory>

struct sqlite3;

namespace platform::db {

class PageCache {
public:
    static constexpr int kStartKiB = 2000;
    static constexpr int kGrownKiB = 32000;
    static constexpr int kBuildKiB = 64000;

    // The starting size, on a new connection whose schema has been read; false when SQLite
    // refuses.
    bool Start(sqlite3* db);

    // Before each statement of the connection: grows the cache when a question has ended since
    // the last statement and the connection has missed as many pages as the grown cache holds.
    void BeforeStatement(sqlite3* db);
    bool Grown() const { return grown_; }
    // Whether the cache was made to grow: its pages, freed when the connection closes, are then
    // more than the heap should keep.
    bool Enlarged() const { return enlarged_; }
    // Keeps the cache as it is (a connection that reads part of a table once).
    void Fix() { grown_ = true; }
    // Sets the cache of a connection that fills a file it has made to kBuildKiB and keeps it so
    // (as it was when SQLite refuses).
    void Build(sqlite3* db);

private:
    // What the event loop marks; shared with the word left in it, which may outlive the cache.
    struct Questions {
        std::atomic<bool> waiting{false};  // a word is in the event loop
        std::atomic<bool> ended{false};    // the event loop has run since the word was left
    };
    bool MissedEnough(sqlite3* db) const;
    void LeaveWord();

    bool grown_ = false;
    bool enlarged_ = false;
    int pageSize_ = 4096;
    std::shared_ptr<Questions> questions_ = std::make_shared<Questions>();
};

}  // namespace platform::db
