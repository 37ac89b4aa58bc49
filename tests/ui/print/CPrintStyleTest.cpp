// Stored print styles: defaults, orientation, fonts and column widths.
#include <gtest/gtest.h>

#include <functional>

#include "core/data/SingleQueries.h"
#include "platform/db/DbException.h"
#include "tests/ui/print/PrintSettingsFixture.h"
#include "ui/print/CPrintStyle.h"

namespace {

// Saves, loads and compares print styles against the fixture's database. Most tests start from
// Customised(), save it under a number and a form text, and read it back into a fresh style, so a
// part missing from the rows would break the comparison. Row counts and direct selects on
// QVPAGESET, QVFONT and FIELDWIDTH show what a loaded style alone can't. One test replaces the
// shared defaults hook and puts the previous one back before it checks anything.
class CPrintStyleTest : public ::testing::Test, public PrintSettingsFixture {
protected:
    // A style unlike the defaults in every part that is stored.
    static CPrintStyle Customised() {
        CPrintStyle style;
        // The defaults are 5 pages, 25 rows and a left margin of 200, so a load that skips the
        // page row can't pass for a good one.
        style.MaxPage = 9;
        style.PageRow = 40;
        style.PageLeft = 150;
        style.TextColor = 0x0000FF;
        style.FormLine = 0x808080;
        style.Fonts[CPrintStyle::kTitleFont].lfWeight = 700;
        style.Fonts[CPrintStyle::kBodyFont].lfItalic = 1;
        style.Fonts[CPrintStyle::kFootFont].lfFaceName = QStringLiteral("仿宋_GB2312");
        style.SetColumnWidths({300, 120, 80});
        return style;
    }
};

TEST_F(CPrintStyleTest, ConstructionGivesTheDefaults) {
    const CPrintStyle style;
    EXPECT_EQ(style.AllPage, 1);
    EXPECT_EQ(style.MaxPage, 5);
    EXPECT_EQ(style.PageRow, 25);
    EXPECT_EQ(style.PageWidth, 2100);
    EXPECT_EQ(style.PageLength, 2970);
    EXPECT_EQ(style.PageBottom, 200);
    EXPECT_EQ(style.PageCopies, 1);
    const struct {
        int height;
        QString face;
    } fonts[] = {{-29, QStringLiteral("黑体")},
                 {-14, QStringLiteral("楷体_GB2312")},
                 {-14, QStringLiteral("宋体")},
                 {-14, QStringLiteral("楷体_GB2312")}};
    // Fonts and table rows are matched by index, so a larger kFontCount needs more rows above, or
    // the loop reads past the end.
    for (int i = 0; i < CPrintStyle::kFontCount; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(style.Fonts[i].lfHeight, fonts[i].height);
        EXPECT_EQ(style.Fonts[i].lfFaceName, fonts[i].face);
        EXPECT_EQ(style.Fonts[i].lfWeight, 400);
        EXPECT_EQ(style.Fonts[i].lfCharSet, 134);
        EXPECT_EQ(style.Fonts[i].lfPitchAndFamily, 32);
    }
    EXPECT_TRUE(style.FieldMode.isEmpty());
    EXPECT_EQ(style.ColumnWidths.GetSize(), 0);
}

TEST_F(CPrintStyleTest, LandscapeIsStoredAsListedAndReadBackAsOriented) {
    CPrintStyle saved = Customised();
    saved.PageCopies = 0;
    saved.PageWidth = 2970;
    saved.PageLength = 2100;
    saved.Save(*db, 101, QStringLiteral("3"));

    // Read straight from the table, because Load turns the paper back and would hide sizes stored
    // the wrong way round.
    EXPECT_EQ(QuerySingleLong(*db, "Select PageWidth+0 From QVPAGESET Where nFlag=101"), 2100);
    EXPECT_EQ(QuerySingleLong(*db, "Select PageLength+0 From QVPAGESET Where nFlag=101"), 2970);
    EXPECT_EQ(saved.PageWidth, 2970);  // saving leaves the style as it was

    CPrintStyle loaded;
    loaded.Load(*db, 101, QStringLiteral("3"));
    EXPECT_EQ(loaded.PageWidth, 2970);
    EXPECT_EQ(loaded.PageLength, 2100);
    EXPECT_EQ(loaded, saved);
    // Equality leaves FieldMode out, so the comparison above says nothing about the form text.
    EXPECT_EQ(loaded.FieldMode, QStringLiteral("3"));
}

TEST_F(CPrintStyleTest, EqualityIgnoresOnlyTheFieldMode) {
    const CPrintStyle base = Customised();
    CPrintStyle other = base;
    other.FieldMode = QStringLiteral("7");
    EXPECT_TRUE(other == base);

    // Each entry makes one difference. The widths get two: a changed value (80 becomes 81) and a
    // fourth width after three equal ones.
    const std::function<void(CPrintStyle&)> changes[] = {
        [](CPrintStyle& s) { s.FormLine = 1; },
        [](CPrintStyle& s) { s.AllPage = 0; },
        [](CPrintStyle& s) { s.ColumnWidths[2] = 81; },
        [](CPrintStyle& s) { s.ColumnWidths.Add(10); },
        [](CPrintStyle& s) { s.Fonts[3].lfQuality = 2; },
        [](CPrintStyle& s) { s.Fonts[0].lfFaceName = QStringLiteral("宋体"); },
    };
    for (size_t i = 0; i < std::size(changes); ++i) {
        SCOPED_TRACE(i);
        // A fresh copy each time, so that an earlier change can't be what makes the styles differ.
        CPrintStyle changed = base;
        changes[i](changed);
        EXPECT_TRUE(changed != base);
    }
}

TEST_F(CPrintStyleTest, PageRowWithoutFontRowsKeepsThePreviousFonts) {
    Customised().Save(*db, 5, QStringLiteral("0"));
    db->Execute(QStringLiteral("DELETE FROM QVFONT"));

    CPrintStyle loaded;
    // A height of -40 matches none of the default fonts, so a Load that reset the fonts would be
    // noticed.
    loaded.Fonts[CPrintStyle::kHeadFont].lfHeight = -40;
    loaded.Fonts[CPrintStyle::kHeadFont].lfFaceName = QStringLiteral("黑体");
    const CPrintStyle before = loaded;
    loaded.Load(*db, 5, QStringLiteral("0"));
    for (int i = 0; i < CPrintStyle::kFontCount; ++i) EXPECT_EQ(loaded.Fonts[i], before.Fonts[i]);
    // 150 comes from the page row, the default being 200: the page was read although the fonts
    // were not.
    EXPECT_EQ(loaded.PageLeft, 150);
}

TEST_F(CPrintStyleTest, KeyWithoutRowsGivesTheModulesDefaultsAndNoWidths) {
    std::vector<std::pair<int, QString>> asked;
    const auto previous = CPrintStyle::SetDefaultsHook(
        [&](int templateNo, const QString& fieldMode, CPrintStyle& style) {
            asked.emplace_back(templateNo, fieldMode);
            style.PageCopies = 0;
            style.SetColumnWidths({100, 200});
        });

    // Starts from a customised style so that any value Load fails to reset shows up below.
    CPrintStyle loaded = Customised();
    loaded.Load(*db, 120, QStringLiteral("2"));
    // Restored before the first ASSERT, which may leave the test early; the hook refers to the
    // local list and must not outlive it.
    CPrintStyle::SetDefaultsHook(previous);

    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], std::make_pair(120, QStringLiteral("2")));
    EXPECT_EQ(loaded.PageCopies, 0);
    EXPECT_EQ(loaded.PageLeft, 200);
    EXPECT_EQ(loaded.Fonts[CPrintStyle::kTitleFont].lfWeight, 400);
    // Neither the three widths from before nor the two set by the hook remain, while the hook's
    // PageCopies does.
    EXPECT_EQ(loaded.ColumnWidths.GetSize(), 0);
}

TEST_F(CPrintStyleTest, SetColumnWidthsWithoutWidthsChangesNothing) {
    CPrintStyle style = Customised();
    // An empty list returns 0 and keeps the three widths; a list of one replaces all three and
    // returns 1.
    EXPECT_EQ(style.SetColumnWidths({}), 0);
    EXPECT_EQ(style.ColumnWidths.GetSize(), 3);
    EXPECT_EQ(style.SetColumnWidths({7}), 1);
    ASSERT_EQ(style.ColumnWidths.GetSize(), 1);
    EXPECT_EQ(style.ColumnWidths[0], 7);
}

TEST_F(CPrintStyleTest, TrimmedKeyIsDeletedStoredAndLoadedAlike) {
    CPrintStyle first = Customised();
    first.Save(*db, 7, QStringLiteral(" A"));
    CPrintStyle second = Customised();
    second.PageTop = 333;
    second.SetColumnWidths({50});
    second.Save(*db, 7, QStringLiteral("A "));

    // Both texts trim to the same key, so the second save must remove the rows of the first.
    // Otherwise its page row, fonts and widths would still be counted here.
    EXPECT_EQ(Count("QVPAGESET Where nFlag=7"), 1);
    EXPECT_EQ(Count("QVFONT Where nFlag=7"), 4);
    EXPECT_EQ(Count("FIELDWIDTH Where NFLAG=7"), 1);

    CPrintStyle loaded;
    loaded.Load(*db, 7, QStringLiteral(" A "));
    EXPECT_EQ(loaded, second);

    // A quote in the form text is stored and found again like any other character.
    second.Save(*db, 7, QStringLiteral("O'K"));
    CPrintStyle quoted;
    quoted.Load(*db, 7, QStringLiteral("O'K"));
    EXPECT_EQ(quoted, second);
    EXPECT_EQ(Count("QVPAGESET Where nFlag=7"), 2);
}

TEST_F(CPrintStyleTest, FailingSaveKeepsTheStoredStyle) {
    const CPrintStyle stored = Customised();
    stored.Save(*db, 9, QStringLiteral("0"));

    CPrintStyle broken;
    // Differs from the stored style too, so a page row left behind by the failing save would be
    // seen.
    broken.PageTop = 999;
    broken.Fonts[CPrintStyle::kFootFont].lfFaceName = QString(61, u'x');  // wider than CHAR(60)
    EXPECT_THROW(broken.Save(*db, 9, QStringLiteral("0")), platform::db::DbException);

    CPrintStyle loaded;
    loaded.Load(*db, 9, QStringLiteral("0"));
    EXPECT_EQ(loaded, stored);
    EXPECT_EQ(Count("QVFONT Where nFlag=9"), 4);
}

}  // namespace
