#pragma once
// CBbDataType: the report module's data type, module 3, registered last. Registering it installs
// the variable services (sets of formula variables and their dialog 820) for the shell and the
// application calculator (CCaculateChild) as the calculator of the data-relation check.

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
    // The report formula functions (report/functions) for an application calculator.
    int CallFunction(CCaculate* calculator, const QString& name, const QString& arguments,
                     QString& result, int& type) override;

private:
    bool m_servicesInstalled = false;
};
