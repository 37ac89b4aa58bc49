#pragma once
// The pieces inside a ListControl: its model (the rows, read from ListRows as the views ask for
// them, with the columns' names and alignments), the two views of its styles and the painting of
// grid lines and full-row selection. Only ListControl uses them.

#include <QAbstractTableModel>
#include <QIcon>
#include <QList>
#include <QListView>
#include <QStringList>
#include <QStyledItemDelegate>
#include <QTreeView>

#include "ui/lists/ListRows.h"

namespace ui {

class ListControl;

// The rows of a list as a table model. Rows and cells change only through the operations below,
// which tell the views; a tick changes also through setData (a click on a check box), asking the
// owner first.
class ListModel : public QAbstractTableModel {
public:
    explicit ListModel(ListControl* owner);

    const ListRows& Rows() const { return m_rows; }

    // The columns the list declared (the model keeps at least one).
    int DeclaredColumns() const { return int(m_formats.size()); }
    void InsertDeclaredColumn(int index, const QString& name, int format);
    // Every row and every declared column go.
    void RemoveAllColumns();
    int ColumnFormat(int column) const { return m_formats.value(column, 0); }

    void InsertRow(int row, const QStringList& texts, int image);
    void RemoveRows(int first, int count);
    void SetText(int row, int column, const QString& text);

    void SetCheckBoxesShown(bool shown);
    void SetImages(const QList<QIcon>& images);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    void FirstColumnChanged(const QList<int>& roles);

    ListControl* m_owner;
    ListRows m_rows;
    QStringList m_names;
    QList<int> m_formats;
    QList<QIcon> m_images;
    bool m_checkBoxesShown = false;
};

// The report view: every column under a header, whole rows selected.
class ListReportView : public QTreeView {
public:
    explicit ListReportView(QWidget* parent);
    // The lists have their own typed search.
    void keyboardSearch(const QString&) override {}

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

// The icon, small-icon and list views: the first column only.
class ListIconView : public QListView {
public:
    explicit ListIconView(QWidget* parent);
    void keyboardSearch(const QString&) override {}

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

// Grid lines between the cells, and the selection drawn in the first column only unless the
// whole row is selected.
class ListReportDelegate : public QStyledItemDelegate {
public:
    ListReportDelegate(const ListControl* owner, QObject* parent);
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

private:
    const ListControl* m_owner;
};

}  // namespace ui
