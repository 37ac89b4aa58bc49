#pragma once
// Moving whole tables between databases without knowing their columns in advance (data-file
// reorganisation, new year data files, the modules' year-end carry-forward), and the two lookups
// that tell whether a table or a column exists.
//
// Long, double and text columns are copied; doubles arrive exactly as they were and texts with
// their quotes intact. A copy is all or nothing: when it fails, the target is as it was.

#include <QString>
#include <QStringList>
#include <functional>

namespace platform::db {
class Database;
}

// TRUE when the database has a table of that name (without regard to case).
bool FindTableDef(platform::db::Database& database, const QString& table);
// TRUE when the table has a column of that name (without regard to case). The table must exist:
// a missing one raises platform::db::DbException.
bool FindTableField(platform::db::Database& database, const QString& table, const QString& column);

// Called once per source row with the row's key values, each followed by two blanks (empty when
// the copy has no key columns), so that a progress window can step and show the row.
using TableCopyProgress = std::function<void(const QString& keyText)>;

// Inserts every row of the source table into the target table of the same name. With key columns
// a row whose key values the target already holds is skipped. 1 when every row was handled; 0
// when either table is missing, the table has no columns or a column that is not long, double or
// text, or the engine refuses the select or an insert; the target then keeps none of the rows.
// Other engine errors (reading the definition, the key test) reach the caller as
// platform::db::DbException, with the target likewise unchanged.
int CopyTableRows(platform::db::Database& source, platform::db::Database& target,
                  const QString& table, const TableCopyProgress& progress = {},
                  const QStringList& keyColumns = {});

// Copies the rows of every table of the source file into the tables of the same names in the
// existing target file. Empty on success, otherwise the message to show: "打开 “source” 失败！",
// "“target” 不存在！", "打开 “target” 失败！" or "拷贝表 “name” 失败！". The copy is one
// transaction: on failure the target keeps none of the copied rows.
QString CopyTableBetweenFiles(const QString& sourcePath, const QString& targetPath);
