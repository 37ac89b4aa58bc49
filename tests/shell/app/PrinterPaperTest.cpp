// Choosing the printer paper nearest a requested size.

#include <gtest/gtest.h>

#include "shell/app/PrinterPaper.h"

namespace {

TEST(PrinterPaper, NearestPaperInPassOrder) {
    const std::vector<PrinterPaper> papers = {
        {9, 2100, 2970},   // A4
        {11, 1480, 2100},  // A5
        {8, 2970, 4200},   // A3
        {39, 3778, 2794},  // fanfold, wide
    };
    const struct {
        int width, length;
        int chosen;
        int usedWidth, usedLength;
    } cases[] = {
        {2100, 2970, 0, 2100, 2970},  // exact: the requested size
        {2101, 2969, 0, 2101, 2969},  // within one tenth: still the requested size
        {2000, 1000, 0, 2100, 2970},  // first at least as large both ways
        {2500, 3000, 2, 2970, 4200},  {3500, 1000, 3, 3778, 2794},
        {3000, 4500, 3, 3778, 2794},  // only one way large enough
        {4000, 5000, -1, 4000, 5000},
    };
    for (const auto& c : cases) {
        int width = c.width, length = c.length;
        EXPECT_EQ(ChoosePrinterPaper(papers, width, length), c.chosen)
            << c.width << " x " << c.length;
        EXPECT_EQ(width, c.usedWidth);
        EXPECT_EQ(length, c.usedLength);
    }
}

TEST(PrinterPaper, UserDefinedPaperTakesTheRequestedSize) {
    const std::vector<PrinterPaper> papers = {{9, 2100, 2970}, {kUserDefinedPaperId, 0, 0}};
    int width = 2400, length = 1400;
    EXPECT_EQ(ChoosePrinterPaper(papers, width, length), 1);
    EXPECT_EQ(width, 2400);
    EXPECT_EQ(length, 1400);
}

}  // namespace
