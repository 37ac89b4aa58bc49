#pragma once
// PostedVouchers: every posted voucher of a year file's P0 with its lines, gathered while the
// calculation run reads the file's posted lines once, so that the run answers "tl" for any two
// accounts without reading the file again: reading the vouchers of each pair of accounts on its
// own costs a random read of the table for every line of them.
//
//   PostedVouchers vouchers;
//   vouchers.Reserve(lineCount);                     // optional
//   for each posted line with a voucher number: vouchers.Add(line);
//   vouchers.Finish(accountCodes);                   // the codes of the reader's account numbers
//   for (const VoucherTransfer& v : vouchers.Between(a, b, "12", room)) ...
//
// A voucher is its month, date and number (texts compared as the database compares them); only
// voucher rows count (a number filled in, not the opening rows), and only posted lines (MK "4").

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <cmath>
#include <memory_resource>
#include <string>
#include <vector>

#include "core/system/UninitializedAllocator.h"
#include "report/fetch/CodeSelection.h"

// What one voucher moved from account B to account A.
struct VoucherTransfer {
    QByteArray month;  // UTF-8
    bool monthNull = false;
    bool splits = true;  // false: no telling how much went from B to A
    double amount = 0;
};

// One posted line of a voucher row as the table gives it.
struct PostedVoucherLine {
    // UTF-8; null: the line belongs to no voucher (no comparison with NULL holds).
    QByteArrayView month, date, number;
    bool monthNull = false, dateNull = false, numberNull = false;
    bool rnNull = false;
    double rn = 0;
    int account = 0;  // the reader's number for the line's account
    double side = 0;  // F as the condition compares it
    bool sideNull = false;
    qint32 sideLong = 0;  // F as the transfer's rule reads it
    double amount = 0;
    unsigned flags = 0;  // bit d: the fetch flag is the digit d
    // 1: the month, date and number are those of the last line added, 0: they are not, -1: not
    // known (Add compares them). A caller tells it for every line or for none.
    signed char sameAsLast = -1;
};

// The fetch-flag bits of a flag text (UTF-8, or null): the digit it equals as the database
// compares texts, if any.
unsigned FetchFlagDigits(QByteArrayView flag, bool flagNull);

class PostedVouchers {
public:
    void Reserve(size_t lines);
    // One more line, in any order.
    void Add(const PostedVoucherLine& line);
    // The lines other readings gathered from parts of the table that come after the lines here,
    // one after the other; each part's account numbers are turned into these by
    // `accounts[part]` (its number -> ours). All unfinished; the parts are left empty. The parts
    // are copied side by side, on threads of their own.
    void Append(const std::vector<PostedVouchers*>& later,
                const std::vector<std::vector<int>>& accounts);
    // After the last line: puts the vouchers in order. The codes are those of the reader's
    // account numbers (UTF-8, or null).
    void Finish(const std::vector<std::pair<QByteArray, bool>>& accountCodes);

    // The vouchers that debit A or credit B on a line whose fetch flag is one of the digits (any
    // flag without digits), in the order of month, date and number, each with what it moved
    // from B to A as TransferLines tells it from all its lines in the order of their numbers.
    // Both selections' patterns must be valid. The list takes its room from `room`.
    std::pmr::vector<VoucherTransfer> Between(const CCodeSelection& a, const CCodeSelection& b,
                                              const QString& digits,
                                              std::pmr::memory_resource& room) const;

private:
    // A line as "tl" reads it, kept small: a million of them are written and read once each.
    struct Line {
        double amount;
        int account;
        unsigned short flags;
        signed char side;  // 1 or -1 where F is that, else 0 (NULL too)
        bool debit;        // F read as an integer is above 0
    };
    // A line's number, by which a voucher's lines are ordered (beside the lines, which need it
    // no more once they are). NULL, which comes first, is kept as NaN: no number the engine
    // gives is one, and a million numbers take half the room without a flag beside each.
    struct Number {
        double rn;
        Number() = default;
        Number(double value, bool null) : rn(null ? std::nan("") : value) {}
        bool operator<(const Number& other) const {
            const bool null = std::isnan(rn);
            if (null != std::isnan(other.rn)) return null;
            return rn < other.rn;
        }
    };
    struct Account {
        QByteArray code;
        bool codeNull;
        size_t firstVoucher;  // its vouchers in order in accountVouchers_
        size_t voucherCount;
    };
    struct Voucher {
        int month;      // into months_
        int firstLine;  // into lines_, the voucher's lines in the order of their numbers
        int lineCount;
    };
    // A run of consecutive lines of one voucher while reading: its sort key in runKeys_.
    struct Run {
        unsigned keyAt;
        unsigned keyLength;
        int firstLine;
        int lineCount;
        int month;    // into months_
        bool sorted;  // its lines come in the order of their numbers
    };

    // Each account's vouchers into accountVouchers_, once the vouchers are in order.
    void GatherAccountVouchers();

    std::vector<QByteArray> months_;  // the months' texts as the vouchers' first lines give them
    std::vector<Account> accounts_;
    std::vector<size_t> byCode_;  // the accounts with a code, in the order of the codes
    // Arrays of a million entries, joined from parts on several threads.
    template <class T>
    using Large = std::vector<T, UninitializedAllocator<T>>;
    Large<Voucher> vouchers_;     // in the order of month, date and number
    Large<int> accountVouchers_;  // each account's vouchers in order, account after account
    Large<Line> lines_;
    Large<Number> numbers_;  // of the lines while reading
    Large<Run> runs_;
    Large<char> runKeys_;
    std::string last_[3];  // the month, date and number of the last line read, as read
};
