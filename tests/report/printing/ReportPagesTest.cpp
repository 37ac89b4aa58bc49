// The report's page model: the body between the fixed rows and columns, the space a page leaves
// for it, and where pages end by that space and by the user's breaks.

#include <gtest/gtest.h>

#include "report/document/VoduDoc.h"

namespace {

// A report on A4 (210 × 297 mm) with margins of 10 mm and no fixed rows or columns.
void MakeReport(CVoduDoc& doc, int columns, int rows, int width = 300, int height = 70) {
    CVoduData& d = doc.GetData();
    d.nColNum = columns;
    d.nRowNum = rows;
    d.SizeArrays();
    for (int32_t& w : d.nColWidth) w = width;
    for (int32_t& h : d.nRowHeight) h = height;
    d.sizePaper = {2100, 2970};
    d.rectBound = {100, 100, 100, 100};
    d.rectStatic = {0, 0, 0, 0};
}

}  // namespace

TEST(ReportPagesTest, TheBodyAndItsSpaceLeaveOutTheFixedBands) {
    CVoduDoc doc;
    MakeReport(doc, 6, 20);
    doc.GetData().rectStatic = {1, 2, 1, 1};
    CIntRect body;
    ASSERT_TRUE(doc.GetBodyRange(body));
    EXPECT_EQ(body, (CIntRect{1, 2, 5, 19}));
    EXPECT_EQ(doc.SumExtents(1, 2, 5, 19), (CIntPair{1200, 17 * 70}));
    EXPECT_EQ(doc.SumExtents(3, 3, 3, 3), (CIntPair{0, 0}));
    CIntPair area;
    ASSERT_TRUE(doc.GetPrintableArea(100, area));
    EXPECT_EQ(area, (CIntPair{1900 - 600, 2770 - 210}));
    ASSERT_TRUE(doc.GetPrintableArea(50, area));
    EXPECT_EQ(area, (CIntPair{3800 - 600, 5540 - 210}));
    // Margins as large as the paper leave no space: no pages.
    doc.GetData().rectBound = {1050, 100, 1050, 100};
    EXPECT_FALSE(doc.GetPrintableArea(100, area));
    EXPECT_EQ(doc.CountPages(100), (CIntPair{0, 0}));
    EXPECT_EQ(doc.GetPageRange(0, 0), (CIntRect{}));
    // Fixed bands that take every row leave no body.
    doc.GetData().rectStatic = {0, 10, 0, 10};
    EXPECT_FALSE(doc.GetBodyRange(body));
}

TEST(ReportPagesTest, FixedBandsNeverOverlapAndAReportWithoutBodyCellsHasItsPages) {
    // Columns of 30 mm and rows of 7 mm on A4 with margins of 10 mm.
    const struct {
        const char* name;
        int columns;
        int rows;
        CIntRect fixed;
        CIntRect body;
        CIntPair pages;
        CIntRect firstPage;
    } cases[] = {
        {"a new report's bands", 2, 4, {1, 2, 1, 1}, {1, 2, 1, 3}, {1, 1}, {1, 2, 1, 3}},
        {"no body row", 3, 3, {0, 2, 0, 1}, {0, 2, 3, 2}, {1, 1}, {0, 2, 3, 2}},
        {"one cell", 1, 1, {1, 2, 1, 1}, {1, 1, 1, 1}, {1, 1}, {1, 1, 1, 1}},
        {"fixed bands of every row", 6, 20, {0, 10, 0, 10}, {0, 10, 6, 10}, {1, 1}, {0, 10, 6, 10}},
        {"no body column, 100 body rows",
         2,
         103,
         {1, 2, 1, 1},
         {1, 2, 1, 102},
         {1, 3},
         {1, 2, 1, 38}},
        {"no column at all", 0, 5, {1, 2, 1, 1}, {0, 2, 0, 4}, {1, 1}, {0, 2, 0, 4}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CVoduDoc doc;
        MakeReport(doc, c.columns, c.rows);
        doc.GetData().rectStatic = c.fixed;
        CIntRect body;
        EXPECT_FALSE(doc.GetBodyRange(body));
        EXPECT_EQ(body, c.body);
        EXPECT_EQ(doc.CountPages(100), c.pages);
        EXPECT_EQ(doc.GetPageRange(0, 0), c.firstPage);
    }
    // Fixed columns wider than the paper leave no space for a body column: no pages.
    CVoduDoc wide;
    MakeReport(wide, 3, 4, 1000);
    wide.GetData().rectStatic = {1, 0, 1, 0};
    CIntPair area;
    EXPECT_FALSE(wide.GetPrintableArea(100, area));
    EXPECT_EQ(wide.CountPages(100), (CIntPair{0, 0}));
    // Without the body column they print on one page, cut at its edge as the screen cuts them.
    wide.GetData().rectStatic = {2, 0, 1, 0};
    EXPECT_EQ(wide.CountPages(100), (CIntPair{1, 1}));
}

TEST(ReportPagesTest, PagesEndByTheSpaceAndAfterTheRowAfterABreak) {
    CVoduDoc doc;
    MakeReport(doc, 6, 30);
    // Six columns of 30 mm fit 190 mm: one column page; 30 rows of 7 mm fit 277 mm: one row
    // page.
    EXPECT_EQ(doc.CountPages(100), (CIntPair{1, 1}));
    EXPECT_EQ(doc.GetPageRange(0, 0), (CIntRect{0, 0, 6, 30}));

    // A row break at index 9 ends the first page after row index 10.
    doc.GetData().rowBreaks = {9};
    EXPECT_EQ(doc.CountPages(100), (CIntPair{1, 2}));
    EXPECT_EQ(doc.GetPageRange(0, 0), (CIntRect{0, 0, 6, 11}));
    EXPECT_EQ(doc.GetPageRange(0, 1), (CIntRect{0, 11, 6, 30}));

    // A single body column wider than the space: one page, nothing after it.
    CVoduDoc wide;
    MakeReport(wide, 1, 3, 2500);
    EXPECT_EQ(wide.CountPages(100), (CIntPair{1, 1}));
    EXPECT_EQ(wide.GetPageRange(0, 0), (CIntRect{0, 0, 1, 3}));

    // Columns of 100 mm: one per page; at half scale three fit a page.
    CVoduDoc columns;
    MakeReport(columns, 4, 2, 1000);
    EXPECT_EQ(columns.CountPages(100), (CIntPair{4, 1}));
    EXPECT_EQ(columns.GetPageRange(1, 0), (CIntRect{1, 0, 2, 2}));
    columns.GetData().nLpFact = 50;
    EXPECT_EQ(columns.CountPages(50), (CIntPair{2, 1}));
    EXPECT_EQ(columns.GetPageRange(0, 0), (CIntRect{0, 0, 3, 2}));
}

TEST(ReportPagesTest, RowByRowPrintingCountsEachRowWithBothFixedBands) {
    // Ten body rows of 5 mm between fixed rows of 10 mm together: strips of 15 mm.
    const struct {
        int space;  // tenths of a millimetre left for the body
        int pages;
    } cases[] = {{610, 3}, {600, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.space);
        CVoduDoc doc;
        MakeReport(doc, 2, 12, 300, 50);
        CVoduData& d = doc.GetData();
        d.nRowHeight[0] = 60;
        d.nRowHeight[11] = 40;
        d.rectStatic = {0, 1, 0, 1};
        d.rectBound = {100, 0, 100, 0};
        d.sizePaper = {2100, c.space + 100};
        doc.bPrintByRows = 1;
        d.rowBreaks = {4};  // ignored row by row
        EXPECT_EQ(doc.CountPages(100).y, c.pages);
    }
}
