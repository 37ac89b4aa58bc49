/*
 * Drives the calculator over the cells of a report in a loop that can stop after any cell and go
 * on later. The position consists of area, pass (kept in m_calc.m_nPass), row and column. For each
 * cell LoadCell, EvaluateCell, CountCell and Advance must follow in this order, because CountCell
 * relies on the label EvaluateCell left behind. Prepare comes before everything else, and Run and
 * Step take the file reads back before they move and release them when they stop.
 */
#include "report/calculation/ReportCalcRun.h"

#include "core/text/NumberFormat.h"
#include "core/text/NumberText.h"
#include "report/calculation/ReportAreas.h"
#include "report/document/VoduDoc.h"

namespace {

// An empty text passes too, so a cell without a formula is treated like one holding only blanks.
// Other white space, such as a tab, does not pass.
bool IsSpaces(const QString& text) {
    for (QChar c : text)
        if (c != u' ') return false;
    return true;
}

}  // namespace

void CReportCalcRun::Prepare(const CVoduDoc& doc) {
    const CVoduData& data = doc.GetData();
    m_nRows = data.nRowNum;
    m_nColumns = data.nColNum;
    m_strReportName = ReportRunName(doc);
    m_areas = ReportRunAreas(data);
    m_strArea = DescribeRunAreas(m_areas, m_nRows, m_nColumns);
    m_nArea = 0;
    doc.GetLayerArray(m_formulas, 1);
    QList<QString> values;
    doc.GetLayerArray(values, ReportValueLayer(doc));
    m_formats = data.cellNumFmt;
    // The default report starts with the stored values, so a formula reading a cell that is not
    // computed yet sees its old value.
    m_calc.m_defaultReport.Set(m_strReportName, m_nRows, m_nColumns, values);
    m_calc.m_variables = data.variables;
    m_calc.m_bComments = 1;
    m_calc.m_bLabelFilter = 1;
    m_calc.m_nPass = 0;
    // Errors of the preparation show as failures of the formulas that need it.
    m_calc.PrepareEvaluation();
    m_trace.clear();
    // The fetches of this run share what they read, until the run ends.
    m_calc.BeginFetchRun();
    // The fetch run must have begun by now: with no areas StartArea finds the run finished and
    // ends it straight away.
    StartArea();
    if (!IsFinished()) LoadCell();
}

void CReportCalcRun::StartArea() {
    m_nDone = 0;
    m_calc.m_nPass = 0;
    if (IsFinished()) {
        m_state.clear();
        // The next run reads the files afresh: vouchers may be posted in between.
        m_calc.EndFetchRun();
        return;
    }
    const CIntRect& area = m_areas[m_nArea];
    m_nCurCol = area.left;
    m_nCurRow = area.top;
    // One state per cell: B2 to D5 gives 3 x 4 = 12 entries. A cell that also lay in an earlier
    // area starts open again.
    m_state.assign(size_t(area.right - area.left + 1) * size_t(area.bottom - area.top + 1), kOpen);
}

// Needs an unfinished run. In the area B2 to D5, cell C4 has index 1 + 2 * 3 = 7. The reference is
// valid only until StartArea refills m_state.
CReportCalcRun::CellState& CReportCalcRun::StateOfCurrent() {
    const CIntRect& area = m_areas[m_nArea];
    return m_state[size_t(m_nCurCol - area.left) +
                   size_t(m_nCurRow - area.top) * size_t(area.right - area.left + 1)];
}

bool CReportCalcRun::IsAtStart() const {
    return !IsFinished() && m_nArea == 0 && m_nCurCol == m_areas[0].left &&
           m_nCurRow == m_areas[0].top;
}

void CReportCalcRun::LoadCell() {
    m_strFormula = m_formulas.value(CellIndex());
    m_strCell = CellName(m_nCurCol, m_nCurRow);
    m_calc.m_defaultReport.m_nColumn = m_nCurCol;
    m_calc.m_defaultReport.m_nRow = m_nCurRow;
    m_strHint.clear();
    m_strResult.clear();
}

int CReportCalcRun::EvaluateCell() {
    m_calc.m_nLabel = 0;
    m_lastLabel = 0;
    m_strResult.clear();
    if (IsSpaces(m_strFormula)) {
        m_strHint = QStringLiteral("无公式!");
        return 1;
    }
    QString result;
    int type = 0;
    const bool ok = m_calc.Calculate(result, type, m_strFormula);
    m_lastLabel = m_calc.m_nLabel;
    // A formula of another pass leaves no trace, not even its error. Labelled 2 and met in pass 0,
    // it keeps hint and value as they were, and CountCell leaves the cell open.
    if (m_calc.m_nLabel != m_calc.m_nPass) return 1;
    if (m_bTrace) m_trace.append({m_calc.m_nPass, CellIndex()});
    if (!ok) {
        int code = 0;
        int position = 0;
        QString message;
        m_calc.GetErrorMessage(code, message, position);
        m_strHint = message.isEmpty() ? QStringLiteral("错误!") : message;
        return 0;
    }
    m_strHint = QStringLiteral("正确!");
    if (type == CCaculate::kNumber) {
        // A cell without a format entry uses the pair 0 and 2. A negative minimum becomes 0 and
        // the maximum is raised to the minimum, so the pair 3 and 1 becomes 3 and 3.
        const CIntPair format = m_formats.value(CellIndex(), CIntPair{0, 2});
        const int minimum = qMax(0, format.x);
        const int maximum = qMax(minimum, format.y);
        result = FormatNumber(DecimalTextToDouble(result), 0, minimum, maximum).remove(u',');
    }
    m_strResult = result;
    m_calc.SetDefaultReportValue(CellIndex(), result);
    return 1;
}

// Success is not asked for: a formula that fails in its own pass counts as well, so an error does
// not keep the area going through further passes. As only open cells are counted, m_nDone cannot
// exceed the size of m_state.
void CReportCalcRun::CountCell() {
    if (IsFinished() || m_lastLabel != m_calc.m_nPass) return;
    CellState& state = StateOfCurrent();
    if (state != kOpen) return;
    state = kDone;
    ++m_nDone;
}

int CReportCalcRun::Advance() {
    if (IsFinished()) return 0;
    const CIntRect& area = m_areas[m_nArea];
    if (++m_nCurCol > area.right) {
        m_nCurCol = area.left;
        ++m_nCurRow;
    }
    if (m_nCurRow <= area.bottom) return 1;
    // Passes are not skipped when no formula carries their label. If one cell is labelled 5 and
    // the others have no label, the area is walked six times, in passes 0 to 5.
    if (m_nDone < qsizetype(m_state.size()) && m_calc.m_nPass < kLastPass) {
        ++m_calc.m_nPass;
        m_nCurCol = area.left;
        m_nCurRow = area.top;
        return 1;
    }
    ++m_nArea;
    StartArea();
    return IsFinished() ? 0 : 1;
}

bool CReportCalcRun::Run(bool pauseOnError) {
    if (IsFinished()) return true;
    // Stored first, because LoadCell reads the formula back from m_formulas and would overwrite
    // the correction. It also survives a false return, since StartAgain keeps m_formulas.
    m_formulas[CellIndex()] = m_strFormula;
    return m_calc.EndFetchRunOnFailure([&] {
        if (!m_calc.ResumeFetchRun()) return false;
        while (!IsFinished()) {
            LoadCell();
            if (StateOfCurrent() == kSteppedOver) {
                Advance();
                continue;
            }
            const int ok = EvaluateCell();
            CountCell();
            // Leaving before Advance keeps the failing cell current, so the next Run evaluates it
            // again with the corrected formula.
            if (!ok && pauseOnError) break;
            Advance();
        }
        // The caller waits for the user now (a finished run has let its reads go already).
        m_calc.PauseFetchRun();
        return true;
    });
}

bool CReportCalcRun::Step() {
    if (IsFinished()) return true;
    return m_calc.EndFetchRunOnFailure([&] {
        if (!m_calc.ResumeFetchRun()) return false;
        CellState& state = StateOfCurrent();
        // A cell that is already done was counted before and keeps its state. An open one is
        // counted here, otherwise the area would go on to its last pass waiting for it. The
        // reference must not be used after Advance, which may refill m_state.
        if (state == kOpen) ++m_nDone;
        if (state != kDone) state = kSteppedOver;
        // Cells stepped over in an earlier pass are passed by as the run passes them.
        while (Advance()) {
            LoadCell();
            if (StateOfCurrent() == kSteppedOver) continue;
            EvaluateCell();
            CountCell();
            break;
        }
        m_calc.PauseFetchRun();
        return true;
    });
}

void CReportCalcRun::StartAgain(const CVoduDoc& doc) {
    // Prepare replaces m_formulas with the document's texts, so the current ones are moved aside
    // and put back. The cell it loaded shows the document's formula, hence the second LoadCell.
    QList<QString> formulas = std::move(m_formulas);
    Prepare(doc);
    m_formulas = std::move(formulas);
    if (!IsFinished()) LoadCell();
}
