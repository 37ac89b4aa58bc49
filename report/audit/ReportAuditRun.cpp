/*
 * Audits a report by walking its areas cell by cell and evaluating the audit formula of each.
 * Prepare must come first: it copies formulas and values from the document, sets up the calculator
 * and goes to the first cell. Run and Step then share one position (m_nArea, m_nCurCol, m_nCurRow)
 * and one list of result rows. The fetch run begun in Prepare lasts until the last area is done,
 * and is paused whenever control returns to the user.
 */
#include "report/audit/ReportAuditRun.h"

#include <cmath>

#include "report/calculation/ReportAreas.h"
#include "report/document/VoduDoc.h"

void CReportAuditRun::Prepare(const CVoduDoc& doc) {
    const CVoduData& data = doc.GetData();
    m_nRows = data.nRowNum;
    m_nColumns = data.nColNum;
    m_strReportName = ReportRunName(doc);
    m_areas = ReportRunAreas(data);
    m_strArea = DescribeRunAreas(m_areas, m_nRows, m_nColumns);
    m_nArea = 0;
    m_rows.clear();
    m_nChangedRow = -1;
    doc.GetLayerArray(m_formulas, 2);
    QList<QString> values;
    doc.GetLayerArray(values, ReportValueLayer(doc));
    m_calc.m_defaultReport.Set(m_strReportName, m_nRows, m_nColumns, values);
    m_calc.m_variables = data.variables;
    m_calc.m_bComments = 1;
    m_calc.m_bLabelFilter = 0;
    m_calc.m_nPass = 0;
    m_calc.PrepareEvaluation();
    m_rowOfCell.clear();
    // The audit formulas of a report fetch as its fetch formulas do: they share what they read,
    // until the audit ends.
    m_calc.BeginFetchRun();
    // BeginFetchRun has to come before this: with no area to audit, StartArea ends the fetch run
    // at once.
    StartArea();
    if (!IsFinished()) LoadCell();
}

void CReportAuditRun::StartArea() {
    if (IsFinished()) {
        // An audit run again reads the files afresh.
        m_calc.EndFetchRun();
        return;
    }
    m_nCurCol = m_areas[m_nArea].left;
    m_nCurRow = m_areas[m_nArea].top;
}

bool CReportAuditRun::IsAtStart() const {
    return !IsFinished() && m_nArea == 0 && m_nCurCol == m_areas[0].left &&
           m_nCurRow == m_areas[0].top;
}

void CReportAuditRun::LoadCell() {
    // value() gives an empty string for an index outside the list, and EvaluateCell passes over
    // such a cell.
    m_strFormula = m_formulas.value(CellIndex());
    m_calc.m_defaultReport.m_nColumn = m_nCurCol;
    m_calc.m_defaultReport.m_nRow = m_nCurRow;
}

// Returns 0 only for a formula error; a failed check is a normal result, so it does not pause the
// run. Blank formulas and those that set m_nLabel return 1 and leave no row.
int CReportAuditRun::EvaluateCell() {
    if (m_strFormula.trimmed().isEmpty()) return 1;
    m_calc.m_nLabel = 0;
    const QString cell = CellName(m_nCurCol, m_nCurRow);
    double x = 0;
    const bool ok = m_calc.CalculateNumber(m_strFormula, x);
    if (m_calc.m_nLabel != 0) return 1;
    QString verdict;
    if (!ok) {
        int code = 0;
        int position = 0;
        QString message;
        m_calc.GetErrorMessage(code, message, position);
        verdict = QStringLiteral("公式错误：") + message;
    } else {
        // The fraction is cut off before the test: 0.5 becomes 0 and counts as wrong, while 1 or
        // -1.2 counts as right.
        verdict = std::trunc(x) != 0.0 ? QStringLiteral("正确!") : QStringLiteral("错误!");
    }
    const QStringList row{cell, m_calc.GetComment(), verdict, m_strFormula};
    // A report audits tens of thousands of cells: the row of a cell is found by its name.
    const auto [at, isNew] = m_rowOfCell.try_emplace(cell, int(m_rows.size()));
    // A cell can be evaluated twice, as when Run takes up the cell Step has just done; its row is
    // then replaced, not doubled.
    if (isNew)
        m_rows.append(row);
    else
        m_rows[at->second] = row;
    m_nChangedRow = at->second;
    return ok ? 1 : 0;
}

// Goes along a row, then down. In an area of columns 2 to 4 and rows 1 to 3, column 4 of row 1 is
// followed by column 2 of row 2, and column 4 of row 3 by the next area. Returns 0 when no cell is
// left.
int CReportAuditRun::Advance() {
    if (IsFinished()) return 0;
    const CIntRect& area = m_areas[m_nArea];
    if (++m_nCurCol > area.right) {
        m_nCurCol = area.left;
        ++m_nCurRow;
    }
    if (m_nCurRow <= area.bottom) return 1;
    ++m_nArea;
    StartArea();
    return IsFinished() ? 0 : 1;
}

bool CReportAuditRun::Run(bool pauseOnError) {
    return m_calc.EndFetchRunOnFailure([&] {
        if (!m_calc.ResumeFetchRun()) return false;
        while (!IsFinished()) {
            LoadCell();
            // Leaving before Advance keeps the position on the faulty cell: another Run evaluates
            // it again, Step moves past it.
            if (!EvaluateCell() && pauseOnError) break;
            Advance();
        }
        // The caller waits for the user now (a finished audit has let its reads go already).
        m_calc.PauseFetchRun();
        return true;
    });
}

bool CReportAuditRun::Step() {
    if (IsFinished()) return true;
    return m_calc.EndFetchRunOnFailure([&] {
        if (!m_calc.ResumeFetchRun()) return false;
        // Step moves first and evaluates the cell it arrives at, not the one it leaves.
        if (Advance()) {
            LoadCell();
            EvaluateCell();
        }
        m_calc.PauseFetchRun();
        return true;
    });
}
