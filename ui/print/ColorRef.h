#pragma once
// Colours as the system stores and passes them: colour references, 0x00BBGGRR (red in the low
// byte), as print styles, list print settings and the font dialog hold them.

#include <QColor>

constexpr int RgbColorRef(int red, int green, int blue) {
    return (red & 0xFF) | ((green & 0xFF) << 8) | ((blue & 0xFF) << 16);
}

inline QColor ColorOfColorRef(int colorRef) {
    return QColor(colorRef & 0xFF, (colorRef >> 8) & 0xFF, (colorRef >> 16) & 0xFF);
}

inline int ColorRefOf(const QColor& colour) {
    return RgbColorRef(colour.red(), colour.green(), colour.blue());
}
