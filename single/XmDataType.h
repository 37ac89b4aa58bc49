#pragma once
// CXmDataType: the single-entry ledger's data type, module 2, registered after the general
// ledger.

#include "forms/templates/FormDataType.h"

class CXmDataType : public CFormDataType {
public:
    // Module number 2, resource id 310 (Settings menu), default tab label "单式账".
    void Initialize() override;
};
