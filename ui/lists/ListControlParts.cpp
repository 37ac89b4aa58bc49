/*
 * Holds the model, views and report delegate behind ListControl. The model keeps column names and
 * formats itself and row contents in m_rows, wrapping each structural change in Qt's begin and end
 * calls so that both views and their shared selection stay in step. Check box changes go through
 * setData, which asks the owning control before storing and tells it afterwards. The views only
 * set up behaviour and let the copy key pass; the delegate reads the control's extended style at
 * each paint.
 */
#include "ui/lists/ListControlParts.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <algorithm>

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

// The control serves as QObject parent, which deletes the model, and as the receiver of the check
// callbacks.
ListModel::ListModel(ListControl* owner) : QAbstractTableModel(owner), m_owner(owner) {}

void ListModel::InsertDeclaredColumn(int index, const QString& name, int format) {
    // The first declared column is the model's own column.
    const bool adds = !m_formats.isEmpty();
    // Comes before the lists change, because columnCount is computed from them and Qt expects the
    // old count at this point.
    if (adds) beginInsertColumns({}, index, index);
    m_formats.insert(index, format);
    m_names.insert(index, name);
    if (adds) {
        m_rows.InsertColumn(index);
        endInsertColumns();
    }
    // The first column has no insertion notice, so this is what makes the header show its name.
    emit headerDataChanged(Qt::Horizontal, index, columnCount() - 1);
}

void ListModel::RemoveAllColumns() {
    // One reset covers the loss of rows and columns together; the selection and the focused row go
    // with it.
    beginResetModel();
    m_rows.Clear();
    m_formats.clear();
    m_names.clear();
    endResetModel();
}

void ListModel::InsertRow(int row, const QStringList& texts, int image) {
    beginInsertRows({}, row, row);
    m_rows.Insert(row, texts, image);
    endInsertRows();
}

void ListModel::RemoveRows(int first, int count) {
    // DeleteAllItems on an empty list arrives with 0, for which Qt's first-to-last range would end
    // before it starts.
    if (count <= 0) return;
    beginRemoveRows({}, first, first + count - 1);
    // The callers pass ranges inside the list, so a count equal to the total means all rows, with
    // `first` at 0.
    if (count == m_rows.Count()) {
        m_rows.Clear();
    } else {
        m_rows.Remove(first, count);
    }
    endRemoveRows();
}

void ListModel::SetText(int row, int column, const QString& text) {
    m_rows.SetText(row, column, text);
    const QModelIndex cell = index(row, column);
    emit dataChanged(cell, cell, {Qt::DisplayRole});
}

void ListModel::FirstColumnChanged(const QList<int>& roles) {
    // An empty list has no last row to build an index from.
    if (m_rows.Count() > 0) emit dataChanged(index(0, 0), index(m_rows.Count() - 1, 0), roles);
}

void ListModel::SetCheckBoxesShown(bool shown) {
    if (shown == m_checkBoxesShown) return;
    m_checkBoxesShown = shown;
    FirstColumnChanged({Qt::CheckStateRole});
}

void ListModel::SetImages(const QList<QIcon>& images) {
    m_images = images;
    FirstColumnChanged({Qt::DecorationRole});
}

int ListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_rows.Count();
}

int ListModel::columnCount(const QModelIndex& parent) const {
    // At least one column, so that rows added before any column is declared have a cell for their
    // text.
    return parent.isValid() ? 0 : std::max(1, DeclaredColumns());
}

QVariant ListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_rows.Count()) return {};
    switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole:
        // A cell too narrow for its text still shows the whole of it when pointed at.
        case Qt::ToolTipRole:
            return m_rows.Text(index.row(), index.column());
        case Qt::TextAlignmentRole:
            return QVariant::fromValue(AlignmentOf(ColumnFormat(index.column())));
        case Qt::CheckStateRole:
            if (index.column() != 0 || !m_checkBoxesShown) return {};
            return m_rows.Ticked(index.row()) ? Qt::Checked : Qt::Unchecked;
        case Qt::DecorationRole: {
            if (index.column() != 0) return {};
            const int image = m_rows.Image(index.row());
            // An index outside the images draws no icon. Rows may therefore be filled before
            // SetImages, which announces the decoration change for them.
            return image >= 0 && image < m_images.size() ? QVariant(m_images[image]) : QVariant();
        }
        default:
            return {};
    }
}

bool ListModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::CheckStateRole || !index.isValid() || index.column() != 0 ||
        index.row() >= m_rows.Count()) {
        return false;
    }
    // A partial check counts as unticked.
    const bool ticked = value.toInt() == Qt::Checked;
    if (m_rows.Ticked(index.row()) == ticked) return true;
    if (!m_owner->CheckChanging(index.row(), ticked)) return false;
    // Stored between the two calls: a refusal leaves the row untouched, and OnListCheckChanged
    // already reads the new state through GetItemCheck.
    m_rows.SetTicked(index.row(), ticked);
    emit dataChanged(index, index, {Qt::CheckStateRole});
    m_owner->CheckChanged(index.row(), ticked);
    return true;
}

Qt::ItemFlags ListModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren;
    // Without this flag the item delegate ignores clicks on the box.
    if (m_checkBoxesShown && index.column() == 0) flags |= Qt::ItemIsUserCheckable;
    return flags;
}

QVariant ListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal) return {};
    if (role == Qt::TextAlignmentRole) {
        return QVariant::fromValue(AlignmentOf(ColumnFormat(section)));
    }
    // `value` gives an empty name for the single section that exists before any column is
    // declared.
    if (role == Qt::DisplayRole) return m_names.value(section);
    return {};
}

ListReportView::ListReportView(QWidget* parent) : QTreeView(parent) {
    SetUpView(this);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    // Lets the tree take one row's height for all instead of measuring each, which matters in long
    // lists.
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    // Stretching would override the width given to InsertColumn for the last column.
    header()->setStretchLastSection(false);
    // Keeps the columns on screen in index order, which ColumnAtScreenPoint relies on when it adds
    // up widths.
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
        // The selection covers the whole row, so without full-row selection the highlight is
        // removed in the copied option for all but the first column.
        cell.state &= ~QStyle::State_Selected;
    }
    QStyledItemDelegate::paint(painter, cell, index);
    // Drawn after the cell, whose background would cover the lines. Each cell draws just its right
    // and bottom edges, so neighbours don't double a line.
    if (style & ListControl::kGridLines) {
        // The painter is shared with the cells that follow, so the pen is put back afterwards.
        painter->save();
        painter->setPen(option.palette.color(QPalette::Midlight));
        const QRect& r = option.rect;
        painter->drawLine(r.topRight(), r.bottomRight());
        painter->drawLine(r.bottomLeft(), r.bottomRight());
        painter->restore();
    }
}

}  // namespace ui
