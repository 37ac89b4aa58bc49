/*
 * Puts a row-and-column interface over one ListModel shown by two Qt views, of which a stacked
 * layout shows one at a time. Contents go to the model and selection and focus to the report
 * view's selection model, which the icon view shares, so switching styles loses neither. User
 * input comes back through the event filter, the double-click signal and the model's check
 * callbacks to the ListEvents object, if one is set. Methods that take a row check it first,
 * because the model's own row methods do not.
 */
#include "ui/lists/ListControl.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QScrollBar>
#include <QStackedLayout>
#include <algorithm>

#include "ui/lists/ListControlParts.h"
#include "ui/lists/ListIconDelegate.h"

namespace ui {

// False leaves the key to the view, so an owner that doesn't override this keeps Qt's navigation
// keys.
bool ListEvents::OnListKeyDown(QKeyEvent&) {
    return false;
}

void ListEvents::OnListContextMenu(const QPoint&) {}

void ListEvents::OnListDoubleClick(int) {}

void ListEvents::OnListFocusOut() {}

bool ListEvents::OnListCheckChanging(int, bool) {
    return true;
}

void ListEvents::OnListCheckChanged(int, bool) {}

ListControl::ListControl(QWidget* parent)
    : QWidget(parent),
      m_model(new ListModel(this)),
      m_reportView(new ListReportView(this)),
      m_iconView(new ListIconView(this)),
      m_stack(new QStackedLayout(this)) {
    m_reportView->setModel(m_model);
    m_reportView->setItemDelegate(new ListReportDelegate(this, m_reportView));
    m_iconView->setModel(m_model);
    m_iconView->setItemDelegate(new ListIconDelegate(m_iconView));
    // Must follow both setModel calls: setModel gives a view a fresh selection model, and a view
    // accepts only a selection model built on its own model.
    m_iconView->setSelectionModel(m_reportView->selectionModel());
    m_stack->setContentsMargins(0, 0, 0, 0);
    m_stack->addWidget(m_reportView);
    m_stack->addWidget(m_iconView);
    WatchView(m_reportView);
    WatchView(m_iconView);
    setFocusPolicy(Qt::StrongFocus);
    // Also sets the focus proxy and the visible page, so it has to run after the views are in the
    // stack.
    SetViewStyle(kReportView);
}

ListControl::~ListControl() = default;

// Keys and focus changes reach the view itself, while mouse events reach its viewport, so the
// filter sits on both. The default context menu policy is what makes Qt deliver a right click as
// the ContextMenu event that eventFilter waits for.
void ListControl::WatchView(QAbstractItemView* view) {
    view->installEventFilter(this);
    view->viewport()->installEventFilter(this);
    view->setContextMenuPolicy(Qt::DefaultContextMenu);
    connect(view, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        if (m_events) m_events->OnListDoubleClick(index.row());
    });
}

void ListControl::SetViewStyle(int style) {
    // Keeps the two low bits, so a value carrying other style bits still gives one of the four
    // styles: 5 becomes 1, the report view.
    m_viewStyle = style & 3;
    switch (m_viewStyle) {
        case kIconView:
            m_iconView->setViewMode(QListView::IconMode);
            m_iconView->setIconSize(QSize(32, 32));
            m_iconView->setGridSize(ListIconDelegate::CellSize(m_iconView->fontMetrics()));
            m_iconView->setFlow(QListView::LeftToRight);
            break;
        case kSmallIconView:
            m_iconView->setViewMode(QListView::ListMode);
            m_iconView->setIconSize(QSize(16, 16));
            // An empty size turns the grid off; otherwise the large cells of the icon view would
            // remain after switching from it.
            m_iconView->setGridSize(QSize());
            m_iconView->setFlow(QListView::LeftToRight);
            break;
        case kListView:
            m_iconView->setViewMode(QListView::ListMode);
            m_iconView->setIconSize(QSize(16, 16));
            m_iconView->setGridSize(QSize());
            m_iconView->setFlow(QListView::TopToBottom);
            break;
        default:
            break;
    }
    // Both modes of the list view reset these.
    m_iconView->setMovement(QListView::Static);
    m_iconView->setWrapping(true);
    m_iconView->setResizeMode(QListView::Adjust);
    QAbstractItemView* active = ActiveView();
    // Asked before the switch, because hiding the focused view makes Qt move the focus elsewhere.
    const bool hadFocus = focusWidget() && isAncestorOf(focusWidget());
    m_stack->setCurrentWidget(active);
    setFocusProxy(active);
    if (hadFocus) active->setFocus();
    // Each view scrolls on its own, so the focused row may lie outside the part the new view
    // shows.
    const int current = GetFocusedItem();
    if (current >= 0) EnsureVisible(current);
}

void ListControl::SetExtendedStyle(unsigned bits) {
    m_extendedStyle = bits;
    // Check boxes are item data and go through the model. Grid lines and full-row selection are
    // read by the report delegate while painting, so for them the repaint below is enough.
    m_model->SetCheckBoxesShown(bits & kCheckBoxes);
    m_reportView->viewport()->update();
}

void ListControl::SetSingleSelection(bool single) {
    m_singleSelection = single;
    const auto mode =
        single ? QAbstractItemView::SingleSelection : QAbstractItemView::ExtendedSelection;
    m_reportView->setSelectionMode(mode);
    m_iconView->setSelectionMode(mode);
}

QAbstractItemView* ListControl::ActiveView() const {
    if (m_viewStyle == kReportView) return m_reportView;
    return m_iconView;
}

int ListControl::InsertColumn(int index, const QString& name, int format, int width) {
    const int count = GetColumnCount();
    if (index < 0 || index > count) index = count;
    m_model->InsertDeclaredColumn(index, name, format);
    // The header has this section only once the model has declared the column.
    m_reportView->header()->resizeSection(index, width);
    return index;
}

void ListControl::DeleteAllColumns() {
    m_model->RemoveAllColumns();
}

int ListControl::GetColumnCount() const {
    return m_model->DeclaredColumns();
}

int ListControl::GetColumnWidth(int column) const {
    // Tested against the declared columns, as the model reports one column even when none is
    // declared.
    if (column < 0 || column >= GetColumnCount()) return 0;
    return m_reportView->header()->sectionSize(column);
}

QString ListControl::GetColumnName(int column) const {
    if (column < 0 || column >= GetColumnCount()) return {};
    return m_model->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
}

// Adds up the report view's column widths whatever style is shown. With widths 100 and 50 and the
// header scrolled by 30, the right edges lie at 70 and 120: x = 69 gives column 0, x = 70 gives
// column 1 and x = 120 gives -1. A point left of the first column still counts as column 0.
int ListControl::ColumnAtScreenPoint(const QPoint& globalPos) const {
    const QAbstractItemView* view = ActiveView();
    const int x = view->viewport()->mapFromGlobal(globalPos).x();
    // In the report view the columns scroll with the rows.
    const int origin = view == m_reportView ? -m_reportView->header()->offset() : 0;
    int right = origin;
    for (int column = 0; column < GetColumnCount(); ++column) {
        right += GetColumnWidth(column);
        if (right > x) return column;
    }
    return -1;
}

int ListControl::InsertItem(int row, const QString& text, int image) {
    return InsertItem(row, QStringList{text}, image);
}

int ListControl::InsertItem(int row, const QStringList& texts, int image) {
    if (row < 0) return -1;
    // Row 9 in a list of three rows becomes 3, which appends.
    row = std::min(row, GetItemCount());
    // Texts past the last column have no cell to go to.
    m_model->InsertRow(row, texts.mid(0, m_model->columnCount()), image);
    return row;
}

int ListControl::GetItemCount() const {
    return m_model->rowCount();
}

bool ListControl::SetItemText(int row, int column, const QString& text) {
    // The model's column count is at least 1, so column 0 can be written and read before any
    // column is declared.
    if (row < 0 || row >= GetItemCount() || column < 0 || column >= m_model->columnCount()) {
        return false;
    }
    m_model->SetText(row, column, text);
    return true;
}

QString ListControl::GetItemText(int row, int column) const {
    if (row < 0 || row >= GetItemCount() || column < 0 || column >= m_model->columnCount()) {
        return {};
    }
    return m_model->Rows().Text(row, column);
}

int ListControl::GetItemImage(int row) const {
    if (row < 0 || row >= GetItemCount()) return -1;
    return m_model->Rows().Image(row);
}

bool ListControl::DeleteItem(int row) {
    if (row < 0 || row >= GetItemCount()) return false;
    m_model->RemoveRows(row, 1);
    return true;
}

void ListControl::DeleteAllItems() {
    m_model->RemoveRows(0, m_model->rowCount());
}

void ListControl::SetImages(const QList<QIcon>& images) {
    m_model->SetImages(images);
}

bool ListControl::IsItemSelected(int row) const {
    if (row < 0 || row >= GetItemCount()) return false;
    // Rows are selected whole, so the cell in column 0 answers for the row.
    return m_reportView->selectionModel()->isSelected(m_model->index(row, 0));
}

void ListControl::SetItemSelected(int row, bool selected) {
    if (row < 0 || row >= GetItemCount()) return;
    QItemSelectionModel::SelectionFlags flags =
        selected ? QItemSelectionModel::Select : QItemSelectionModel::Deselect;
    // The selection mode binds only the views' handling of input. A selection model changed from
    // code accepts several rows, so the single selection has to be enforced here.
    if (selected && m_singleSelection) flags = QItemSelectionModel::ClearAndSelect;
    m_reportView->selectionModel()->select(m_model->index(row, 0),
                                           flags | QItemSelectionModel::Rows);
}

bool ListControl::IsItemFocused(int row) const {
    return row >= 0 && row == GetFocusedItem();
}

void ListControl::SetItemFocused(int row, bool focused) {
    if (row < 0 || row >= GetItemCount()) return;
    QItemSelectionModel* selection = m_reportView->selectionModel();
    if (focused) {
        // NoUpdate moves the focus alone; other flags would change the selection with it.
        selection->setCurrentIndex(m_model->index(row, 0), QItemSelectionModel::NoUpdate);
    } else if (GetFocusedItem() == row) {
        selection->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    }
}

int ListControl::GetFocusedItem() const {
    const QModelIndex current = m_reportView->selectionModel()->currentIndex();
    return current.isValid() ? current.row() : -1;
}

QList<int> ListControl::GetSelectedRows() const {
    // The selection is kept as ranges of rows; asking every row would cost as many look-ups
    // as the list has rows at every key press that enables a command.
    QList<int> rows;
    for (const QItemSelectionRange& range : m_reportView->selectionModel()->selection()) {
        // A range that doesn't reach column 0 is no row selection in the sense of IsItemSelected.
        if (range.left() > 0) continue;
        for (int row = range.top(); row <= range.bottom(); ++row) rows << row;
    }
    std::sort(rows.begin(), rows.end());
    // Ranges may overlap, and a row counted twice would falsify GetSelectedCount. unique drops
    // only neighbouring duplicates, hence the sort before it.
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

int ListControl::GetSelectedCount() const {
    return int(GetSelectedRows().size());
}

void ListControl::SelectAllItems() {
    const int rows = GetItemCount();
    if (rows == 0) return;
    QItemSelectionModel* selection = m_reportView->selectionModel();
    const QModelIndex last = m_model->index(rows - 1, 0);
    if (m_singleSelection) {
        selection->select(last, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    } else {
        // Adds one range from first to last row, so the views get one change instead of one per
        // row.
        selection->select(QItemSelection(m_model->index(0, 0), last),
                          QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    selection->setCurrentIndex(last, QItemSelectionModel::NoUpdate);
}

// Rows outside the list are skipped, and the focus goes to the last valid row in the order given,
// not to the lowest on screen. For 7, 4, 3, 4, 20 in a list of ten rows, the ranges are 3 to 4 and
// 7 alone, and row 4 gets the focus.
void ListControl::SelectItems(const QList<int>& rows) {
    QList<int> sorted;
    int last = -1;
    for (int row : rows) {
        if (row < 0 || row >= GetItemCount()) continue;
        last = row;
        sorted << row;
    }
    if (last < 0) return;
    if (m_singleSelection) {
        SetItemSelected(last, true);
    } else {
        // One range per run of neighbouring rows: the selection model compares every range
        // with every other at each change.
        std::sort(sorted.begin(), sorted.end());
        QItemSelection chosen;
        for (qsizetype i = 0; i < sorted.size();) {
            qsizetype end = i;
            while (end + 1 < sorted.size() && sorted[end + 1] <= sorted[end] + 1) ++end;
            chosen.select(m_model->index(sorted[i], 0), m_model->index(sorted[end], 0));
            i = end + 1;
        }
        m_reportView->selectionModel()->select(
            chosen, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    SetItemFocused(last, true);
    EnsureVisible(last);
}

void ListControl::InvertItemSelection() {
    const int rows = GetItemCount();
    if (rows == 0) return;
    if (m_singleSelection) {
        // Each row selected takes the selection from the rows before it.
        for (int row = 0; row < rows; ++row) {
            const bool select = !IsItemSelected(row);
            SetItemSelected(row, select);
            SetItemFocused(row, select);
        }
        return;
    }
    QItemSelectionModel* selection = m_reportView->selectionModel();
    const QList<int> selected = GetSelectedRows();
    // The focus ends on the last row that became selected, or nowhere when the focused row lost
    // its selection after it.
    int focus = GetFocusedItem();
    // Steps through the selected rows in time with the loop, which works only because
    // GetSelectedRows returns them sorted and without duplicates.
    qsizetype next = 0;
    QItemSelection inverted;
    int runStart = -1;
    // Runs one step past the last row to close a run that reaches the end. With five rows of which
    // 1 and 2 are selected, the runs become 0 to 0 and 3 to 4, and the focus ends on row 4.
    for (int row = 0; row <= rows; ++row) {
        const bool wasSelected = next < selected.size() && selected[next] == row;
        if (wasSelected) ++next;
        const bool select = row < rows && !wasSelected;
        if (select) {
            focus = row;
            if (runStart < 0) runStart = row;
        } else {
            if (row == focus) focus = -1;
            if (runStart >= 0) {
                inverted.select(m_model->index(runStart, 0), m_model->index(row - 1, 0));
                runStart = -1;
            }
        }
    }
    // Replaces the old selection in the same step, so `inverted` needs to hold only the newly
    // selected rows. When every row was selected it is empty, and the selection is just cleared.
    selection->select(inverted, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    selection->setCurrentIndex(focus >= 0 ? m_model->index(focus, 0) : QModelIndex(),
                               QItemSelectionModel::NoUpdate);
}

void ListControl::DeselectAllItems() {
    QItemSelectionModel* selection = m_reportView->selectionModel();
    selection->clearSelection();
    // clearSelection leaves the current index alone, so the focus is removed separately.
    selection->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
}

void ListControl::EnsureVisible(int row) {
    if (row < 0 || row >= GetItemCount()) return;
    ActiveView()->scrollTo(m_model->index(row, 0));
}

bool ListControl::GetItemCheck(int row) const {
    if (row < 0 || row >= GetItemCount()) return false;
    return m_model->Rows().Ticked(row);
}

bool ListControl::SetItemCheck(int row, bool ticked) {
    if (row < 0 || row >= GetItemCount()) return false;
    // Takes the same path as a click on the box, so the events are asked and told either way.
    // Setting the state a row already has returns true without asking them.
    return m_model->setData(m_model->index(row, 0), ticked ? Qt::Checked : Qt::Unchecked,
                            Qt::CheckStateRole);
}

bool ListControl::CheckChanging(int row, bool ticked) {
    // Without an events object every change is allowed.
    return !m_events || m_events->OnListCheckChanging(row, ticked);
}

void ListControl::CheckChanged(int row, bool ticked) {
    if (m_events) m_events->OnListCheckChanged(row, ticked);
}

bool ListControl::eventFilter(QObject* watched, QEvent* event) {
    const bool isView = watched == m_reportView || watched == m_iconView;
    if (m_events && isView && event->type() == QEvent::KeyPress) {
        // Handled for the views only, not their viewports. The owner's answer is the filter's
        // result: true stops the key before the view's keyPressEvent sees it.
        return m_events->OnListKeyDown(*static_cast<QKeyEvent*>(event));
    }
    // Only reported, not taken: the view needs the event itself to redraw its focus.
    if (m_events && isView && event->type() == QEvent::FocusOut) m_events->OnListFocusOut();
    if (m_events && event->type() == QEvent::ContextMenu) {
        m_events->OnListContextMenu(static_cast<QContextMenuEvent*>(event)->globalPos());
        // Ends the event here, so the view doesn't handle the same request again.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace ui
