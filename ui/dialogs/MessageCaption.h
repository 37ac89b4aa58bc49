#pragma once
// The caption of the message boxes the dialogs show when they name the program.

#include <QString>

inline const QString kCaption = QStringLiteral("Qelmar软件");
