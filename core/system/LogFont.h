#pragma once
// The description of a font as print styles and report cells store it, member for member, so
// that stored fonts keep every value the user set. Heights are in logical units; a negative
// height is a character height.

#include <QString>

struct LogFont {
    int lfHeight = 0;
    int lfWidth = 0;
    int lfEscapement = 0;
    int lfOrientation = 0;
    int lfWeight = 0;
    int lfItalic = 0;
    int lfUnderline = 0;
    int lfStrikeOut = 0;
    int lfCharSet = 0;
    int lfOutPrecision = 0;
    int lfClipPrecision = 0;
    int lfQuality = 0;
    int lfPitchAndFamily = 0;
    QString lfFaceName;

    bool operator==(const LogFont& other) const = default;
};
