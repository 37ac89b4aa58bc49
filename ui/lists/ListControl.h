#pragma once
// ListControl: the list control every list of the system stands on, over Qt's item views. It
// shows its rows in one of four view styles: large icons, small icons and list (a QListView on
// the first column) or report (a QTreeView with all columns and a header); both views share one
// model and one selection. It keeps what the lists ask of such a control: columns with widths and
// alignments, rows of texts with an image index, selected and focused rows, check boxes, grid
// lines and full-row selection.
//
// What the user does to the list (keys, the context menu, double clicks, ticking a check box)
// goes to its ListEvents, which the list bases implement.

#include <QIcon>
#include <QList>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <QWidget>

class QAbstractItemView;
class QKeyEvent;
class QListView;
class QStackedLayout;
class QTreeView;

namespace ui {

class ListModel;

// What the list control reports to its owner.
class ListEvents {
public:
    virtual ~ListEvents() = default;
    // A key pressed in the list; true takes it from the control's own handling.
    virtual bool OnListKeyDown(QKeyEvent& event);
    // A right click (or the menu key) at the point on the screen.
    virtual void OnListContextMenu(const QPoint& globalPos);
    virtual void OnListDoubleClick(int row);
    // The keyboard focus left the list (to another control, a popup or another window).
    virtual void OnListFocusOut();
    // A check box is about to change, by the user or the program; false refuses the change.
    virtual bool OnListCheckChanging(int row, bool ticked);
    virtual void OnListCheckChanged(int row, bool ticked);
};

class ListControl : public QWidget {
    Q_OBJECT

public:
    // View styles, numbered as the control's style bits number them.
    enum ViewStyle { kIconView = 0, kReportView = 1, kSmallIconView = 2, kListView = 3 };
    // Extended style bits.
    static constexpr unsigned kGridLines = 0x1;
    static constexpr unsigned kCheckBoxes = 0x4;
    static constexpr unsigned kFullRowSelect = 0x20;
    // Column alignments.
    enum ColumnFormat { kAlignLeft = 0, kAlignRight = 1, kAlignCenter = 2 };

    explicit ListControl(QWidget* parent = nullptr);
    ~ListControl() override;

    void SetEvents(ListEvents* events) { m_events = events; }

    void SetViewStyle(int style);
    int GetViewStyle() const { return m_viewStyle; }
    void SetExtendedStyle(unsigned bits);
    unsigned GetExtendedStyle() const { return m_extendedStyle; }
    // One selected row at most, or several (the default).
    void SetSingleSelection(bool single);
    bool IsSingleSelection() const { return m_singleSelection; }

    // Columns. InsertColumn appends when the index lies past the last column; returns the index.
    int InsertColumn(int index, const QString& name, int format, int width);
    int GetColumnCount() const;
    // Removes every row and every column, so that a list can be laid out anew.
    void DeleteAllColumns();
    int GetColumnWidth(int column) const;
    QString GetColumnName(int column) const;
    // The column under the point on the screen, the columns laid out from the left edge of the
    // first row: -1 right of every column.
    int ColumnAtScreenPoint(const QPoint& globalPos) const;

    // Rows. InsertItem puts a row with its first text, or with the texts of its cells from the
    // first column on, before the row (at the end when the index lies past the last row) and
    // returns its index, -1 when it fails. The control keeps the texts as compactly as the lists
    // of a hundred thousand records need, and the views read them only for the rows they show.
    int InsertItem(int row, const QString& text, int image = -1);
    int InsertItem(int row, const QStringList& texts, int image = -1);
    int GetItemCount() const;
    bool SetItemText(int row, int column, const QString& text);
    QString GetItemText(int row, int column) const;
    int GetItemImage(int row) const;
    bool DeleteItem(int row);
    void DeleteAllItems();

    // The images of rows by image index, drawn large in the icon view and small elsewhere.
    void SetImages(const QList<QIcon>& images);

    // Selected and focused rows (one row at most has the focus).
    bool IsItemSelected(int row) const;
    // Selecting a row of a single-selection list takes the selection from the others.
    void SetItemSelected(int row, bool selected);
    bool IsItemFocused(int row) const;
    void SetItemFocused(int row, bool focused);
    int GetFocusedItem() const;
    // The selected rows, top to bottom.
    QList<int> GetSelectedRows() const;
    int GetSelectedCount() const;
    // Whole-list changes of the selection, each one step however many rows the list holds.
    // SelectAllItems selects every row (the last one alone in a single-selection list) and
    // focuses the last; InvertItemSelection selects exactly the rows that were not selected and
    // focuses the last of them (no row when the focused row lost its selection after it);
    // DeselectAllItems leaves no row selected and none focused.
    void SelectAllItems();
    void InvertItemSelection();
    void DeselectAllItems();
    // Selects the rows as SetItemSelected would one by one (others keep their state; in a
    // single-selection list the last row alone), then focuses the last and scrolls it into view.
    void SelectItems(const QList<int>& rows);
    // Scrolls the row into view.
    void EnsureVisible(int row);

    // A row's check box (kept also while no boxes are shown). SetItemCheck asks the events first
    // and returns false when they refuse.
    bool GetItemCheck(int row) const;
    bool SetItemCheck(int row, bool ticked);

    // The view of the current style and the two views, for layout, tests and screenshots.
    QAbstractItemView* ActiveView() const;
    QTreeView* ReportView() const { return m_reportView; }
    QListView* IconView() const { return m_iconView; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class ListModel;
    bool CheckChanging(int row, bool ticked);
    void CheckChanged(int row, bool ticked);
    void WatchView(QAbstractItemView* view);

    ListModel* m_model;
    QTreeView* m_reportView;
    QListView* m_iconView;
    QStackedLayout* m_stack;
    ListEvents* m_events = nullptr;
    int m_viewStyle = kReportView;
    unsigned m_extendedStyle = 0;
    bool m_singleSelection = false;
};

}  // namespace ui
