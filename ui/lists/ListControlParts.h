#pragma once
// The pieces inside a ListControl: its model (texts, image indices, ticks and column alignments),
// the two views of its styles and the painting of grid lines and full-row selection. Only
// ListControl uses them.

#include <QIcon>
#include <QList>
#include <QListView>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTreeView>

namespace ui {

class ListControl;

class ListModel : public QStandardItemModel {
public:
    static constexpr int kTickRole = Qt::UserRole + 1;
    static constexpr int kImageRole = Qt::UserRole + 2;

    explicit ListModel(ListControl* owner);

    // The columns the list declared (the model keeps at least one).
    int DeclaredColumns() const { return int(m_formats.size()); }
    void InsertDeclaredColumn(int index, int format);
    int ColumnFormat(int column) const { return m_formats.value(column, 0); }

    void SetCheckBoxesShown(bool shown);
    void SetImages(const QList<QIcon>& images);

    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    ListControl* m_owner;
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
