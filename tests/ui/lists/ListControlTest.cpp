// The list control's own keeping of rows: cells of any length packed into one text per row,
// columns inserted among filled rows, ticks and images that move with their rows, and the
// whole-list selection changes (select all, invert, deselect) that must end as the row-by-row
// rules end, however many rows the list holds.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QHeaderView>
#include <QTreeView>

#include "ui/lists/CQvListCtrl.h"
#include "ui/lists/ListControl.h"
#include "ui/lists/ListRows.h"

namespace {

using ui::ListControl;
using ui::ListRows;

// Drives the row store by itself first, reading cells back and comparing them, and then the list
// controls through their public calls, where texts, ticks, images, selection and focus must stay
// in step. The fixture fills a list with predictable codes and amounts and sets a starting
// selection and focus. A small row-by-row model supplies the outcome expected of inverting, so the
// list's result is compared with plain rules. Selection and focus are checked apart, because the
// focus is a single row even when many are selected.
QStringList RowTexts(const ListRows& rows, int row, int columns) {
    QStringList texts;
    for (int column = 0; column < columns; ++column) texts << rows.Text(row, column);
    return texts;
}

TEST(ListRows, CellsComeBackAsTheyWereGiven) {
    const QString longCell(0x8000, QChar(u'账'));  // needs the two-character length
    const QString longer(70000, QChar(u'x'));      // past 16 bits
    const QList<QStringList> cases = {
        {},
        {QStringLiteral("1001")},
        {QStringLiteral("1001"), QString(), QStringLiteral("库存现金")},
        {QString(), QString(), QStringLiteral("末")},
        {QStringLiteral("1002"), QStringLiteral("银行存款"), QString(), QString()},
        {longCell, QStringLiteral("后"), longer, QStringLiteral("尾")},
        {QString(QChar(0)), QStringLiteral("\x01\xff"), QString(QChar(0x8001))},
    };
    ListRows rows;
    // Inserting at Count() appends, so row numbers match the indexes of the cases.
    for (const QStringList& texts : cases) rows.Insert(rows.Count(), texts, -1);
    ASSERT_EQ(rows.Count(), cases.size());
    for (int row = 0; row < rows.Count(); ++row) {
        QStringList expected = cases[row];
        // Pads the shorter cases with null strings, which compare equal to the empty texts read
        // from cells that were never given.
        expected.resize(6);
        EXPECT_EQ(RowTexts(rows, row, 6), expected) << row;
    }
}

TEST(ListRows, TextsChangeInsertAndMoveWithTheirCells) {
    ListRows rows;
    rows.Insert(0, {QStringLiteral("a0"), QStringLiteral("a1")}, 3);
    rows.Insert(0, {QStringLiteral("b0")}, -1);
    // The rows now stand as b0, c0, a0 with images -1, 1 and 3, since the second insert pushed a0
    // down and the third went between. The tick that follows therefore belongs to a0.
    rows.Insert(1, {QStringLiteral("c0"), QString(), QStringLiteral("c2")}, 1);
    rows.SetTicked(2, true);

    rows.SetText(0, 3, QStringLiteral("b3"));  // past the cells given
    rows.SetText(1, 2, QString());
    // 0x9000 is 36864 characters, so the first cell outgrows the short length form while "a1"
    // behind it must still be found.
    rows.SetText(2, 0, QString(0x9000, QChar(u'长')));
    rows.SetText(1, 5, QString());  // an empty text past the end changes nothing
    EXPECT_EQ(RowTexts(rows, 0, 5), (QStringList{"b0", "", "", "b3", ""}));
    EXPECT_EQ(RowTexts(rows, 1, 3), (QStringList{"c0", "", ""}));
    EXPECT_EQ(rows.Text(2, 0).size(), 0x9000);
    EXPECT_EQ(rows.Text(2, 1), QStringLiteral("a1"));

    // Cells from column 1 on move right: "b3" goes from column 3 to 4 and "a1" from 1 to 2.
    rows.InsertColumn(1);
    EXPECT_EQ(RowTexts(rows, 0, 5), (QStringList{"b0", "", "", "", "b3"}));
    EXPECT_EQ(RowTexts(rows, 2, 3), (QStringList{rows.Text(2, 0), "", "a1"}));

    // Row 0 goes and the others move up with what they carry: c0 with image 1 becomes row 0, and
    // the ticked a0 with image 3 becomes row 1.
    rows.Remove(0, 1);
    EXPECT_EQ(rows.Count(), 2);
    EXPECT_EQ(rows.Text(0, 0), QStringLiteral("c0"));
    EXPECT_EQ(rows.Image(0), 1);
    EXPECT_FALSE(rows.Ticked(0));
    EXPECT_EQ(rows.Image(1), 3);
    EXPECT_TRUE(rows.Ticked(1));
}

class ListControlRows : public ::testing::Test {
protected:
    // The columns come first because a text without a column has no cell. Fill(2) gives the rows
    // 1000 with 0 and 1001 with 10.
    void Fill(int rows) {
        list.InsertColumn(0, QStringLiteral("代码"), ListControl::kAlignLeft, 80);
        list.InsertColumn(1, QStringLiteral("金额"), ListControl::kAlignRight, 100);
        for (int row = 0; row < rows; ++row) {
            list.InsertItem(row, {QString::number(1000 + row), QString::number(row * 10)});
        }
    }
    // The focus is set last, since clearing the selection clears it and selecting rows can move
    // it. A focus of -1 sets none; it is passed only with no rows, where the deselecting has
    // already left -1.
    void Select(const QList<int>& rows, int focus) {
        list.DeselectAllItems();
        for (int row : rows) list.SetItemSelected(row, true);
        if (focus >= 0) list.SetItemFocused(focus, true);
    }
    // What inverting row by row gives: each row selected flips, and the focus follows every row
    // that becomes selected and leaves a row that loses its selection.
    static std::pair<QList<int>, int> InvertedRowByRow(int rows, const QList<int>& selected,
                                                       int focus) {
        // With seven rows, {0, 2, 4, 6} selected and the focus on 2, row 1 takes the focus before
        // row 2 is reached, then rows 3 and 5 take it. The result is {1, 3, 5} with the focus on
        // 5. With all rows selected and the focus on 0, row 0 clears it and no row takes it again,
        // which leaves -1.
        QList<int> after;
        for (int row = 0; row < rows; ++row) {
            if (selected.contains(row)) {
                if (focus == row) focus = -1;
            } else {
                after << row;
                focus = row;
            }
        }
        return {after, focus};
    }

    ListControl list;
};

TEST_F(ListControlRows, InvertingEndsAsRowByRowWould) {
    Fill(7);
    struct Case {
        QList<int> selected;
        int focus;
    };
    const Case cases[] = {
        {{}, -1},
        {{}, 3},
        {{0, 1, 2, 3, 4, 5, 6}, 6},
        {{0, 1, 2, 3, 4, 5, 6}, 0},
        {{1, 2, 5}, 5},
        {{0, 6}, 0},
        {{6}, 6},
        {{0, 2, 4, 6}, 2},
    };
    for (const Case& c : cases) {
        Select(c.selected, c.focus);
        const auto [expected, focus] = InvertedRowByRow(7, c.selected, c.focus);
        list.InvertItemSelection();
        EXPECT_EQ(list.GetSelectedRows(), expected) << c.selected.size() << " " << c.focus;
        EXPECT_EQ(list.GetFocusedItem(), focus) << c.selected.size() << " " << c.focus;
    }
}

TEST_F(ListControlRows, WholeListSelectionsOnAHundredThousandRows) {
    constexpr int kManyRows = 100000;
    Fill(kManyRows);
    list.SelectAllItems();
    EXPECT_EQ(list.GetSelectedCount(), kManyRows);
    EXPECT_EQ(list.GetFocusedItem(), kManyRows - 1);

    Select({5, 70000}, 70000);
    list.InvertItemSelection();
    const QList<int> selected = list.GetSelectedRows();
    ASSERT_EQ(selected.size(), kManyRows - 2);
    EXPECT_FALSE(selected.contains(5));
    EXPECT_FALSE(selected.contains(70000));
    // Row 99999 was not selected before, so it is the last to become selected and ends with the
    // focus.
    EXPECT_EQ(list.GetFocusedItem(), kManyRows - 1);
    EXPECT_TRUE(list.IsItemSelected(6));

    list.DeselectAllItems();
    EXPECT_EQ(list.GetSelectedCount(), 0);
    EXPECT_EQ(list.GetFocusedItem(), -1);
}

TEST_F(ListControlRows, ASingleSelectionListKeepsOneRow) {
    Fill(4);
    list.SetSingleSelection(true);
    list.SelectAllItems();
    // Each row in turn takes the one selection from the row before it, so the last of the four
    // keeps it.
    EXPECT_EQ(list.GetSelectedRows(), QList<int>{3});
    Select({1}, 1);
    list.InvertItemSelection();  // row by row, each selected row takes the selection
    EXPECT_EQ(list.GetSelectedRows(), QList<int>{3});
    EXPECT_EQ(list.GetFocusedItem(), 3);
}

TEST_F(ListControlRows, SelectingSeveralRowsKeepsTheOthersAndFocusesTheLastGiven) {
    Fill(10);
    list.SetItemSelected(2, true);
    // 99 and -1 name no row and are passed over. The focus goes to 4, the last valid row in the
    // order given, not to 7, the highest.
    list.SelectItems({7, 3, 4, 99, -1});
    EXPECT_EQ(list.GetSelectedRows(), (QList<int>{2, 3, 4, 7}));
    EXPECT_EQ(list.GetFocusedItem(), 4);

    list.SetSingleSelection(true);
    list.SelectItems({1, 6});
    // Row 6 replaces row 1 as well as the four rows selected earlier.
    EXPECT_EQ(list.GetSelectedRows(), QList<int>{6});
    EXPECT_EQ(list.GetFocusedItem(), 6);
}

TEST(ListBaseTexts, EachTextSelectsTheFirstRowHoldingIt) {
    CQvListCtrl list;
    list.InsertColumns({QStringLiteral("代码")}, {80});
    for (const char* code : {"A", "B", "A", "C"}) list.AppendRow({QString::fromLatin1(code)});
    // The result counts texts found, not rows selected: "A" counts twice, "C" once and "X" not at
    // all. Row 2 also holds "A" but stays unselected.
    EXPECT_EQ(list.SelectItemsByTexts({"A", "C", "X", "A"}), 3);
    EXPECT_EQ(list.GetSelectedRows(), (QList<int>{0, 3}));
    EXPECT_EQ(list.GetFocusedItem(), 0);  // the row of the last text found
    EXPECT_EQ(list.SelectItemsByTexts({}), 0);
}

TEST_F(ListControlRows, ColumnsInsertedAmongFilledRowsShiftTheirCells) {
    Fill(2);
    list.InsertColumn(1, QStringLiteral("名称"), ListControl::kAlignCenter, 150);
    EXPECT_EQ(list.GetColumnCount(), 3);
    EXPECT_EQ(list.GetColumnName(1), QStringLiteral("名称"));
    EXPECT_EQ(list.GetColumnName(2), QStringLiteral("金额"));
    EXPECT_EQ(list.GetColumnWidth(2), 100);
    EXPECT_EQ(list.GetItemText(1, 0), QStringLiteral("1001"));
    EXPECT_EQ(list.GetItemText(1, 1), QString());
    EXPECT_EQ(list.GetItemText(1, 2), QStringLiteral("10"));
    const QAbstractItemModel* model = list.ReportView()->model();
    // The alignment given to the amount column must follow it from position 1 to 2, and the model
    // adds the vertical centring.
    EXPECT_EQ(model->headerData(2, Qt::Horizontal, Qt::TextAlignmentRole).value<Qt::Alignment>(),
              Qt::AlignRight | Qt::AlignVCenter);
    EXPECT_EQ(model->index(1, 2).data().toString(), QStringLiteral("10"));

    // Texts past the last column have no cell; nor can a cell be set there.
    EXPECT_EQ(list.InsertItem(9, {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"),
                                  QStringLiteral("d")}),
              2);
    // Position 9 lies past the end, so the row was appended and its real index, 2, returned.
    EXPECT_EQ(list.GetItemText(2, 2), QStringLiteral("c"));
    EXPECT_EQ(list.GetItemText(2, 3), QString());
    EXPECT_FALSE(list.SetItemText(2, 3, QStringLiteral("d")));
    EXPECT_FALSE(list.SetItemText(3, 0, QStringLiteral("d")));
}

TEST_F(ListControlRows, TicksImagesAndSelectionMoveWithTheirRows) {
    Fill(4);
    list.InsertItem(4, QStringLiteral("1004"), 2);
    list.SetExtendedStyle(ListControl::kCheckBoxes);
    ASSERT_TRUE(list.SetItemCheck(2, true));
    list.SetItemSelected(3, true);
    list.SetItemFocused(3, true);
    // Sized through the header, as a user's drag would do it, so the list must take the width from
    // the view.
    list.ReportView()->header()->resizeSection(1, 133);

    // Everything below row 0 moves up by one: the tick from 2 to 1, selection and focus from 3 to
    // 2, the image from 4 to 3.
    ASSERT_TRUE(list.DeleteItem(0));
    EXPECT_TRUE(list.GetItemCheck(1));
    EXPECT_FALSE(list.GetItemCheck(2));
    EXPECT_EQ(list.GetSelectedRows(), QList<int>{2});
    EXPECT_EQ(list.GetFocusedItem(), 2);
    EXPECT_EQ(list.GetItemImage(3), 2);
    EXPECT_EQ(list.GetItemImage(0), -1);
    list.InsertItem(0, QStringLiteral("0999"));
    // The insert at the top pushes the tick back from 1 to 2 and the selection from 2 to 3.
    EXPECT_TRUE(list.GetItemCheck(2));
    EXPECT_EQ(list.GetSelectedRows(), QList<int>{3});

    // Emptying the list keeps its columns as the user sized them.
    list.DeleteAllItems();
    EXPECT_EQ(list.GetItemCount(), 0);
    EXPECT_EQ(list.GetSelectedCount(), 0);
    EXPECT_EQ(list.GetColumnWidth(1), 133);
    EXPECT_FALSE(list.DeleteItem(0));
}

}  // namespace
