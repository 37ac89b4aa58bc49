#include "ledger/fetch/PostedLineReader.h"

#include <QString>
#include <bit>
#include <system_error>

#include "core/data/LineStatus.h"
#include "platform/db/DbException.h"
#include "platform/db/PreparedStatement.h"

namespace {

// Lines per batch, and batches in all: enough for neither side to wait on the other, few
// enough to stay in the processor's cache.
constexpr size_t kLines = 4096;
constexpr int kBatches = 4;

// The posted lines of the range, in the order of their rowids.
QString PostedLinesSql(const PostedLineReader::RowRange& rows) {
    QString sql = QStringLiteral("Select KNO,TT,F,My,Nu,bz,T,CER,RN From P0 Where ") + PostedSql();
    if (rows.from) sql += QStringLiteral(" And rowid>=%1").arg(*rows.from);
    if (rows.to) sql += QStringLiteral(" And rowid<%1").arg(*rows.to);
    return sql;
}

}  // namespace

PostedLineReader::PostedLineReader(platform::db::Database& db, const RowRange& rows)
    : rows_(std::make_unique<platform::db::PreparedStatement>(db, PostedLinesSql(rows))) {
    // A system out of threads fails the reading as the engine's refusal would: the fetch says
    // so rather than the program ending.
    try {
        thread_ = std::thread([this] { Read(); });
    } catch (const std::system_error& error) {
        throw platform::db::DbException(QString::fromLocal8Bit(error.what()));
    }
}

PostedLineReader::~PostedLineReader() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

std::unique_ptr<PostedLineReader::Batch> PostedLineReader::Free() {
    std::unique_lock lock(mutex_);
    if (free_.empty() && made_ < kBatches) {
        ++made_;
        auto batch = std::make_unique<Batch>(&room_);
        batch->lines.reserve(kLines);
        return batch;
    }
    changed_.wait(lock, [this] { return stop_ || !free_.empty(); });
    if (stop_) return nullptr;
    auto batch = std::move(free_.back());
    free_.pop_back();
    return batch;
}

void PostedLineReader::Read() {
    try {
        const platform::db::PreparedStatement& row = *rows_;
        std::unique_ptr<Batch> batch = Free();
        const auto text = [&](int column, PostedLine::Text& where, bool& null) {
            const QByteArrayView value = row.GetUtf8(column);
            null = value.isEmpty() && row.IsNull(column);
            where.at = std::uint32_t(batch->bytes.size());
            where.size = std::uint32_t(value.size());
            batch->bytes.append(value.data(), size_t(value.size()));
        };
        // A NULL number reads as 0: only then is there need to ask.
        const auto number = [&](int column, double& value, bool& null) {
            value = row.GetDouble(column);
            null = value == 0 && row.IsNull(column);
        };
        while (batch && rows_->Step()) {
            PostedLine& line = batch->lines.emplace_back();
            text(0, line.code, line.codeNull);
            text(1, line.month, line.monthNull);
            number(2, line.side, line.sideNull);
            number(3, line.amount, line.amountNull);
            number(4, line.quantity, line.quantityNull);
            text(5, line.flag, line.flagNull);
            text(6, line.date, line.dateNull);
            text(7, line.number, line.numberNull);
            number(8, line.rn, line.rnNull);
            Number(line, *batch);
            if (batch->lines.size() < kLines) continue;
            {
                std::lock_guard lock(mutex_);
                full_.push_back(std::move(batch));
            }
            changed_.notify_all();
            batch = Free();
        }
        if (batch && !batch->lines.empty()) {
            std::lock_guard lock(mutex_);
            full_.push_back(std::move(batch));
        }
    } catch (...) {
        std::lock_guard lock(mutex_);
        error_ = std::current_exception();
    }
    {
        std::lock_guard lock(mutex_);
        done_ = true;
    }
    changed_.notify_all();
}

void PostedLineReader::Number(PostedLine& line, const Batch& batch) {
    // A NULL code apart from every text, the empty one too.
    line.account = accountIds_.Id(line.codeNull ? '\1' : '\0', batch.Text(line.code));

    // Lines that follow one another come in a few kinds at a time: debit and credit, in a month
    // or two, under a flag or two. The kinds seen last are kept by a hash of their parts, compared
    // part by part, and only a kind not among them has its key made and looked up.
    const QByteArrayView month = batch.Text(line.month);
    const QByteArrayView flag = batch.Text(line.flag);
    const char nulls = char(int(line.monthNull) | (line.Blank() + 1) << 1 |
                            int(line.sideNull) << 3 | int(line.flagNull) << 4);
    const auto sideBits = std::bit_cast<std::uint64_t>(line.side);  // sides apart bit for bit
    std::uint64_t hash = std::uint64_t(nulls) ^ sideBits;
    for (const char byte : month) hash = hash * 31 + std::uint8_t(byte);
    for (const char byte : flag) hash = hash * 31 + std::uint8_t(byte);
    // The high bits of the product depend on every bit of the hash (the side's sign too).
    KindSeen& seen = kindsSeen_[(hash * 0x9E3779B97F4A7C15ull) >> 60];
    if (seen.id < 0 || nulls != seen.nulls || sideBits != seen.sideBits ||
        !SameBytes(month, seen.month) || !SameBytes(flag, seen.flag)) {
        key_.assign(1, nulls);
        key_.append(reinterpret_cast<const char*>(&line.side), sizeof line.side);
        const qsizetype monthSize = month.size();
        key_.append(reinterpret_cast<const char*>(&monthSize), sizeof monthSize);
        key_.append(month.data(), size_t(month.size()));
        key_.append(flag.data(), size_t(flag.size()));
        seen.id = kindIds_.Id(key_);
        seen.nulls = nulls;
        seen.sideBits = sideBits;
        seen.month.assign(month.data(), size_t(month.size()));
        seen.flag.assign(flag.data(), size_t(flag.size()));
    }
    line.kind = seen.id;

    line.sameVoucher = false;
    if (line.Blank() != 0 || line.monthNull || line.dateNull || line.numberNull) return;
    const QByteArrayView texts[3] = {month, batch.Text(line.date), batch.Text(line.number)};
    line.sameVoucher = anyVoucher_ && SameBytes(texts[0], lastVoucher_[0]) &&
                       SameBytes(texts[1], lastVoucher_[1]) && SameBytes(texts[2], lastVoucher_[2]);
    if (line.sameVoucher) return;
    anyVoucher_ = true;
    for (int i = 0; i < 3; ++i) lastVoucher_[i].assign(texts[i].data(), size_t(texts[i].size()));
}

const PostedLineReader::Batch* PostedLineReader::Next() {
    std::unique_lock lock(mutex_);
    if (current_) {
        current_->lines.clear();
        current_->bytes.clear();
        free_.push_back(std::move(current_));
        changed_.notify_all();
    }
    changed_.wait(lock, [this] { return done_ || !full_.empty(); });
    if (!full_.empty()) {
        current_ = std::move(full_.front());
        full_.pop_front();
        return current_.get();
    }
    if (error_) std::rethrow_exception(error_);
    return nullptr;
}
