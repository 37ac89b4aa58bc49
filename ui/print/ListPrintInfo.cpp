/*
 * Sets a list's print defaults and maps them to numbered setting rows and back. Load and Save
 * share one key layout: row heights from 0, texts from 10, then the page values of PrintPageRows,
 * and fonts from its end key. Changing a key would orphan the rows already stored.
 */
#include "ui/print/ListPrintInfo.h"

#include <utility>

#include "core/files/FileTools.h"
#include "core/text/IntegerText.h"
#include "ui/print/PrintPageRows.h"
#include "ui/print/PrintSettingRows.h"

namespace {

// Keys of the stored values.
constexpr int kRowHeightKey = 0;
constexpr int kTextKey = 10;
constexpr int kFirstFontKey = PrintPageRows::kEndKey;

}  // namespace

ListPrintInfo::ListPrintInfo() {
    texts[kPageFoot] = QStringLiteral("   第 %0/%1 页");
    for (int part = 0; part < kPartCount; ++part) {
        CFileTools::GetDefaultLogFont(fonts[part]);
        colours[part] = 0;
        rowHeights[part] = 80;
    }
    fonts[kTitle].lfHeight = 22;
    fonts[kTitle].lfFaceName = QStringLiteral("黑体");
    fonts[kPageHead].lfFaceName = QStringLiteral("楷体_GB2312");
    fonts[kPageFoot].lfFaceName = QStringLiteral("楷体_GB2312");
    rowHeights[kTitle] = 120;
    for (int& margin : margins) margin = 200;
}

void ListPrintInfo::Load(platform::db::Database& database) {
    for (const auto& [key, value] : PrintSettingRows::Read(database, kSettingsGroup, printId)) {
        // Keys without a member are skipped: of the keys below 10 only 0 to 3 are row heights, so
        // 7 is ignored, while 11 sets texts[1], the page head.
        if (key < 0) continue;
        if (key < kTextKey) {
            if (key < kPartCount) rowHeights[key] = TextToInt(value);
        } else if (key < PrintPageRows::kMarginKey) {
            if (key - kTextKey < kTextCount) texts[key - kTextKey] = value;
        } else if (key < kFirstFontKey) {
            PrintPageRows::Apply(*this, key, value);
        } else {
            PrintSettingRows::ApplyFontKey(fonts, kPartCount, key, value);
        }
    }
    // Landscape turns 2100 by 2970 into 2970 by 2100. Save expects the listed order, so the sides
    // must be swapped back before these members are saved.
    if (orientation != 0) std::swap(paperWidth, paperLength);
}

void ListPrintInfo::Save(platform::db::Database& database) const {
    // A fresh object supplies the values to compare with, so a changed constructor default also
    // changes what lists without a stored row print.
    const ListPrintInfo defaults;
    PrintSettingRows rows;
    for (int part = 0; part < kPartCount; ++part)
        rows.AddNumber(kRowHeightKey + part, rowHeights[part], defaults.rowHeights[part]);
    for (int i = 0; i < kTextCount; ++i) rows.AddText(kTextKey + i, texts[i]);
    PrintPageRows::Add(rows, *this, defaults);
    for (int part = 0; part < kPartCount; ++part)
        rows.AddFont(part, fonts[part], defaults.fonts[part]);
    rows.Write(database, kSettingsGroup, printId);
}
