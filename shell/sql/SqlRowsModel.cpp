#include "shell/sql/SqlRowsModel.h"

#include "platform/db/Database.h"
#include "platform/db/Recordset.h"

namespace {

// Rows read from the recordset each time the view needs more.
constexpr int kRowsPerFetch = 256;

}  // namespace

CSqlRowsModel::CSqlRowsModel(QObject* parent) : QAbstractTableModel(parent) {}

CSqlRowsModel::~CSqlRowsModel() = default;

void CSqlRowsModel::Open(platform::db::Database& database, const QString& sql) {
    Clear();
    auto recordset = std::make_unique<platform::db::Recordset>(database, sql);
    beginResetModel();
    for (int column = 0; column < recordset->ColumnCount(); ++column)
        m_columns.append(recordset->ColumnName(column));
    m_recordset = std::move(recordset);
    endResetModel();
    fetchMore(QModelIndex());
}

void CSqlRowsModel::Clear() {
    beginResetModel();
    m_recordset.reset();
    m_columns.clear();
    m_rows.clear();
    endResetModel();
}

int CSqlRowsModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_rows.size());
}

int CSqlRowsModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant CSqlRowsModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= int(m_rows.size()))
        return QVariant();
    return m_rows[size_t(index.row())].value(index.column());
}

QVariant CSqlRowsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) return QVariant();
    if (orientation == Qt::Vertical) return section + 1;
    return m_columns.value(section);
}

bool CSqlRowsModel::canFetchMore(const QModelIndex& parent) const {
    return !parent.isValid() && m_recordset && !m_recordset->IsEOF();
}

void CSqlRowsModel::fetchMore(const QModelIndex& parent) {
    if (!canFetchMore(parent)) return;
    std::vector<QStringList> fetched;
    try {
        for (int n = 0; n < kRowsPerFetch && !m_recordset->IsEOF(); ++n) {
            QStringList row;
            for (int column = 0; column < m_columns.size(); ++column)
                row.append(m_recordset->GetText(column));
            fetched.push_back(row);
            m_recordset->MoveNext();
        }
        if (m_recordset->IsEOF()) m_recordset.reset();  // the query ends with its last row
    } catch (const platform::db::DbException&) {
        m_recordset.reset();  // the rows read so far stay
    }
    if (fetched.empty()) return;
    const int first = int(m_rows.size());
    beginInsertRows(QModelIndex(), first, first + int(fetched.size()) - 1);
    for (QStringList& row : fetched) m_rows.push_back(std::move(row));
    endInsertRows();
}
