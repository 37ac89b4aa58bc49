#pragma once
// Entry templates (分录模板): stored automatic vouchers. A template (AUTDIR) has a number, a name
// and the fetch flag its vouchers get; its lines (AUTCER) each hold a memo formula, an account
// pattern, a direction with a sub-account choice, an amount formula and a quantity formula.
//
//   EntryTemplateRecord record;
//   record.N = QString::number(NextEntryTemplateNumber(db));
//   record.NA = "月末计提";
//   if (!InsertEntryTemplate(record, db)) ... // the number is taken
//
// Neither table has a key: every insert and update writes, then counts the rows with the
// resulting key in the same transaction and rolls back when the key now occurs twice, so FALSE
// means "the number is taken" and leaves the tables as they were. A template and its lines move
// and go together: renumbering and deleting a template carry its lines in the same transaction.
// Template and line numbers are digits only: any other text is refused here (FALSE, nothing read
// or written) before it reaches SQL. Texts reach SQL bound. Engine errors pass to the caller as
// platform::db::DbException.

#include <QString>

#include "core/text/Containers.h"

namespace platform::db {
class Database;
}

struct EntryTemplateRecord {
    QString N;   // template number, decimal digits
    QString NA;  // name
    int bz = 0;  // fetch flag 0 to 9

    void Clear() { *this = EntryTemplateRecord(); }
    bool operator==(const EntryTemplateRecord& other) const = default;
};

struct EntryTemplateLineRecord {
    QString RN;         // line number, decimal digits
    QString MRY;        // memo formula
    QString KNO;        // account pattern
    int direction = 1;  // 1 debit, -1 credit
    int choice = 0;     // 0 all sub-accounts, 1 sub-accounts in use
    QString FML;        // amount formula
    QString FMLNU;      // quantity or foreign-amount formula

    void Clear() { *this = EntryTemplateLineRecord(); }
    bool operator==(const EntryTemplateLineRecord& other) const = default;
    // The stored F: (choice + 1) × direction.
    int StoredF() const { return (choice + 1) * (direction < 0 ? -1 : 1); }
    void SetStoredF(int f);
};

class CEntryTemplateArray : public CGrowableArray<EntryTemplateRecord> {};
class CEntryTemplateLineArray : public CGrowableArray<EntryTemplateLineRecord> {};

// One to nine decimal digits: a number the storage takes.
bool IsEntryTemplateNumber(const QString& number);

// Appends the templates in number order; the array's count.
int ListEntryTemplates(CEntryTemplateArray& templates, platform::db::Database& db);
// Fills the record with template N and returns its name; an empty name (record unchanged) when
// there is none.
QString LoadEntryTemplate(EntryTemplateRecord& record, const QString& number,
                          platform::db::Database& db);
// One above the highest number, 1 for none.
int NextEntryTemplateNumber(platform::db::Database& db);
bool InsertEntryTemplate(const EntryTemplateRecord& record, platform::db::Database& db);
// Rewrites template oldNumber; a new number takes its lines along.
bool UpdateEntryTemplate(const QString& oldNumber, const EntryTemplateRecord& record,
                         platform::db::Database& db);
// The template and its lines.
void DeleteEntryTemplate(const QString& number, platform::db::Database& db);
// Copies template N with its lines from the source file into the target; nothing when the number
// is taken in the target. FALSE when nothing was copied.
bool CopyEntryTemplate(const QString& number, platform::db::Database& target,
                       platform::db::Database& source);
// Index of the first record numbered N; 0 when there is none.
int FindEntryTemplateIndex(const QString& number, const CEntryTemplateArray& templates);

// Appends the lines of template N in line-number order; how many.
int LoadEntryTemplateLines(const QString& number, CEntryTemplateLineArray& lines,
                           platform::db::Database& db);
// One above the template's highest line number, 1 for none.
int NextEntryTemplateLineNumber(const QString& number, platform::db::Database& db);
bool InsertEntryTemplateLine(const QString& number, const EntryTemplateLineRecord& line,
                             platform::db::Database& db);
bool UpdateEntryTemplateLine(const QString& number, const QString& oldLine,
                             const EntryTemplateLineRecord& line, platform::db::Database& db);
void DeleteEntryTemplateLine(const QString& number, const QString& line,
                             platform::db::Database& db);
// Copies line RN of the source template into the target template under the same number; FALSE
// when the source line is missing or the number is taken in the target.
bool CopyEntryTemplateLine(const QString& targetNumber, platform::db::Database& target,
                           const QString& sourceNumber, const QString& line,
                           platform::db::Database& source);
int FindEntryTemplateLineIndex(const QString& line, const CEntryTemplateLineArray& lines);
