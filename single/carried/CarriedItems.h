#pragma once
// The open items a single-entry account carries from the years before. At a year end the items of
// a reconciled account that only one side had recorded (a cheque not yet through the bank, a
// charge of the bank the unit has not booked) go into the new year's PXWD, so that the new year's
// bank reconciliation starts where the old one ended.
//
// PXWD holds one row per item, beside PX and never in it: KNO the account, RN the item's number
// within the account (1, 2, ... by date), T the date it was recorded in its own year, MRY its
// memo, F its side, MY its amount, NU its quantity or foreign amount, YCER the mark it was carried
// with ("0" the unit's only, "1" the other side's only) and CER its mark now: YCER while it is
// open, "2" once it is ticked off against a statement of the new year. No balance, book, fetch
// function, record search or entry list reads PXWD: the unit's own items are in the carried
// opening balance already, and the other side's were never the unit's. The bank reconciliation
// counts the items still open; the entry by account shows an account's items at the head of the
// year's first month, where their marks are ticked off.
//
//   for (const CarriedItem& item : LoadCarriedItems(db, "1002")) ...
//   WriteCarriedMarks(db, "1002", {{1, "2"}});   // item 1 ticked off

#include <QString>
#include <tuple>
#include <vector>

namespace platform::db {
class Database;
}

struct CarriedItem {
    qint32 number = 0;  // RN
    QString T;          // yyyymmdd, in the year the item was recorded
    QString MRY;
    qint32 F = 0;  // 1 receipt, -1 payment
    double MY = 0;
    double NU = 0;
    QString CER;   // the mark now: "0" or "1" open, "2" ticked off
    QString YCER;  // the mark the item was carried with
};

// What tells a carried item from the others whatever its number and its mark now: its date, memo,
// side, amount in cents, quantity in millionths and the mark it was carried with. Items of one key
// are alike in everything a person sees of them, and one stands for the other.
using CarriedItemKey = std::tuple<QString, QString, qint32, qint64, qint64, QString>;
CarriedItemKey KeyOf(const CarriedItem& item);

// The account's carried items by number.
std::vector<CarriedItem> LoadCarriedItems(platform::db::Database& database, const QString& account);

// The mark an item takes when "typed" is put into its mark: "2" ticks it off, anything else opens
// it again with the mark it was carried with (its side cannot change: the year that recorded it
// is closed).
QString CarriedMarkFor(const QString& typed, const QString& carriedWith);

struct CarriedMark {
    qint32 number = 0;
    QString mark;
};

// Gives the account's items their marks, inside the caller's transaction.
void WriteCarriedMarks(platform::db::Database& database, const QString& account,
                       const std::vector<CarriedMark>& marks);
// Whether the account's items hold those marks.
bool HoldsCarriedMarks(platform::db::Database& database, const QString& account,
                       const std::vector<CarriedMark>& marks);
