// Report references: adding reports up for the summary and cleaning cell texts.

#include <gtest/gtest.h>

#include "report/calculator/ReportRef.h"

namespace {

TEST(ReportRefTest, AddFromReadsTheFormatOfTheCellTheValueLandsIn) {
    CReportRef source;
    // Two rows of five columns.
    source.Set(QStringLiteral("/x/a.BSJ"), 2, 5,
               {"1", "2", "3", "4", "5", "10", "20", "30", "40", "50"});
    CReportRef target;
    target.Set(QStringLiteral("/x/sum.BSJ"), 2, 2, {"0.5", "名称", "", "7"});
    // Only the target's four formats exist; the second column's second row is a text cell.
    const QList<CIntPair> formats = {{0, 2}, {0, 2}, {0, 2}, {-1, 0}};
    target.AddFrom(source, formats, 0, 2);
    EXPECT_EQ(target.m_cells, (QList<QString>{"1.5", "名称", "10", "7"}));
    target.AddFrom(source, formats, 1, 2);  // scaled by 10 to the power -1
    EXPECT_EQ(target.m_cells, (QList<QString>{"1.6", "名称", "11", "7"}));

    CReportRef negative;
    negative.Set(QStringLiteral("n"), 1, 1, {"-1.6"});
    target.AddFrom(negative, formats, 0, 2);
    EXPECT_EQ(target.m_cells.value(0), QString());  // a sum of 0 is empty

    target.AddFrom(CReportRef(), formats, 0, 2);
    EXPECT_FALSE(target.m_bOpen);
    EXPECT_TRUE(target.m_cells.isEmpty());
}

TEST(ReportRefTest, OnlyReportFilesAreCleaned) {
    const QString text = QStringLiteral("\x1BG12") + QChar(1) + "get(A1)" + QChar(1) + "audit";
    CReportRef report;
    report.Set(QStringLiteral("/x/a.qxr"), 1, 1, {text});
    EXPECT_EQ(report.CellValue(0, 0), QStringLiteral("12"));
    EXPECT_EQ(report.CellValue(1, 0), QString());
    CReportRef subTable;
    subTable.Set(QStringLiteral("/x/a/1.BSJ"), 1, 1, {text});
    EXPECT_EQ(subTable.CellValue(0, 0), text);
    // A short cell array is never read past its end.
    CReportRef shortCells;
    shortCells.Set(QStringLiteral("s"), 3, 3, {"1"});
    EXPECT_EQ(shortCells.CellValue(2, 2), QString());
}

TEST(ReportRefTest, OpenNeedsAnExistingReportFile) {
    CReportRef report;
    EXPECT_EQ(report.Open(QStringLiteral("/nowhere/a.QXR")), 0);
    EXPECT_EQ(report.Open(QStringLiteral("/nowhere/a.txt")), 0);
    EXPECT_FALSE(report.m_bOpen);
    EXPECT_EQ(ReportFileSystemPath(QStringLiteral("/x/2007.kvd\\..\\2006.kvd")),
              QStringLiteral("/x/2006.kvd"));
}

}  // namespace
