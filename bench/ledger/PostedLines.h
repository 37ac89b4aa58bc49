#pragma once
// A generated year of posted entry lines for the ledger benchmarks: opening rows of every leaf
// account, then twelve months of vouchers of one line against 1 to 4 others (so that "tl" can
// always split them), on leaf accounts "<parent>-0<c>" under parents 1001, 1008, 1015, ...;
// fetch flags 0 to 2 by voucher, and quantities on every fifth parent's accounts.
//
//   PostedChart chart{50, 4};
//   FillPostedLines(db, 100000, chart);   // db made by CreateLedgerTables

#include <QString>

namespace platform::db {
class Database;
}

struct PostedChart {
    int parents = 50;
    int children = 4;

    QString Parent(int index) const { return QString::number(1001 + index * 7); }
    // child from 1 to children
    QString Leaf(int parent, int child) const {
        return Parent(parent) + QStringLiteral("-0") + QString::number(child);
    }
};

// Writes `total` posted lines in one transaction; the same lines for the same arguments.
void FillPostedLines(platform::db::Database& db, int total, const PostedChart& chart);
