/*
 * Copies rows between databases by building the select, the insert and the optional key test from
 * the source table's own definition. Columns are grouped as longs, doubles and texts, and this one
 * order must hold in the column list, the placeholders and the binding, or values land in the
 * wrong columns. Rows flow from a QV_Dbset through BindRow into the insert, inside a transaction
 * that is committed only at the end. CopyTableBetweenFiles repeats this for each source table
 * within a transaction of its own.
 */
#include "core/data/TableCopy.h"

#include <memory>
#include <optional>
#include <vector>

#include "core/data/QvDbset.h"
#include "core/text/TrimBrokenDbcsTail.h"
#include "platform/db/Database.h"
#include "platform/db/PreparedStatement.h"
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
    // Runs parallel to names: keys[i] tells whether names[i] is a key column, so entries are added
    // through Add alone.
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
        // Key names match in any case; one that is not a column of the table is ignored.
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
                // One column of another kind rejects the whole table, so no row is ever copied
                // with a column left out.
                return false;
        }
    }
    return true;
}

// Binds one source row: its values to the insert and its key values to the key test, and gives
// the key values as the progress shows them (texts between quotes).
QString BindRow(const QV_Dbset& set, const CopyColumns& columns,
                platform::db::PreparedStatement& insert, platform::db::PreparedStatement* keyTest) {
    QString display;
    int index = 0, keyIndex = 0;
    // Called for each column but acts on key columns only. keyIndex counts apart from index: with
    // long A (key), double C and text B (key), the insert binds A, C, B as 1, 2, 3 and the key
    // test binds A, B as 1, 2.
    auto key = [&](const ColumnList& list, int i, const QString& shown, auto bind) {
        if (!list.keys[size_t(i)]) return;
        display += shown + QStringLiteral("  ");
        if (keyTest) bind(*keyTest, ++keyIndex);
    };
    for (int i = 0; i < set.m_nLongCount; ++i) {
        const qint32 value = set.m_longValues[i];
        insert.BindLong(++index, value);
        key(columns.longs, i, QString::number(value),
            [value](platform::db::PreparedStatement& s, int k) { s.BindLong(k, value); });
    }
    for (int i = 0; i < set.m_nDoubleCount; ++i) {
        const double value = set.m_doubleValues[i];
        // Bound as a number; the formatted text serves the display only, so no digits are lost on
        // the way.
        insert.BindDouble(++index, value);
        key(columns.doubles, i, platform::db::FormatDouble(value),
            [value](platform::db::PreparedStatement& s, int k) { s.BindDouble(k, value); });
    }
    for (int i = 0; i < set.m_nTextCount; ++i) {
        // The trimmed text goes to both the insert and the key test, so a key is compared in the
        // form in which it is stored.
        const QString value = TrimBrokenDbcsTail(set.m_textValues[i]);
        insert.BindText(++index, value);
        key(columns.texts, i,
            QLatin1Char('\'') + platform::db::QuoteText(value) + QLatin1Char('\''),
            [&value](platform::db::PreparedStatement& s, int k) { s.BindText(k, value); });
    }
    return display;
}

// "name=? And name=?" over the key columns, in the order BindRow binds them.
QString KeyCondition(const CopyColumns& columns) {
    QStringList conditions;
    // Longs, doubles, texts: the order must stay that of BindRow, whatever order the caller gave
    // the key columns in.
    for (const ColumnList* list : {&columns.longs, &columns.doubles, &columns.texts})
        for (int i = 0; i < list->names.size(); ++i)
            if (list->keys[size_t(i)])
                conditions << platform::db::QuoteName(list->names[i]) + QStringLiteral("=?");
    return conditions.join(QStringLiteral(" And "));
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

    // The source decides the columns; the target may have more, but one it lacks makes the insert
    // fail and the result 0.
    const QStringList names = columns.longs.names + columns.doubles.names + columns.texts.names;
    QStringList quoted;
    for (const QString& name : names) quoted << platform::db::QuoteName(name);
    const QString quotedTable = platform::db::QuoteName(table);
    QV_Dbset set(int(columns.longs.names.size()), int(columns.doubles.names.size()),
                 int(columns.texts.names.size()), source);
    SetNames(set.m_longNames, columns.longs.names);
    SetNames(set.m_doubleNames, columns.doubles.names);
    SetNames(set.m_textNames, columns.texts.names);
    try {
        set.Open(QStringLiteral("Select ") + quoted.join(QLatin1Char(',')) +
                 QStringLiteral(" From ") + quotedTable);
    } catch (const DbException&) {
        return 0;
    }

    std::optional<platform::db::PreparedStatement> insert;
    try {
        insert.emplace(target, QStringLiteral("Insert Into ") + quotedTable + QLatin1Char('(') +
                                   quoted.join(QLatin1Char(',')) + QStringLiteral(") Values(") +
                                   QStringList(names.size(), QStringLiteral("?")).join(u',') +
                                   QLatin1Char(')'));
    } catch (const DbException&) {
        return 0;
    }
    std::optional<platform::db::PreparedStatement> keyTest;
    // At least one key column must exist in the table, as the condition after Where would
    // otherwise be empty.
    if (!keyColumns.isEmpty())
        keyTest.emplace(target, QStringLiteral("Select Count(*) From ") + quotedTable +
                                    QStringLiteral(" Where ") + KeyCondition(columns));

    // Each return or exception before Commit leaves the loop with the transaction uncommitted,
    // which undoes the rows inserted so far. An empty source table passes straight to Commit and
    // gives 1.
    platform::db::Transaction transaction(target);
    for (; !set.IsEOF(); set.MoveNext()) {
        const QString display = BindRow(set, columns, *insert, keyTest ? &*keyTest : nullptr);
        // Reported before the key test, so skipped rows advance the progress too.
        if (progress) progress(display);
        if (keyTest) {
            // The test sees rows inserted earlier in this run: of two source rows with the same
            // key, the first is copied and the second skipped.
            const bool held = keyTest->Step() && keyTest->GetLong(0) >= 1;
            // Reset comes before the skip, so the statement is ready for the next row's key on
            // both paths.
            keyTest->Reset();
            if (held) continue;
        }
        try {
            insert->Execute();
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
    // Tested before opening, so that a missing target gets its own message rather than the one for
    // a failed open.
    if (platform::io::FileAttributes(targetPath) == platform::io::INVALID_FILE_ATTRIBUTES)
        return QStringLiteral("“") + targetPath + QStringLiteral("” 不存在！");
    std::unique_ptr<Database> target;
    try {
        target = Database::Open(platform::io::NormalizePath(targetPath));
    } catch (const DbException&) {
        return QStringLiteral("打开 “") + targetPath + QStringLiteral("” 失败！");
    }

    // Spans all tables: if the third one fails, the rows of the first two go as well, although
    // their own copies had finished.
    platform::db::Transaction transaction(*target);
    for (const QString& table : source->TableNames()) {
        // No key columns are given, so no row is skipped as already present. A source table that
        // the target lacks also gives 0 and ends the whole copy.
        if (CopyTableRows(*source, *target, table) == 0)
            return QStringLiteral("拷贝表 “") + table + QStringLiteral("” 失败！");
    }
    transaction.Commit();
    return {};
}
