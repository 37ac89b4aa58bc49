#pragma once
// The sums of a year file's posted lines as a calculation run keeps them, grouped by account and
// within each account by month, opening or voucher row, side and (when asked for) fetch flag.
// PostedLineSums makes them from one reading of P0; LedgerRunSums picks an argument's accounts
// from them and adds up their groups.

#include <QByteArray>
#include <memory_resource>
#include <vector>

// The posted lines of one month (TT), blank voucher number or not, side (F) and, when asked for,
// fetch flag (bz).
// (The members are ordered so that a group takes no room for padding: a file's groups number
// hundreds of thousands.)
struct PostedGroup {
    QByteArray month;  // UTF-8
    QByteArray flag;   // UTF-8; empty when not grouped by flag
    double side = 0;
    double amount = 0;          // Sum(My)
    double quantity = 0;        // Sum(Nu)
    double signedAmount = 0;    // Sum(F*My)
    double signedQuantity = 0;  // Sum(F*Nu)
    int blank = -1;             // CER='': 1, 0, or -1 for NULL
    // Within the sums of the whole run: groups of the same month, row kind, side and flag share
    // the kind, those of the same month, row kind and side the plain kind; -1 else.
    int kind = -1;
    int plainKind = -1;
    bool monthNull = false;
    bool sideNull = false;
    bool flagNull = false;
};

// In the run's arena where the run's sums of the whole table make them, in the heap else.
using PostedGroups = std::pmr::vector<PostedGroup>;

// The posted lines of one account of P0.
struct PostedAccount {
    QByteArray code;  // UTF-8
    bool codeNull = false;
    PostedGroups groups;
};
