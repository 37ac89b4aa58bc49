#pragma once
// Contrasting colours for drawing selected cells: each of the 16 standard colours has a fixed
// partner. Colours are 0xAARRGGBB values, the layout of QRgb, so that the drawing code passes
// QColor::rgb() straight in; the alpha byte is ignored when comparing.

#include <QtGlobal>

using RgbColor = quint32;

// With `keep` the colour itself (callers pass the printing flag: printouts keep their colours).
// Otherwise the partner of a standard colour, or `windowText` (the palette's window text colour)
// for any other colour. Results are opaque.
RgbColor GetInverseColor(RgbColor colour, bool keep, RgbColor windowText);
