#pragma once
// The variable services the report module installs when it registers (shell/relations/
// VariableServices.h): the shell's own commands that keep variables (the data-relation check's
// button "&V.变量表" and Settings command 43119, the entry-template variables) store default sets
// and edit sets through dialog 820 with them.

#include "shell/relations/VariableServices.h"

class CReportVariableServices : public CVariableServices {
public:
    // Fills the set (module, number) with its defaults and replaces its stored rows.
    void SaveDefaultVariables(platform::db::Database& database, int module, int number) override;
    // Dialog 820 on a copy of the stored set; after OK the edited set is saved when it differs.
    // TRUE when it was saved; an engine refusal is shown and gives FALSE, the stored rows kept.
    bool EditVariables(platform::db::Database& database, int module, int number) override;
};
