#pragma once
// CBbDataType: the report module's data type, module 3, registered last. Registering it installs
// the variable services (sets of formula variables and their dialog 820) for the shell.

#include "shell/app/QvDataType.h"

class CBbDataType : public CQvDataType {
public:
    ~CBbDataType() override;

    // The base registration, then the variable services.
    void Register() override;
    // Module number 3, resource id 304, default tab label "报表".
    void Initialize() override;
    // The report module's 25 default variables.
    void GetDefaultVariables(CVariableSet& set) override;

private:
    bool m_servicesInstalled = false;
};
