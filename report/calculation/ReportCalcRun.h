#pragma once
// CReportCalcRun: the report calculation without its window. It fills the values of a report
// from the fetch formulas (layer 1) of its cells, area by area and cell by cell in row order,
// with one application calculator whose default report holds the values being computed, so that
// a formula reading the report sees the values computed before it.
//
// Formulas may carry a pass label ("1:" to "99:"): an area is run in passes, pass n evaluating
// the formulas labelled n (no label: pass 0), until every cell of the area has been evaluated in
// its own pass. A cell the user steps over counts as done and is not evaluated in later passes,
// no cell counts twice, and an area ends after pass 99 at the latest, so every run ends.
//
//   CReportCalcRun run;
//   run.Prepare(doc);
//   run.Run(false);                       // to the end, or to a failing cell with pause on
//   doc.StoreLayerArray(run.Values(), valueLayer); doc.StoreLayerArray(run.m_formulas, 1);
//
// From Prepare until the last area is done, the ledger fetches of the run answer from sums they
// read once per account (CCaculateChild::BeginFetchRun), all from one state of the file. When Run
// or Step returns before the end, the caller waits for the user: the run gives back its reads
// then, and takes them again when it goes on; when a file changed in between, Run and Step do
// nothing and return false, and the caller starts the run again (StartAgain).
//
// Dialog 834 (CReportCalcDlg) shows the state between the steps.

#include <QList>
#include <QString>
#include <vector>

#include "report/calculator/CaculateChild.h"
#include "report/model/VoduData.h"

class CVoduDoc;

class CReportCalcRun {
public:
    static constexpr int kLastPass = 99;

    // Areas, formulas, values, the report's variables and the calculator's switches; the first
    // cell is loaded, not evaluated.
    void Prepare(const CVoduDoc& doc);

    bool IsFinished() const { return m_nArea >= m_areas.size(); }
    // The current cell is the first area's top-left cell.
    bool IsAtStart() const;

    // The current cell's formula, name and position in the default report; hint and result
    // emptied.
    void LoadCell();
    // 1 for a success or a cell its pass skips, 0 for a failing formula (its value unchanged).
    int EvaluateCell();
    // The cell counts as done when its formula's label is the pass (no formula: label 0).
    void CountCell();
    // The next cell, the next pass of the area or the next area; 0 when every area is done.
    int Advance();

    // The current cell's formula becomes m_strFormula (the user's correction); then cells are
    // evaluated until the run ends or, with pause, a formula fails (that cell stays current).
    // False when a file the run read changed while it waited: nothing was evaluated, the run
    // holds no read, and it goes on only from StartAgain. An exception (the run's memory
    // refused) ends the run before it reaches the caller, who goes on only from StartAgain.
    bool Run(bool pauseOnError);
    // Steps past the current cell without evaluating it, then evaluates the next one. False and
    // failures as Run.
    bool Step();
    // Back at the first cell as Prepare leaves the run, with the formulas as they stand now (the
    // user's corrections kept), in a new run that reads the files afresh.
    void StartAgain(const CVoduDoc& doc);

    // The values being computed, one per cell, row-major.
    QList<QString>& Values() { return m_calc.m_defaultReport.m_cells; }
    int CellIndex() const { return m_nCurCol + m_nCurRow * m_nColumns; }

    QList<CIntRect> m_areas;
    int m_nCurCol = 0;
    int m_nCurRow = 0;
    int m_nArea = 0;
    CCaculateChild m_calc;
    // Cells of the current area done so far, over all its passes.
    int m_nDone = 0;
    // The fetch formulas of all cells, row-major.
    QList<QString> m_formulas;
    QList<CIntPair> m_formats;
    int m_nRows = 0;
    int m_nColumns = 0;
    QString m_strReportName;
    QString m_strArea;
    QString m_strCell;
    QString m_strFormula;
    QString m_strHint;
    QString m_strResult;

    // When set, every evaluation in its pass appends (pass, cell index): what a pass computed.
    bool m_bTrace = false;
    QList<std::pair<int, int>> m_trace;

private:
    enum CellState : unsigned char { kOpen, kDone, kSteppedOver };
    void StartArea();
    CellState& StateOfCurrent();
    // Label of the last evaluation (an empty formula counts as 0).
    int m_lastLabel = 0;
    // Per cell of the current area (row-major within the area).
    std::vector<CellState> m_state;
};
