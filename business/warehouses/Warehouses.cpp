/*
 * Keeps the rows of GdLib through SQL texts in which the user's values pass through QuoteText.
 * Inserting and modifying each run in a transaction and count the rows of the code after writing:
 * a duplicate returns 0 before Commit, so nothing of the change stays. Deleting asks the goods
 * lines first and writes only when none names the code.
 */
#include "business/warehouses/Warehouses.h"

#include "core/data/SingleQueries.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlText.h"
#include "platform/db/Transaction.h"

using platform::db::Database;
using platform::db::QuoteText;

namespace {

qint32 CountOfWarehouseCode(Database& database, const QString& code) {
    return QuerySingleLong(
        database, QStringLiteral("Select Count(*) From GdLib Where KNo='%1'").arg(QuoteText(code)));
}

// Only the last two digits stay: 8 gives "08", but 100 gives "00".
QString TwoDigits(int value) {
    return QStringLiteral("%1").arg(value % 100, 2, 10, QLatin1Char('0'));
}

}  // namespace

bool LoadWarehouse(WarehouseRecord& record, int noteCount, Database& database) {
    QString sql = QStringLiteral("Select RTrim(Na)");
    for (int i = 0; i < noteCount; ++i) sql += QStringLiteral(",RTrim(Nt%1)").arg(i);
    sql += QStringLiteral(" From GdLib Where Kno='%1'").arg(QuoteText(record.m_sCode));
    platform::db::Recordset row(database, sql);
    if (row.IsEOF()) return false;
    record.m_sName = row.GetText(0);
    record.m_notes.clear();
    // Column 0 is the name, so note i stands in column i + 1.
    for (int i = 0; i < noteCount; ++i) record.m_notes << row.GetText(i + 1);
    return true;
}

// The array is not cleared here; a caller that reloads must empty it first, or the rows double.
int LoadWarehouses(WarehouseRecordArray& records, int noteCount, Database& database) {
    QString sql = QStringLiteral("Select RTrim(KNo),RTrim(Na)");
    for (int i = 0; i < noteCount; ++i) sql += QStringLiteral(",RTrim(Nt%1)").arg(i);
    sql += QStringLiteral(" From GdLib Order by Kno");
    int count = 0;
    for (platform::db::Recordset rows(database, sql); !rows.IsEOF(); rows.MoveNext(), ++count) {
        WarehouseRecord record;
        record.m_sCode = rows.GetText(0);
        record.m_sName = rows.GetText(1);
        for (int i = 0; i < noteCount; ++i) record.m_notes << rows.GetText(i + 2);
        records.append(record);
    }
    return count;
}

int InsertWarehouse(const WarehouseRecord& record, Database& database) {
    QString sql = QStringLiteral("Insert Into GdLib(Kno,Na");
    for (int i = 0; i < kWarehouseNoteColumns; ++i) sql += QStringLiteral(",Nt%1").arg(i);
    sql += QStringLiteral(") Values('%1','%2'")
               .arg(QuoteText(record.m_sCode), QuoteText(record.m_sName));
    // value(i) is empty past the end of the list: a record with three notes writes Nt3 to Nt9 as
    // empty texts.
    for (int i = 0; i < kWarehouseNoteColumns; ++i)
        sql += QStringLiteral(",'%1'").arg(QuoteText(record.m_notes.value(i)));
    sql += QLatin1Char(')');
    platform::db::Transaction transaction(database);
    // A refusal of the engine is an error, not a duplicate: it must not pass for success.
    database.Execute(sql);
    // The row just written must be the only one with its code. A count of 2 means the code was
    // taken, and returning before Commit drops the new row.
    if (CountOfWarehouseCode(database, record.m_sCode) != 1) return 0;
    transaction.Commit();
    return 1;
}

int ModifyWarehouse(const WarehouseRecord& old, const WarehouseRecord& record, Database& database) {
    if (old == record) return 1;
    platform::db::Transaction transaction(database);
    if (record.m_sCode != old.m_sCode) {
        const QString code = QuoteText(record.m_sCode);
        const QString oldCode = QuoteText(old.m_sCode);
        // The references move before the duplicate test, which is harmless only because they share
        // the transaction with it: a refusal below takes them back too.
        database.Execute(
            QStringLiteral("Update P3 Set CNo='%1' Where CNo='%2'").arg(code, oldCode));
        database.Execute(
            QStringLiteral("Update BenToZw Set CNo='%1' Where CNo='%2'").arg(code, oldCode));
        database.Execute(
            QStringLiteral("Update GdLib Set KNo='%1' Where KNo='%2'").arg(code, oldCode));
        if (CountOfWarehouseCode(database, record.m_sCode) > 1) return 0;
    }
    // From here the row is found by its new code, since the code was changed above.
    QString sql = QStringLiteral("Update GdLib Set Na='%1'").arg(QuoteText(record.m_sName));
    // Only the notes the record carries are set; the columns beyond them keep what the file holds.
    for (int i = 0; i < record.m_notes.size() && i < kWarehouseNoteColumns; ++i)
        sql += QStringLiteral(",Nt%1='%2'").arg(i).arg(QuoteText(record.m_notes[i]));
    sql += QStringLiteral(" Where Kno='%1'").arg(QuoteText(record.m_sCode));
    database.Execute(sql);
    transaction.Commit();
    return 1;
}

int DeleteWarehouse(const QString& code, Database& database) {
    if (QuerySingleLong(
            database,
            QStringLiteral("Select Count(*) From P3 Where CNo='%1'").arg(QuoteText(code))) > 0)
        return 0;
    database.Execute(QStringLiteral("Delete From GdLib Where KNo='%1'").arg(QuoteText(code)));
    return 1;
}

// Counts the codes up to this one: with 01, 03 and 05 stored, "03" counts 2 and gives row 1. An
// absent "04" also gives 1, the row before its place.
int WarehouseRow(const QString& code, Database& database) {
    const qint32 count = QuerySingleLong(
        database,
        QStringLiteral("Select Count(*) From GdLib Where KNo<='%1'").arg(QuoteText(code)));
    return count < 1 ? -1 : count - 1;
}

// Gaps are not filled: 01 and 07 give "08". After 99 the result is "00", which is no valid code,
// so callers must test for it.
QString NextWarehouseCode(const WarehouseRecordArray& records) {
    int highest = 0;
    for (const WarehouseRecord& record : records) highest = qMax(highest, record.m_sCode.toInt());
    return TwoDigits(highest + 1);
}
