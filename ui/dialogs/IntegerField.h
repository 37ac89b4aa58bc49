#pragma once
// An integer field of a dialog as the framework's integer exchange reads it: optional blanks, an
// optional sign, digits, optional blanks; anything else (also nothing) is no integer, and the
// dialog then says "请键入一个整数。".

#include <QString>

namespace ui {

inline bool ReadIntegerField(const QString& text, int& value) {
    bool ok = false;
    value = text.trimmed().toInt(&ok);
    return ok;
}

}  // namespace ui
