#pragma once
// ListPrintInfo: how one list prints (title, page head and page foot texts; a font, a colour and
// a row height for the title, the page head, the page foot and the body; margins, paper and
// orientation), stored per print id as rows of SysCsTab group 9002 in the list's settings
// database (CsN = print id, CsNA = key, CsVal = value; see the keys below). Only values that
// differ from the constructed ones are written, the three texts always.
//
// Sizes are tenths of a millimetre. Stored and edited, the paper is as listed (width before
// length) with the orientation beside it; after Load the paper is the page as oriented (width
// and length swapped for landscape). Colours are colour references (ui/ColorRef.h).

#include <QString>

#include "core/system/LogFont.h"

namespace platform::db {
class Database;
}

struct ListPrintInfo {
    // The parts, in the order of the fonts, colours and row heights.
    enum Part { kTitle = 0, kPageHead = 1, kPageFoot = 2, kBody = 3, kPartCount = 4 };
    // The texts: title, page head, page foot.
    static constexpr int kTextCount = 3;
    // The margins: left, top, right, bottom.
    enum Margin { kLeft = 0, kTop = 1, kRight = 2, kBottom = 3 };

    static constexpr int kSettingsGroup = 9002;

    ListPrintInfo();

    // Starts from the members as they are and overrides what the rows of the print id hold;
    // then swaps the paper for landscape. Engine errors raise DbException.
    void Load(platform::db::Database& database);
    // Replaces the rows of the print id in one transaction: an engine refusal raises
    // DbException and leaves the stored settings as they were. Expects the paper as listed.
    void Save(platform::db::Database& database) const;

    QString texts[kTextCount];
    LogFont fonts[kPartCount];
    int colours[kPartCount];
    int rowHeights[kPartCount];
    int margins[4];
    int paperWidth = 2100;
    int paperLength = 2970;
    int orientation = 0;  // 0 portrait, 1 landscape
    int printId = 0;
};
