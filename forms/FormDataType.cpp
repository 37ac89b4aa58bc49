#include "forms/FormDataType.h"

CFormDataType::~CFormDataType() = default;
