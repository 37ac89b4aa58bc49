#include "ledger/fetch/PostedVouchers.h"

#include <algorithm>
#include <numeric>
#include <string>
#include <unordered_map>

#include "ledger/fetch/TransferLines.h"
#include "platform/db/Collation.h"
#include "platform/db/PreparedStatement.h"

using platform::db::Database;
using platform::db::PreparedStatement;

namespace {

// Appends a text so that the keys of several texts compare with memcmp as the database compares
// the texts one after the other: an ASCII character is its sort key in one byte, any other
// character 0xFF and its sort key in three, and a zero ends each text.
void AppendSortKey(std::string& key, QByteArrayView text) {
    using platform::db::utf8::Byte;
    const Byte* p = reinterpret_cast<const Byte*>(text.data());
    const Byte* end = p + platform::db::utf8::TrimmedLength(p, int(text.size()));
    while (p < end) {
        if (*p < 0x80) {
            key += char(platform::db::SortKey(*p++));
            continue;
        }
        const uint32_t sortKey = platform::db::SortKey(platform::db::utf8::Next(p, end));
        key += char(0xFF);
        key += char(sortKey >> 16);
        key += char(sortKey >> 8);
        key += char(sortKey);
    }
    key += '\0';
}

unsigned FlagDigits(const PreparedStatement& row, int column) {
    if (row.IsNull(column)) return 0;
    const QByteArrayView flag = row.GetUtf8(column);
    // The flag equals a digit as the database compares texts: that digit, trailing blanks aside.
    if (flag.size() != 1 || flag[0] < '0' || flag[0] > '9') return 0;
    return 1u << (flag[0] - '0');
}

}  // namespace

PostedVouchers::PostedVouchers(Database& db) {
    PreparedStatement rows(db, QStringLiteral("Select TT,T,CER,RN,KNO,F,My,bz From P0 "
                                              "Where Mk = '4' And CER<>''"));
    std::unordered_map<std::string, int> accountAt;
    std::unordered_map<std::string, int> voucherAt;
    std::vector<std::string> voucherKeys;
    struct Read {
        int voucher;
        bool rnNull;
        double rn;
    };
    std::vector<Read> read;
    std::string key;
    std::string lastKey(1, '\1');  // no voucher's key
    int voucher = -1;
    while (rows.Step()) {
        // A voucher with a NULL month, date or number matches none of its own lines.
        if (rows.IsNull(0) || rows.IsNull(1) || rows.IsNull(2)) continue;
        key.clear();
        for (int column = 0; column < 3; ++column) AppendSortKey(key, rows.GetUtf8(column));
        // A voucher's lines are mostly written one after the other.
        if (key != lastKey) {
            auto [found, added] = voucherAt.try_emplace(key, int(vouchers_.size()));
            if (added) {
                vouchers_.push_back({rows.GetUtf8(0).toByteArray(), false, 0, 0});
                voucherKeys.push_back(key);
            }
            voucher = found->second;
            lastKey = key;
        }
        const bool codeNull = rows.IsNull(4);
        const QByteArrayView code = rows.GetUtf8(4);
        key.assign(1, codeNull ? '\1' : '\0');
        key.append(code.data(), size_t(code.size()));
        auto [account, newAccount] = accountAt.try_emplace(key, int(accounts_.size()));
        if (newAccount) accounts_.push_back({code.toByteArray(), codeNull, {}});
        accounts_[size_t(account->second)].vouchers.push_back(voucher);
        lines_.push_back({account->second, rows.GetDouble(5), rows.IsNull(5), rows.GetLong(5),
                          rows.GetDouble(6), FlagDigits(rows, 7)});
        read.push_back({voucher, rows.IsNull(3), rows.GetDouble(3)});
    }
    // The vouchers in the order of their keys, and each voucher's lines together by number.
    std::vector<int> order(vouchers_.size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(),
              [&](int x, int y) { return voucherKeys[size_t(x)] < voucherKeys[size_t(y)]; });
    std::vector<int> rank(vouchers_.size());
    for (size_t i = 0; i < order.size(); ++i) rank[size_t(order[i])] = int(i);
    // Each voucher's lines together (a count per voucher, then each line at its place), then in
    // the order of their numbers: a voucher has a few lines only.
    std::vector<Voucher> vouchers(vouchers_.size());
    for (size_t i = 0; i < order.size(); ++i) vouchers[i] = vouchers_[size_t(order[i])];
    for (const Read& line : read) ++vouchers[size_t(rank[size_t(line.voucher)])].lineCount;
    int next = 0;
    for (Voucher& voucher : vouchers) {
        voucher.firstLine = next;
        next += voucher.lineCount;
        voucher.lineCount = 0;
    }
    std::vector<size_t> placed(lines_.size());
    for (size_t at = 0; at < read.size(); ++at) {
        Voucher& voucher = vouchers[size_t(rank[size_t(read[at].voucher)])];
        placed[size_t(voucher.firstLine + voucher.lineCount++)] = at;
    }
    const auto before = [&](size_t x, size_t y) {
        if (read[x].rnNull != read[y].rnNull) return read[x].rnNull;
        return read[x].rn < read[y].rn;
    };
    std::vector<Line> lines;
    lines.reserve(lines_.size());
    for (const Voucher& voucher : vouchers) {
        const auto first = placed.begin() + voucher.firstLine;
        std::stable_sort(first, first + voucher.lineCount, before);
        for (auto at = first; at != first + voucher.lineCount; ++at) lines.push_back(lines_[*at]);
    }
    lines_ = std::move(lines);
    vouchers_ = std::move(vouchers);
    for (Account& account : accounts_)
        for (int& voucher : account.vouchers) voucher = rank[size_t(voucher)];
}

std::vector<VoucherTransfer> PostedVouchers::Between(const CCodeSelection& a,
                                                     const CCodeSelection& b,
                                                     const QString& digits) const {
    unsigned wanted = 0;
    for (QChar digit : digits)
        if (digit >= u'0' && digit <= u'9') wanted |= 1u << (digit.unicode() - u'0');
    std::vector<char> inA(accounts_.size()), inB(accounts_.size());
    std::vector<int> candidates;
    for (size_t i = 0; i < accounts_.size(); ++i) {
        inA[i] = a.Contains(accounts_[i].code, accounts_[i].codeNull);
        inB[i] = b.Contains(accounts_[i].code, accounts_[i].codeNull);
        if (inA[i] || inB[i])
            candidates.insert(candidates.end(), accounts_[i].vouchers.begin(),
                              accounts_[i].vouchers.end());
    }
    std::sort(candidates.begin(), candidates.end());
    candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
    const auto matched = [&](const Line& line) {
        return !line.sideNull && ((inA[size_t(line.account)] && line.side == 1) ||
                                  (inB[size_t(line.account)] && line.side == -1));
    };
    std::vector<VoucherTransfer> transfers;
    for (int index : candidates) {
        const Voucher& voucher = vouchers_[size_t(index)];
        const Line* first = lines_.data() + voucher.firstLine;
        const Line* end = first + voucher.lineCount;
        const bool asked = std::any_of(first, end, [&](const Line& line) {
            return matched(line) && (digits.isEmpty() || (line.flags & wanted) != 0);
        });
        if (!asked) continue;
        TransferLines moved;
        for (const Line* line = first; line < end; ++line)
            moved.Add(matched(*line), line->sideLong, line->amount);
        VoucherTransfer transfer{voucher.month, voucher.monthNull, true, 0};
        transfer.splits = moved.Amount(transfer.amount);
        transfers.push_back(transfer);
    }
    return transfers;
}
