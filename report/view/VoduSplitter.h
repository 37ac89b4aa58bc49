#pragma once
// CVoduSplitter: the report window's panes, at most 2 rows by 2 columns, each a CVoduView of the
// same document. Dragging the split box at the top of the window (or at its left) splits it
// where the mouse is released; dragging a split bar moves it, and dragging it to the window's
// edge removes the split. A new pane takes the first visible column of its pane column and the
// first visible row of its pane row.
//
//   splitter->SplitRow(200);       // two pane rows, the first 200 pixels high
//   splitter->Pane(1, 0)->nTopRow  // the lower pane's first visible row

#include <QWidget>
#include <functional>
#include <vector>

class CVoduView;

class CVoduSplitter : public QWidget {
    Q_OBJECT

public:
    // Makes a pane and attaches it to the document; null when it cannot.
    using PaneFactory = std::function<CVoduView*()>;
    static constexpr int kBarWidth = 6;
    static constexpr int kBoxSize = 6;
    static constexpr int kMinPane = 12;

    explicit CVoduSplitter(PaneFactory makePane, QWidget* parent = nullptr);
    ~CVoduSplitter() override;

    // The first pane; false when it cannot be made.
    bool CreateFirstPane();

    int RowCount() const { return m_splitY > 0 ? 2 : 1; }
    int ColumnCount() const { return m_splitX > 0 ? 2 : 1; }
    CVoduView* Pane(int row, int column) const;
    std::vector<CVoduView*> AllPanes() const;
    int PaneRowOf(const CVoduView* view) const;
    int PaneColumnOf(const CVoduView* view) const;

    // Splits at the position (pixels from the top or left); false when already split or the
    // position leaves no room for two panes.
    bool SplitRow(int y);
    bool SplitColumn(int x);
    // Removes the second pane row or column.
    void RemoveRowSplit();
    void RemoveColumnSplit();

    // The pane that last had the focus; F6 and Shift+F6 move it along the panes.
    CVoduView* ActivePane() const;
    void SetActivePane(CVoduView* view);
    void ActivateNextPane(bool previous);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    enum class Drag { None, RowBox, ColumnBox, RowBar, ColumnBar };
    void Layout();
    QRect RowBoxRect() const;
    QRect ColumnBoxRect() const;
    CVoduView* MakePane(int row, int column);
    Drag HitTest(QPoint point) const;
    void FinishDrag(QPoint point);

    PaneFactory m_makePane;
    CVoduView* m_panes[2][2] = {};
    int m_splitX = 0;
    int m_splitY = 0;
    CVoduView* m_active = nullptr;
    Drag m_drag = Drag::None;
    QPoint m_dragPos;
    QWidget* m_rowBox = nullptr;
    QWidget* m_columnBox = nullptr;
};
