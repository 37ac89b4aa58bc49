#include "ledger/fetch/PostedLineParts.h"

#include <sched.h>

#include <QFileInfo>
#include <algorithm>
#include <thread>
#include <vector>

#include "ledger/fetch/SideBySide.h"
#include "platform/db/Database.h"
#include "platform/db/PreparedStatement.h"

using platform::db::Database;
using platform::db::PreparedStatement;

namespace {

// A part of fewer rows is not worth a connection of its own, its threads and the copying of its
// sums.
constexpr long long kRowsPerPart = 250000;
constexpr int kMostParts = 8;
// Room made at once for the lines of a part, at most: more come as they come.
constexpr long long kMostReserved = 1LL << 26;

// Wide enough for the span of any two rowids and its multiples by a part's number.
using Wide = __int128;

// The rowid the statement's first column holds; read as the engine writes it, since a double
// does not hold every long long.
long long Rowid(const PreparedStatement& row) {
    return row.GetUtf8(0).toByteArray().toLongLong();
}

// The processors this program may run on.
int Processors() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
    return std::max(1, int(std::thread::hardware_concurrency()));
}

void ReadPart(Database& db, const PostedLineReader::RowRange& rows, PostedLineSums& sums) {
    PostedLineReader reader(db, rows);
    while (const PostedLineReader::Batch* batch = reader.Next()) sums.Add(*batch);
}

}  // namespace

PostedLineSums ReadPostedLines(Database& db) {
    return ReadPostedLines(db, 0);
}

PostedLineSums ReadPostedLines(Database& db, int parts) {
    // The highest rowid holds the file's read until the parts are joined. In the rollback-journal
    // modes no writer commits meanwhile, so every part's connection reads what this one would;
    // in WAL mode each would read the state its own read began with, and the table is read in
    // one part through this connection.
    PreparedStatement last(db, QStringLiteral("Select Max(rowid) From P0"));
    PreparedStatement first(db, QStringLiteral("Select Min(rowid) From P0"));
    const bool any = last.Step() && !last.IsNull(0) && first.Step() && !first.IsNull(0);
    const long long low = any ? Rowid(first) : 0;
    const long long high = any ? Rowid(last) : -1;
    // Rowids may lie anywhere from the lowest to the highest a long long holds: the span and
    // the bounds are worked out wider than that.
    const Wide span = Wide(high) - low + 1;
    // Rowids left unused (lines deleted) make the span more than the lines: no file holds more
    // rows than it has room for, at 32 bytes a row at least.
    const long long most = std::min(kMostReserved, QFileInfo(db.Name()).size() / 32);

    // A part per processor. Each part has two threads, but they do not keep two processors
    // busy: the one stepping the engine executes nine tenths of a part's instructions, the one
    // summing waits for it. Parts add little work (at a million lines, two parts 2 % more
    // instructions than one, four 4 %), so on two processors two parts take less time than one.
    // A connection of another thread would not see what this one has not committed.
    if (parts <= 0)
        parts = int(std::clamp<Wide>(span / kRowsPerPart, 1, std::min(kMostParts, Processors())));
    if (db.TransDepth() > 0 || span < parts || !db.WritersWaitForReaders()) parts = 1;
    // The first part starts and the last ends open: together the parts take every row, whatever
    // the bounds read.
    std::vector<PostedLineReader::RowRange> ranges(static_cast<size_t>(parts));
    for (int part = 1; part < parts; ++part) {
        // Between low and high: within a long long.
        const long long from = static_cast<long long>(low + span * part / parts);
        ranges[size_t(part - 1)].to = from;
        ranges[size_t(part)].from = from;
    }
    // The first part makes room for the lines of all: the others' are copied to their places.
    std::vector<PostedLineSums> sums;
    for (int part = 0; part < parts; ++part)
        sums.emplace_back(size_t(std::clamp<Wide>(part == 0 ? span : span / parts, 0, most)));
    std::vector<char> failed(size_t(parts), 0);
    RunSideBySide(parts, [&](int part) {
        if (part == 0) return ReadPart(db, ranges[0], sums[0]);
        try {
            std::unique_ptr<Database> reader = Database::OpenReader(db.Name());
            ReadPart(*reader, ranges[size_t(part)], sums[size_t(part)]);
        } catch (...) {
            failed[size_t(part)] = 1;
        }
    });
    for (int part = 1; part < parts; ++part) {
        if (!failed[size_t(part)]) continue;
        sums[size_t(part)] = PostedLineSums();
        ReadPart(db, ranges[size_t(part)], sums[size_t(part)]);
    }

    std::vector<PostedLineSums> later(std::make_move_iterator(sums.begin() + 1),
                                      std::make_move_iterator(sums.end()));
    sums[0].Append(later);
    return std::move(sums[0]);
}
