/*
 * Moves the print settings of one list view between a record and its stored rows. Load sorts the
 * rows by key range onto title, page values, screen size and fonts; Save writes the same keys
 * back. Both use printId, so it must be set beforehand.
 */
#include "ui/print/ListViewPrintInfo.h"

#include <utility>

#include "core/files/FileTools.h"
#include "core/text/IntegerText.h"
#include "ui/print/PrintPageRows.h"
#include "ui/print/PrintSettingRows.h"

namespace {

// Keys of the stored values.
constexpr int kTitleKey = 10;
constexpr int kScreenKey = PrintPageRows::kEndKey;
constexpr int kFirstViewFontKey = 70;

}  // namespace

ListViewPrintInfo::ListViewPrintInfo() {
    for (LogFont& font : fonts) CFileTools::GetDefaultLogFont(font);
    fonts[kTitleFont].lfHeight = 24;
    fonts[kTitleFont].lfFaceName = QStringLiteral("黑体");
    fonts[kBodyFont].lfHeight = 12;
    for (int& colour : colours) colour = 0;
    for (int& margin : margins) margin = 200;
}

void ListViewPrintInfo::Load(platform::db::Database& database) {
    // The key ranges follow each other: 10 goes to the title, 31 to the paper length, 61 to the
    // screen height, 200 to the body font's height. Keys 70 to 99 reach ApplyFontKey, which
    // rejects them.
    for (const auto& [key, value] : PrintSettingRows::Read(database, kSettingsGroup, printId)) {
        if (key < 0) continue;
        if (key < PrintPageRows::kMarginKey) {
            title = value;
        } else if (key < kScreenKey) {
            PrintPageRows::Apply(*this, key, value);
        } else if (key < kFirstViewFontKey) {
            if (key == kScreenKey) screenWidth = TextToInt(value);
            if (key == kScreenKey + 1) screenHeight = TextToInt(value);
        } else {
            PrintSettingRows::ApplyFontKey(fonts, kFontCount, key, value);
        }
    }
    // Swapped after the loop because the rows arrive in no fixed order: 2100 by 2970 becomes 2970
    // by 2100.
    if (orientation != 0) std::swap(paperWidth, paperLength);
}

void ListViewPrintInfo::Save(platform::db::Database& database) const {
    const ListViewPrintInfo defaults;
    PrintSettingRows rows;
    rows.AddText(kTitleKey, title);
    PrintPageRows::Add(rows, *this, defaults);
    rows.AddText(kScreenKey, QString::number(screenWidth));
    rows.AddText(kScreenKey + 1, QString::number(screenHeight));
    for (int i = 0; i < kFontCount; ++i) rows.AddFont(i, fonts[i], defaults.fonts[i]);
    rows.Write(database, kSettingsGroup, printId);
}
