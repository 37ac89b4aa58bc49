#pragma once
// CFormDataType: the data type of the modules whose documents are forms (the general ledger and
// the single-entry ledger). Its pane is the module's template list and its Settings menu the
// module's menu resource; until the form framework provides them it answers as the base.

#include "shell/app/QvDataType.h"

class CFormDataType : public CQvDataType {
public:
    ~CFormDataType() override;
};
