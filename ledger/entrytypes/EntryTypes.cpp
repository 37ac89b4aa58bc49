/*
 * Keeps the entry types in the table Flxz and checks voucher lines against them. A type holds a
 * list of account patterns for the debit side and one for the credit side, with a flag for that
 * pairing (own) and one for the pairing with sides swapped (reverse). CheckVoucherEntryTypes loads
 * the types and passes each to ObeysEntryType, which rates the lines through MatchEntryType and,
 * below it, WildcardMatch. Inserts and updates share WriteUnique, which keeps codes unique.
 * FindOverlappingEntryTypes compares the pattern lists of types with each other.
 */
#include "ledger/entrytypes/EntryTypes.h"

#include <QStringList>
#include <cmath>

#include "platform/db/Database.h"
#include "platform/db/PreparedStatement.h"
#include "platform/db/Transaction.h"

using platform::db::Database;
using platform::db::PreparedStatement;

namespace {

// A pattern stands for the account itself and for its sub-accounts: with the list "1001;1002",
// account "1001-02" belongs through "1001-*", while "10011" does not.
bool BelongsTo(const QString& account, const QString& list) {
    for (const QString& pattern : list.split(';'))
        if (WildcardMatch(account, pattern) ||
            WildcardMatch(account, pattern + QStringLiteral("-*")))
            return true;
    return false;
}

// Each pattern is tried as plain text against the other, in both directions and with the
// sub-accounts added. "1001-02" and "1001" overlap because the first matches "1001-*".
bool PatternsOverlap(const QString& a, const QString& b) {
    return WildcardMatch(a, b) || WildcardMatch(b, a) ||
           WildcardMatch(a, b + QStringLiteral("-*")) || WildcardMatch(b, a + QStringLiteral("-*"));
}

// Every field of `a` overlaps some field of `b`.
bool Covered(const QString& a, const QString& b) {
    // The test runs one way: "1001" is covered by "1001;1002", but not the other way round,
    // because 1002 finds no partner.
    const QStringList fieldsB = b.split(';');
    for (const QString& fieldA : a.split(';')) {
        bool found = false;
        for (const QString& fieldB : fieldsB)
            if (PatternsOverlap(fieldA, fieldB)) {
                found = true;
                break;
            }
        if (!found) return false;
    }
    return true;
}

// Insert or modify, kept unique by counting the code after the write; the transaction is over
// before the caller shows the refusal, so no modal box holds the file's write lock.
int WriteUnique(PreparedStatement& write, const QString& code, Database& database,
                const QString& clash, QString* refusal) {
    // The count runs inside the transaction and so sees the row just written. Inserting 0003
    // beside an existing 0003 counts 2, the commit is skipped and the write is undone. A count of
    // 0 is refused too.
    bool unique = false;
    {
        platform::db::Transaction transaction(database);
        write.Execute();
        PreparedStatement count(database, QStringLiteral("Select Count(*) From Flxz Where KNO=?"));
        count.BindText(1, code);
        unique = count.Step() && count.GetLong(0) == 1;
        if (unique) transaction.Commit();
    }
    if (!unique && refusal) *refusal = clash;
    return unique ? 1 : 0;
}

// Insert and update both rely on this parameter order, so their column lists must stay in step
// with it; the update adds the old code as parameter 7. The flags are written as text and turned
// back into numbers on reading.
void BindType(PreparedStatement& statement, const EntryTypeRecord& type) {
    statement.BindText(1, type.code);
    statement.BindText(2, type.name);
    statement.BindText(3, type.debit);
    statement.BindText(4, type.credit);
    statement.BindText(5, QString::number(type.own));
    statement.BindText(6, QString::number(type.reverse));
}

}  // namespace

// Rows are appended in code order, and the array is not emptied first. A flag that is empty or not
// a number reads as 0, the setting that forbids the pairing.
int LoadEntryTypes(CEntryTypeArray& types, Database& database) {
    PreparedStatement query(database, QStringLiteral("Select Rtrim(KNO),Rtrim(NA),Rtrim(KNOJ),"
                                                     "Rtrim(KNOD),Rtrim(Use0),Rtrim(Use1) From "
                                                     "Flxz Order By KNO"));
    while (query.Step())
        types.Add({query.GetText(0), query.GetText(1), query.GetText(2), query.GetText(3),
                   query.GetText(4).toInt(), query.GetText(5).toInt()});
    return types.GetSize();
}

// When the code is not found, type is left as it was.
bool ReadEntryType(EntryTypeRecord& type, const QString& code, Database& database) {
    PreparedStatement query(database, QStringLiteral("Select Rtrim(NA),Rtrim(KNOJ),Rtrim(KNOD),"
                                                     "Rtrim(Use0),Rtrim(Use1) From Flxz Where "
                                                     "KNO=?"));
    query.BindText(1, code);
    if (!query.Step()) return false;
    type = {code,
            query.GetText(0),
            query.GetText(1),
            query.GetText(2),
            query.GetText(3).toInt(),
            query.GetText(4).toInt()};
    return true;
}

// The highest code is found by number, not as text, then raised by one and padded: "0012" leads to
// "0013", an empty table to "0001". After 9999 the result 10000 is cut to its last four digits,
// "0000".
QString NextEntryTypeCode(Database& database) {
    PreparedStatement query(database,
                            QStringLiteral("Select iif(Count(*)>0,Max(val(KNO))+1,1) From Flxz"));
    const qint64 next = query.Step() ? qint64(query.GetDouble(0)) : 1;
    return QString::number(next).rightJustified(4, '0').right(4);
}

int InsertEntryType(const EntryTypeRecord& type, Database& database, QString* refusal) {
    PreparedStatement insert(
        database,
        QStringLiteral("Insert Into Flxz(KNO,NA,KNOJ,KNOD,Use0,Use1) Values(?,?,?,?,?,?)"), 1);
    BindType(insert, type);
    return WriteUnique(insert, type.code, database, QStringLiteral("该顺序码已被使用！"), refusal);
}

// The uniqueness count looks at the new code. A type that keeps its code counts only itself, 1,
// and passes; moving to another type's code counts 2 and is undone.
int ModifyEntryType(const QString& oldCode, const EntryTypeRecord& type, Database& database,
                    QString* refusal) {
    PreparedStatement update(database,
                             QStringLiteral("Update Flxz Set KNO=?,NA=?,KNOJ=?,KNOD=?,Use0=?,"
                                            "Use1=? Where KNO=?"),
                             1);
    BindType(update, type);
    update.BindText(7, oldCode);
    return WriteUnique(update, type.code, database, QStringLiteral("目标顺序码已存在！"), refusal);
}

// The result is 1 whether or not a row had this code.
int DeleteEntryType(const QString& code, Database& database) {
    PreparedStatement remove(database, QStringLiteral("Delete From Flxz Where KNO=?"));
    remove.BindText(1, code);
    remove.Execute();
    return 1;
}

// Walks the pattern from left to right, taking a single-character sign, a sign for any run of
// characters, or a stretch of literal text at each turn. An empty pattern matches only an empty
// text. "1001-02" matches "1001-*", but "1001" does not, as its "-" is missing; that is why
// callers also try the bare pattern.
bool WildcardMatch(const QString& text, const QString& pattern, QChar one, QChar many) {
    if (pattern.isEmpty()) return text.isEmpty();
    qsizetype t = 0;
    qsizetype p = 0;
    bool floating = false;
    while (p < pattern.size()) {
        if (pattern[p] == one) {
            ++p;
            if (t >= text.size()) return false;
            ++t;
        } else if (pattern[p] == many) {
            ++p;
            floating = true;
        }
        qsizetype end = p;
        while (end < pattern.size() && pattern[end] != one && pattern[end] != many) ++end;
        if (end > p) {
            const QStringView literal = QStringView(pattern).mid(p, end - p);
            const qsizetype at = QStringView(text).mid(t).indexOf(literal);
            // Literal text must stand exactly at the current position unless a sign for any run
            // came before it; then it may start further on.
            if (at < 0 || (!floating && at != 0)) return false;
            t += at + literal.size();
            p = end;
        }
    }
    return floating || t == text.size();
}

// Returns 0 when either side has no line from its list, 1 when both have one and at most one side
// also holds other accounts, and 2 when both sides hold others. With debit "1001" and credit
// "1002", debit 1001 and credit 1002 give 1; an added debit 5501 keeps it at 1, and a further
// credit 2101 makes it 2.
int MatchEntryType(const QString& debit, const QString& credit, const CVoucherLineArray& lines) {
    bool matched[2] = {false, false};  // [0] debit side, [1] credit side
    bool unmatched[2] = {false, false};
    for (int i = 0; i < lines.GetSize(); ++i) {
        const VoucherLineRecord& line = lines.ElementAt(i);
        // Lines with no amount count for neither side.
        if (std::fabs(line.MY) < 0.00001) continue;
        // A negative F marks a credit line; the others count as debit.
        const int side = line.F < 0 ? 1 : 0;
        const bool belongs = BelongsTo(line.KNO, side == 0 ? debit : credit);
        (belongs ? matched : unmatched)[side] = true;
    }
    if (!matched[0] || !matched[1]) return 0;
    if (unmatched[0] && unmatched[1]) return 2;
    return 1;
}

// For each pairing, flag 0 forbids it, so a match of 1 or 2 breaks the rule. Flag 1 permits it but
// refuses a 2, where both sides are mixed with other accounts.
bool ObeysEntryType(const CVoucherLineArray& lines, const EntryTypeRecord& type) {
    const int own = MatchEntryType(type.debit, type.credit, lines);
    if ((type.own == 0 && own > 0) || (type.own == 1 && own == 2) || type.own > 1) return false;
    if (type.reverse != 0 && type.reverse != 1) return true;
    // Swapping the two lists tests the opposite booking: the credit patterns on the debit side and
    // the debit patterns on the credit side.
    const int reverse = MatchEntryType(type.credit, type.debit, lines);
    return !((type.reverse == 0 && reverse > 0) || (type.reverse == 1 && reverse == 2));
}

// Stops at the first type broken, in code order, copies it to violated and returns 0. With no
// types stored, or none broken, it returns 1 and leaves violated alone.
int CheckVoucherEntryTypes(const CVoucherLineArray& lines, Database& database,
                           EntryTypeRecord& violated) {
    CEntryTypeArray types;
    LoadEntryTypes(types, database);
    for (int i = 0; i < types.GetSize(); ++i) {
        const EntryTypeRecord& type = types.ElementAt(i);
        if (!ObeysEntryType(lines, type)) {
            violated = type;
            return 0;
        }
    }
    return 1;
}

// The result is 0 for an overlap and 1 for none. Both lists of A must be covered by those of B; a
// match on one side only is no overlap.
int PatternListsOverlap(const QString& debitA, const QString& creditA, const QString& debitB,
                        const QString& creditB) {
    return Covered(debitA, debitB) && Covered(creditA, creditB) ? 0 : 1;
}

// Compares each pair of types once, so first is below second. On a hit it returns 0 with their
// positions, otherwise 1 with both left unset.
int FindOverlappingEntryTypes(const CEntryTypeArray& types, int& first, int& second) {
    for (int i = 0; i < types.GetSize(); ++i) {
        for (int j = i + 1; j < types.GetSize(); ++j) {
            const EntryTypeRecord& a = types.ElementAt(i);
            const EntryTypeRecord& b = types.ElementAt(j);
            for (int da = 0; da < 2; ++da) {
                // Only pairings with flag 1 are compared. A type with own 0 and reverse 1 takes
                // part just with its lists swapped.
                if ((da == 0 ? a.own : a.reverse) != 1) continue;
                const QString& aDebit = da == 0 ? a.debit : a.credit;
                const QString& aCredit = da == 0 ? a.credit : a.debit;
                for (int db = 0; db < 2; ++db) {
                    if ((db == 0 ? b.own : b.reverse) != 1) continue;
                    if (PatternListsOverlap(aDebit, aCredit, db == 0 ? b.debit : b.credit,
                                            db == 0 ? b.credit : b.debit) == 0) {
                        first = i;
                        second = j;
                        return 0;
                    }
                }
            }
        }
    }
    return 1;
}
