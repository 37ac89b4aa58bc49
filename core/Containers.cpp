/*
 * Defines the destructor of CIntPairList out of line, as defaulted.
 */
#include "core/Containers.h"

CIntPairList::~CIntPairList() = default;
