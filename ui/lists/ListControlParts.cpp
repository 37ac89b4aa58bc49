#include "ui/lists/ListControlParts.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>

#include "ui/lists/ListControl.h"

namespace ui {
namespace {

Qt::Alignment AlignmentOf(int format) {
    switch (format) {
        case ListControl::kAlignRight:
            return Qt::AlignRight | Qt::AlignVCenter;
        case ListControl::kAlignCenter:
            return Qt::AlignHCenter | Qt::AlignVCenter;
        default:
            return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

// The control's own commands replace the item views' copying of the current cell.
bool IsCopyKey(QKeyEvent* event) {
    return event->matches(QKeySequence::Copy);
}

void SetUpView(QAbstractItemView* view) {
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    view->setTextElideMode(Qt::ElideRight);
}

}  // namespace

ListModel::ListModel(ListControl* owner) : QStandardItemModel(owner), m_owner(owner) {
    setColumnCount(1);
}

void ListModel::InsertDeclaredColumn(int index, int format) {
    // The first declared column takes the model's own column.
    if (!m_formats.isEmpty()) insertColumn(index);
    m_formats.insert(index, format);
    emit headerDataChanged(Qt::Horizontal, index, columnCount() - 1);
}

void ListModel::SetCheckBoxesShown(bool shown) {
    if (shown == m_checkBoxesShown) return;
    m_checkBoxesShown = shown;
    if (rowCount() > 0) emit dataChanged(index(0, 0), index(rowCount() - 1, 0));
}

void ListModel::SetImages(const QList<QIcon>& images) {
    m_images = images;
    if (rowCount() > 0) emit dataChanged(index(0, 0), index(rowCount() - 1, 0));
}

QVariant ListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    switch (role) {
        case Qt::TextAlignmentRole:
            return QVariant::fromValue(AlignmentOf(ColumnFormat(index.column())));
        case Qt::CheckStateRole:
            if (index.column() != 0 || !m_checkBoxesShown) return {};
            return QStandardItemModel::data(index, kTickRole).toBool() ? Qt::Checked
                                                                       : Qt::Unchecked;
        case Qt::DecorationRole: {
            if (index.column() != 0) return {};
            const int image = QStandardItemModel::data(index, kImageRole).toInt();
            return image >= 0 && image < m_images.size() ? QVariant(m_images[image]) : QVariant();
        }
        default:
            return QStandardItemModel::data(index, role);
    }
}

bool ListModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::CheckStateRole || !index.isValid() || index.column() != 0) {
        return QStandardItemModel::setData(index, value, role);
    }
    const bool ticked = value.toInt() == Qt::Checked;
    if (QStandardItemModel::data(index, kTickRole).toBool() == ticked) return true;
    if (!m_owner->CheckChanging(index.row(), ticked)) return false;
    QStandardItemModel::setData(index, ticked, kTickRole);
    emit dataChanged(index, index, {Qt::CheckStateRole});
    m_owner->CheckChanged(index.row(), ticked);
    return true;
}

Qt::ItemFlags ListModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags flags = QStandardItemModel::flags(index) & ~Qt::ItemIsEditable &
                          ~Qt::ItemIsDragEnabled & ~Qt::ItemIsDropEnabled;
    if (m_checkBoxesShown && index.column() == 0) flags |= Qt::ItemIsUserCheckable;
    return flags;
}

QVariant ListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::TextAlignmentRole) {
        return QVariant::fromValue(AlignmentOf(ColumnFormat(section)));
    }
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= m_formats.size()) {
        return QString();
    }
    return QStandardItemModel::headerData(section, orientation, role);
}

ListReportView::ListReportView(QWidget* parent) : QTreeView(parent) {
    SetUpView(this);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    header()->setStretchLastSection(false);
    header()->setSectionsMovable(false);
}

void ListReportView::keyPressEvent(QKeyEvent* event) {
    if (IsCopyKey(event)) {
        event->ignore();
        return;
    }
    QTreeView::keyPressEvent(event);
}

ListIconView::ListIconView(QWidget* parent) : QListView(parent) {
    SetUpView(this);
    setMovement(QListView::Static);
    setResizeMode(QListView::Adjust);
    setWrapping(true);
}

void ListIconView::keyPressEvent(QKeyEvent* event) {
    if (IsCopyKey(event)) {
        event->ignore();
        return;
    }
    QListView::keyPressEvent(event);
}

ListReportDelegate::ListReportDelegate(const ListControl* owner, QObject* parent)
    : QStyledItemDelegate(parent), m_owner(owner) {}

void ListReportDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const {
    const unsigned style = m_owner->GetExtendedStyle();
    QStyleOptionViewItem cell = option;
    if (!(style & ListControl::kFullRowSelect) && index.column() > 0) {
        cell.state &= ~QStyle::State_Selected;
    }
    QStyledItemDelegate::paint(painter, cell, index);
    if (style & ListControl::kGridLines) {
        painter->save();
        painter->setPen(option.palette.color(QPalette::Midlight));
        const QRect& r = option.rect;
        painter->drawLine(r.topRight(), r.bottomRight());
        painter->drawLine(r.bottomLeft(), r.bottomRight());
        painter->restore();
    }
}

}  // namespace ui
