#pragma once
// The page values every list print setting keeps under the same keys of its PrintSettingRows:
// margins from 20 (left, top, right, bottom), paper width 30 and length 31, the colours from 40,
// the orientation 50. A print setting passes itself: it has `margins[4]`, `paperWidth`,
// `paperLength`, a `colours` array and `orientation`.

#include <QString>
#include <iterator>

#include "core/text/IntegerText.h"
#include "ui/print/PrintSettingRows.h"

namespace PrintPageRows {

constexpr int kMarginKey = 20;
constexpr int kPaperKey = 30;
constexpr int kColourKey = 40;
constexpr int kOrientationKey = 50;
// The first key after the page keys.
constexpr int kEndKey = 60;

// Takes the value of a key from kMarginKey to below kEndKey; a key that names no value is passed.
template <class Info>
void Apply(Info& info, int key, const QString& value) {
    if (key < kMarginKey || key >= kEndKey) return;
    if (key < kPaperKey) {
        if (key - kMarginKey < 4) info.margins[key - kMarginKey] = TextToInt(value);
    } else if (key < kColourKey) {
        if (key == kPaperKey) info.paperWidth = TextToInt(value);
        if (key == kPaperKey + 1) info.paperLength = TextToInt(value);
    } else if (key < kOrientationKey) {
        if (key - kColourKey < int(std::size(info.colours)))
            info.colours[key - kColourKey] = TextToInt(value);
    } else {
        info.orientation = TextToInt(value);
    }
}

// The page values that differ from the defaults, in key order.
template <class Info>
void Add(PrintSettingRows& rows, const Info& info, const Info& defaults) {
    for (int i = 0; i < 4; ++i)
        rows.AddNumber(kMarginKey + i, info.margins[i], defaults.margins[i]);
    rows.AddNumber(kPaperKey, info.paperWidth, defaults.paperWidth);
    rows.AddNumber(kPaperKey + 1, info.paperLength, defaults.paperLength);
    for (int i = 0; i < int(std::size(info.colours)); ++i)
        rows.AddNumber(kColourKey + i, info.colours[i], defaults.colours[i]);
    rows.AddNumber(kOrientationKey, info.orientation, defaults.orientation);
}

}  // namespace PrintPageRows
