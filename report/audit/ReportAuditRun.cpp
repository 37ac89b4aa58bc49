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
    StartArea();
    if (!IsFinished()) LoadCell();
}

void CReportAuditRun::StartArea() {
    if (IsFinished()) return;
    m_nCurCol = m_areas[m_nArea].left;
    m_nCurRow = m_areas[m_nArea].top;
}

bool CReportAuditRun::IsAtStart() const {
    return !IsFinished() && m_nArea == 0 && m_nCurCol == m_areas[0].left &&
           m_nCurRow == m_areas[0].top;
}

void CReportAuditRun::LoadCell() {
    m_strFormula = m_formulas.value(CellIndex());
    m_calc.m_defaultReport.m_nColumn = m_nCurCol;
    m_calc.m_defaultReport.m_nRow = m_nCurRow;
}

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
        verdict = std::trunc(x) != 0.0 ? QStringLiteral("正确!") : QStringLiteral("错误!");
    }
    const QStringList row{cell, m_calc.GetComment(), verdict, m_strFormula};
    for (int i = 0; i < m_rows.size(); ++i)
        if (m_rows[i][0] == cell) {
            m_rows[i] = row;
            m_nChangedRow = i;
            return ok ? 1 : 0;
        }
    m_rows.append(row);
    m_nChangedRow = m_rows.size() - 1;
    return ok ? 1 : 0;
}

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

void CReportAuditRun::Run(bool pauseOnError) {
    while (!IsFinished()) {
        LoadCell();
        if (!EvaluateCell() && pauseOnError) return;
        Advance();
    }
}

void CReportAuditRun::Step() {
    if (IsFinished()) return;
    if (Advance()) {
        LoadCell();
        EvaluateCell();
    }
}
