#include "ledger/fetch/PostedVouchers.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <numeric>
#include <string_view>

#include "ledger/fetch/SideBySide.h"
#include "ledger/fetch/TransferLines.h"
#include "platform/db/Collation.h"

namespace {

// Appends a text so that the keys of several texts compare with memcmp as the database compares
// the texts one after the other: an ASCII character is its sort key in one byte, any other
// character 0xFF and its sort key in three, and a zero ends each text.
template <class Key>
void AppendSortKey(Key& key, QByteArrayView text) {
    using platform::db::utf8::Byte;
    const Byte* p = reinterpret_cast<const Byte*>(text.data());
    const Byte* end = p + platform::db::utf8::TrimmedLength(p, int(text.size()));
    while (p < end) {
        if (*p < 0x80) {
            key.push_back(char(platform::db::SortKey(*p++)));
            continue;
        }
        const uint32_t sortKey = platform::db::SortKey(platform::db::utf8::Next(p, end));
        key.push_back(char(0xFF));
        key.push_back(char(sortKey >> 16));
        key.push_back(char(sortKey >> 8));
        key.push_back(char(sortKey));
    }
    key.push_back('\0');
}

// The keys' room made at once per line: a voucher's month, date and number take 17 bytes as
// a year file writes them, and most vouchers have more than one line.
constexpr size_t kKeyBytesPerLine = 24;

}  // namespace

unsigned FetchFlagDigits(QByteArrayView flag, bool flagNull) {
    if (flagNull) return 0;
    // The flag equals a digit as the database compares texts: that digit, trailing blanks aside.
    const int length = platform::db::utf8::TrimmedLength(
        reinterpret_cast<const platform::db::utf8::Byte*>(flag.data()), int(flag.size()));
    if (length != 1 || flag[0] < '0' || flag[0] > '9') return 0;
    return 1u << (flag[0] - '0');
}

void PostedVouchers::Reserve(size_t lines) {
    // Address space only: a large array's pages are the system's until written. Room for every
    // line that may come keeps the arrays from moving as they fill (a move holds the old array
    // and the new at once) and lets the parts of a table be joined in place.
    lines_.reserve(lines);
    numbers_.reserve(lines);
    runs_.reserve(lines);  // a run has one line at least
    runKeys_.reserve(lines * kKeyBytesPerLine);
}

void PostedVouchers::Add(const PostedVoucherLine& line) {
    // A voucher with a NULL month, date or number matches none of its own lines.
    if (line.monthNull || line.dateNull || line.numberNull) return;
    // A voucher's lines are mostly written one after the other: only a line of another voucher
    // than the last needs its key.
    const Number number{line.rn, line.rnNull};
    const bool same = line.sameAsLast >= 0 ? line.sameAsLast == 1 && !runs_.empty()
                                           : !runs_.empty() && line.month == last_[0] &&
                                                 line.date == last_[1] && line.number == last_[2];
    if (!same) {
        const size_t keyAt = runKeys_.size();
        AppendSortKey(runKeys_, line.month);
        AppendSortKey(runKeys_, line.date);
        AppendSortKey(runKeys_, line.number);
        // A month's vouchers mostly come together: they share its text.
        if (months_.empty() || months_.back() != line.month)
            months_.push_back(line.month.toByteArray());
        runs_.push_back({unsigned(keyAt), unsigned(runKeys_.size() - keyAt), int(lines_.size()), 0,
                         int(months_.size() - 1), true});
        // Where the caller tells, the texts need not be kept for comparing.
        if (line.sameAsLast < 0) {
            last_[0].assign(line.month.data(), size_t(line.month.size()));
            last_[1].assign(line.date.data(), size_t(line.date.size()));
            last_[2].assign(line.number.data(), size_t(line.number.size()));
        }
    } else if (number < numbers_.back()) {
        runs_.back().sorted = false;
    }
    ++runs_.back().lineCount;
    const signed char side = line.sideNull ? 0 : line.side == 1 ? 1 : line.side == -1 ? -1 : 0;
    lines_.push_back({line.amount, line.account, static_cast<unsigned short>(line.flags), side,
                      line.sideLong > 0});
    numbers_.push_back(number);
}

void PostedVouchers::Append(const std::vector<PostedVouchers*>& later,
                            const std::vector<std::vector<int>>& accounts) {
    // Where each part goes. A voucher whose lines two parts share is two runs of one key, one
    // after the other, which Finish makes one.
    struct Place {
        size_t lines, runs, keys;
        int months;
    };
    std::vector<Place> places;
    Place end{lines_.size(), runs_.size(), runKeys_.size(), int(months_.size())};
    for (PostedVouchers* part : later) {
        places.push_back(end);
        end.lines += part->lines_.size();
        end.runs += part->runs_.size();
        end.keys += part->runKeys_.size();
        end.months += int(part->months_.size());
        months_.insert(months_.end(), std::make_move_iterator(part->months_.begin()),
                       std::make_move_iterator(part->months_.end()));
    }
    lines_.resize(end.lines);
    numbers_.resize(end.lines);
    runs_.resize(end.runs);
    runKeys_.resize(end.keys);
    RunSideBySide(int(later.size()), [&](int at) {
        PostedVouchers& part = *later[size_t(at)];
        const Place& place = places[size_t(at)];
        const std::vector<int>& account = accounts[size_t(at)];
        // Each array of the part goes as soon as it is copied: the part's copy and ours are
        // never both held whole.
        Line* line = lines_.data() + place.lines;
        for (Line from : part.lines_) {
            from.account = account[size_t(from.account)];
            *line++ = from;
        }
        part.lines_ = Large<Line>();
        std::copy(part.numbers_.begin(), part.numbers_.end(),
                  numbers_.begin() + std::ptrdiff_t(place.lines));
        part.numbers_ = Large<Number>();
        Run* run = runs_.data() + place.runs;
        for (Run from : part.runs_) {
            from.keyAt += unsigned(place.keys);
            from.firstLine += int(place.lines);
            from.month += place.months;
            *run++ = from;
        }
        part.runs_ = Large<Run>();
        std::copy(part.runKeys_.begin(), part.runKeys_.end(),
                  runKeys_.begin() + std::ptrdiff_t(place.keys));
        part = PostedVouchers();
    });
}

void PostedVouchers::Finish(const std::vector<std::pair<QByteArray, bool>>& accountCodes) {
    // The runs in the order of their keys, the first read first among equal ones: runs of equal
    // keys are one voucher, which keeps the month as its first line gave it.
    const auto key = [this](size_t run) {
        return std::string_view(runKeys_.data() + runs_[run].keyAt, runs_[run].keyLength);
    };
    Large<int> order(runs_.size());
    std::iota(order.begin(), order.end(), 0);
    const auto runBefore = [&](int x, int y) { return key(size_t(x)) < key(size_t(y)); };
    // Mostly the table holds the vouchers in the order of their numbers already.
    if (!std::is_sorted(order.begin(), order.end(), runBefore))
        std::stable_sort(order.begin(), order.end(), runBefore);
    vouchers_.clear();
    vouchers_.reserve(runs_.size());
    Large<char> sorted;  // by voucher: one run whose lines come in order
    sorted.reserve(runs_.size());
    // Runs in the order read: each voucher's runs follow one another, and so do its lines.
    bool inPlace = true;
    for (size_t i = 0; i < order.size(); ++i) {
        const Run& run = runs_[size_t(order[i])];
        if (i == 0 || key(size_t(order[i - 1])) != key(size_t(order[i]))) {
            vouchers_.push_back({run.month, 0, 0});
            sorted.push_back(run.sorted);
        } else {
            sorted.back() = false;
        }
        vouchers_.back().lineCount += run.lineCount;
        inPlace = inPlace && order[i] == int(i);
    }
    int next = 0;
    for (Voucher& voucher : vouchers_) {
        voucher.firstLine = next;
        next += voucher.lineCount;
    }
    if (!inPlace) {
        // Each voucher's lines together: its runs one after the other, in the order read.
        Large<Line> lines;
        Large<Number> numbers;
        lines.reserve(lines_.size());
        numbers.reserve(numbers_.size());
        for (int at : order) {
            const Run& run = runs_[size_t(at)];
            lines.insert(lines.end(), lines_.begin() + run.firstLine,
                         lines_.begin() + run.firstLine + run.lineCount);
            numbers.insert(numbers.end(), numbers_.begin() + run.firstLine,
                           numbers_.begin() + run.firstLine + run.lineCount);
        }
        lines_ = std::move(lines);
        numbers_ = std::move(numbers);
    }
    // Then each voucher's lines in the order of their numbers, by insertion sort: stable, and
    // without a buffer for the few lines of a voucher.
    for (size_t v = 0; v < vouchers_.size(); ++v) {
        if (sorted[v]) continue;
        const int first = vouchers_[v].firstLine;
        const int end = first + vouchers_[v].lineCount;
        for (int at = first + 1; at < end; ++at) {
            if (!(numbers_[size_t(at)] < numbers_[size_t(at - 1)])) continue;
            const Line line = lines_[size_t(at)];
            const Number number = numbers_[size_t(at)];
            int to = at;
            for (; to > first && number < numbers_[size_t(to - 1)]; --to) {
                lines_[size_t(to)] = lines_[size_t(to - 1)];
                numbers_[size_t(to)] = numbers_[size_t(to - 1)];
            }
            lines_[size_t(to)] = line;
            numbers_[size_t(to)] = number;
        }
    }
    // What only the reading needed goes back to the system. (Assigning {} would keep the room.)
    numbers_ = Large<Number>();
    // Room reserved for lines that did not come (numbers left unused in the table) goes.
    if (lines_.capacity() > lines_.size() + lines_.size() / 4) lines_.shrink_to_fit();
    runs_ = Large<Run>();
    runKeys_ = Large<char>();
    for (std::string& text : last_) text = std::string();

    accounts_.clear();
    accounts_.reserve(accountCodes.size());
    for (const auto& [code, codeNull] : accountCodes) accounts_.push_back({code, codeNull, 0, 0});
    // The accounts with a code in the order of the codes, where a selection finds its own.
    byCode_.clear();
    for (size_t i = 0; i < accounts_.size(); ++i)
        if (!accounts_[i].codeNull) byCode_.push_back(i);
    std::stable_sort(byCode_.begin(), byCode_.end(), [this](size_t x, size_t y) {
        const QByteArray& a = accounts_[x].code;
        const QByteArray& b = accounts_[y].code;
        using platform::db::utf8::Byte;
        return platform::db::CompareText(reinterpret_cast<const Byte*>(a.data()), int(a.size()),
                                         reinterpret_cast<const Byte*>(b.data()),
                                         int(b.size())) < 0;
    });
    GatherAccountVouchers();
}

void PostedVouchers::GatherAccountVouchers() {
    // Counted first, so that the lists of all accounts take their room at once: a list per
    // account, grown as its vouchers come, would leave its old room in the heap at every step.
    std::vector<int> lastVoucher(accounts_.size());
    const auto eachAccountOfEachVoucher = [&](const auto& visit) {
        std::fill(lastVoucher.begin(), lastVoucher.end(), -1);
        for (size_t v = 0; v < vouchers_.size(); ++v) {
            const Line* first = lines_.data() + vouchers_[v].firstLine;
            for (const Line* line = first; line < first + vouchers_[v].lineCount; ++line) {
                int& last = lastVoucher[size_t(line->account)];
                if (last == int(v)) continue;
                last = int(v);
                visit(accounts_[size_t(line->account)], int(v));
            }
        }
    };
    eachAccountOfEachVoucher([](Account& account, int) { ++account.voucherCount; });
    size_t next = 0;
    for (Account& account : accounts_) {
        account.firstVoucher = next;
        next += account.voucherCount;
        account.voucherCount = 0;
    }
    accountVouchers_ = Large<int>(next);
    eachAccountOfEachVoucher([this](Account& account, int voucher) {
        accountVouchers_[account.firstVoucher + account.voucherCount++] = voucher;
    });
}

std::pmr::vector<VoucherTransfer> PostedVouchers::Between(const CCodeSelection& a,
                                                          const CCodeSelection& b,
                                                          const QString& digits,
                                                          std::pmr::memory_resource& room) const {
    unsigned wanted = 0;
    for (QChar digit : digits)
        if (digit >= u'0' && digit <= u'9') wanted |= 1u << (digit.unicode() - u'0');
    std::vector<char> inA(accounts_.size()), inB(accounts_.size());
    const auto pick = [this](const CCodeSelection& selection, std::vector<char>& in) {
        for (const qsizetype at : selection.Pick(
                 qsizetype(byCode_.size()),
                 [this](qsizetype i) -> const QByteArray& { return accounts_[byCode_[i]].code; }))
            in[byCode_[size_t(at)]] = 1;
    };
    pick(a, inA);
    pick(b, inB);
    // The vouchers of the accounts, each once and in order: marked in a bit per voucher, which
    // costs less than sorting the accounts' lists together.
    std::vector<std::uint64_t> marked((vouchers_.size() + 63) / 64);
    size_t count = 0;
    for (size_t i = 0; i < accounts_.size(); ++i) {
        if (!inA[i] && !inB[i]) continue;
        const int* first = accountVouchers_.data() + accounts_[i].firstVoucher;
        for (const int* voucher = first; voucher < first + accounts_[i].voucherCount; ++voucher)
            marked[size_t(*voucher) / 64] |= std::uint64_t(1) << (*voucher % 64);
        count += accounts_[i].voucherCount;
    }
    std::vector<int> candidates;
    candidates.reserve(count);
    for (size_t word = 0; word < marked.size(); ++word)
        for (std::uint64_t bits = marked[word]; bits != 0; bits &= bits - 1)
            candidates.push_back(int(word * 64 + size_t(__builtin_ctzll(bits))));
    const auto matched = [&](const Line& line) {
        return (inA[size_t(line.account)] && line.side == 1) ||
               (inB[size_t(line.account)] && line.side == -1);
    };
    // The candidates lie scattered over the year's vouchers: each voucher and its lines are
    // asked for from memory a few candidates ahead, so that the waits overlap. (Written in the
    // loop itself: the compiler takes a function that only prefetches for one without effect
    // and drops the call.) Each voucher's lines are read once, while they are at hand: whether
    // it is asked for, and then what it moved. The transfers then take their room once, at its
    // final size.
    constexpr size_t kAhead = 8;
    struct Moved {
        int month;  // into months_
        bool splits;
        double amount;
    };
    std::vector<Moved> asked;
    for (size_t at = 0; at < candidates.size(); ++at) {
        if (at + 2 * kAhead < candidates.size())
            __builtin_prefetch(&vouchers_[size_t(candidates[at + 2 * kAhead])]);
        if (at + kAhead < candidates.size())
            __builtin_prefetch(lines_.data() +
                               vouchers_[size_t(candidates[at + kAhead])].firstLine);
        const Voucher& voucher = vouchers_[size_t(candidates[at])];
        const Line* first = lines_.data() + voucher.firstLine;
        const Line* end = first + voucher.lineCount;
        if (!std::any_of(first, end, [&](const Line& line) {
                return matched(line) && (digits.isEmpty() || (line.flags & wanted) != 0);
            }))
            continue;
        TransferLines moved;
        for (const Line* line = first; line < end; ++line)
            moved.Add(matched(*line), line->debit ? 1 : -1, line->amount);
        Moved& result = asked.emplace_back(Moved{voucher.month, true, 0});
        result.splits = moved.Amount(result.amount);
    }
    std::pmr::vector<VoucherTransfer> transfers(&room);
    transfers.reserve(asked.size());
    for (const Moved& result : asked)
        transfers.push_back(
            VoucherTransfer{months_[size_t(result.month)], false, result.splits, result.amount});
    return transfers;
}
