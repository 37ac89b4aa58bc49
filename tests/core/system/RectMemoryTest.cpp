// The remembered places of windows and how they are stored.
#include <gtest/gtest.h>

#include "core/data/SingleQueries.h"
#include "core/system/RectMemory.h"
#include "tests/core/data/ParamTableFixture.h"

namespace {

// Checks how CRectMemory places windows, remembers their rectangles by key, turns them into text
// and stores them. The first tests need no database; those on the fixture go through the SysCsTab
// rows with Cs 9001, which hold the key in CsN and the text in CsVal. A QRect is built here from
// left, top, width and height, while the text holds left, top, right and bottom, so 100 50 300 200
// is stored as "100 50 400 250".
TEST(RectMemoryTest, PlacementArithmetic) {
    // Frames of 3 and a caption of 20 give mode 10 the left 800 - 200 - 3 = 597 and the top 600 -
    // 100 - 3 = 497, and mode 11 the top 100 + 300 + 2 * 3 + 20 = 426. The screen height is
    // replaced by that of the case.
    const CRectMemory::Metrics metrics{3, 3, 20, 768};
    const struct {
        int mode;
        QRect window;
        QRect reference;
        int screenHeight;
        QRect placed;
    } cases[] = {
        // Bottom right inside the reference, inside its dialog frame.
        {10, QRect(5, 5, 200, 100), QRect(0, 0, 800, 600), 768, QRect(597, 497, 200, 100)},
        // Centred below the reference: 2 frames and a caption under its bottom.
        {11, QRect(0, 0, 200, 100), QRect(100, 100, 400, 300), 768, QRect(200, 426, 200, 100)},
        // The same 40 pixels too low for the screen: moved up by 40, same left.
        {11, QRect(0, 0, 200, 100), QRect(100, 100, 400, 300), 486, QRect(200, 386, 200, 100)},
        // The halving truncates toward zero: (100 - 201) / 2 is -50.
        {11, QRect(0, 0, 201, 10), QRect(0, 0, 100, 100), 768, QRect(-50, 126, 201, 10)},
        {0, QRect(5, 6, 7, 8), QRect(0, 0, 800, 600), 768, QRect(5, 6, 7, 8)},
        {12, QRect(5, 6, 7, 8), QRect(0, 0, 800, 600), 768, QRect(5, 6, 7, 8)},
    };
    for (const auto& c : cases) {
        CRectMemory::Metrics m = metrics;
        m.screenHeight = c.screenHeight;
        EXPECT_EQ(CRectMemory::PlaceRect(c.mode, c.window, c.reference, m), c.placed)
            << "mode " << c.mode;
    }
}

TEST(RectMemoryTest, RemembersTopLeftAndKeepsTheWindowSize) {
    CRectMemory memory;
    QRect window(0, 0, 320, 240);
    // An unknown key returns false and must leave the caller's rectangle as it was.
    EXPECT_FALSE(memory.MoveToRemembered(803, window));
    EXPECT_EQ(window, QRect(0, 0, 320, 240));

    memory.Remember(803, QRect(10, 10, 300, 200));
    // The same key again replaces its entry instead of adding a second, so the count stays 1.
    memory.Remember(803, QRect(100, 50, 300, 200));
    EXPECT_EQ(memory.GetCount(), 1);
    QRect found;
    EXPECT_EQ(memory.Find(803, found), 0);
    EXPECT_EQ(found, QRect(100, 50, 300, 200));
    EXPECT_EQ(memory.Find(804, found), -1);

    EXPECT_TRUE(memory.MoveToRemembered(803, window));
    // Only the corner 100, 50 comes from the memory; the window keeps its own 320 by 240, not the
    // remembered 300 by 200.
    EXPECT_EQ(window, QRect(100, 50, 320, 240));
}

TEST(RectMemoryTest, StoredText) {
    EXPECT_EQ(CRectMemory::RectToText(QRect(100, 50, 300, 200)), "100 50 400 250");
    EXPECT_EQ(CRectMemory::TextToRect(QStringLiteral("100 50 400 250")), QRect(100, 50, 300, 200));
    // Tabs, line breaks and repeated blanks separate numbers too. The width is 30 - (-10) = 40 and
    // the height 40 - 20 = 20.
    EXPECT_EQ(CRectMemory::TextToRect(QStringLiteral(" -10\t20\n30  40")), QRect(-10, 20, 40, 20));
    // Missing numbers read as 0.
    EXPECT_EQ(CRectMemory::TextToRect(QStringLiteral("1 2")), QRect(1, 2, -1, -2));
    EXPECT_EQ(CRectMemory::TextToRect(QString()), QRect(0, 0, 0, 0));
}

class RectMemoryStoreTest : public ::testing::Test, protected ParamTableFixture {
protected:
    // Rtrim drops trailing blanks, so padding in the column cannot upset the comparisons.
    QString Stored(int key) {
        return QuerySingleText(*db, QStringLiteral("Select Rtrim(CsVal) From SysCsTab Where "
                                                   "Cs=9001 And CsN=%1")
                                        .arg(key));
    }
    int Rows() {
        return QuerySingleLong(*db, QStringLiteral("Select Count(*) From SysCsTab Where Cs=9001"));
    }
};

TEST_F(RectMemoryStoreTest, SaveWritesNewKeysAndMovedWindowsOnly) {
    CRectMemory memory;
    memory.Remember(803, QRect(100, 50, 300, 200));
    memory.Save(db.get());
    EXPECT_EQ(Rows(), 1);
    EXPECT_EQ(Stored(803), "100 50 400 250");

    // A new size alone is not written.
    memory.Remember(803, QRect(100, 50, 320, 240));
    memory.Save(db.get());
    // The corner is still 100, 50, so the row keeps the old right and bottom although the memory
    // already holds 320 by 240.
    EXPECT_EQ(Rows(), 1);
    EXPECT_EQ(Stored(803), "100 50 400 250");

    // Moving the left edge from 100 to 110 makes the row due for writing, and the size held back
    // before goes with it: 110 + 320 = 430 and 50 + 240 = 290.
    memory.Remember(803, QRect(110, 50, 320, 240));
    memory.Remember(851, QRect(1, 2, 3, 4));
    memory.Save(db.get());
    EXPECT_EQ(Rows(), 2);
    EXPECT_EQ(Stored(803), "110 50 430 290");
    EXPECT_EQ(Stored(851), "1 2 4 6");

    // Afterwards the memory holds what the database holds.
    QRect found;
    EXPECT_EQ(memory.GetCount(), 2);
    EXPECT_GE(memory.Find(803, found), 0);
    EXPECT_EQ(found, QRect(110, 50, 320, 240));
}

TEST_F(RectMemoryStoreTest, LoadReplacesTheMemoryInKeyOrder) {
    // Inserted with the larger key first, so that positions 0 and 1 below prove the ordering by
    // key. The row under 9002 must not be counted.
    Insert(9001, 900, QString(), QStringLiteral("5 6 7 8"));
    Insert(9001, 800, QString(), QStringLiteral("1 2 3"));
    Insert(9002, 1, QString(), QStringLiteral("9 9 9 9"));
    CRectMemory memory;
    memory.Remember(1, QRect(0, 0, 1, 1));
    EXPECT_EQ(memory.Load(db.get()), 2);
    EXPECT_EQ(memory.GetCount(), 2);
    QRect found;
    EXPECT_EQ(memory.Find(800, found), 0);
    // The missing fourth number reads as 0, so the height is 0 - 2 = -2.
    EXPECT_EQ(found, QRect(1, 2, 2, -2));
    EXPECT_EQ(memory.Find(900, found), 1);
    // The entry remembered before the load is gone: loading replaces and does not merge.
    EXPECT_EQ(memory.Find(1, found), -1);
}

TEST_F(RectMemoryStoreTest, WithoutAnOpenDatabaseNothingChanges) {
    CRectMemory memory;
    memory.Remember(803, QRect(1, 2, 3, 4));
    // Returning 0 here does not mean an empty memory: without an open database the load stops
    // before it drops the entries, as the count at the end shows.
    EXPECT_EQ(memory.Load(nullptr), 0);
    memory.Save(nullptr);
    db->Close();
    EXPECT_EQ(memory.Load(db.get()), 0);
    memory.Save(db.get());
    EXPECT_EQ(memory.GetCount(), 1);
}

}  // namespace
