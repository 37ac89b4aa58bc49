/*
 * Decides when the report commands are available and writes their outcome into the document.
 * StoreRunResults compares the data before and after writing and builds the undo record from the
 * difference. The two Apply functions compare first, so confirming a dialog without an edit leaves
 * the data and its change counter alone.
 */
#include "report/calculation/ReportRunCommands.h"

#include "report/calculation/ReportAreas.h"
#include "report/document/VoduDoc.h"

namespace {

// The settings counter of the report (passwords, variables).
constexpr int kSettingsCounter = 8;

bool CanRun(const CVoduDoc& doc) {
    const CVoduData& data = doc.GetData();
    if (data.nRowNum <= 0 || data.nColNum <= 0 || doc.bReadOnly || !doc.bSubTable) return false;
    return !doc.bDatabase || (doc.nNo > 0 && !doc.sSubNo.isEmpty());
}

}  // namespace

bool CanCalculateReport(const CVoduDoc& doc) {
    return CanRun(doc) && doc.GetEditLayer() != 2;
}

bool CanSumReport(const CVoduDoc& doc) {
    return CanRun(doc);
}

bool CanAuditReport(const CVoduDoc& doc) {
    return CanRun(doc) && doc.GetEditLayer() != 1;
}

bool CanEditReportSettings(const CVoduDoc& doc) {
    return doc.GetData().nRowNum > 0 && doc.GetData().nColNum > 0 && !doc.bReadOnly;
}

int StoreRunResults(CVoduDoc& doc, int kind, const QList<QString>* values,
                    const QList<QString>* formulas, int formulaLayer) {
    // A full copy is needed: the stores below change the document's own data, and both the
    // comparison and the undo text need the earlier cells.
    const CVoduData before = doc.GetData();
    const int valueLayer = ReportValueLayer(doc);
    // The layer is switched before anything is compared, so the view ends on the value layer even
    // when the result is 0.
    doc.SetEditLayer(valueLayer);
    if (values) doc.StoreLayerArray(*values, valueLayer);
    if (formulas) doc.StoreLayerArray(*formulas, formulaLayer);
    CIntRect area;
    const QString text = doc.GetData().GetChangedBlockText(before, area);
    if (text.isEmpty()) return 0;
    ReportUndoRecord record;
    record.kind = kind;
    // If only B5 and C7 changed, the record sits at column 1, row 4.
    record.column = area.left;
    record.row = area.top;
    record.text = text;
    doc.PushUndo(record, false, true, true);
    return 1;
}

int ApplyReportPasswords(CVoduDoc& doc, const QString& readPassword, const QString& writePassword) {
    CVoduData& data = doc.GetData();
    if (data.sReadPsd == readPassword && data.sWritePsd == writePassword) return 0;
    data.sReadPsd = readPassword;
    data.sWritePsd = writePassword;
    ++doc.changeCount[kSettingsCounter];
    return 1;
}

int ApplyReportVariables(CVoduDoc& doc, const CVariableSet& variables) {
    CVoduData& data = doc.GetData();
    if (data.variables.IsEqual(variables)) return 0;
    data.variables = variables;
    ++doc.changeCount[kSettingsCounter];
    return 1;
}
