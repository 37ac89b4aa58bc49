// Measuring and splitting blocks of cells given as texts.

#include <gtest/gtest.h>

#include "core/text/TextBlock.h"

namespace {

TEST(TextBlockTest, SizeCountsLineFeedsAndTabsBeforeCharacters) {
    const struct {
        QString text;
        int rows;
        int columns;
    } cases[] = {
        {"", 1, 1},
        {"word", 1, 1},
        {"a\tb\n", 1, 2},
        {"a\nb\n", 2, 1},
        {"a\tb", 0, 2},          // no line feed: no rows, nothing to paste
        {"a\t", 0, 1},           // a TAB that ends the text is not counted
        {"a\tb\tc\nd\n", 2, 3},  // the widest line counts
        {"a\t\n", 1, 2},         // the line feed follows the TAB
        {"中\t文\n字\t\t符\n", 2, 3},
    };
    for (const auto& c : cases) {
        int rows = -1;
        int columns = -1;
        GetTextBlockSize(c.text, rows, columns);
        EXPECT_EQ(rows, c.rows) << c.text.toStdString();
        EXPECT_EQ(columns, c.columns) << c.text.toStdString();
    }
}

TEST(TextBlockTest, SplitGivesTheCellsRowByRow) {
    const QList<QStringList> cells = SplitTextBlock(QStringLiteral("a\tb\n\tc\n"));
    ASSERT_GE(cells.size(), 2);
    EXPECT_EQ(cells[0], (QStringList{"a", "b"}));
    EXPECT_EQ(cells[1], (QStringList{"", "c"}));
}

}  // namespace
