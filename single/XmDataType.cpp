#include "single/XmDataType.h"

void CXmDataType::Initialize() {
    m_moduleNo = 2;
    m_resourceId = 310;
    m_tabLabel = QStringLiteral("单式账");
    AddDocTemplate(nullptr);
    CFormDataType::Initialize();
}
