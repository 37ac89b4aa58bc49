#include "core/data/TableCopy.h"

#include <memory>
#include <vector>

#include "core/data/QvDbset.h"
#include "core/data/SingleQueries.h"
#include "core/text/TrimBrokenDbcsTail.h"
#include "platform/db/Database.h"
#include "platform/db/SqlText.h"
#include "platform/db/Transaction.h"
#include "platform/io/FileAttributes.h"
#include "platform/io/Paths.h"

namespace {

using platform::db::ColumnKind;
using platform::db::Database;
using platform::db::DbException;

// The columns of one kind in definition order, with their key flags.
struct ColumnList {
    QStringList names;
    std::vector<bool> keys;

    void Add(const QString& name, bool key) {
        names.append(name);
        keys.push_back(key);
    }
};

struct CopyColumns {
    ColumnList longs;
    ColumnList doubles;
    ColumnList texts;
};

// Sorts the table's columns by kind; false when a column cannot be copied or there is none.
bool SortColumns(Database& source, const QString& table, const QStringList& keyColumns,
                 CopyColumns& columns) {
    const auto definition = source.Columns(table);
    if (definition.empty()) return false;
    for (const auto& column : definition) {
        const bool key = keyColumns.contains(column.name, Qt::CaseInsensitive);
        switch (column.kind) {
            case ColumnKind::Integer:
            case ColumnKind::Long:
                columns.longs.Add(column.name, key);
                break;
            case ColumnKind::Double:
                columns.doubles.Add(column.name, key);
                break;
            case ColumnKind::Text:
                columns.texts.Add(column.name, key);
                break;
            default:
                return false;
        }
    }
    return true;
}

// One source row as SQL values, with its key condition and the key values for display.
struct RowText {
    QStringList values;
    QStringList conditions;
    QString display;

    void Add(const QString& name, const QString& value, bool key) {
        values.append(value);
        if (!key) return;
        conditions.append(name + QLatin1Char('=') + value);
        display += value + QStringLiteral("  ");
    }
};

RowText BuildRow(const QV_Dbset& set, const CopyColumns& columns) {
    RowText row;
    for (int i = 0; i < set.m_nLongCount; ++i)
        row.Add(columns.longs.names[i], QString::number(set.m_longValues[i]),
                columns.longs.keys[size_t(i)]);
    for (int i = 0; i < set.m_nDoubleCount; ++i)
        row.Add(columns.doubles.names[i], platform::db::FormatDouble(set.m_doubleValues[i]),
                columns.doubles.keys[size_t(i)]);
    for (int i = 0; i < set.m_nTextCount; ++i) {
        const QString text = TrimBrokenDbcsTail(set.m_textValues[i]);
        row.Add(columns.texts.names[i],
                QLatin1Char('\'') + platform::db::QuoteText(text) + QLatin1Char('\''),
                columns.texts.keys[size_t(i)]);
    }
    return row;
}

void SetNames(CTextArray& target, const QStringList& names) {
    for (int i = 0; i < names.size(); ++i) target[i] = names[i];
}

}  // namespace

bool FindTableDef(Database& database, const QString& table) {
    const QStringList tables = database.TableNames();
    return tables.contains(table, Qt::CaseInsensitive);
}

bool FindTableField(Database& database, const QString& table, const QString& column) {
    for (const auto& definition : database.Columns(table))
        if (definition.name.compare(column, Qt::CaseInsensitive) == 0) return true;
    return false;
}

int CopyTableRows(Database& source, Database& target, const QString& table,
                  const TableCopyProgress& progress, const QStringList& keyColumns) {
    if (!FindTableDef(source, table) || !FindTableDef(target, table)) return 0;
    CopyColumns columns;
    if (!SortColumns(source, table, keyColumns, columns)) return 0;

    const QString columnList =
        (columns.longs.names + columns.doubles.names + columns.texts.names).join(QLatin1Char(','));
    const QString insertHead = QStringLiteral("Insert Into ") + table + QLatin1Char('(') +
                               columnList + QStringLiteral(") Values(");
    QV_Dbset set(int(columns.longs.names.size()), int(columns.doubles.names.size()),
                 int(columns.texts.names.size()), source);
    SetNames(set.m_longNames, columns.longs.names);
    SetNames(set.m_doubleNames, columns.doubles.names);
    SetNames(set.m_textNames, columns.texts.names);
    try {
        set.Open(QStringLiteral("Select ") + columnList + QStringLiteral(" From ") + table);
    } catch (const DbException&) {
        return 0;
    }

    const bool keyed = !keyColumns.isEmpty();
    platform::db::Transaction transaction(target);
    for (; !set.IsEOF(); set.MoveNext()) {
        const RowText row = BuildRow(set, columns);
        if (progress) progress(row.display);
        if (keyed && QuerySingleLong(target, QStringLiteral("Select Count(*) From ") + table +
                                                 QStringLiteral(" Where ") +
                                                 row.conditions.join(QStringLiteral(" And "))) >= 1)
            continue;
        try {
            target.Execute(insertHead + row.values.join(QLatin1Char(',')) + QLatin1Char(')'));
        } catch (const DbException&) {
            return 0;
        }
    }
    transaction.Commit();
    return 1;
}

QString CopyTableBetweenFiles(const QString& sourcePath, const QString& targetPath) {
    std::unique_ptr<Database> source;
    try {
        source = Database::Open(platform::io::NormalizePath(sourcePath), true);
    } catch (const DbException&) {
        return QStringLiteral("打开 “") + sourcePath + QStringLiteral("” 失败！");
    }
    if (platform::io::FileAttributes(targetPath) == platform::io::INVALID_FILE_ATTRIBUTES)
        return QStringLiteral("“") + targetPath + QStringLiteral("” 不存在！");
    std::unique_ptr<Database> target;
    try {
        target = Database::Open(platform::io::NormalizePath(targetPath));
    } catch (const DbException&) {
        return QStringLiteral("打开 “") + targetPath + QStringLiteral("” 失败！");
    }

    platform::db::Transaction transaction(*target);
    for (const QString& table : source->TableNames()) {
        if (CopyTableRows(*source, *target, table) == 0)
            return QStringLiteral("拷贝表 “") + table + QStringLiteral("” 失败！");
    }
    transaction.Commit();
    return {};
}
