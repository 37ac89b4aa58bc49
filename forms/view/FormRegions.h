#pragma once
// The names of the six regions of a form page, as layouts store them and the grid engine passes
// them to a view's drawing and text operations (top to bottom).

#include <QString>

inline const QString kTopic = QStringLiteral("TOPIC");
inline const QString kHead = QStringLiteral("HEAD");
inline const QString kFormHead = QStringLiteral("FORMHEAD");
inline const QString kText = QStringLiteral("TEXT");
inline const QString kFormFoot = QStringLiteral("FORMFOOT");
inline const QString kFoot = QStringLiteral("FOOT");
