#pragma once
// The formula variable sets (rows of QVVAR by module and number) and their dialog 820 belong to
// the report module, which builds the application calculator. The shell's own commands that
// touch variables (the data-relation check and the entry-template variables) reach them through
// these operations, which the report module installs when it registers; until then those
// commands leave the variables alone.

#include <memory>

namespace platform::db {
class Database;
}

class CVariableServices {
public:
    virtual ~CVariableServices() = default;
    // Fills the set (module, number) with its default variables and saves it.
    virtual void SaveDefaultVariables(platform::db::Database& database, int module, int number) = 0;
    // Runs the variables dialog on a copy of the stored set; after OK saves the edited set when
    // it differs from the stored one. TRUE when it was saved.
    virtual bool EditVariables(platform::db::Database& database, int module, int number) = 0;
};

// Installs the services; null removes them.
void SetVariableServices(std::unique_ptr<CVariableServices> services);
// The installed services, null while the report module has not installed any.
CVariableServices* GetVariableServices();
