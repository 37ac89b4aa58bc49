#pragma once
// CSecondView: the second layer of every module view, on the grid engine. It lays the grid out
// from a form structure (title, column-head blocks, page notes), draws those parts in the paint
// order all module views share, prints on pre-printed forms (data only: no lines, no title, no
// column heads, only the notes flagged for such forms) and offers the editing commands
// accountants use on long books: select all, paste one value into several cells, fill a column,
// find, find next, replace and insert a blank row.
//
//   class CMyView : public CSecondView { ... };   // usually through CThirdView and CForthView
//   view.m_structure = layout;                    // or left empty: SetupLayout loads it
//   view.OnInitialUpdate();
//
// Paste into several cells, fill column, replace and insert blank row change many cells at once
// without undo records; they empty both undo lists, so that a later undo never writes an old
// text into a row that has moved.

#include <QRect>

#include "forms/structure/FormStructure.h"
#include "forms/view/CQvFormView.h"
#include "ui/lists/CFindTextDlg.h"

class CSecondView : public CQvFormView, public CFindTextTarget {
    Q_OBJECT

public:
    explicit CSecondView(QWidget* parent = nullptr);

    // --- Engine operations ---
    void SetupLayout() override;
    int GetLinesPerPage(bool printing) override;
    int GetColumnX(int column, bool printing, const QString& region, int row = 0,
                   bool cellFlag = true) override;
    void DrawTextRows(FormDC& dc) override;
    void InitViewSettings() override;
    void DrawPage(FormDC& dc) override;
    bool OnPreparePrinting(platform::print::PrintInfo& info) override;

    // --- Operations of this layer ---
    virtual void DrawPageLayout(FormDC& dc);
    virtual void DrawUpperParts(FormDC& dc) { DrawPageLayout(dc); }
    virtual void FillNoteText(FormHeadNoteRecord& /*note*/) {}
    virtual void AfterInitialUpdate1() {}
    virtual void AfterInitialUpdate2() {}
    virtual int GetCellTextColor(int column, int row, const QString& region);

    void SetDirectPrint(bool on) { m_bDirectPrint = on; }
    void ApplyStructureLayout();
    void DrawFormHead(FormDC& dc, const CFormStructure& structure, const QString& region,
                      const QString& align);
    void DrawBlockText(FormDC& dc, const QRect& rect, const QString& text, int fontHeight,
                       const QString& align);
    // Draws a text in a cell (column) or, with "PERCENT", at a position in thousandths of the
    // usable width.
    void DrawBoxText(FormDC& dc, int row, int column, const QString& text, const QString& align,
                     const QString& region, int yOffset);
    // The selected block of body cells (left, top, right, bottom); false without one.
    bool GetSelectionRect(QRect& rect) const;
    QString GetSelectedCellText() const override;
    platform::db::Database* GetFindDatabase() const override { return m_pDatabase; }
    // The lines of a column-head text: "\\" stands for one backslash, a single "\" breaks lines.
    static QStringList SplitBlockLines(const QString& text);

    // --- Commands ---
    void OnFilePrintOnForm();
    void OnSelectAll();
    void OnPasteSeveral();
    void OnFillColumn();
    void OnFind();
    void OnFindNext();
    void OnReplace();
    void OnInsertRow(bool after);
    // The walks behind Find next and Replace, without their dialogs.
    bool FindFrom(int startRow, int startColumn);
    int ReplaceInArea(const QRect& area, int startRow, int startColumn);

    bool m_bDirectPrint = false;
    bool m_bStructureLayout = false;
    CFormStructure m_structure;
    bool m_bPrintOnForm = false;
    // Left column, top row, right column, bottom row of the last Find.
    QRect m_searchArea;

protected:
    bool IsPrintingOnForm(const FormDC& dc) const { return dc.printing && m_bPrintOnForm; }
    // The text of a cell as the data gives it.
    QString ReadCell(int row, int column, const QString& region, QString* type = nullptr,
                     int* width = nullptr, int* decimals = nullptr);
    // Whether the text may stand alone in the cell of that type, width and decimals.
    static bool Accepts(const QString& text, const QString& type, int width, int decimals);
    // After many cells changed at once: no undo, carets at 0, edited, repaint.
    void AfterBulkChange();
    void RefreshCaches(const FormDC& dc);
    void resizeEvent(QResizeEvent* event) override;

private:
    bool NextCell(const QRect& area, int& row, int& column) const;

    std::vector<int> m_columnCache[2];
    int m_linesCache = 0;
};
