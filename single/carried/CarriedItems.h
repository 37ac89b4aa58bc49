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
// The year end can be run again while a page of ticks is open in another program: it replaces
// the items and numbers them afresh. So an item is known by what it is (CarriedItemKey), and a
// page's ticks are written to the items it read wherever they now stand.
//
//   std::vector<CarriedMark> marks;
//   for (const CarriedItem& item : LoadCarriedItems(db, "1002"))
//       if (item.MRY == "开出支票") marks.push_back({item, "2"});   // ticked off
//   const QString refusal = WriteCarriedMarks(db, "1002", marks);  // under the write lock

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

// The item as its page shows it: "yyyy.mm.dd memo".
QString CarriedItemText(const CarriedItem& item);

// The account's carried items by number.
std::vector<CarriedItem> LoadCarriedItems(platform::db::Database& database, const QString& account);

// The mark an item takes when "typed" is put into its mark: "2" ticks it off, anything else opens
// it again with the mark it was carried with (its side cannot change: the year that recorded it
// is closed).
QString CarriedMarkFor(const QString& typed, const QString& carriedWith);

// A mark a page gives one of the items it read.
struct CarriedMark {
    CarriedItem item;  // as the page read it: its number and its mark then
    QString mark;      // the mark it takes
};

// Gives the account's items their marks inside the caller's transaction, which holds the file's
// write lock from before they are read. Each item is found as the page read it: at its number
// when that still holds an item of its key, else (the year end ran again and numbered the items
// afresh) the first other item of its key no other mark takes, one still marked as the page read
// it before one marked as the page wants it. An item that holds the mark wanted already is left
// as it is, so another program's change is never written over. Refused, nothing written, with the
// reason returned: an item no longer carried, or one whose mark another program made something
// else. Empty when written; each mark's item number is then the one it now stands at.
QString WriteCarriedMarks(platform::db::Database& database, const QString& account,
                          std::vector<CarriedMark>& marks);
// Whether the account's items at the marks' numbers are the marked items and hold their marks.
bool HoldsCarriedMarks(platform::db::Database& database, const QString& account,
                       const std::vector<CarriedMark>& marks);
