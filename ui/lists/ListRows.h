#pragma once
// ListRows: the rows a list control was given, kept as compactly as a list of a hundred thousand
// records needs. A row is one text holding all its cells (each behind its length), its image
// index and its check-box tick; the list's model reads a cell only when a view asks for it, so
// that filling a list costs one allocation per row and nothing per cell.
//
//   ListRows rows;
//   rows.Insert(0, {"1001", "库存现金"}, -1);
//   rows.SetText(0, 2, "备注");            // cells past the last one given are empty
//   rows.Text(0, 1);                       // "库存现金"

#include <QString>
#include <QStringList>
#include <vector>

namespace ui {

class ListRows {
public:
    int Count() const { return int(m_rows.size()); }

    // Puts a row before `row` (0 <= row <= Count()).
    void Insert(int row, const QStringList& texts, int image);
    void Remove(int first, int count);
    void Clear();

    // A cell's text; empty for a cell never given.
    QString Text(int row, int column) const;
    void SetText(int row, int column, const QString& text);
    // Shifts every row's cells from `column` on one place to the right.
    void InsertColumn(int column);

    int Image(int row) const { return m_rows[size_t(row)].image; }
    bool Ticked(int row) const { return m_rows[size_t(row)].ticked; }
    void SetTicked(int row, bool ticked) { m_rows[size_t(row)].ticked = ticked; }

private:
    struct Row {
        QString cells;  // every cell's length (see Pack) followed by its characters
        int image = -1;
        bool ticked = false;
    };

    static QString Pack(const QStringList& texts);
    static QStringList Unpack(const QString& cells);

    std::vector<Row> m_rows;
};

}  // namespace ui
