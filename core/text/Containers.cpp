/*
 * The virtual destructor is defined here, giving its class one home translation unit.
 */
#include "core/text/Containers.h"

CIntPairList::~CIntPairList() = default;
