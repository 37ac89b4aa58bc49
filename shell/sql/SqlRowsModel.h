#pragma once
// CSqlRowsModel: the rows of a Select typed into the SQL maintenance window, read from the
// recordset as the view scrolls to them, so that a query over a large table shows at once.

#include <QAbstractTableModel>
#include <QStringList>
#include <memory>
#include <vector>

namespace platform::db {
class Database;
class Recordset;
}  // namespace platform::db

class CSqlRowsModel : public QAbstractTableModel {
    Q_OBJECT

public:
    explicit CSqlRowsModel(QObject* parent = nullptr);
    ~CSqlRowsModel() override;

    // Runs the query and shows its first rows; throws platform::db::DbException when the engine
    // refuses it (the model is then empty).
    void Open(platform::db::Database& database, const QString& sql);
    // Empties the model and ends the query, so that the database is free for other statements.
    void Clear();

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

private:
    std::unique_ptr<platform::db::Recordset> m_recordset;
    QStringList m_columns;
    std::vector<QStringList> m_rows;
};
