#pragma once
// CZwDataType: the general ledger's data type, module 1, the first registered.

#include "forms/templates/FormDataType.h"

class CZwDataType : public CFormDataType {
public:
    // Module number 1, resource id 309 (icon and Settings menu), default tab label "复式账".
    void Initialize() override;
};
