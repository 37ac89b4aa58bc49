#pragma once
// The kinds of cell the view tests put the cursor on: a note row's cell and a grid text cell.

#include <QString>

inline const QString kHead = QStringLiteral("HEAD");
inline const QString kText = QStringLiteral("TEXT");
