#pragma once
// The settlements of goods payments in the business data file: headers in MoneySheetDir, lines in
// MoneySheet, written by the program that keeps the file. Business type Yw: 0 payments to
// suppliers (voucher kind 7), 1 collections from customers (voucher kind 8); JNo has 6
// characters. A settlement is without voucher while its Cer is empty or NULL.

#include <QList>
#include <QString>

namespace platform::db {
class Database;
}

struct SettlementHeaderRecord {
    QString Yw, JTT, JT, JNo, FNo, Op2, TT, Cer, Op3;

    void Clear() { *this = SettlementHeaderRecord(); }
};

struct SettlementLineRecord {
    QString FNo, KNo, PY, PTT, PT, GNo;
    int F = 0;
    double My = 0;

    void Clear() { *this = SettlementLineRecord(); }
};

using SettlementHeaderArray = QList<SettlementHeaderRecord>;
using CSettlementLineArray = QList<SettlementLineRecord>;

// Reads the settlement; the number of rows found (0: the header unchanged).
int LoadSettlementHeader(SettlementHeaderRecord& header, int type, const QString& number,
                         platform::db::Database& database);
// Replaces the array by the settlements of the type (and the extra condition, further " And "
// terms) in settlement number order; returns their number.
int LoadSettlementHeaders(int type, const QString& extraCondition, SettlementHeaderArray& headers,
                          platform::db::Database& database);
// Replaces the array by the settlement's lines in goods document order; returns their number.
int LoadSettlementLines(int type, const QString& number, CSettlementLineArray& lines,
                        platform::db::Database& database);
// Deletes the settlement lines that settle the goods document (type, number) of the year (the
// caller's session's year unless the document names another): lines of type mod 6 whose F is -1
// for a purchase (type 0) and +1 otherwise. The headers stay.
void DeleteSettlementLinesOfGoodsDocument(int type, const QString& number,
                                          platform::db::Database& database, int year);
