#include "ledger/ZwDataType.h"

void CZwDataType::Initialize() {
    m_moduleNo = 1;
    m_resourceId = 309;
    m_tabLabel = QStringLiteral("复式账");
    AddDocTemplate(nullptr);
    CFormDataType::Initialize();
}
