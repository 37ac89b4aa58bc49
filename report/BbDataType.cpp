#include "report/BbDataType.h"

void CBbDataType::Initialize() {
    m_moduleNo = 3;
    m_resourceId = 304;
    m_tabLabel = QStringLiteral("报表");
    AddDocTemplate(nullptr);
    CQvDataType::Initialize();
}
