#pragma once
// The pictures of the data-relation check's row states (icon resources 703, 702, 700 and 701):
// not checked, the formula failed, the relation holds, the relation does not hold.

#include <QIcon>
#include <QList>

// The four pictures in the order of the states (0 not checked to 3 does not hold).
QList<QIcon> RelationStateIcons();
