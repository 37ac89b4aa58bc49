#pragma once
// CBbDataType: the report module's data type, module 3, registered last.

#include "shell/app/QvDataType.h"

class CBbDataType : public CQvDataType {
public:
    // Module number 3, resource id 304, default tab label "报表".
    void Initialize() override;
};
