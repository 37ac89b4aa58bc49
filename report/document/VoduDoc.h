#pragma once
// CVoduDoc: the report document. It holds the report's content (CVoduData) and the layer being
// edited, and changes the content only through its operations, so that every change a user sees
// can be undone. The cell style codes are in report/styles/StyleCodes.cpp; the selection, format
// and undo operations in VoduDocRange.cpp and VoduDocUndo.cpp; rows and columns in
// VoduDocRows.cpp.
//
// Style codes stand inline in a cell's layer text: ESC (0x1B) and a letter (A/B italic on/off,
// C/D underline, E/F strike-out, G/H weight 700/400, I a spread-unit mark never stored), or ESC,
// "O", "P" or "Q", a value and FS (0x1C): face name, height, colour. Positions inside a cell
// (caret, selection) count visible bytes: the text without its codes, a character of U+0080 and
// above counting two (its GBK bytes) and never split. A "raw offset" is an index into the
// QString holding the codes.
//
// ESC followed by anything above "I" other than O, P or Q (or an O, P or Q code without its FS)
// is a lone ESC without effect, the character after it visible text: the same reading as
// CFileTools::StripEscapeCodes, so that the view, the fetch functions and these operations
// agree on every visible position.

#include <QStringList>
#include <array>

#include "core/system/LogFont.h"
#include "platform/app/Document.h"
#include "report/catalog/ReportIdInfo.h"
#include "report/document/ReportUndoRecord.h"
#include "report/model/VoduData.h"

class CVoduDoc : public platform::app::Document {
    Q_OBJECT

public:
    static constexpr char16_t kEsc = 0x1B;
    static constexpr char16_t kFs = 0x1C;
    // The colour of text without a Q code: the window-text colour.
    static constexpr int kDefaultColour = 0x000000;

    CVoduDoc();

    CVoduData& GetData() { return m_data; }
    const CVoduData& GetData() const { return m_data; }
    // The layer that the view edits: 0 mother text, 1 fetch formula, 2 audit formula, 3
    // sub-table text.
    int GetEditLayer() const { return m_nEditLayer; }
    void SetEditLayer(int layer) { m_nEditLayer = layer; }

    // --- Style codes ------------------------------------------------------------------------

    // The default style: "宋体", height 16, weight 400, character set 134.
    static LogFont DefaultStyle();
    // Visible bytes of a text.
    static int VisibleLength(const QString& text);

    // Raw offset of a visible position: leading codes first, then visible characters up to the
    // count (which grows by one to complete a double-byte character, or shrinks at the end of
    // the text); the text becomes the visible characters taken. Count 0 gives the length of the
    // leading codes.
    static int GetRawOffset(QString& text, int& count);
    // The style in force at a visible position (position 0: the first character's; position p:
    // the character ending at byte p), from the given start style or the default.
    static void ParseStyleCodes(const QString& text, int position, LogFont& style, int& colour,
                                const LogFont* startStyle = nullptr,
                                const int* startColour = nullptr);
    // The codes that turn one style into another, in the order Q, P, O, A/B, C/D, E/F, G/H.
    static QString BuildStyleCodes(const LogFont& oldStyle, int oldColour, const LogFont& newStyle,
                                   int newColour);
    // A change template (codes with O, P and Q as two characters only) filled with the values.
    static QString FillStyleTemplate(const LogFont& style, int colour, const QString& changes);
    // 1 when the template holds the code's head or, for A to H, its partner's.
    static int IsCodeOverridden(const QString& head, const QString& changes);
    // The text without the codes the template overrides.
    static QString RemoveOverriddenCodes(const QString& text, const QString& changes);
    // The equivalent text with the fewest codes; a text of codes alone keeps their shortest form.
    static QString NormalizeStyleCodes(const QString& text);
    // The text with the change applied to the visible range between start and end.
    static QString ApplyStyleToText(const QString& text, int start, int end, const LogFont& style,
                                    int colour, const QString& changes);
    // Inserts at the caret (the inserted text takes the style of the character before) and moves
    // the caret past it.
    static void InsertText(QString& text, const QString& inserted, int& caret);
    // Deletes whole characters after the caret (count > 0) or before it (count < 0) until at least
    // |count| visible bytes are gone, then normalises the text.
    static void DeleteChars(QString& text, int& caret, int count);
    // Removes a visible range and returns its characters without codes; the text after the range
    // keeps its style.
    static QString CutTextRange(QString& text, int start, int end);
    // The code heads (ESC and letter) in effect within the range, added to the list once each;
    // style and colour receive the style at the range's start.
    static void CollectRangeCodes(const QString& text, int start, int end, LogFont& style,
                                  int& colour, QStringList& heads);
    static void AddCodeHeads(QStringList& heads, const QString& codes);
    // The text prepared for spread alignment: blanks dropped, ESC "I" between units (a run of
    // single-byte characters, or one double-byte character); returns the marks inserted.
    static int MarkSpreadUnits(QString& marked, const QString& text);

    // The style at the caret (or the selection's start) in the edited layer, and the code heads
    // found in the selection.
    void GetSelectionStyle(LogFont& style, int& colour, QStringList& heads) const;
    // Applies a change to every cell of a block selection (1) or to the selected range of the
    // current cell (0), in the edited layer.
    int ApplyStyleToSelection(const LogFont& style, int colour, const QString& changes);

    // --- Selection -------------------------------------------------------------------------
    // The blocks a selection operation visits, in order: every rectangle of extraSelRects, then
    // the main block (mode 2: between the two corners, normalised; otherwise the current cell).

    QList<CIntRect> SelectionBlocks() const;
    // 1 when a block is selected (mode 2) and a selection block hits the cell; column -1 asks for
    // a whole row, row -1 for a whole column, both for the whole table.
    int IsCellSelected(int column, int row) const;
    int HitTestBlock(const CIntRect& rect, int column, int row) const;
    // A click on a cell: without Shift or Ctrl the extra rectangles go (1 when there were any);
    // Ctrl alone keeps the current block as an extra rectangle and starts a new one at the cell.
    int OnSelectClick(int column, int row, bool shift, bool ctrl);
    // Limits the block corners to the report.
    void ClampBlock();

    // --- Alignment and merging ---------------------------------------------------------------
    // Horizontal modes 0-3 and vertical 0-3 align; 4 or more span the block in cellMergeFrom and
    // cellMergeTo.

    void GetAlignmentState(CIntPair& pair, int& sameH, int& sameV, int& severalRects);
    // 1 when something changed; a spanning mode over several rectangles is refused with 0.
    int SetAlignment(int horizontal, int vertical, bool applyH, bool applyV);
    void UnmergeCellBlock(int column, int row, bool applyH, bool applyV);
    void UnmergeInRect(const CIntRect& rect, bool applyH, bool applyV);
    void SetAlignmentInRect(int horizontal, int vertical, const CIntRect& rect, bool applyH,
                            bool applyV);

    // --- Lines and backgrounds ---------------------------------------------------------------
    // Edges in the order left, top, right, bottom.
    struct LinesState {
        std::array<int32_t, 4> styles{};
        std::array<int32_t, 4> colours{};
        std::array<int, 4> sameStyle{};
        std::array<int, 4> sameColour{};
        int32_t innerStyle = 1;
        int32_t innerColour = CVoduContent::kGridGrey;
        int sameInnerStyle = 0;
        int sameInnerColour = 0;
        int32_t background = 0;
        int sameBackground = 0;
    };
    struct LinesChange {
        std::array<int32_t, 4> styles{};
        std::array<bool, 4> applyStyle{};
        std::array<int32_t, 4> colours{};
        std::array<bool, 4> applyColour{};
        int32_t innerStyle = 1;
        int32_t innerColour = CVoduContent::kGridGrey;
        bool applyInnerStyle = false;
        bool applyInnerColour = false;
        int32_t background = 0;
        bool applyBackground = false;
    };
    // 0 for an empty report or several rectangles; else 1 with the block's (or current cell's)
    // lines and background and whether each agrees all along.
    int GetLinesState(LinesState& state) const;
    void SetLines(const LinesChange& change);

    // --- Number formats ----------------------------------------------------------------------
    void GetNumberFormatState(CIntPair& pair, int& same) const;
    // The kind-6 text of the replaced values; empty when not applied.
    QString SetNumberFormat(int minimum, int maximum, bool apply);
    QString ApplyNumberFormatText(const QString& text);

    // --- Sizes -------------------------------------------------------------------------------
    void GetSizesState(CIntRect& rect, int& width, int& height, int& sameWidth,
                       int& sameHeight) const;
    void SetSizes(const CIntRect& rect, int width, int height, bool applyWidth, bool applyHeight);
    // Pixels at the report's zoom to tenths of a millimetre, cut towards zero.
    void SetColumnWidthFromPixels(int column, int pixels);
    void SetRowHeightFromPixels(int row, int pixels);
    // A dragged boundary sizes every selected row (column -1) or column alike.
    void ResizeSelectedLines(int column, int row, int pixels);

    // The numbers of the selection joined by "+", for the calculator; empty without a caret or
    // block.
    QString GetSelectionSumText() const;

    // --- Undo records ------------------------------------------------------------------------
    static constexpr int kMaxUndo = 20;

    void PushUndo(ReportUndoRecord record, bool takeCurrentCell, bool toUndo, bool emptyRedo);
    int PopUndo(ReportUndoRecord& record, bool fromUndo);
    void CloseTypingRecord();
    void PushSelectionTextUndo();
    int BuildSizesUndo(const QList<int32_t>& oldWidths, const QList<int32_t>& oldHeights,
                       ReportUndoRecord& record) const;
    int BuildFormatsUndo(const QList<CIntPair>& oldAlign, const QList<CIntPair>& oldFrom,
                         const QList<CIntPair>& oldTo, ReportUndoRecord& record) const;
    int BuildLinesUndo(const QList<CIntPair>& oldStyles, const QList<CIntPair>& oldColours,
                       const QList<int32_t>& oldBackgrounds, ReportUndoRecord& record) const;
    void ApplySizesUndo(const ReportUndoRecord& record);
    void ApplyFormatsUndo(const ReportUndoRecord& record);
    void ApplyLinesUndo(const ReportUndoRecord& record);
    // 1 while a change counter is not zero.
    int HasCountedChanges() const;

    // --- Rows and columns --------------------------------------------------------------------
    // Nothing records undo here: the command takes a snapshot first.

    // New rows before start (appended for a start outside the report) copy the formats of the
    // reference row (start, or the last row when appending); blocks reaching it grow.
    void InsertRows(int start, int count);
    void InsertColumns(int start, int count);
    // Refused (nothing changes) for a negative count or start, nothing to delete, or a range
    // past the report's end.
    void DeleteRowsColumns(int startColumn, int startRow, int columnCount, int rowCount);

    // The report's state of editing and saving, used by the view, the commands and the saves.
    QList<ReportUndoRecord> undoStack;
    QList<ReportUndoRecord> redoStack;
    QList<CVoduData> undoSnapshots;
    QList<CVoduData> redoSnapshots;
    std::array<int32_t, 10> changeCount{};
    QList<StructureEdit> structureEdits;
    int bReadOnly = 0;
    int bSubTable = 0;

    // --- The document: opening, saving, titles ---------------------------------------------
    // A report is kept in a report file (a mother table in ".QXR", a sub-table in ".BSJ") or in
    // the year data file (nNo and sSubNo). Saving keeps the old file or rows on any failure and
    // then answers 0, so that the report stays modified and nothing of it is lost.

    // The year data file; the session's when none was given.
    void SetDatabase(platform::db::Database* database) { m_database = database; }
    platform::db::Database* GetDatabase() const;

    bool OnNewDocument() override;
    bool OnOpenDocument(const QString& path) override;
    bool DoFileSave() override;
    bool SaveModified() override;
    void OnCloseDocument() override;
    // Names the document from its own state (the arguments of the framework are not used).
    void SetPathName(const QString& path) override;
    // A title beyond 30 GBK bytes is cut to 28 (27 not to split a character) and "...".
    void SetTitle(const QString& title) override;

    // 0 for an empty or read-only report; else 1 when it was never stored, has row or column
    // edits or counted changes.
    int IsReportModified() const;
    // The question SaveModified asks.
    QString SaveModifiedPrompt() const;

    int SaveReport(const QString& path, int no, int replace = 1);
    int LoadReport(const QString& path);
    int OpenFromFile(const QString& path);
    int OpenFromDatabase();
    int SaveToFiles(int saveMother);
    void AfterDatabaseSave();
    void InitNewReport();
    void ResetEditState();
    // Writes every row as its cells' texts joined by TAB, lines ending in CR LF (command 33358).
    void OnSaveAsText();
    // The name save-as-text proposes, in the documents folder.
    QString ProposedTextFileName() const;
    // Writes the text file beside the path and renames it over it; 0 and the reason when it
    // could not be written.
    int WriteTextFile(const QString& path, QString* error = nullptr) const;

    // --- Sub-table structure (report/subtables) ------------------------------------------------
    // Row and column edits of a mother table reach every stored sub-table before the report is
    // saved: all of them are replayed in memory first, and only when every one succeeds is
    // anything written, so that a failure leaves every stored table as it was and the save can
    // be repeated.

    // A sub-table after the replay, waiting to be written: a .BSJ path, or a sub-table number.
    struct SubTableUpdate {
        QString path;
        QString subNo;
        CVoduData block;
    };
    // 1 when the report was saved, 0 when refused or failed (nothing written then).
    int SaveWithStructureChanges();
    // 1 (refuse) after naming the other windows showing this report; else 0.
    int CheckRelatedReportsClosed();
    // 0 after the message of a sub-table that cannot be updated.
    int UpdateDatabaseSubTables(QList<SubTableUpdate>& updates);
    int UpdateSubTableFolder(const QString& folder, const QString& pattern,
                             QList<SubTableUpdate>& updates);
    int UpdateSubTableFile(const QString& file, QList<SubTableUpdate>& updates);
    // 1, or 0 after the message naming the table.
    int ApplyStructureChanges(const QString& name, CVoduData& block);
    // The replay itself: 0, or the error code -2 to -5.
    static int ReplayStructureEdits(const QList<StructureEdit>& edits, CVoduData& block,
                                    int columns, int rows);

    void GetCellFormat(int column, int row, int lineStyles[4], int lineColours[4], int& background,
                       CIntPair& align, CIntPair& mergeFrom, CIntPair& mergeTo) const;

    // --- Text layers --------------------------------------------------------------------------
    // Layer 0 mother text (with style codes), 1 fetch formula, 2 audit formula, 3 sub-table text,
    // joined by 0x01. A sub-table text only stands where the mother text is blank or commas.

    static QString GetVisibleText(const QString& text);
    static QString GetStylePrefix(const QString& text);
    static QString ApplyStylePrefix(const QString& styledText, const QString& text);
    static QString ExtractLayer(const QString& cellText, int layer, bool combine);
    static QString SetLayer(const QString& cellText, const QString& text, int layer);
    static QString GetPlainLayer(const QString& cellText, int layer);
    QString GetCellLayer(int column, int row, int layer) const;
    // The current cell's text as its editor shows it: the edited layer, but in the sub-table
    // state a cell whose mother text leaves no room for a sub-table text shows that mother text,
    // which stays as it is (IsCellLocked).
    QString GetCellEditText(int column, int row) const;
    // True when typing cannot change the edited layer of the cell.
    bool IsCellLocked(int column, int row) const;
    QString GetCellDisplayText(int column, int row, bool combine, bool format) const;
    void SetCellText(int column, int row, const QString& text);
    // SetCellText for a text a user entered (typed, committed by an input method, pasted): the
    // cell keeps it as CVoduData::EnteredText gives it, and the caret (visible bytes) moves with
    // it.
    void SetEnteredText(int column, int row, const QString& text, int& caret);
    void GetLayerArray(QList<QString>& values, int layer) const;
    void StoreLayerArray(const QList<QString>& values, int layer);

    CVoduData savedData;
    int bCompareOnSave = 1;
    int bPrintByRows = 0;
    int bPrintByColumns = 0;
    int bBold = 0;
    int bItalic = 0;
    int bUnderline = 0;
    int nAlignH = 0;
    int nAlignV = 0;
    double pxPerTenthMmX = 0.379147;
    double pxPerTenthMmY = 0.379147;
    // Printer pixels per 0.1 mm, measured when printing begins.
    double printPxPerTenthMmX = 0;
    double printPxPerTenthMmY = 0;

    // --- Pages (report/printing) -------------------------------------------------------------
    // The body is the rows and columns between the fixed ones; it is cut into pages by the space
    // the paper leaves at a print scale and by the breaks the user set. Rectangles of cells here
    // are half-open: (first column, first row, column after the last, row after the last).

    // (sum of the widths of col0 to col1 - 1, sum of the heights of row0 to row1 - 1).
    CIntPair SumExtents(int col0, int row0, int col1, int row1) const;
    // The body between the fixed bands, which never overlap: in a report with fewer columns
    // (rows) than fixed ones the left (top) band takes what there is, the right (bottom) band
    // the rest, and the body is empty. 1 when the body has at least one column and one row.
    int GetBodyRange(CIntRect& rect) const;
    // 1 and the body's space on one page in report units (0.1 mm at 100 %); 0 when the margins
    // leave no paper, or the fixed bands no space across (down) for a body that has columns
    // (rows). A body without columns or rows needs no space that way.
    int GetPrintableArea(int scale, CIntPair& area) const;
    // (column pages, row pages); (0, 0) when the body has no space. A report without body
    // columns (rows) prints its fixed ones on one page across (down), as the screen shows them.
    CIntPair CountPages(int scale) const;
    // The body cells of one page (empty across or down where the body is); all 0 when there is
    // no space.
    CIntRect GetPageRange(int colPage, int rowPage) const;
    int IsColumnBreak(int index) const;
    int IsRowBreak(int index) const;
    // The pagination of the printout being made: pages across and down, the range printed.
    int nPageCols = 0;
    int nPageRows = 0;
    int nFirstPageCol = 0;
    int nFirstPageRow = 0;
    int nLastPageCol = 0;
    int nLastPageRow = 0;
    QString pathName;
    QString subPathName;
    int bDatabase = 0;
    int nNo = -1;
    QString sSubNo;

protected:
    // The file dialog for saving; empty when cancelled. Tests answer it.
    virtual QString ChooseSaveFile(const QString& filter, const QString& defaultSuffix,
                                   const QString& proposed);
    // Runs the save dialog (832) for a new number; 0 when cancelled.
    virtual int ChooseReportNumber(int mode, ReportIdInfo& mother, ReportIdInfo& sub);
    // Asks for a password with dialog 835; 1 when the right one was entered.
    virtual int AskPassword(const QString& name, const QString& password);

private:
    void AddCommands();
    platform::db::Database* m_database = nullptr;
    QString& CellAt(int column, int row);

    CVoduData m_data;
    int m_nEditLayer = 0;
};
