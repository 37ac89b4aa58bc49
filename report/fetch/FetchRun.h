#pragma once
// CFetchRun: what the fetch functions of one calculation run have read, kept until the run ends.
// A report whose every cell fetches a ledger figure asks about the same accounts again and again,
// each time for another month or kind of figure; reading the sums of an account once and
// answering the later calls from them turns thousands of queries into a few.
//
// The calculator holds the run from BeginFetchRun to EndFetchRun and lends it to its nested
// calculators; outside a run there is none and every fetch reads its file. Each module keeps
// its own part under its own name:
//
//   if (CFetchRun* run = calculator.GetFetchRun()) {
//       LedgerSums& sums = run->PartOf<LedgerSums>("ledger");
//       ...
//   }
//
// A part must not answer from what it read once the file has changed since (it compares the
// file's change stamp on every use), and must forget what it read through a connection the
// calculator closes (Forget), whose address a later connection may take.
//
// A run reads one state of each file from its first fetch to its end: the calculator has the run
// hold a read on every connection a fetch selects (HoldState), so that a cell computed after
// another program committed agrees with the cells before it. The next run reads the state
// committed by then. In the rollback-journal modes the held read keeps other programs' writes
// waiting until the run ends, and every connection to the file reads that one state; in WAL mode
// they commit meanwhile, each connection reading the state its hold began with.
//
// A connection to a file other than the open one (an earlier year's) is the calculator's, which
// closes it as soon as a fetch names yet another file. The run keeps every such connection it
// read through, with its read, until it ends: a later fetch from the file finds it (KeptFile)
// and reads the state the first one read, whatever files were read in between.
//
// A run that stops to wait for a person (a formula error, a step, a line at a time) must not keep
// everybody else waiting with it: Pause gives the reads back, Resume takes them again and says
// whether every file still holds the state the run read before. When one does not, what the run
// has computed belongs to a state that is gone, and the caller starts the run again:
//
//   run->Pause();                       // before the dialog waits
//   ...
//   if (!run->Resume()) ... start again from the first cell, in a new run ...

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/db/HeldRead.h"

namespace platform::db {
class Database;
}

class CFetchRun {
public:
    CFetchRun() = default;
    CFetchRun(const CFetchRun&) = delete;
    CFetchRun& operator=(const CFetchRun&) = delete;
    // Drops the reads, then the parts, then the connections it kept. The parts' sums and large
    // arrays are mapped apart from the heap and go back to the system with them (MappedArena.h,
    // UninitializedAllocator.h). What a run took from the heap is left there: the next run's
    // blocks, of the same sizes, take it again, where handed back it would be faulted in afresh at
    // every run (600 pages a report at a million posted lines, against 70 kept).
    ~CFetchRun() = default;

    class Part {
    public:
        virtual ~Part() = default;
        // The connection is about to close: nothing read through it may be used again.
        virtual void Forget(const platform::db::Database* database) = 0;
    };

    // The part kept under the name, made on first use. One name, one class.
    template <class T>
    T& PartOf(const char* name) {
        std::unique_ptr<Part>& part = m_parts[name];
        if (!part) part = std::make_unique<T>();
        return static_cast<T&>(*part);
    }

    // Keeps the connection reading the state it reads now until the run ends or forgets the
    // connection; nothing when it holds one already. A read that cannot be had (the file busy
    // past the wait) is tried again at the next call. When `owner` owns the connection, the run
    // keeps it open until it ends, whoever else lets it go (the connection is then never
    // forgotten).
    void HoldState(platform::db::Database& database,
                   const std::shared_ptr<platform::db::Database>& owner = nullptr) {
        Hold& hold = m_held[&database];
        hold.database = &database;
        if (!hold.read || !hold.read->Held())
            hold.read = std::make_unique<platform::db::HeldRead>(database);
        if (owner && !hold.kept) {
            m_files.push_back(owner);
            hold.kept = true;
        }
    }

    // A connection the run keeps open (see HoldState) to the file `isFile` accepts; null when
    // it keeps none. The connections are few: one per file the run read other than the open
    // one.
    template <class IsFile>
    platform::db::Database* KeptFile(IsFile isFile) const {
        for (const std::shared_ptr<platform::db::Database>& file : m_files)
            if (isFile(*file)) return file.get();
        return nullptr;
    }

    // Gives back every read the run holds, noting the state each one held (FetchRun.cpp).
    void Pause();
    // Holds the reads again. False when a file changed since Pause, through any connection, or
    // whether it did cannot be told (the file busy past the wait): what was read before may
    // then not be put together with what is read now. The run then holds no read and stays
    // false; the caller starts a new one.
    bool Resume();

    // The connection is about to close: what was read through it goes. Nothing for one the run
    // keeps open, which stays open.
    void Forget(const platform::db::Database* database) {
        const auto held = m_held.find(database);
        if (held != m_held.end() && held->second.kept) return;
        for (auto& [name, part] : m_parts) part->Forget(database);
        if (held != m_held.end()) m_held.erase(held);
    }

private:
    struct Hold {
        platform::db::Database* database = nullptr;
        std::unique_ptr<platform::db::HeldRead> read;
        // The state held before the pause; -1 when none was.
        qint64 pausedAt = -1;
        bool kept = false;  // in m_files
    };

    // The connections the run keeps open; declared first, so that they close after the reads
    // and the parts have let them go.
    std::vector<std::shared_ptr<platform::db::Database>> m_files;
    std::map<std::string, std::unique_ptr<Part>> m_parts;
    // Declared after the parts, so that the reads go first.
    std::map<const platform::db::Database*, Hold> m_held;
    bool m_stale = false;  // a file changed while the run waited
};
