#pragma once
// PostedLineSums: what a calculation run keeps of one reading of posted lines: the sums of each
// account's lines by month, row kind, side and fetch flag, and the voucher rows gathered into
// vouchers. A large table is read in parts side by side, one reading each; the parts are then
// joined in the table's order, which gives what one reading of the whole table would have given.
//
//   PostedLineSums sums(reserve);
//   while (const PostedLineReader::Batch* batch = reader.Next()) sums.Add(*batch);
//   sums.Append(sumsOfTheLaterParts);                                  // in the table's order
//   std::vector<PostedAccount> accounts = sums.Accounts(room);  // in the order seen
//
// Accounts, and each account's groups, are numbered in the order first seen; so are the kinds
// (a group's month, row kind, side and flag), each with its plain kind (the same without the flag).

#include <QByteArray>
#include <memory>
#include <memory_resource>
#include <utility>
#include <vector>

#include "core/system/UninitializedAllocator.h"
#include "ledger/fetch/PostedGroups.h"
#include "ledger/fetch/PostedLineReader.h"
#include "ledger/fetch/PostedVouchers.h"

class PostedLineSums {
public:
    // `lines`: how many lines to make room for at once (an estimate).
    explicit PostedLineSums(size_t lines = 0);

    // The lines of a batch, after those added before.
    void Add(const PostedLineReader::Batch& batch);
    // The sums of parts of the table that come after the lines added here, one after the other;
    // the parts are left empty.
    void Append(std::vector<PostedLineSums>& later);

    // After the last part: the accounts with their groups and sums, in the order first seen;
    // the groups carry their kinds and plain kinds, in the room given.
    std::vector<PostedAccount> Accounts(std::pmr::memory_resource& room);
    int Kinds() const { return int(kinds_.size()); }
    int PlainKinds() const { return plainKinds_; }
    // The vouchers, finished; the sums give them up.
    std::unique_ptr<PostedVouchers> TakeVouchers();

private:
    struct Sums {
        double amount = 0, quantity = 0, signedAmount = 0, signedQuantity = 0;
    };
    struct Reading {
        std::vector<int> kinds;        // of its groups, in the order first seen
        std::vector<int> groupOfKind;  // into sums_ by kind, -1 for none yet
    };

    // The sums of the account's group of the kind, made when there is none yet.
    Sums& SumsOf(int account, int kind);
    // Numbers a new kind, whose month, flag and the rest the group holds.
    int AddKind(PostedGroup kind);

    std::vector<std::pair<QByteArray, bool>> codes_;  // by account: UTF-8, NULL
    std::vector<Reading> reading_;                    // by account
    // Hundreds of thousands, mapped apart from the heap (UninitializedAllocator.h).
    std::vector<Sums, UninitializedAllocator<Sums>> sums_;
    std::vector<PostedGroup> kinds_;  // by kind, the sums zero
    std::vector<unsigned> digits_;    // by kind: its fetch flag's digits
    int plainKinds_ = 0;
    std::unique_ptr<PostedVouchers> vouchers_;
};
