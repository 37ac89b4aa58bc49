#include "report/BbDataType.h"

#include <memory>

#include "report/services/ReportVariableServices.h"
#include "report/variables/VariableSet.h"

CBbDataType::~CBbDataType() {
    if (m_servicesInstalled) SetVariableServices(nullptr);
}

void CBbDataType::Register() {
    CQvDataType::Register();
    SetVariableServices(std::make_unique<CReportVariableServices>());
    m_servicesInstalled = true;
}

void CBbDataType::Initialize() {
    m_moduleNo = 3;
    m_resourceId = 304;
    m_tabLabel = QStringLiteral("报表");
    AddDocTemplate(nullptr);
    CQvDataType::Initialize();
}

void CBbDataType::GetDefaultVariables(CVariableSet& set) {
    AppendReportDefaults(set);
}
