#pragma once
// ListViewPrintInfo: how a card view prints its page of positioned items scaled from the screen
// onto paper: a title with its font and colour, the body font and colour, margins, paper,
// orientation and the screen size (pixels) that corresponds to the printed page. Stored per print
// id as rows of SysCsTab group 9003 in the parameter database (see PrintSettingRows): the title
// and the screen size always, everything else only where it differs from the constructed values.
//
// Sizes are tenths of a millimetre. Stored and edited the paper is as listed (width before
// length) with the orientation beside it; after Load it is the page as oriented (width and
// length swapped for landscape). Colours are colour references (ui/ColorRef.h).

#include <QString>

#include "core/system/LogFont.h"

namespace platform::db {
class Database;
}

struct ListViewPrintInfo {
    enum Font { kTitleFont = 0, kBodyFont = 1, kFontCount = 2 };
    enum Margin { kLeft = 0, kTop = 1, kRight = 2, kBottom = 3 };
    static constexpr int kSettingsGroup = 9003;

    ListViewPrintInfo();

    // Overrides the members the print id's rows hold (the others stay as they are), then swaps
    // the paper for landscape. Engine errors raise DbException.
    void Load(platform::db::Database& database);
    // Replaces the print id's rows in one transaction; expects the paper as listed. An engine
    // refusal raises DbException and leaves the stored settings as they were.
    void Save(platform::db::Database& database) const;

    QString title;
    LogFont fonts[kFontCount];
    int colours[kFontCount];
    int margins[4];
    int paperWidth = 2100;
    int paperLength = 2970;
    int screenWidth = 0;  // pixels; 0 not set
    int screenHeight = 0;
    int orientation = 0;  // 0 portrait, 1 landscape
    int printId = 0;
};
