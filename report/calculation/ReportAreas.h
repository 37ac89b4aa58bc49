#pragma once
// What the calculation and the audit share: the areas of a report they run over, the text that
// describes them, and the name under which the report being processed is handed to the
// calculator.
//
// A report in the year data file is named by its database reference ("<year file>\nNo\sSubNo",
// with a trailing "\" for the report itself), so that relative references of its formulas
// ("bb(5, ...)" meaning sub-table 5 of the same report) are completed against it; a report file
// by its path.

#include <QList>
#include <QString>

#include "report/model/VoduData.h"

class CVoduDoc;

// Selection mode 0 the whole table, 1 the current cell, 2 every extra rectangle as stored and
// then the block between the two corners, normalised. Each is cut to the report and dropped when
// nothing is left, so that a selection reaching past the report (rows deleted since) never makes
// a run visit a cell outside the arrays.
QList<CIntRect> ReportRunAreas(const CVoduData& data);
// "多区域：共 2 个区域", "单元格：B5", "全部：A1 至 C10" or "单区域：A1 至 B2".
QString DescribeRunAreas(const QList<CIntRect>& areas, int rows, int columns);
// The report's name for its formulas (see above).
QString ReportRunName(const CVoduDoc& doc);
// The report's values: layer 3 of a sub-table, else layer 0.
int ReportValueLayer(const CVoduDoc& doc);
// "B5" for column 1, row 4.
QString CellName(int column, int row);
