#pragma once
// The warehouses of the business data file (table GdLib: a two-digit code "01" to "99", a name
// and up to ten notes) and the operations the warehouse list runs on them. A changed code
// follows into the goods lines (P3) and the opening costs (BenToZw); a warehouse that any goods
// line names is never deleted. Every change is whole or not at all: an engine error rolls back
// and reaches the caller as platform::db::DbException.

#include <QList>
#include <QString>
#include <QStringList>

namespace platform::db {
class Database;
}

class WarehouseRecord {
public:
    bool operator==(const WarehouseRecord& other) const = default;

    QString m_sCode;
    QString m_sName;
    // The shown note fields, as many as the file's warehouse notes.
    QStringList m_notes;
};

using WarehouseRecordArray = QList<WarehouseRecord>;

// The note columns of GdLib, Nt0 to Nt9: a new warehouse is written with all of them.
constexpr int kWarehouseNoteColumns = 10;

// Fills the name and `noteCount` notes of the record's code; false when there is no such row.
bool LoadWarehouse(WarehouseRecord& record, int noteCount, platform::db::Database& database);
// Appends every warehouse in code order with `noteCount` notes; returns their number.
int LoadWarehouses(WarehouseRecordArray& records, int noteCount, platform::db::Database& database);
// 1 inserted, 0 refused because the code exists.
int InsertWarehouse(const WarehouseRecord& record, platform::db::Database& database);
// 1 written (or nothing to write), 0 refused because the new code belongs to another warehouse.
int ModifyWarehouse(const WarehouseRecord& old, const WarehouseRecord& record,
                    platform::db::Database& database);
// 1 deleted, 0 refused because goods lines name it.
int DeleteWarehouse(const QString& code, platform::db::Database& database);
// The position of the code in the code-ordered list; -1 before the first.
int WarehouseRow(const QString& code, platform::db::Database& database);
// The two-digit code after the highest of the records, "01" without any.
QString NextWarehouseCode(const WarehouseRecordArray& records);
