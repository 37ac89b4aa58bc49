#pragma once
// PostedLineReader: the posted lines of a year file's P0 (MK "4"), read on a thread of its own
// and handed over in batches in the table's order. A calculation run sums a million lines in one
// pass: the engine's part of it (stepping the rows and taking their columns) and the run's own
// (numbering and summing them) take about as long as each other, and so go on side by side.
//
//   PostedLineReader reader(db);                          // throws DbException
//   while (const PostedLineReader::Batch* batch = reader.Next())
//       for (const PostedLine& line : batch->lines) ... batch->Text(line.code) ...
//
// The reading thread also numbers what the run would otherwise look up line by line: each line's
// account (null or not, and code) and kind (month, row kind, side and fetch flag), densely in the
// order first seen, and whether a voucher row continues the voucher of the last voucher row.
// Summing then costs the run's thread integer work only.
//
// Next() rethrows what the reading threw; a thread that cannot be started is a DbException too.
// Until Next() has returned null, or the reader is destroyed, the connection belongs to the
// reader's thread: nothing else may use it meanwhile.

#include <QByteArrayView>
#include <array>
#include <climits>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <memory>
#include <memory_resource>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "core/system/MappedArena.h"
#include "ledger/fetch/TextIds.h"

namespace platform::db {
class Database;
class PreparedStatement;
}  // namespace platform::db

// One posted line: KNO, TT, F, My, Nu, bz, T, CER and RN, texts without their trailing blanks
// (as PreparedStatement::GetUtf8 gives them), and CER='' as the database would tell it.
struct PostedLine {
    // A text's bytes in its batch.
    struct Text {
        std::uint32_t at = 0;
        std::uint32_t size = 0;
    };
    Text code, month, flag, date, number;
    double side = 0;  // F as a number
    double amount = 0;
    double quantity = 0;
    double rn = 0;
    bool codeNull = false, monthNull = false, flagNull = false, dateNull = false,
         numberNull = false;
    bool sideNull = false, amountNull = false, quantityNull = false, rnNull = false;
    // A voucher row (CER<>'') whose month, date and number are all filled in and equal, byte for
    // byte, to those of the last such row before it.
    bool sameVoucher = false;
    // 0, 1, 2 ... for each distinct code (a NULL code apart from every text), in the order
    // first seen.
    int account = 0;
    // 0, 1, 2 ... for each distinct month, CER='', side and fetch flag (NULLs apart from every
    // value, sides bit for bit), in the order first seen.
    int kind = 0;

    // F read as an integer, as GetLong reads it: rounded, within the range of a long.
    std::int32_t SideLong() const {
        const double whole = std::nearbyint(side);
        return whole < INT_MIN ? INT_MIN : whole > INT_MAX ? INT_MAX : std::int32_t(whole);
    }
    // CER='' as the texts' order compares (blanks only): 1, 0, or -1 for NULL.
    int Blank() const { return numberNull ? -1 : number.size == 0 ? 1 : 0; }
};

class PostedLineReader {
public:
    // The part of the table to read, by rowid: from `from` on (inclusive) and before `to`; an
    // end without a value leaves that side open.
    struct RowRange {
        std::optional<long long> from, to;
    };

    // A batch takes its room from its reader's arena.
    struct Batch {
        explicit Batch(std::pmr::memory_resource* room) : lines(room), bytes(room) {}
        std::pmr::vector<PostedLine> lines;
        std::pmr::string bytes;
        QByteArrayView Text(PostedLine::Text text) const {
            return QByteArrayView(bytes.data() + text.at, qsizetype(text.size));
        }
    };

    explicit PostedLineReader(platform::db::Database& db, const RowRange& rows = {});
    ~PostedLineReader();
    PostedLineReader(const PostedLineReader&) = delete;
    PostedLineReader& operator=(const PostedLineReader&) = delete;

    // The next batch, valid until the next call; null after the last.
    const Batch* Next();

private:
    void Read();
    // A batch to fill, once one is free; null when the reading is to stop.
    std::unique_ptr<Batch> Free();

    // Numbers the line's account and kind and tells whether it continues the last voucher.
    void Number(PostedLine& line, const Batch& batch);

    std::unique_ptr<platform::db::PreparedStatement> rows_;
    // The reading thread's own, while it reads.
    TextIds accountIds_;
    TextIds kindIds_;
    std::string key_;
    // The kinds seen last, each with what made it, by a hash of that.
    struct KindSeen {
        int id = -1;  // none yet
        char nulls = 0;
        std::uint64_t sideBits = 0;
        std::string month, flag;
    };
    std::array<KindSeen, 16> kindsSeen_;
    std::string lastVoucher_[3];  // the month, date and number of the last voucher row
    bool anyVoucher_ = false;

    // The batches' room, taken on the reading thread: a megabyte and more per reading of a
    // part of the table, which the heap would fault in 4 KB at a time at every run.
    MappedArena room_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::unique_ptr<Batch>> full_;
    std::vector<std::unique_ptr<Batch>> free_;
    int made_ = 0;  // batches made so far
    bool done_ = false;
    bool stop_ = false;
    std::exception_ptr error_;
    std::unique_ptr<Batch> current_;  // the one Next() handed out
    std::thread thread_;
};
