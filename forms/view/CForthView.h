#pragma once
// CForthView: the base of every module's form view, the fourth layer on CThirdView. It binds the
// grid to its form document (rows, columns, widths and cells come from CQvDoc), adds the form's
// total row (the FORMFOOT row under the body, for views whose module gives it one) with its
// label, column lines, sums and computed totals, per page or running when printing, reopens its
// form from File New and File Open, and hides the surrounding bars during print preview.
//
// The total row is summed from the rows at every paint and printed page, in one pass over the
// rows it covers. Its computed columns, whose formulas read the ledgers, are evaluated on the
// sums beforehand, never while drawing, where a failed run could be neither given back nor told:
// when the layout follows rows computed anew, when the total row is refreshed, once the edits of
// the user's action are done, and for every page before a printout. The document keeps what
// they gave (CQvDoc::EvaluateTotalFormulas) and the drawing only takes it.
//
//   class CVoucherView : public CForthView {
//       void SetupLayout() override { m_formFootRows = 1; CForthView::SetupLayout(); }
//       int DrawCellCustom(FormDC&, int row, int column, const QString& region) override;
//   };

#include <QStringList>
#include <vector>

#include "core/text/TextArray.h"
#include "forms/view/CThirdView.h"

class CQvDoc;
class QListWidget;

class CForthView : public CThirdView {
    Q_OBJECT

public:
    explicit CForthView(QWidget* parent = nullptr);

    CQvDoc* GetFormDocument() const;
    // The field (type modulo 100) of a shown column; 0 outside the shown columns.
    int FieldOf(int column) const;

    // --- Lower layers' operations ---
    void SetupLayout() override;
    void InsertRows(int count) override;
    void DrawLowerParts(FormDC& dc) override;
    void DrawNote(FormDC& dc, int row, int column, const QString& region) override;
    void GetCellText(int row, int column, const QString& region, QString& text, QString& type,
                     int& editWidth, int& decimals, int forEditing) override;
    void SetCellText(int row, int column, const QString& region, const QString& text) override;
    void MoveRows(int from, int to, int count) override;
    // The document's whole row moves: its shown cells, the cells it keeps behind them (an owner,
    // a hidden value) and its flags, so that nothing of one row is left in another.
    void MoveRowUp(int from, int to) override;
    bool OnPreparePrinting(platform::print::PrintInfo& info) override;
    void DrawUpperParts(FormDC& dc) override;
    const CFormStructure* GetFormStructure() override;

    // --- Operations of this layer, in their order ---
    // Called before a cell of any region is drawn; nonzero when the module drew it itself.
    virtual int DrawCellCustom(FormDC& /*dc*/, int /*row*/, int /*column*/,
                               const QString& /*region*/) {
        return 0;
    }
    virtual void DrawTotalRowLines(FormDC& dc);
    virtual void DrawTotalRowColumnLines(int column, FormDC& dc);
    virtual void DrawTotalRowFrame(FormDC& dc);
    virtual void DrawTotalRowLabel(FormDC& dc);
    virtual void DrawTotalRow(FormDC& dc);
    // Evaluates the computed totals of the rows as they are now and redraws the total row.
    virtual void RefreshTotalRow();
    virtual void AddRowToTotals(int row, std::vector<double>& sums);
    virtual bool ShowInfoBoxWhenEditing() { return true; }
    virtual void DrawTotalRowValues(const QStringList& texts, FormDC& dc);

    // The list box of the main window's information bar; null without one.
    static QListWidget* GetInfoListBox();

    // The total texts of the rows a drawing covers (one per shown column), as DrawTotalRow
    // draws them: the sums, and the computed totals evaluated on them beforehand.
    QStringList ComputeTotals(const FormDC& dc);
    // Has the document evaluate the computed totals of the screen's total row (the sums of all
    // rows) unless it knows them; tells a failed run. Never from within a drawing.
    void EvaluateTotalFormulas();
    // The column that carries the label (-1: none) and the label itself.
    int GetTotalLabelColumn() const;
    QString GetTotalLabel(const FormDC& dc) const;

    // Loads the document's rows again, computes and formats them, lays the grid out and puts the
    // cursor on the row (clamped to the rows) in the current column.
    void ReloadRows(CQvDoc& doc, int row);

    // --- Commands ---
    void OnFileNew() { OpenSameForm(false); }
    void OnFileOpen() { OpenSameForm(true); }
    // Closes the document (its save question first) and, when it closed, opens its form again.
    CQvDoc* OpenSameForm(bool openMode);
    void OnFilePrintPreview();
    void OnFilePrintPreviewOnForm();
    virtual void OnEndPrintPreview();

    // Whether each bar was visible when the preview started: the frame's tool bar, the module
    // bar, the information bar, the frame's status bar.
    qint32 m_barVisible[4] = {};

private:
    // Numeric or not a fixed column: such columns carry totals and lines in the total row.
    bool IsSummed(int position) const;
    // The sums of the rows a drawing covers as total texts, one per shown column.
    CTextArray SumTotals(const FormDC& dc);
    // After a change of the rows: evaluates the computed totals once the user's action is done,
    // one evaluation for all the cells it changed.
    void EvaluateTotalFormulasLater();
    void SetBarsVisible(bool restore);

    // While ComputeTotals sums: the document and the positions of the columns it sums.
    const CQvDoc* m_summingDoc = nullptr;
    std::vector<int> m_summedPositions;
    // An evaluation of the computed totals waits for the user's action to end.
    bool m_totalsPending = false;
};
