/*
 * Fills, stores and edits variable sets addressed by nSoft and nNo, which both services set before
 * anything is filled, loaded or saved.
 */
#include "report/services/ReportVariableServices.h"

#include "platform/app/Message.h"
#include "platform/db/DbException.h"
#include "report/variables/VariableSet.h"
#include "report/variables/dialogs/VariablesDlg.h"
#include "shell/app/QvDataType.h"
#include "shell/app/SystemApp.h"
#include "ui/print/PageSetupControls.h"

// Defined here rather than with the rest of the set: a module's defaults come from its
// registered data type, which only the shell knows.
void CVariableSet::SetDefaults() {
    // Module 0 has no data type to ask: its defaults are the relation check's, and the number is
    // forced to 0 whatever the caller had put in nNo.
    if (nSoft == 0) {
        nNo = 0;
        AppendRelationCheckDefaults(*this);
        return;
    }
    // A module number without a registered data type adds nothing, so the set stays as it was.
    if (CQvDataType* dataType = FindDataType(nSoft)) dataType->GetDefaultVariables(*this);
}

void CReportVariableServices::SaveDefaultVariables(platform::db::Database& database, int module,
                                                   int number) {
    CVariableSet set;
    set.nSoft = module;
    set.nNo = number;
    set.SetDefaults();
    set.Save(database);
}

bool CReportVariableServices::EditVariables(platform::db::Database& database, int module,
                                            int number) {
    CVariableSet set;
    set.nSoft = module;
    set.nNo = number;
    try {
        set.Load(database);
    } catch (const platform::db::DbException& error) {
        ui::ShowEngineError(error);
        return false;
    }
    CVariablesDlg dialog(set);
    // The dialog edits its own m_variables, so set still holds the loaded state to compare with.
    // Cancel and an OK without changes both write nothing.
    if (dialog.DoModal() != platform::app::IDOK || dialog.m_variables.IsEqual(set)) return false;
    try {
        dialog.m_variables.Save(database);
    } catch (const platform::db::DbException& error) {
        ui::ShowEngineError(error);
        return false;
    }
    return true;
}
