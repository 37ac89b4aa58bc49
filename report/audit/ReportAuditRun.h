#pragma once
// CReportAuditRun: the report audit without its window. It evaluates the audit formulas (layer
// 2) of a report's cells against the report's values and lists, per cell with an audit formula,
// the cell, the formula's description (its brace comment), the verdict and the formula. A
// condition whose value truncates to 0 is "错误!", any other "正确!"; a formula that cannot be
// evaluated is "公式错误：" and the calculator's message. Labelled formulas (other than 0) are
// evaluated but give no row. The audit changes no value.
//
//   CReportAuditRun run;
//   run.Prepare(doc);
//   run.Run(false);
//   for (const QStringList& row : run.m_rows) ...   // cell, description, verdict, formula
//
// A cell audited again (after a pause, or lying in two areas) keeps one row, at its first place.
//
// From Prepare until the last area is done, the ledger fetches of the audit answer from sums they
// read once per account (CCaculateChild::BeginFetchRun), as the report calculation's do, all from
// one state of the file. While the audit waits for the user (Run or Step returned before the end)
// it holds no read; when a file changed in between, Run and Step do nothing and return false,
// and the caller starts the audit again (StartAgain).

#include <QList>
#include <QString>
#include <QStringList>
#include <unordered_map>

#include "report/calculator/CaculateChild.h"
#include "report/model/VoduData.h"

class CVoduDoc;

class CReportAuditRun {
public:
    void Prepare(const CVoduDoc& doc);

    bool IsFinished() const { return m_nArea >= m_areas.size(); }
    bool IsAtStart() const;

    void LoadCell();
    // 1 unless the formula has an error; a written row becomes m_nChangedRow.
    int EvaluateCell();
    // The next cell or area; 0 when every area is done.
    int Advance();
    // Evaluates cells until the end or, with pause, a formula error (that cell stays current).
    // False when a file the audit read changed while it waited: nothing was evaluated, the audit
    // holds no read, and it goes on only from StartAgain. An exception (the audit's memory
    // refused) ends the run before it reaches the caller, who goes on only from StartAgain.
    bool Run(bool pauseOnError);
    // Steps past the current cell without evaluating it, then evaluates the next one. False and
    // failures as Run.
    bool Step();
    // Back at the first cell with no rows, in a new run that reads the files afresh.
    void StartAgain(const CVoduDoc& doc) { Prepare(doc); }

    int CellIndex() const { return m_nCurCol + m_nCurRow * m_nColumns; }

    QList<CIntRect> m_areas;
    int m_nCurCol = 0;
    int m_nCurRow = 0;
    int m_nArea = 0;
    CCaculateChild m_calc;
    QList<QString> m_formulas;
    int m_nRows = 0;
    int m_nColumns = 0;
    QString m_strReportName;
    QString m_strArea;
    QString m_strFormula;
    // The list: cell name, description, verdict, formula as stored.
    QList<QStringList> m_rows;
    // The row written last, -1 before the first.
    int m_nChangedRow = -1;

private:
    void StartArea();
    // The index in m_rows of each cell's row, by cell name.
    std::unordered_map<QString, int> m_rowOfCell;
};
