// The editing commands of the second view layer over rows in memory: find, replace, fill
// column, paste into several cells and insert a blank row, and the undo lists they empty; the
// commands chosen in the Edit menu of the view's window or pressed with the keys it shows.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>

#include "forms/FormsCommands.h"
#include "forms/view/CSecondView.h"
#include "tests/forms/support/FormCells.h"
#include "tests/forms/support/ViewWindow.h"
#include "tests/forms/view/CellKinds.h"
#include "tests/support/CommandDriving.h"
#include "tests/support/DialogDriving.h"
#include "ui/frames/CommandIds.h"

namespace {

// Three columns, the second a NUMBER column; rows as given.
class EditingView : public CSecondView {
public:
    explicit EditingView(std::vector<QStringList> cells) : rows(std::move(cells)) {
        resize(800, 500);
    }
    void SetupLayout() override {
        ResetLayout(int(rows.size()), 1, 0, 0, 0);
        SetColumnWidths({10, 10, 10});
    }
    void GetCellText(int row, int column, const QString& region, QString& text, QString& type,
                     int& width, int& decimals, int) override {
        // Reads outside the three columns or the present rows, or from another region, give an
        // empty text; the type still follows from the column alone.
        const bool valid =
            region == kText && row >= 0 && row < int(rows.size()) && column >= 0 && column < 3;
        text = valid ? rows[row][column] : QString();
        type = column == 1 ? QStringLiteral("NUMBER") : QStringLiteral("STRING");
        width = 12;
        decimals = column == 1 ? 2 : 0;
    }
    void SetCellText(int row, int column, const QString& region, const QString& text) override {
        // Unlike the read, the write checks the region but not the position: the row and column
        // must exist.
        if (region == kText) rows[row][column] = text;
    }
    void InsertRows(int count) override {
        // New rows go to the end with three empty cells, which the indexing by column relies on. A
        // negative count changes nothing.
        for (int i = 0; i < count; ++i) rows.push_back(QStringList(3, QString()));
    }
    void MoveRows(int from, int to, int count) override {
        // Copies the last row first, so that no row is lost where the old and new places overlap.
        // Row to + count must exist beforehand, since the vector is not grown here.
        for (int r = to; r >= from; --r) rows[r + count] = rows[r];
        for (int r = from; r < from + count; ++r) rows[r] = QStringList(3, QString());
    }
    std::vector<QStringList> rows;
};

// Open must come before the other helpers, as window and view are null until then. A failed ASSERT
// inside a helper returns from that helper, not from the test that called it.
class SecondView : public ::testing::Test {
protected:
    void Open(std::vector<QStringList> data) {
        window = std::make_unique<ViewWindow<EditingView>>(new EditingView(std::move(data)));
        view = &window->View();
        view->m_bEditing = true;
    }
    // Chooses the command's item in the window's menus.
    bool Choose(int id) { return PressCommand(&window->Main(), id); }
    // Presses the key its menu item shows.
    bool Press(int id) { return PressCommandKey(&window->Main(), id); }
    // Clicks the body cell.
    void Click(int row, int column) { ASSERT_TRUE(ClickFormCell(*view, row, column)); }
    // Selects the block between two body cells: a click, then a click with Shift.
    void Select(int row1, int column1, int row2, int column2) {
        Click(row1, column1);
        ASSERT_TRUE(ClickFormCell(*view, row2, column2, kText, Qt::ShiftModifier));
    }
    // An undo record that would write into row 0 if an undo ran.
    void LeaveUndoRecord() {
        // One record in each list lets a test tell lists that a command emptied from lists it left
        // alone.
        view->m_undoList.push_back({0, 0, 0, kText, QStringLiteral("old")});
        view->m_redoList.push_back({0, 0, 0, kText, QStringLiteral("older")});
    }
    std::unique_ptr<ViewWindow<EditingView>> window;
    EditingView* view = nullptr;
};

}  // namespace

TEST_F(SecondView, FindNeverExaminesTheStartCellAndWrapsAround) {
    Open({{"a", "1", "x"}, {"b", "2", "abc"}, {"c", "3", "y"}});
    // The text stands in one cell, row 1 column 2, which is also the cell clicked, so a search
    // that examined its start would report a match.
    view->m_sFindText = QStringLiteral("abc");
    Click(1, 2);
    ASSERT_TRUE(Press(ui::ID_EDIT_REPEAT));
    EXPECT_EQ(view->m_current.row, 1);
    EXPECT_EQ(view->m_current.column, 2);
    EXPECT_FALSE(view->FindFrom(1, 2)) << "the only match is the start cell";

    Click(2, 0);
    EXPECT_TRUE(view->FindFrom(2, 0)) << "the walk wraps to row 0 and reaches row 1";
    EXPECT_EQ(view->m_current.row, 1);
    EXPECT_EQ(view->m_current.column, 2);

    // With whole matching on, "ab" must not match "abc", though it is part of it.
    view->m_bWholeMatch = true;
    view->m_sFindText = QStringLiteral("ab");
    EXPECT_FALSE(view->FindFrom(0, 0));
}

TEST_F(SecondView, ReplaceWholeCellChangesOnlyExactTextsAndEmptiesUndo) {
    Open({{"abc", "", "abcd"}, {"xabc", "", "abc"}});
    LeaveUndoRecord();
    view->m_sReplaceFindText = QStringLiteral("abc");
    view->m_sReplaceText = QStringLiteral("Z");
    view->m_bWholeMatch = true;
    // QRect takes x and y, so a point is column first, then row: (0, 0) to (2, 1) covers all three
    // columns of both rows. Just two cells are exactly "abc", row 0 column 0 and row 1 column 2;
    // "abcd" and "xabc" stay.
    EXPECT_EQ(view->ReplaceInArea(QRect(QPoint(0, 0), QPoint(2, 1)), 0, 0), 2);
    EXPECT_EQ(view->rows[0], QStringList({"Z", "", "abcd"}));
    EXPECT_EQ(view->rows[1], QStringList({"xabc", "", "Z"}));
    EXPECT_TRUE(view->m_undoList.empty());
    EXPECT_TRUE(view->m_redoList.empty());

    // The first pass left "abc" as a part of two cells, "abcd" and "xabc", hence 2 again; the
    // cells that are now "Z" no longer match.
    view->m_bWholeMatch = false;
    EXPECT_EQ(view->ReplaceInArea(QRect(QPoint(0, 0), QPoint(2, 1)), 0, 0), 2);
    EXPECT_EQ(view->rows[0][2], QStringLiteral("Zd"));
    EXPECT_EQ(view->rows[1][0], QStringLiteral("xZ"));
}

TEST_F(SecondView, FillColumnSkipsEmptyRowsAndTextsTheTypeRefuses) {
    // Row 1 is empty in all columns and is skipped. Row 2 has a text in another column, so its
    // empty number is filled; row 3 has its "7" overwritten, which shows that a filled cell is no
    // obstacle.
    Open({{"a", "1.5", ""}, {"", "", ""}, {"c", "", ""}, {"", "7", ""}});
    LeaveUndoRecord();
    Click(0, 1);
    ASSERT_TRUE(Choose(forms::ID_FILL_COLUMN));
    EXPECT_EQ(view->rows[1][1], QString()) << "an empty row stays empty";
    EXPECT_EQ(view->rows[2][1], QStringLiteral("1.5"));
    EXPECT_EQ(view->rows[3][1], QStringLiteral("1.5"));
    EXPECT_TRUE(view->m_undoList.empty());

    // Writing straight into the rows puts letters into a NUMBER cell as the value to fill down.
    // Rows 2 and 3 must keep the 1.5 of the first fill.
    view->rows[0][1] = QStringLiteral("abc");
    Click(0, 1);
    ASSERT_TRUE(Press(forms::ID_FILL_COLUMN));
    EXPECT_EQ(view->rows[2][1], QStringLiteral("1.5")) << "letters are refused by NUMBER";
    EXPECT_EQ(view->rows[3][1], QStringLiteral("1.5"));
}

TEST_F(SecondView, PasteIntoSeveralCellsTakesOneValueOnly) {
    Open({{"a", "", "x"}, {"b", "", "y"}, {"c", "", "z"}});
    LeaveUndoRecord();
    // The tab separates two values, so this paste is refused although the block has room for both.
    // The undo record must survive, because nothing was changed.
    QGuiApplication::clipboard()->setText(QStringLiteral("1\t2"));
    Select(0, 1, 2, 2);
    ASSERT_TRUE(Choose(forms::ID_PASTE_SEVERAL));
    EXPECT_EQ(view->rows[0], QStringList({"a", "", "x"})) << "two values: nothing";
    EXPECT_EQ(view->m_undoList.size(), 1u);

    QGuiApplication::clipboard()->setText(QStringLiteral("q"));
    // The block spans the NUMBER column 1 and the STRING column 2, so a single paste meets both
    // outcomes: "q" is refused in the one and written in the other. The cells that did change are
    // enough to empty both undo lists.
    Select(0, 1, 2, 2);
    ASSERT_TRUE(Press(forms::ID_PASTE_SEVERAL));
    for (int r = 0; r < 3; ++r) {
        EXPECT_EQ(view->rows[r][1], QString()) << "letters do not go into NUMBER cells";
        EXPECT_EQ(view->rows[r][2], QStringLiteral("q"));
    }
    EXPECT_TRUE(view->m_undoList.empty());
    EXPECT_TRUE(view->m_redoList.empty());
}

TEST_F(SecondView, BlankRowsAtAndAfterTheCurrentRow) {
    Open({{"a", "", ""}, {"b", "", ""}});
    LeaveUndoRecord();
    // Row 1 is the last row, so the row after it has to be added at the end of the data.
    Click(1, 0);
    ASSERT_TRUE(Press(forms::ID_INSERT_ROW_AFTER));
    ASSERT_EQ(view->rows.size(), 3u);
    // The view's own row count has to follow the data's size, here from 2 to 3.
    EXPECT_EQ(view->m_textRows, 3);
    EXPECT_EQ(view->m_current.row, 2) << "the new last row becomes the current row";
    EXPECT_TRUE(view->m_undoList.empty());

    // Inserting at row 0 pushes "a" to row 1 and "b" to row 2, while the current row stays 0 and
    // is now the blank one.
    Click(0, 0);
    ASSERT_TRUE(Choose(forms::ID_INSERT_ROW));
    EXPECT_EQ(view->rows[0], QStringList({"", "", ""}));
    EXPECT_EQ(view->rows[1][0], QStringLiteral("a"));
    EXPECT_EQ(view->rows[2][0], QStringLiteral("b"));
    EXPECT_EQ(view->m_current.row, 0);
}

TEST(SecondViewText, ColumnHeadBackslashes) {
    // The literals are escaped for C++ as well: the first text really holds two backslashes, which
    // stand for one backslash within a line, and the second holds one, which breaks the line. A
    // text without any comes back as a single line.
    const struct {
        const char* text;
        QStringList lines;
    } cases[] = {
        {"a\\\\b", {"a\\b"}},
        {"a\\b", {"a", "b"}},
        {"借方\\金额\\元", {"借方", "金额", "元"}},
        {"plain", {"plain"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CSecondView::SplitBlockLines(QString::fromUtf8(c.text)), c.lines) << c.text;
}
