#include "ledger/fetch/PostedLineSums.h"

#include <string>

#include "ledger/fetch/TextIds.h"

namespace {

// Appends a value's bytes to a key.
template <class T>
void AppendBytes(std::string& key, const T& value) {
    key.append(reinterpret_cast<const char*>(&value), sizeof value);
}

// What tells a group's kind from another: month, row kind and side, and with `flag` the fetch
// flag; NULLs apart from every value, sides bit for bit.
std::string KindKey(const PostedGroup& group, bool flag) {
    std::string key(1, char(int(group.monthNull) | (group.blank + 1) << 1 |
                            int(group.sideNull) << 3 | int(flag && group.flagNull) << 4));
    AppendBytes(key, group.side);
    AppendBytes(key, group.month.size());
    key.append(group.month.constData(), size_t(group.month.size()));
    if (flag) key.append(group.flag.constData(), size_t(group.flag.size()));
    return key;
}

}  // namespace

PostedLineSums::PostedLineSums(size_t lines) : vouchers_(std::make_unique<PostedVouchers>()) {
    vouchers_->Reserve(lines);
    // Address space only, as the vouchers' room: a group has a line at least, and room for all
    // keeps the sums from moving as they grow.
    sums_.reserve(lines);
}

PostedLineSums::Sums& PostedLineSums::SumsOf(int account, int kind) {
    Reading& reading = reading_[size_t(account)];
    if (kind >= int(reading.groupOfKind.size())) reading.groupOfKind.resize(kinds_.size(), -1);
    int& group = reading.groupOfKind[size_t(kind)];
    if (group < 0) {
        group = int(sums_.size());
        sums_.emplace_back();
        reading.kinds.push_back(kind);
    }
    return sums_[size_t(group)];
}

int PostedLineSums::AddKind(PostedGroup kind) {
    kind.kind = int(kinds_.size());
    digits_.push_back(FetchFlagDigits(kind.flag, kind.flagNull));
    kinds_.push_back(std::move(kind));
    return kinds_.back().kind;
}

void PostedLineSums::Add(const PostedLineReader::Batch& batch) {
    // The reader numbers accounts and kinds in the order first seen, as these are numbered: a
    // number one past the last is a new one.
    for (const PostedLine& line : batch.lines) {
        const int account = line.account;
        if (account == int(reading_.size())) {
            reading_.emplace_back();
            codes_.emplace_back(batch.Text(line.code).toByteArray(), line.codeNull);
        }
        const int kind = line.kind;
        if (kind == int(kinds_.size())) {
            PostedGroup made;
            made.month = batch.Text(line.month).toByteArray();
            made.monthNull = line.monthNull;
            made.blank = line.Blank();
            made.sideNull = line.sideNull;
            made.side = line.side;
            made.flag = batch.Text(line.flag).toByteArray();
            made.flagNull = line.flagNull;
            AddKind(std::move(made));
        }
        // Sum(F*My) and Sum(F*Nu) leave out the lines where either is NULL, as Sum leaves out
        // NULL products.
        Sums& sum = SumsOf(account, kind);
        if (!line.amountNull) {
            sum.amount += line.amount;
            if (!line.sideNull) sum.signedAmount += line.side * line.amount;
        }
        if (!line.quantityNull) {
            sum.quantity += line.quantity;
            if (!line.sideNull) sum.signedQuantity += line.side * line.quantity;
        }

        // The voucher rows: CER<>'' holds where CER='' is false.
        if (line.Blank() != 0) continue;
        PostedVoucherLine voucherLine;
        voucherLine.sameAsLast = line.sameVoucher ? 1 : 0;
        voucherLine.month = batch.Text(line.month);
        voucherLine.monthNull = line.monthNull;
        voucherLine.dateNull = line.dateNull;
        voucherLine.numberNull = line.numberNull;
        // A voucher's texts are needed at its first line only.
        if (!line.sameVoucher) {
            voucherLine.date = batch.Text(line.date);
            voucherLine.number = batch.Text(line.number);
        }
        voucherLine.rnNull = line.rnNull;
        voucherLine.rn = line.rn;
        voucherLine.account = account;
        voucherLine.side = line.side;
        voucherLine.sideNull = line.sideNull;
        voucherLine.sideLong = line.SideLong();
        voucherLine.amount = line.amount;
        voucherLine.flags = digits_[size_t(kind)];
        vouchers_->Add(voucherLine);
    }
}

void PostedLineSums::Append(std::vector<PostedLineSums>& later) {
    // Each part's accounts and kinds by ours, new ones numbered after ours as they come.
    TextIds accountIds;
    std::string key;
    const auto accountKey = [&key](const std::pair<QByteArray, bool>& code) -> const std::string& {
        key.assign(1, code.second ? '\1' : '\0');
        key.append(code.first.constData(), size_t(code.first.size()));
        return key;
    };
    for (const auto& code : codes_) accountIds.Id(accountKey(code));
    TextIds kindIds;
    for (const PostedGroup& kind : kinds_) kindIds.Id(KindKey(kind, true));

    std::vector<std::vector<int>> accountsOf;
    std::vector<PostedVouchers*> vouchers;
    for (PostedLineSums& part : later) {
        std::vector<int>& accounts = accountsOf.emplace_back();
        accounts.reserve(part.codes_.size());
        for (auto& code : part.codes_) {
            const int account = accountIds.Id(accountKey(code));
            if (account == int(codes_.size())) {
                codes_.push_back(std::move(code));
                reading_.emplace_back();
            }
            accounts.push_back(account);
        }
        std::vector<int> kinds;
        kinds.reserve(part.kinds_.size());
        for (PostedGroup& kind : part.kinds_) {
            const int ours = kindIds.Id(KindKey(kind, true));
            kinds.push_back(ours == int(kinds_.size()) ? AddKind(std::move(kind)) : ours);
        }
        for (size_t account = 0; account < part.reading_.size(); ++account) {
            const Reading& reading = part.reading_[account];
            for (const int kind : reading.kinds) {
                const Sums& add = part.sums_[size_t(reading.groupOfKind[size_t(kind)])];
                Sums& sum = SumsOf(accounts[account], kinds[size_t(kind)]);
                sum.amount += add.amount;
                sum.quantity += add.quantity;
                sum.signedAmount += add.signedAmount;
                sum.signedQuantity += add.signedQuantity;
            }
        }
        vouchers.push_back(part.vouchers_.get());
    }
    vouchers_->Append(vouchers, accountsOf);
    for (PostedLineSums& part : later) part = PostedLineSums();
}

std::vector<PostedAccount> PostedLineSums::Accounts(std::pmr::memory_resource& room) {
    // The plain kinds, numbered as their kinds first come.
    TextIds plainKindIds;
    std::vector<int> plainKinds;
    plainKinds.reserve(kinds_.size());
    for (const PostedGroup& kind : kinds_)
        plainKinds.push_back(plainKindIds.Id(KindKey(kind, false)));
    plainKinds_ = plainKindIds.Count();

    std::vector<PostedAccount> accounts;
    accounts.reserve(reading_.size());
    for (size_t i = 0; i < reading_.size(); ++i) {
        accounts.push_back({codes_[i].first, codes_[i].second, PostedGroups(&room)});
        PostedGroups& groups = accounts.back().groups;
        groups.reserve(reading_[i].kinds.size());
        for (const int kind : reading_[i].kinds) {
            groups.push_back(kinds_[size_t(kind)]);
            groups.back().plainKind = plainKinds[size_t(kind)];
            const Sums& sum = sums_[size_t(reading_[i].groupOfKind[size_t(kind)])];
            groups.back().amount = sum.amount;
            groups.back().quantity = sum.quantity;
            groups.back().signedAmount = sum.signedAmount;
            groups.back().signedQuantity = sum.signedQuantity;
        }
    }
    return accounts;
}

std::unique_ptr<PostedVouchers> PostedLineSums::TakeVouchers() {
    vouchers_->Finish(codes_);
    return std::move(vouchers_);
}
