#pragma once
// Entry types (table Flxz): a kind of posting named by a list of debit account patterns and a
// list of credit account patterns, each with a usage setting for its own direction and for the
// reverse one. Review refuses a voucher that violates an entry type; saving warns about it.
//
//   EntryTypeRecord violated;
//   if (!CheckVoucherEntryTypes(lines, db, violated)) ... violated.code, violated.name
//
// A pattern is an account code where "?" stands for one character and "*" for any run; a listed
// code also covers its sub-accounts ("51" covers "51-1-3", not "512"). Lists separate patterns
// with ";". Codes, names and lists reach the SQL bound.

#include <QString>

#include "core/data/VoucherRecords.h"
#include "core/text/Containers.h"

namespace platform::db {
class Database;
}

struct EntryTypeRecord {
    QString code;  // four digits, "0001"
    QString name;
    QString debit;   // KNOj
    QString credit;  // KNOd
    // Own direction: 0 forbidden, 1 allowed and fetchable.
    int own = 1;
    // Reverse direction: 0 forbidden, 1 allowed and fetchable, 2 not checked.
    int reverse = 1;

    void Clear() { *this = EntryTypeRecord(); }
    bool operator==(const EntryTypeRecord& other) const = default;
};

class CEntryTypeArray : public CGrowableArray<EntryTypeRecord> {};

// Appends every entry type in code order; the array's size.
int LoadEntryTypes(CEntryTypeArray& types, platform::db::Database& database);
// Fills the record with the entry type of this code; FALSE when there is none.
bool ReadEntryType(EntryTypeRecord& type, const QString& code, platform::db::Database& database);
// One above the highest code, four digits ("0001" for an empty table).
QString NextEntryTypeCode(platform::db::Database& database);
// 1 inserted; 0 when the code is taken (nothing written), with "该顺序码已被使用！" in `refusal`
// for the caller to show.
int InsertEntryType(const EntryTypeRecord& type, platform::db::Database& database,
                    QString* refusal = nullptr);
// 1 rewritten; 0 when the new code is another's (nothing changed), with "目标顺序码已存在！" in
// `refusal`.
int ModifyEntryType(const QString& oldCode, const EntryTypeRecord& type,
                    platform::db::Database& database, QString* refusal = nullptr);
int DeleteEntryType(const QString& code, platform::db::Database& database);

// Left-to-right match without backtracking: after a `many` wildcard every later literal may occur
// anywhere further on and any tail is accepted ("*01" matches every code containing "01").
bool WildcardMatch(const QString& text, const QString& pattern, QChar one = u'?',
                   QChar many = u'*');
// 0 when no matched debit or no matched credit line (the entry type does not occur); 2 when both
// sides also carry other accounts (its amount cannot be separated); else 1. Lines of zero amount
// take no part.
int MatchEntryType(const QString& debit, const QString& credit, const CVoucherLineArray& lines);
// Whether the lines obey this one entry type: its own direction by its own setting, the reverse
// direction by the reverse setting unless that is 2.
bool ObeysEntryType(const CVoucherLineArray& lines, const EntryTypeRecord& type);
// 1 when the lines obey every entry type; 0 at the first one violated, copied into `violated`.
int CheckVoucherEntryTypes(const CVoucherLineArray& lines, platform::db::Database& database,
                           EntryTypeRecord& violated);
// 0 when every pattern of A's lists overlaps some pattern of B's list on the same side; else 1.
int PatternListsOverlap(const QString& debitA, const QString& creditA, const QString& debitB,
                        const QString& creditB);
// 0 with the positions of the first two entry types whose allowed directions overlap; else 1.
int FindOverlappingEntryTypes(const CEntryTypeArray& types, int& first, int& second);
