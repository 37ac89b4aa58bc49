#pragma once
// ListIconDelegate draws a row of a list in the large-icon view as a desktop does: in a cell of
// one size for every row, the 32 pixel icon at the top, the row's check box beside the icon's
// lower left corner, and the caption beneath, centred and wrapped onto three lines at most (the
// last one cut with an ellipsis). A selected row shows its icon tinted and its caption on the
// highlight. In the other view styles it draws as Qt's own delegate does.

#include <QStringList>
#include <QStyledItemDelegate>

class QListView;

namespace ui {

class ListIconDelegate : public QStyledItemDelegate {
public:
    explicit ListIconDelegate(QListView* view);

    // The cell of one row in the large-icon view, for the view's font.
    static QSize CellSize(const QFontMetrics& metrics);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

protected:
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

private:
    struct Layout {
        QRect check;  // empty when the row shows no check box
        QRect icon;
        QRect caption;
        QStringList lines;
    };
    bool InIconMode() const;
    Layout LayOut(const QStyleOptionViewItem& option, const QModelIndex& index) const;

    QListView* m_view;
};

}  // namespace ui
