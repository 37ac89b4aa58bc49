/*
 * Serves a table view from column names and rows held as plain texts. Open collects a whole result
 * in local lists and swaps it in at the end; Clear drops it. Both do so inside a model reset,
 * which makes attached views discard their old indexes and ask again.
 */
#include "shell/sql/SqlRowsModel.h"

#include "platform/db/Database.h"
#include "platform/db/Recordset.h"

CSqlRowsModel::CSqlRowsModel(QObject* parent) : QAbstractTableModel(parent) {}

CSqlRowsModel::~CSqlRowsModel() = default;

void CSqlRowsModel::Open(platform::db::Database& database, const QString& sql) {
    // Clearing first means that an exception while reading leaves the model empty, not showing the
    // previous query's rows.
    Clear();
    QStringList columns;
    std::vector<QStringList> rows;
    {
        // Read whole and ended at once: a query left open keeps the file's read lock, and every
        // other program's save would wait for it as long as the rows are shown.
        platform::db::Recordset recordset(database, sql);
        for (int column = 0; column < recordset.ColumnCount(); ++column)
            columns.append(recordset.ColumnName(column));
        for (; !recordset.IsEOF(); recordset.MoveNext()) {
            QStringList row;
            row.reserve(columns.size());
            for (int column = 0; column < columns.size(); ++column)
                row.append(recordset.GetText(column));
            rows.push_back(std::move(row));
        }
    }
    // The members change only between begin and end of the reset, as Qt requires, and by moves, so
    // the rows are not copied.
    beginResetModel();
    m_columns = std::move(columns);
    m_rows = std::move(rows);
    endResetModel();
}

void CSqlRowsModel::Clear() {
    beginResetModel();
    m_columns.clear();
    m_rows.clear();
    endResetModel();
}

int CSqlRowsModel::rowCount(const QModelIndex& parent) const {
    // A table's cells have no children, so a valid parent gets 0.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int CSqlRowsModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant CSqlRowsModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= int(m_rows.size()))
        return QVariant();
    // value() gives an empty text for a column outside the row.
    return m_rows[size_t(index.row())].value(index.column());
}

QVariant CSqlRowsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) return QVariant();
    // Sections count from 0, so the first row is labelled 1.
    if (orientation == Qt::Vertical) return section + 1;
    return m_columns.value(section);
}
