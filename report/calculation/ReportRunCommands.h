#pragma once
// The report commands of the report view ("填制(&R)") on the document, without the window: when
// calculation (F5), audit (F7) and summary (F8) are enabled, how their dialogs' results are
// written into the report as one undo step, and how the variable table and the passwords count
// as a settings change.
//
//   if (CanCalculateReport(doc) && dialog.DoModal() == IDOK)
//       StoreRunResults(doc, ReportUndoRecord::kCalculation, &dialog.m_run.Values(),
//                       &dialog.m_run.m_formulas, 1);

#include <QList>
#include <QString>

class CVoduDoc;
class CVariableSet;

// Rows and columns, not read-only, a sub-table (in the year data file: with a report number and
// a sub-table number); calculation not while the audit formulas are edited, audit not while the
// fetch formulas are.
bool CanCalculateReport(const CVoduDoc& doc);
bool CanSumReport(const CVoduDoc& doc);
bool CanAuditReport(const CVoduDoc& doc);
// Variable table and passwords: rows and columns, not read-only.
bool CanEditReportSettings(const CVoduDoc& doc);

// The view turns to the value layer; the values go into it and the formulas into their layer
// (each list only when it has a text per cell); the cells that changed, with their texts before,
// become one undo record of the kind at the changed area's top-left cell. 1 when a record was
// made, 0 when no cell changed.
int StoreRunResults(CVoduDoc& doc, int kind, const QList<QString>* values,
                    const QList<QString>* formulas, int formulaLayer);

// The passwords of the password dialog; unchanged ones change nothing, changed ones count one
// settings change. 1 when changed.
int ApplyReportPasswords(CVoduDoc& doc, const QString& readPassword, const QString& writePassword);
// The variables of the variable table, counted as one settings change when they differ.
int ApplyReportVariables(CVoduDoc& doc, const CVariableSet& variables);
