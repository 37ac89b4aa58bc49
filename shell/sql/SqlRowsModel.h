#pragma once
// CSqlRowsModel: the rows of a Select typed into the SQL maintenance window, read whole into
// memory by a query that ends before they are shown, so that the window holds no read of the
// file open while the user looks at them and other programs' saves go through.

#include <QAbstractTableModel>
#include <QStringList>
#include <vector>

namespace platform::db {
class Database;
}  // namespace platform::db

class CSqlRowsModel : public QAbstractTableModel {
    Q_OBJECT

public:
    explicit CSqlRowsModel(QObject* parent = nullptr);
    ~CSqlRowsModel() override;

    // Runs the query to its end and shows its rows; throws platform::db::DbException when the
    // engine refuses it or a row cannot be read (the model is then empty).
    void Open(platform::db::Database& database, const QString& sql);
    // Empties the model.
    void Clear();

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    QStringList m_columns;
    std::vector<QStringList> m_rows;
};
