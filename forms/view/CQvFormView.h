#pragma once
// CQvFormView: the grid engine beneath every module view. It draws a form page cut into six
// regions ("TOPIC", "HEAD", "FORMHEAD", "TEXT", "FORMFOOT", "FOOT"), lays it out on the screen
// and on printer pages, scrolls the body rows (the vertical position counts body rows; every
// other region keeps its pixel place), edits cell texts in place with its own caret, copies and
// pastes blocks of cells and undoes single-cell edits. It knows nothing of the data: cell texts,
// editability and module drawing come through the overridable operations.
//
//   class CMyView : public CQvFormView {
//       void SetupLayout() override { ResetLayout(20, 1, 1, 0, 0); SetColumnWidths({10, 12}); }
//       void GetCellText(...) override;   // the data
//       void DrawNote(FormDC& dc, int row, int column, const QString& region) override;
//   };
//
// Caret offsets count GBK bytes: a Chinese character is 2, as the typed-input check counts.
// Block deletions and block pastes are not undone; they empty both undo lists, so that a later
// undo never writes an old text into a row that has moved.

#include <QString>
#include <QStringList>
#include <vector>

#include "forms/document/FormEditState.h"
#include "platform/app/View.h"
#include "platform/print/PrintLoop.h"
#include "ui/print/CPrintStyle.h"

class QPainter;
class QPaintDevice;
class QScrollBar;
class CDataFileSession;

namespace platform::db {
class Database;
}

// What one drawing goes to: the screen or a printed page, with its first body row.
struct FormDC {
    QPainter* painter = nullptr;
    bool printing = false;
    int firstRow = 0;
};

// One recorded state of one cell, for undo and redo.
struct CellEditRecord {
    int caret = 0;
    int row = 0;
    int column = 0;
    QString region;
    QString text;
    bool operator==(const CellEditRecord&) const = default;
};

class CQvFormView : public platform::app::View,
                    public platform::print::PrintJobHooks,
                    public CFormEditState {
    Q_OBJECT

public:
    // Commands the engine handles.
    // The log operation of a page setup.
    static constexpr int kPageSetupLogCode = 16;

    struct NoteCell {
        int position = 0;  // thousandths of the usable width
        int width = 0;     // characters
    };

    explicit CQvFormView(QWidget* parent = nullptr);
    ~CQvFormView() override;

    // --- Overridable operations, in their order ---
    virtual void SetupLayout();
    virtual void InsertRows(int /*count*/) {}
    virtual void DrawLowerParts(FormDC& /*dc*/) {}
    virtual void DrawNote(FormDC& /*dc*/, int /*row*/, int /*column*/, const QString& /*region*/) {}
    virtual void GetCellText(int row, int column, const QString& region, QString& text,
                             QString& type, int& editWidth, int& decimals, int forEditing);
    virtual void SetCellText(int /*row*/, int /*column*/, const QString& /*region*/,
                             const QString& /*text*/) {}
    virtual bool CanEditCell(int /*row*/, int /*column*/, const QString& /*region*/) {
        return true;
    }
    virtual void OnCellEdited(const QString& /*text*/, int /*row*/, int /*column*/,
                              const QString& /*region*/) {}
    virtual void MoveRows(int /*from*/, int /*to*/, int /*count*/) {}
    // Gives row `to` the content of row `from` while a deletion closes the gap above it: here its
    // cells one by one, each as if edited.
    virtual void MoveRowUp(int from, int to);
    virtual void OnEnterCell(int /*row*/, int /*column*/, const QString& /*region*/) {}
    virtual void OnLeaveCell(int /*row*/, int /*column*/, const QString& /*region*/) {}
    virtual int GetLinesPerPage(bool printing);
    virtual int GetColumnX(int column, bool printing, const QString& region, int row = 0,
                           bool cellFlag = true);
    virtual int GetColumnLineX(int column, bool printing, const QString& region, int row = 0);
    virtual int GetRowY(int row, const FormDC& dc, const QString& region);
    virtual void DrawTextRows(FormDC& dc);
    virtual void DrawGrid(FormDC& dc);
    virtual void DrawCellText(int row, FormDC& dc, const QString& text, const QString& align,
                              const QString& region);
    virtual void InitViewSettings();
    virtual void ReleaseLayout();
    virtual void AppendRowAfterInput();
    virtual bool IsEditingAllowed() { return true; }
    virtual void OnBeforePrinting() {}
    // Draws one screen or printed page in the order of its parts; upper layers reorder them.
    virtual void DrawPage(FormDC& dc);

    // --- Layout ---
    void ResetLayout(int textRows, int formHeadRows, int formFootRows, int headRows, int footRows);
    void ClearLayout();
    bool SetNoteCells(const QString& region, int row, const std::vector<NoteCell>& cells);
    void SetColumnWidths(const std::vector<int>& widths);
    void SyncColumnWidths();
    void UpdateScrollSizes(bool repaint);
    void GetMargins(bool printing, int& left, int& top, int& right, int& bottom) const;
    QFont GetRegionFont(const QString& region, bool printing);
    int GetRegionTextColor(const QString& region) const;
    int GetTextWidth(const QString& text, const QString& region, bool printing);
    int GetTableWidth(bool printing);
    int GetCellWidth(int column, bool printing, const QString& region, int row = 0);
    QSize GetPageSize(bool printing);
    int GetPageCount(bool printing);
    int GetLineSpacing(bool printing) const;
    int GetFixedHeight(bool printing);
    int GetRowLineY(int row, const FormDC& dc, const QString& region);
    int GetFirstVisibleRow(const FormDC& dc) const { return dc.firstRow; }
    QRect GetCellRect(int row, int column, const QString& region, const FormDC& dc);
    void DrawCellFrame(int row, int column, const QString& region, FormDC& dc, bool on);
    int GetCellCount(int row, const QString& region) const;
    int GetMaxCellCount(const QString& region) const;
    // Font height in pixels of the region's font (screen or printer).
    int GetFontHeight(const QString& region, bool printing) const;

    // --- Input ---
    void SetCurrentCell(int row, int column, int caret, const QString& region, int x = -1,
                        int y = -1, bool collapse = true);
    void ReloadCurrentCell();
    void ScrollToCurrentCell();
    void HitTest(QPoint point, int& row, int& column, QString& region);
    bool SelectByHeader(int row, int column, const QString& key);
    void RecordEdit(const CellEditRecord& before);
    void ReplayEdit(bool undo);
    // Typing of one whole character.
    void TypeCharacter(QChar ch);
    // Typed or committed text once it passed the entry check: in whole, or refused whole with the
    // note of what the cell takes.
    void TypeText(const QString& typed);

    // --- Commands ---
    void OnEditDelete();
    bool OnEditCopy();
    void OnEditCut();
    void OnEditPaste();
    void OnCalculator();
    void OnPageSetup();
    void OnFilePrint(int commandId);
    // The first body row shown (the vertical scroll position).
    int GetScrollRow() const { return m_scrollRow; }
    void SetScrollRow(int row);
    int GetScrollX() const { return m_scrollX; }

    // --- Printing ---
    bool OnPreparePrinting(platform::print::PrintInfo& info) override;
    void OnPrepareDC(platform::print::PrinterDC& dc, platform::print::PrintInfo& info) override;
    void OnPrint(platform::print::PrinterDC& dc, platform::print::PrintInfo& info) override;
    void OnEndPrinting(platform::print::PrinterDC& dc, platform::print::PrintInfo& info) override;

    void OnDraw(QPainter& painter) override;
    void OnInitialUpdate() override;

    bool IsEdited() const override { return m_bEdited; }
    void SetEdited(bool on) override { m_bEdited = on; }

    // --- State, as the upper layers and tests reach it ---
    struct CellPos {
        int caret = 0;
        int row = 0;
        int column = 0;
        QString region = QStringLiteral("TEXT");
        bool SameCell(const CellPos& o) const {
            return row == o.row && column == o.column && region == o.region;
        }
    };
    CellPos m_current;
    CellPos m_anchor;
    std::vector<CellEditRecord> m_undoList;
    std::vector<CellEditRecord> m_redoList;
    platform::db::Database* m_pDatabase = nullptr;
    CDataFileSession* m_pSession = nullptr;
    int m_nProductNo = 0;
    bool m_bEditing = false;
    bool m_bEdited = false;
    bool m_bExtend = false;
    QString m_editType;
    int m_editWidth = 0;
    int m_editDecimals = 0;
    int m_mouseState = 0;
    int m_editRow = 0;
    int m_editColumn = 0;
    QString m_editRegion;
    QString m_editText;
    int m_nPrintStyleNo = 0;
    double m_scaleX = 0.7085;
    double m_scaleY = 0.7085;
    double m_screenScale = 0.2;
    double m_fontScale = 1.8;
    bool m_bHeadLine = true;
    int m_margins[4] = {10, 10, 10, 20};
    int m_headRows = 0;
    int m_formHeadRows = 0;
    int m_textRows = 1;
    int m_formFootRows = 0;
    int m_footRows = 0;
    int m_columns = 0;
    std::vector<int> m_widths;
    std::vector<std::vector<NoteCell>> m_headCells;
    std::vector<std::vector<NoteCell>> m_footCells;
    CPrintStyle m_style;
    bool m_bHasFocus = false;
    bool m_shiftDown = false;
    // The unprintable offsets of the printer in tenths of a millimetre, from print preparation.
    int m_printOffsetX = 0;
    int m_printOffsetY = 0;

    // The input filter ValidateTypedInput checks a cell of this value type against.
    static QString EditFilter(const QString& type);
    // The two limits ValidateTypedInput takes for a cell's edit width and most decimals.
    static void TypedInputLimits(const QString& type, int editWidth, int decimals, int& first,
                                 int& second);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
    bool focusNextPrevChild(bool) override { return false; }
    void showEvent(QShowEvent* event) override;
    // The current cell in its edit form, and the inverted selection block (screen only).
    void PaintCurrentCell(FormDC& dc);
    void InvertBlock(FormDC& dc);
    // An entry the cell of that value type, edit width and decimals refused: the note of what
    // the cell takes shows under it (ui/input/RefusalNote.h), and a number cell beeps besides.
    void ShowRefusal(const CellPos& cell, const QString& type, int editWidth, int decimals);
    // Where a change of many cells shows that some refused it: at the first number cell that
    // did, or else at the first cell.
    struct RefusedCell {
        bool seen = false;
        bool number = false;
        CellPos cell;
        QString type;
        int width = 0;
        int decimals = 0;
        void Note(const CellPos& at, const QString& cellType, int editWidth, int cellDecimals);
    };
    bool HasSelection() const;
    int PrintLineWidth() const { return m_printLineWidth; }

private:
    struct FontSet {
        bool valid = false;
        QFont fonts[4];
        int tWidth[4] = {};
    };
    static int RegionFontIndex(const QString& region);
    void InvalidateFonts();
    FontSet& Fonts(bool printing);
    int TWidth(const QString& region, bool printing);
    int ClientWidth() const;
    int ClientHeight() const;
    FormDC ScreenDC(QPainter* painter) const;
    bool IsCellVisible(const CellPos& cell) const;
    QString CellText(int row, int column, const QString& region);
    int CaretFromX(const QString& text, int start, int x, const QString& region);
    void DeleteChar(bool before);
    void DeleteBlock(int top, int left, int bottom, int right);
    void PasteBlock(const QList<QStringList>& block, int rows, int columns);
    void RepaintBody();
    void MoveUpDown(bool down);
    void MoveInRow(int delta);
    void EndEdgeDrag(QPoint point);
    void InsertText(const QString& insertion);
    // The text in place of the cell's selection, or at its caret.
    void TypeInsertion(const QString& typed);
    // Whether the cell being edited takes the insertion at the byte `caret` of `text`.
    bool EditTakes(const QString& text, int caret, const QString& insertion) const;
    bool TakesInPlaceOfItsOne(const QString& text, const QString& insertion) const;

    int m_scrollRow = 0;
    int m_scrollX = 0;
    QScrollBar* m_vbar;
    QScrollBar* m_hbar;
    FontSet m_screenFonts;
    FontSet m_printFonts;
    const QPaintDevice* m_printDevice = nullptr;
    int m_printLineWidth = 1;
    // Characters hidden left of the current cell's text so that the caret stays inside it.
    int m_hiddenChars = 0;
    // Edge drag.
    int m_dragRow = 0;
    int m_dragColumn = 0;
    QPoint m_dragStart;
    QPoint m_dragLast;
    QString m_dragKey;
};
