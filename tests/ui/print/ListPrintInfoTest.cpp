// List print settings as stored: only what differs from the defaults (the texts always), the
// paper as listed with the orientation beside it, quotes kept, and a save that fails keeping
// the settings stored before.
#include <gtest/gtest.h>

#include <map>

#include "core/data/ParamRow.h"
#include "platform/db/DbException.h"
#include "tests/core/data/ParamTableFixture.h"
#include "ui/print/ListPrintInfo.h"

namespace {

// Saves list print settings to a parameter table and checks them in two ways: as raw rows, which
// show what was left out as a default, and as a freshly loaded ListPrintInfo, which shows that the
// values survive. The print id has to be set before Save or Load, because it separates one list's
// rows from another's. Each test makes its own fixture, so no rows carry over between them.
constexpr int kInfoPrintId = 819;

// The stored rows of the print id: key -> value.
std::map<int, QString> StoredRows(platform::db::Database& db, int printId = kInfoPrintId) {
    // The read covers the whole settings group, for every print id, so the loop below picks out
    // the wanted one.
    CParamRowArray rows;
    CParamRow().ReadParams(ListPrintInfo::kSettingsGroup, rows, &db);
    // The map sorts by numeric key, so the order of the rows doesn't matter. A key stored twice
    // would show only its last value.
    std::map<int, QString> stored;
    for (int i = 0; i < rows.GetSize(); ++i)
        if (rows[i].CsN == printId) stored[rows[i].CsNa.toInt()] = rows[i].CsVal;
    return stored;
}

// Loads into an object fresh from its constructor, so any value that is not a default must have
// come from the table.
ListPrintInfo Loaded(platform::db::Database& db) {
    ListPrintInfo info;
    info.printId = kInfoPrintId;
    info.Load(db);
    return info;
}

TEST(ListPrintInfo, StoresOnlyWhatDiffersFromTheDefaults) {
    ParamTableFixture fixture;
    ListPrintInfo info;
    info.printId = kInfoPrintId;
    EXPECT_EQ(info.texts[ListPrintInfo::kPageFoot], QStringLiteral("   第 %0/%1 页"));
    EXPECT_EQ(info.fonts[ListPrintInfo::kTitle].lfFaceName, QStringLiteral("黑体"));
    EXPECT_EQ(info.fonts[ListPrintInfo::kTitle].lfHeight, 22);
    EXPECT_EQ(info.fonts[ListPrintInfo::kPageFoot].lfFaceName, QStringLiteral("楷体_GB2312"));
    EXPECT_EQ(info.fonts[ListPrintInfo::kBody].lfCharSet, 134);

    // Nothing has been changed yet, so just the three texts are written, under 10 to 12, with
    // empty ones stored as empty rows.
    info.Save(*fixture.db);
    EXPECT_EQ(StoredRows(*fixture.db),
              (std::map<int, QString>{{10, ""}, {11, ""}, {12, "   第 %0/%1 页"}}));

    // One change for each kind of setting. In the font rows the hundreds vary with the font and
    // the rest with the member: 213 is the page head's face name, 404 the body's weight.
    info.texts[ListPrintInfo::kTitle] = QStringLiteral("科目余额表");
    info.rowHeights[ListPrintInfo::kTitle] = 80;
    info.margins[ListPrintInfo::kRight] = 150;
    info.colours[ListPrintInfo::kPageHead] = 255;
    info.fonts[ListPrintInfo::kBody].lfWeight = 700;
    info.fonts[ListPrintInfo::kPageHead].lfFaceName = QStringLiteral("宋体");
    info.orientation = 1;  // landscape A4, stored as listed
    // The second save replaces the rows of the first: key 10 now holds the title instead of an
    // empty text.
    info.Save(*fixture.db);
    EXPECT_EQ(StoredRows(*fixture.db), (std::map<int, QString>{{0, "80"},
                                                               {10, "科目余额表"},
                                                               {11, ""},
                                                               {12, "   第 %0/%1 页"},
                                                               {22, "150"},
                                                               {41, "255"},
                                                               {50, "1"},
                                                               {213, "宋体"},
                                                               {404, "700"}}));

    const ListPrintInfo loaded = Loaded(*fixture.db);
    EXPECT_EQ(loaded.texts[ListPrintInfo::kTitle], QStringLiteral("科目余额表"));
    EXPECT_EQ(loaded.rowHeights[ListPrintInfo::kTitle], 80);
    EXPECT_EQ(loaded.margins[ListPrintInfo::kRight], 150);
    EXPECT_EQ(loaded.colours[ListPrintInfo::kPageHead], 255);
    EXPECT_EQ(loaded.fonts[ListPrintInfo::kBody].lfWeight, 700);
    EXPECT_EQ(loaded.fonts[ListPrintInfo::kPageHead].lfFaceName, QStringLiteral("宋体"));
    // Loaded, the paper is the page as oriented.
    EXPECT_EQ(loaded.orientation, 1);
    // No row holds a paper size, so 2970 by 2100 results from the default A4 being turned by the
    // stored orientation.
    EXPECT_EQ(loaded.paperWidth, 2970);
    EXPECT_EQ(loaded.paperLength, 2100);
    // Another print id keeps its own settings.
    EXPECT_TRUE(StoredRows(*fixture.db, kInfoPrintId + 1).empty());
}

TEST(ListPrintInfo, TextsWithQuotesAndLineBreaksComeBackAsTheyWere) {
    ParamTableFixture fixture;
    ListPrintInfo info;
    info.printId = kInfoPrintId;
    // The quotes must not end the SQL text early, and the line break must come back as both of its
    // characters.
    info.texts[ListPrintInfo::kPageHead] = QStringLiteral("客户'华东'\r\n编制单位：财务部");
    info.texts[ListPrintInfo::kPageFoot] = QStringLiteral("制表：'张三'   第 %0 页");
    info.Save(*fixture.db);
    const ListPrintInfo loaded = Loaded(*fixture.db);
    EXPECT_EQ(loaded.texts[ListPrintInfo::kPageHead], info.texts[ListPrintInfo::kPageHead]);
    EXPECT_EQ(loaded.texts[ListPrintInfo::kPageFoot], info.texts[ListPrintInfo::kPageFoot]);
}

TEST(ListPrintInfo, AFailedSaveKeepsTheSettingsStoredBefore) {
    ParamTableFixture fixture;
    ListPrintInfo info;
    info.printId = kInfoPrintId;
    info.texts[ListPrintInfo::kTitle] = QStringLiteral("凭证汇总表");
    info.rowHeights[ListPrintInfo::kBody] = 60;
    info.Save(*fixture.db);
    const std::map<int, QString> before = StoredRows(*fixture.db);

    // The page foot is too long for its column: the engine refuses it after the delete ran.
    ListPrintInfo changed = info;
    // A valid change beside the failing one: if part of this save stayed behind, the body height
    // would read 100 instead of 60.
    changed.rowHeights[ListPrintInfo::kBody] = 100;
    changed.texts[ListPrintInfo::kPageFoot] = QString(201, QLatin1Char('x'));
    EXPECT_THROW(changed.Save(*fixture.db), platform::db::DbException);
    // All rows are compared, so both the delete and any rows already written must have been
    // undone.
    EXPECT_EQ(StoredRows(*fixture.db), before);
    EXPECT_EQ(Loaded(*fixture.db).rowHeights[ListPrintInfo::kBody], 60);
}

}  // namespace
