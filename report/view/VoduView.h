#pragma once
// CVoduView: one pane of a report window. It draws the report's grid cell by cell from the
// document's data block (column letters on top, row numbers on the left, rich cell texts with
// their style codes, merged blocks, border lines, the current cell with its caret), scrolls in
// whole cells, and takes the mouse and the keyboard: selection of a cell, of characters inside
// the current cell or of blocks (Ctrl adds blocks), dragging with auto-scroll every 100 ms,
// resizing rows and columns at their header boundaries, cursor keys and typing into the edited
// text layer. Every change goes through the document, and every change a user sees is one undo
// record there.
//
// A report window holds up to 2 × 2 panes (CVoduSplitter). Panes of one pane column share their
// first visible column (nLeftCol), panes of one pane row their first visible row (nTopRow); only
// the first pane column shows row numbers and only the first pane row column letters.
//
// Coordinates. Sizes are tenths of a millimetre in the data; on the screen a column is
// trunc(width × zoom × 0.379147 × 0.01) pixels, each column cut on its own. "View coordinates"
// start at the top-left corner of the whole grid (header strips included); a pane's scroll
// position is the origin of its first visible cell less the header strips. Running sums of the
// pixel sizes are kept (and checked against the data on every use), so that drawing and
// hit-testing never add sizes cell by cell.
//
// Commands. The view is the first command target of its window; other parts of the report
// module add their commands to every view without touching this class:
//
//   AddReportViewCommands([](CVoduView& view) {
//       view.Commands().On(43319, [&view] { ... }, [&view](CommandState& s) { ... });
//   });
//
// Caret positions and in-cell ranges count visible bytes (GBK: a Chinese character is 2);
// characters arrive whole from the keyboard and the input method.

#include <QBasicTimer>
#include <QFont>
#include <QFontMetrics>
#include <QHash>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QStaticText>
#include <QString>
#include <functional>
#include <vector>

#include "core/system/LogFont.h"
#include "platform/app/View.h"
#include "platform/print/PrintLoop.h"

class CVoduChildFrm;
class CVoduDoc;
class CVoduData;
class QComboBox;
class QMenu;
class QPainter;
class QPaintDevice;
class QScrollBar;
struct CIntPair;

class CVoduView;
// Adds command handlers to a report view; run for every view as it is made.
using ReportViewCommandInstaller = std::function<void(CVoduView&)>;
void AddReportViewCommands(ReportViewCommandInstaller installer);

class CVoduView : public platform::app::View, public platform::print::PrintJobHooks {
    Q_OBJECT

public:
    // Hit kinds of the mouse (nHitKind).
    enum HitKind {
        kHitNothing = 0,
        kHitHeader = 1,
        kHitBoundary = 2,
        kHitHiddenBoundary = 3,
        kHitCell = 10,
        kHitCurrentCell = 11
    };
    static constexpr double kScreenPxPerTenthMm = 0.379147;
    static constexpr int kContextMenuId = 305;
    // Context-menu commands whose state the view decides by position.

    explicit CVoduView(QWidget* parent = nullptr);
    ~CVoduView() override;

    CVoduDoc* GetDoc() const;
    CVoduChildFrm* GetFrame() const;

    // --- Framework -------------------------------------------------------------------------
    void OnInitialUpdate() override;
    // A command reads the keys held while it runs, as the grid's keys and clicks do.
    bool OnCommand(int id) override;
    void OnUpdate(platform::app::View* sender, int hint, QObject* hintObject) override;
    void OnDraw(QPainter& painter) override;

    // --- Layout --------------------------------------------------------------------------------
    // Screen scales of the document (0.379147 both ways).
    void MeasureScales();
    void UpdateScrollSizes();
    QPoint GetCellOrigin(int column, int row);
    QRect GetCellRect(int column, int row);
    // The client rectangle less the header strips, in view coordinates (client coordinates with
    // client set).
    QRect GetGridRect(bool client = false);
    QSize GetHeaderSize() const;
    int GetPaneIndex() const;
    // The pane's row and column in the frame's splitter (0, 0 when not split).
    int PaneRow() const;
    int PaneColumn() const;
    // The scroll position: the origin of (nLeftCol, nTopRow) less the header strips.
    QPoint ScrollPosition();
    QSize ClientSize() const;
    // Pixel width of a column and height of a row on the screen.
    int ColumnPixels(int column) const;
    int RowPixels(int row) const;

    // Pixels of columns col0 to col1 - 1 and rows row0 to row1 - 1, on the printer (the print
    // scale and the printer's pixels) or the screen; each size cut on its own, then added.
    QSize MeasureCells(int col0, int row0, int col1, int row1, bool print);
    // A cell's top-left corner: GetCellOrigin on the screen, the sizes above and left of it when
    // printing.
    QPoint GetCellPosition(int column, int row, bool print);

    // --- Drawing -------------------------------------------------------------------------------
    void DrawHeaders(QPainter& painter);
    void DrawCells(QPainter& painter);
    void RedrawCurrentCell(int column, int row, bool byPoint, int mode);
    void RedrawAllPanes(bool relayout);
    // Measures (no position) or draws a cell text; returns (width, height). With a stop width the
    // walk ends where the width would pass it, and `reached` takes the visible byte position.
    struct RichTextResult {
        int width = 0;
        int height = 0;
        int reached = 0;
        int lastColour = 0;
        LogFont lastFont;
    };
    RichTextResult DrawRichText(QPainter* painter, int column, int row, const QPoint* pos,
                                const QRect& clip, const QString& text, int gap = 0,
                                int fromChar = 0, int toChar = -1, int stop = -1);

    // --- Scrolling -----------------------------------------------------------------------------
    // Scroll codes as a scroll bar sends them.
    enum ScrollCode {
        kLineUp,
        kLineDown,
        kPageUp,
        kPageDown,
        kThumbTrack,
        kThumbPosition,
        kTop,
        kBottom
    };
    void OnHScroll(int code, int pos);
    void OnVScroll(int code, int pos);
    void ScrollColumnsSynced(int code, int pos);
    void ScrollRowsSynced(int code, int pos);
    // Scrolls so that the cell's top-left corner (the current cell's for -1) is in the grid
    // area; otherwise redraws all panes when asked.
    void EnsureCellVisible(int column = -1, int row = -1, bool redraw = true);
    void SetFirstCell(int leftCol, int topRow);

    // --- Mouse and keys --------------------------------------------------------------------------
    int HitTestCell(QPoint point, QPoint& cell, QRect& rect);
    int HitTestHeaders(QPoint point, QPoint& cell, int& linePos);
    void ClickSelect(QPoint point);
    void DragSelect(QPoint point);
    void ResizeTrack(QPoint point, int phase);
    void DrawResizeLine(QPoint point, int phase);
    void ApplyResize();
    void PrepareKeyMove(int key);
    void MoveVertical(int key);
    void MoveHorizontal(int key);
    void MovePage(int key);
    void MoveHomeEnd(int key);
    bool CaretLeft();
    bool CaretRight();
    int StepRow(int key, int row) const;
    int StepColumn(int key, int column) const;
    int PageRows(int key, int row);
    void DeleteKey(int key);
    // Removes an in-cell range or empties the selected block's layer, as one undo record.
    void DeleteSelection();
    // Types whole characters at the caret (the keyboard's and the input method's road).
    void OnChar(const QString& characters);
    // Applies a style change to the selection (the font commands' road).
    void ApplyStyle(const LogFont& style, int colour, const QString& codes);

    // --- Clipboard and undo (report/clipboard) ---------------------------------------------
    // Copy puts the plain texts on the clipboard and the styled ones in the report data type's
    // buffer; true when something reached the clipboard.
    bool OnCopy();
    void OnCut();
    void OnPaste();
    void OnUndo();
    void OnRedo();
    // Carries out the last record of the undo (true) or redo stack, pushing its reverse onto the
    // other.
    void ReplayRecord(bool undo);
    void AddClipboardCommands();

    // --- Format commands (report/format) ----------------------------------------------------
    void AddFormatCommands();
    // The format toolbar's combos carry their choices to the window's active pane.
    void ConnectFormatCombos();
    // Brings the format toolbar, its marks and the cell-position pane up to date.
    void RefreshFormatBar();
    void SetStatusText(int pane, const QString& text);
    void ShowCellPosition();
    // Pane 0 shows the size the dragged line would give its row or column; mode 2 empties it.
    void ShowResizeInfo(int mode);
    // -1 the lines dialog, 0 to 8 a border preset.
    void ApplyBorders(int preset);
    // -1 the alignment dialog, 0 to 7 horizontal, 10 to 14 vertical (code − 10).
    void SetAlignment(int code);
    // Bold (0), italic (1) or underline (2) on for a mixed selection, off for one all on.
    void ToggleFontStyle(int which);
    void OnFontDialog();
    void OnInsertDeleteRowsColumns(bool insert);
    void OnRowColumnSizes();
    void OnNumberFormat();
    // A confirmed choice of the zoom (0), font (1) or size (2) combo.
    void OnComboChoice(int combo, int index);

    // The context menu (resource 305), its items' states set as it is shown; null without rows
    // or columns.
    QMenu* BuildContextMenu();
    void UpdateContextMenu(QMenu* menu);

    // --- Format toolbar --------------------------------------------------------------------------
    void FillFormatBar();
    int FillSizeAndZoomCombos();
    QComboBox* GetFontCombo() const;
    QComboBox* GetSizeCombo() const;
    QComboBox* GetZoomCombo() const;
    // The font families offered to the font combo; tests replace it.
    static std::function<QStringList()>& FontFamilySource();

    // --- Caret -----------------------------------------------------------------------------------
    bool HasCaret() const { return m_caretCreated; }
    // In view coordinates; (-100, -100) when outside the cell or the grid area.
    QPoint CaretPosition() const { return m_caretPos; }
    QSize CaretSize() const { return m_caretSize; }

    // What a test sees of a drawing: each run of text and each line drawn.
    struct DrawnRun {
        QString text;
        int weight = 0;
        int height = 0;
        bool italic = false;
        QRect rect;
    };
    struct DrawnLine {
        QPoint from;
        QPoint to;
        int width = 0;
        int style = 0;
    };
    struct DrawTrace {
        std::vector<DrawnRun> runs;
        std::vector<DrawnLine> lines;
    };
    void SetDrawTrace(DrawTrace* trace) { m_trace = trace; }

    // --- Printing (report/printing) ---------------------------------------------------------
    bool OnPreparePrinting(platform::print::PrintInfo& info) override;
    void OnBeginPrinting(platform::print::PrinterDC& dc, platform::print::PrintInfo& info) override;
    void OnPrint(platform::print::PrinterDC& dc, platform::print::PrintInfo& info) override;
    void OnEndPrinting(platform::print::PrinterDC& dc, platform::print::PrintInfo& info) override;
    // Page setup (dialog 831), print and print preview; the report toolbar hides while the
    // preview shows.
    void OnPageSetup();
    void OnFilePrint(int commandId);
    void OnFilePrintPreview();
    // Printer scales of the device (pixels per 0.1 mm), into the document and the view.
    void MeasurePrinterScales(const platform::print::PrinterDC& dc);
    // The printable rectangle in printer pixels; false when the paper leaves no room.
    bool GetPrintArea(QRect& rect);
    QRect GetDrawArea(bool print);
    // Draws the cells of a block on the printer at their print positions; the edges close the
    // block with its right and bottom lines.
    void DrawCellBlock(int col0, int row0, int col1, int row1, QPainter& painter, bool rightEdge,
                       bool bottomEdge);

    // --- State -----------------------------------------------------------------------------------
    QPoint ptSavedCaret{-100, -100};
    int nLeftCol = 0;
    int nTopRow = 0;
    QString sPendingChars;
    QPoint ptHitCell;
    QPoint ptDragLine;
    int nGrabOffset = 0;
    QPoint ptLastMouse;
    int nTimerId = 0;
    int bCaptured = 0;
    int nHitKind = 0;
    int bComboChoicePending = 0;
    // The page being printed and the page count (shown for 0x14 and 0x15); 0 on the screen.
    int nPrintPage = 0;
    int nPrintPageCount = 0;

signals:
    // The current cell or the selection changed where the format toolbar follows it.
    void selectionFormatChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool focusNextPrevChild(bool) override { return false; }

private:
    friend class CVoduSplitter;

    // Running sums of the pixel sizes: origin[i] is the sum of sizes 0 to i − 1.
    struct Extents {
        QList<int32_t> sizes;
        int zoom = 0;
        double scale = 0;
        std::vector<int> origin;
        std::vector<int> pixels;
        void Update(const QList<int32_t>& tenths, int count, int zoomPercent, double perTenth);
        int Origin(int index) const;
    };
    const Extents& Columns() const;
    const Extents& Rows() const;
    // The device the drawing goes to, and its facts.
    struct Surface {
        QPainter* painter = nullptr;
        bool printing = false;
        int lineScale = 1;
        // The rectangle cells are clipped to (the grid area on the screen).
        QRect area;
        int lastColumn = -1;
        int lastRow = -1;
    };
    void DrawHeaderCell(QPainter& painter, const QRect& rect, const QString& text, bool selected);
    void DrawCellContent(Surface& s, int column, int row, const QRect& rect, const QString& text);
    void DrawMergedCell(Surface& s, int column, int row, const QRect& rect, const QString& text);
    void DrawCellText(Surface& s, int column, int row, const QRect& textRect, const QRect& clip,
                      const QString& text, CIntPair align, int background);
    void DrawCellLines(Surface& s, int column, int row, const QRect& rect);
    void DrawLine(Surface& s, QPoint from, QPoint to, int style, int colour, bool selected);
    void DrawOrdinaryCell(Surface& s, int column, int row);
    void DrawCurrentCell(QPainter& painter);
    QRect CellRectOn(const Surface& s, int column, int row);
    void PlaceCaret(bool byPoint, int clickX);
    void UpdateCaret();
    // Fonts and their metrics, made once per face, height, style and device.
    struct CachedFont {
        QFont font;
        QFontMetrics metrics;
        int serial = 0;
    };
    struct FontKey {
        QString face;
        int height = 0;
        int weight = 0;
        int flags = 0;
        const QPaintDevice* device = nullptr;
        bool operator==(const FontKey&) const = default;
    };
    friend size_t qHash(const FontKey& key, size_t seed) {
        return qHashMulti(seed, key.face, key.height, key.weight, key.flags, quintptr(key.device));
    }
    const CachedFont& FontFor(const LogFont& font, int pixelHeight, const QPaintDevice* device);
    // The advance of a text in a cached font, measured once: repaints while scrolling draw
    // mostly the same texts again.
    int Advance(const CachedFont& font, const QString& text);
    const QStaticText& StaticText(const CachedFont& font, const QString& text);
    void ClearFonts();
    int ScaledHeight(int height) const;
    std::vector<CVoduView*> Panes() const;
    std::vector<CVoduView*> PanesOfColumn() const;
    std::vector<CVoduView*> PanesOfRow() const;
    QScrollBar* HorizontalBar() const { return m_hbar; }
    QScrollBar* VerticalBar() const { return m_vbar; }
    void SyncScrollBars();
    bool IsShift() const;
    bool IsCtrl() const;
    int ReadOnly() const;
    bool HasTable() const;
    void RunKey(int key);
    void StartCapture();
    void EndCapture();
    void SetSelectionEnd(int column, int row);
    void ApplyScroll(bool horizontal, int newFirst);
    void AddPrintCommands();
    // Prints the column bands by the row bands of one strip or page, each block placed at its
    // band's origin. A band is (first, end); the body band is the middle one.
    struct Band {
        int first = 0;
        int end = 0;
    };
    void PrintBands(QPainter& painter, const Band columns[3], const Band rows[3], QPoint origin);

    // The run of typing in a cell as it was typed and as the cell keeps it (a number in place
    // of its full-width forms): typing on goes on from the typed text, so that "２００７" and
    // then "年" stays "２００７年" as typed where "２００７" alone was kept as 2007.
    struct TypedRun {
        int column = -1;
        int row = -1;
        int layer = -1;
        QString typed;
        int typedCaret = 0;
        QString kept;
        int keptCaret = 0;
    };
    TypedRun m_typedRun;

    mutable platform::app::Document* m_castFrom = nullptr;
    mutable CVoduDoc* m_doc = nullptr;
    QScrollBar* m_hbar = nullptr;
    QScrollBar* m_vbar = nullptr;
    mutable Extents m_columns;
    mutable Extents m_rows;
    Extents m_printColumns;
    Extents m_printRows;
    QBasicTimer m_timer;
    bool m_caretCreated = false;
    QPoint m_caretPos{-100, -100};
    QSize m_caretSize;
    bool m_dragLineShown = false;
    // The resize being tracked: the hit kind and cell at the press, shared with the panes of
    // the same strip.
    int m_resizeKind = 0;
    QPoint m_resizeCell;
    Qt::KeyboardModifiers m_modifiers;
    bool m_dragFromHeader = false;
    bool m_printing = false;
    double m_printScaleX = 0;
    double m_printScaleY = 0;
    int m_printLineScale = 1;
    int m_printOffsetX = 0;
    int m_printOffsetY = 0;
    const QPaintDevice* m_printDevice = nullptr;
    DrawTrace* m_trace = nullptr;
    QHash<FontKey, CachedFont> m_fonts;
    QHash<QPair<int, QString>, int> m_advances;
    QHash<QPair<int, QString>, QStaticText> m_staticTexts;
    int m_fontSerial = 0;
};
