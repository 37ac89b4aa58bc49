#include "report/BbDataType.h"

#include <memory>

#include "report/calculator/CaculateChild.h"
#include "report/functions/ReportFunctions.h"
#include "report/services/ReportVariableServices.h"
#include "report/variables/VariableSet.h"

CBbDataType::~CBbDataType() {
    if (!m_servicesInstalled) return;
    SetVariableServices(nullptr);
    SetRelationCalculatorFactory(nullptr);
}

void CBbDataType::Register() {
    CQvDataType::Register();
    SetVariableServices(std::make_unique<CReportVariableServices>());
    SetRelationCalculatorFactory([] { return std::make_unique<CCaculateChild>(); });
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

int CBbDataType::CallFunction(CCaculate* calculator, const QString& name, const QString& arguments,
                              QString& result, int& type) {
    auto* child = dynamic_cast<CCaculateChild*>(calculator);
    return child ? CallReportFunction(*child, name, arguments, result, type) : 0;
}
