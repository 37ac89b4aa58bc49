#pragma once
// PostedVouchers: every posted voucher of a year file's P0 with its lines, read in one pass, so
// that a calculation run answers "tl" for any two accounts without reading the file again:
// reading the vouchers of each pair of accounts on its own costs a random read of the table for
// every line of them.
//
//   PostedVouchers vouchers(db);                     // throws DbException
//   for (const VoucherTransfer& v : vouchers.Between(a, b, "12")) ...
//
// A voucher is its month, date and number (texts compared as the database compares them); only
// voucher rows count (a number filled in, not the opening rows), and only posted lines (MK "4").

#include <QByteArray>
#include <QString>
#include <vector>

#include "report/calculator/CodeSelection.h"

namespace platform::db {
class Database;
}

// What one voucher moved from account B to account A.
struct VoucherTransfer {
    QByteArray month;  // UTF-8
    bool monthNull = false;
    bool splits = true;  // false: no telling how much went from B to A
    double amount = 0;
};

class PostedVouchers {
public:
    explicit PostedVouchers(platform::db::Database& db);

    // The vouchers that debit A or credit B on a line whose fetch flag is one of the digits (any
    // flag without digits), in the order of month, date and number, each with what it moved
    // from B to A as TransferLines tells it from all its lines in the order of their numbers.
    // Both selections' patterns must be valid.
    std::vector<VoucherTransfer> Between(const CCodeSelection& a, const CCodeSelection& b,
                                         const QString& digits) const;

private:
    struct Line {
        int account;
        double side;  // F as the condition compares it
        bool sideNull;
        qint32 sideLong;  // F as the transfer's rule reads it
        double amount;
        unsigned flags;  // bit d: the fetch flag is the digit d
    };
    struct Account {
        QByteArray code;
        bool codeNull;
        std::vector<int> vouchers;  // in order, possibly repeated
    };
    struct Voucher {
        QByteArray month;
        bool monthNull;
        int firstLine;  // into lines_, the voucher's lines in the order of their numbers
        int lineCount;
    };
    std::vector<Account> accounts_;
    std::vector<Voucher> vouchers_;  // in the order of month, date and number
    std::vector<Line> lines_;
};
