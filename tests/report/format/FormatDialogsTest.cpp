// The format dialogs on their own: their checks, keep choices and spin limits.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

#include "platform/app/ScriptedMessages.h"
#include "report/format/FormatDialogs.h"
#include "tests/support/DialogDriving.h"
#include "tests/support/Screenshots.h"

namespace {

using platform::app::ScriptedMessages;

void SetText(QWidget* dialog, int id, const QString& text) {
    Retype(dialog, id, text);
}
// The arrow is found by the object name "up" or "down" inside the spin control. findChild gives
// null for another name, so renaming the buttons in the control breaks the callers here.
void Arrow(QWidget* dialog, int spinId, bool up) {
    QTest::mouseClick(Control(dialog, spinId)->findChild<QToolButton*>(up ? "up" : "down"),
                      Qt::LeftButton);
}
// OK pressed: the message it gave, empty when the dialog closed.
QString PressOk(QWidget* dialog, ScriptedMessages& messages) {
    // Messages from earlier presses are dropped first, so entry 0 below belongs to this press.
    messages.Clear();
    ClickButton(dialog, 1);
    // A dialog still visible refused its input. The placeholder keeps a silent refusal apart from
    // a closed dialog, since an empty text would make a caller take it for success.
    if (dialog->isVisible()) return messages.Texts().value(0, QStringLiteral("(no message)"));
    return QString();
}

}  // namespace

TEST(FormatDialogsTest, RowColumnDialogChecksStartsAndCounts) {
    ScriptedMessages messages;
    {
        // With 1 the dialog adds rows and columns, and its label and messages speak of 增加. With 0,
        // as in the table further down, it deletes and they speak of 删除.
        CRowColumnDlg dialog(1);
        // 895 rows put the 900 row limit within reach: 895 + 6 = 901 is refused below, 895 + 5 =
        // 900 is accepted.
        dialog.m_rowNum = 895;
        dialog.m_colNum = 10;
        dialog.m_curRow = 4;
        dialog.m_curCol = 27;
        ShowActive(&dialog);
        ExpectScreenshot(&dialog, QStringLiteral("report_rows_columns_825"));
        // The members count from 0 and the fields from 1 or from A: row 4 reads "5", and column 27
        // reads "AB", as 25 is Z, 26 is AA and 27 is AB.
        EXPECT_EQ(LineEdit(&dialog, CRowColumnDlg::kStartRow)->text(), QStringLiteral("5"));
        EXPECT_EQ(LineEdit(&dialog, CRowColumnDlg::kStartColumn)->text(), QStringLiteral("AB"));
        EXPECT_EQ(qobject_cast<QLabel*>(Control(&dialog, CRowColumnDlg::kRowLabel))->text(),
                  QStringLiteral("行处开始增加"));
        // AB lies outside the 10 columns, so a valid start column goes in before OK is pressed.
        // The row count is then what gets refused.
        SetText(&dialog, CRowColumnDlg::kStartColumn, QStringLiteral("A"));
        SetText(&dialog, CRowColumnDlg::kRowCount, QStringLiteral("6"));
        EXPECT_EQ(PressOk(&dialog, messages), QStringLiteral("企图增加的行数太多！"));
        Arrow(&dialog, CRowColumnDlg::kRowCountSpin, true);  // 6 would pass 900: beeps
        EXPECT_EQ(LineEdit(&dialog, CRowColumnDlg::kRowCount)->text(), QStringLiteral("6"));
        SetText(&dialog, CRowColumnDlg::kRowCount, QStringLiteral("5"));
        EXPECT_EQ(PressOk(&dialog, messages), QString());
        // Results count from 0 again: the untouched "5" comes back as 4, and "A" as 0.
        EXPECT_EQ(dialog.m_startRow, 4);
        EXPECT_EQ(dialog.m_startCol, 0);
        EXPECT_EQ(dialog.m_rowCount, 5);
    }
    // Edges of a report with 10 rows and 3 columns when deleting. From row 10 one row is left, so
    // 2 are too many, and from B two columns are left, so 3 are too many. A start one past the end
    // (row 11, column D) passes with a count of 0, and two past (row 12, column E) does not. An
    // empty message means the dialog closed.
    const struct {
        const char* startRow;
        const char* startColumn;
        const char* rows;
        const char* columns;
        const char* message;
    } cases[] = {
        {"10", "A", "1", "0", ""},
        {"10", "A", "2", "0", "企图删除的行数太多！"},
        {"11", "A", "0", "0", ""},  // one past the last row
        {"12", "A", "0", "0", "开始行不合理！"},
        {"1", "D", "0", "0", ""},
        {"1", "E", "0", "0", "开始栏不合理！"},
        {"1", "B", "0", "3", "企图删除的栏数太多！"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        // A new dialog per case, because an accepted case closes its dialog.
        CRowColumnDlg dialog(0);
        dialog.m_rowNum = 10;
        dialog.m_colNum = 3;
        ShowActive(&dialog);
        SetText(&dialog, CRowColumnDlg::kStartRow, QString::fromUtf8(c.startRow));
        SetText(&dialog, CRowColumnDlg::kStartColumn, QString::fromUtf8(c.startColumn));
        SetText(&dialog, CRowColumnDlg::kRowCount, QString::fromUtf8(c.rows));
        SetText(&dialog, CRowColumnDlg::kColumnCount, QString::fromUtf8(c.columns));
        // For an accepted case a null QString meets an empty one here. QString compares the two as
        // equal.
        EXPECT_EQ(PressOk(&dialog, messages), QString::fromUtf8(c.message));
    }
}

TEST(FormatDialogsTest, AlignDialogGreysAcrossButtonsForSeveralRectangles) {
    ScriptedMessages messages;
    CCellAlignDlg dialog;
    dialog.m_severalRects = 1;
    // A horizontal value is preset while its set flag is 0. The flag decides: after OK without a
    // click it is still 0, so a caller must read it before the value.
    dialog.m_horizontal = 2;
    dialog.m_setHorizontal = 0;
    ShowActive(&dialog);
    ExpectScreenshot(&dialog, QStringLiteral("report_alignment_826"));
    // With several rectangles the horizontal choices 0 to 3 stay usable and 4 to 7 are greyed.
    // Vertical choice 4 is greyed too.
    for (int h = 0; h < 8; ++h)
        EXPECT_EQ(Control(&dialog, CCellAlignDlg::kHorizontal + h)->isEnabled(), h < 4);
    EXPECT_FALSE(Control(&dialog, CCellAlignDlg::kVertical + 4)->isEnabled());
    EXPECT_EQ(PressOk(&dialog, messages), QString());
    EXPECT_EQ(dialog.m_setHorizontal, 0);
    EXPECT_EQ(dialog.m_setVertical, 0);

    CCellAlignDlg chosen;
    chosen.m_setVertical = 1;
    chosen.m_vertical = 2;
    ShowActive(&chosen);
    // Button 6 is one of those greyed above; here m_severalRects is left alone and it can be
    // clicked. The click both stores 6 and raises m_setHorizontal, while the vertical choice
    // passed in comes back unchanged.
    ClickButton(&chosen, CCellAlignDlg::kHorizontal + 6);
    EXPECT_EQ(PressOk(&chosen, messages), QString());
    EXPECT_EQ(chosen.m_setHorizontal, 1);
    EXPECT_EQ(chosen.m_horizontal, 6);
    EXPECT_EQ(chosen.m_setVertical, 1);
    EXPECT_EQ(chosen.m_vertical, 2);
}

TEST(FormatDialogsTest, SizeDialogKeepsAndChecksHeightsAndWidths) {
    ScriptedMessages messages;
    // Sizes are held in tenths of a millimetre. The two flags tell the dialog whether the selected
    // heights and widths are alike; a 0 makes that side start as kept.
    const auto open = [](CRowColumnSizeDlg& dialog, int sameHeight, int sameWidth) {
        dialog.m_rowNum = 5;
        dialog.m_colNum = 3;
        dialog.m_rowHeights = {70, 70, 70, 70, 70};
        dialog.m_colWidths = {300, 300, 300};
        dialog.m_height = 70;
        dialog.m_width = 300;
        dialog.m_sameHeight = sameHeight;
        dialog.m_sameWidth = sameWidth;
        dialog.m_endRow = 1;
        dialog.m_endCol = 2;
        ShowActive(&dialog);
    };
    {
        CRowColumnSizeDlg dialog;
        open(dialog, 0, 0);
        EXPECT_EQ(LineEdit(&dialog, CRowColumnSizeDlg::kHeight)->text(), QString());
        // Heights and widths are both kept here, so OK closes the dialog although row 9 lies
        // beyond the 5 rows, and both set flags stay 0.
        SetText(&dialog, CRowColumnSizeDlg::kStartRow, QStringLiteral("9"));  // not checked
        EXPECT_EQ(PressOk(&dialog, messages), QString());
        EXPECT_EQ(dialog.m_setHeights, 0);
        EXPECT_EQ(dialog.m_setWidths, 0);
    }
    CRowColumnSizeDlg dialog;
    open(dialog, 0, 1);
    ExpectScreenshot(&dialog, QStringLiteral("report_sizes_829"));
    // The height field is greyed because the heights are not alike, yet it shows a value. With
    // neither side alike, as in the block above, it is empty.
    EXPECT_EQ(LineEdit(&dialog, CRowColumnSizeDlg::kHeight)->text(), QStringLiteral("8.0"));
    EXPECT_FALSE(Control(&dialog, CRowColumnSizeDlg::kHeight)->isEnabled());
    EXPECT_EQ(LineEdit(&dialog, CRowColumnSizeDlg::kEndColumn)->text(), QStringLiteral("C"));
    // The total is shown in centimetres: 3 columns of 300 tenths of a millimetre make 900, which
    // is 9.0.
    EXPECT_EQ(qobject_cast<QLabel*>(Control(&dialog, CRowColumnSizeDlg::kTotalWidthLabel))->text(),
              QStringLiteral("9.0厘米"));
    // The field takes millimetres. 200.1 is just over the largest width and 200.0, tried next, is
    // accepted and stored as 2000.
    SetText(&dialog, CRowColumnSizeDlg::kWidth, QStringLiteral("200.1"));
    EXPECT_EQ(PressOk(&dialog, messages), QStringLiteral("栏宽不合理！"));
    SetText(&dialog, CRowColumnSizeDlg::kWidth, QStringLiteral("200.0"));
    // Clicking the keep box releases the heights. Without this the height would stay greyed and
    // m_setHeights would stay 0.
    QTest::mouseClick(Control(&dialog, CRowColumnSizeDlg::kKeepHeights), Qt::LeftButton);
    EXPECT_EQ(LineEdit(&dialog, CRowColumnSizeDlg::kStartRow)->text(), QStringLiteral("1"));
    SetText(&dialog, CRowColumnSizeDlg::kHeight, QStringLiteral("8.35"));
    EXPECT_EQ(PressOk(&dialog, messages), QString());
    // A second decimal is cut off, not rounded up: 8.35 mm would be 83.5 tenths and is stored as
    // 83.
    EXPECT_EQ(dialog.m_height, 83);
    EXPECT_EQ(dialog.m_width, 2000);
    EXPECT_EQ(dialog.m_setHeights, 1);
    EXPECT_EQ(dialog.m_setWidths, 1);
}

TEST(FormatDialogsTest, NumberFormatDialogHoldsItsLimitsAndKeep) {
    ScriptedMessages messages;
    CCellNumberFormatDlg dialog(2, 2, 1);
    ShowActive(&dialog);
    ExpectScreenshot(&dialog, QStringLiteral("report_number_format_833"));
    // Minimum and maximum are both 2, so the preview pads 123 to 123.00 and shortens 123.123 to
    // 123.12.
    EXPECT_EQ(qobject_cast<QLabel*>(Control(&dialog, CCellNumberFormatDlg::kPreview))->text(),
              QStringLiteral("123 --> 123.00\n123.12 -->123.12\n123.123 -->123.12"));
    Arrow(&dialog, CCellNumberFormatDlg::kMinimumSpin, true);  // above the maximum: refused
    EXPECT_EQ(LineEdit(&dialog, CCellNumberFormatDlg::kMinimum)->text(),
              QStringLiteral("2 位小数"));
    // Six presses from 2 would reach 8. The field stopping at 6 shows the upper limit.
    for (int i = 0; i < 6; ++i) Arrow(&dialog, CCellNumberFormatDlg::kMaximumSpin, true);
    EXPECT_EQ(LineEdit(&dialog, CCellNumberFormatDlg::kMaximum)->text(),
              QStringLiteral("6 位小数"));
    EXPECT_EQ(PressOk(&dialog, messages), QString());
    int minimum = 0;
    int maximum = 0;
    dialog.GetFormat(minimum, maximum);
    EXPECT_EQ(minimum, 2);
    EXPECT_EQ(maximum, 6);

    // A mixed selection starts kept; text without keep gives (-1, 0).
    CCellNumberFormatDlg mixed(-1, 3, 0);
    ShowActive(&mixed);
    // While the format is kept its spin cannot be used, and OK leaves IsKeep true.
    EXPECT_FALSE(Control(&mixed, CCellNumberFormatDlg::kMinimumSpin)->isEnabled());
    EXPECT_EQ(PressOk(&mixed, messages), QString());
    EXPECT_TRUE(mixed.IsKeep());
    // Built with the same arguments as the dialog before it, so the click on the keep box is what
    // makes the difference.
    CCellNumberFormatDlg text(-1, 3, 0);
    ShowActive(&text);
    QTest::mouseClick(Control(&text, CCellNumberFormatDlg::kKeep), Qt::LeftButton);
    EXPECT_EQ(PressOk(&text, messages), QString());
    // minimum and maximum still hold 2 and 6 from the first dialog, so the -1 and 0 below must
    // come from this call.
    text.GetFormat(minimum, maximum);
    EXPECT_EQ(minimum, -1);
    EXPECT_EQ(maximum, 0);
}

namespace {

// Stands in for the colour popup, which would otherwise wait for a user. The answer is read when
// the colour button is clicked, so a test has to set it before that click.
class ScriptedLineDlg : public CTableLineDlg {
public:
    using CTableLineDlg::CTableLineDlg;
    int answer = -2;
    int ChooseColour(int, QWidget*) override { return answer; }
};

}  // namespace

TEST(FormatDialogsTest, LineDialogKeepsTheGridColourButItsKind) {
    ScriptedMessages messages;
    // The 3 after the four arrays is the kind of the grid line: choosing the grid part below shows
    // kind button 3 as checked.
    ScriptedLineDlg dialog({1, 1, 1, 1}, {1, 1, 1, 1}, {0, 0, 0, 0}, {1, 1, 1, 1}, 3, 1, 0xFF, 1,
                           0xFFFFFF, 0);
    ShowActive(&dialog);
    ExpectScreenshot(&dialog, QStringLiteral("report_table_lines_828"));
    // The part chosen here is what the later kind and colour clicks act on, until another part is
    // chosen. The order of the clicks therefore matters.
    ClickButton(&dialog, CTableLineDlg::kPartButton + CTableLineDlg::kGrid);
    EXPECT_TRUE(qobject_cast<QAbstractButton*>(Control(&dialog, CTableLineDlg::kKindButton + 3))
                    ->isChecked());
    ClickButton(&dialog, CTableLineDlg::kKindButton + 2);
    dialog.answer = -1;  // the popup's keep
    ClickButton(&dialog, CTableLineDlg::kColourButton);
    // From here on the clicks concern the top edge, and the grid keeps the kind 2 and the kept
    // colour it was given.
    ClickButton(&dialog, CTableLineDlg::kPartButton + CTableLineDlg::kTop);
    ClickButton(&dialog, CTableLineDlg::kKindButton + CTableLineDlg::kKeep);
    EXPECT_EQ(PressOk(&dialog, messages), QString());
    std::array<int, 4> styles{}, styleFlags{}, colours{}, colourFlags{};
    int grid = 0, gridFlag = 0, gridColour = 0, gridColourFlag = 0, background = 0,
        backgroundFlag = 0;
    dialog.GetResult(styles, styleFlags, colours, colourFlags, grid, gridFlag, gridColour,
                     gridColourFlag, background, backgroundFlag);
    // Kind and colour of one part are flagged separately: the grid brings its new kind with flag 1
    // and its colour with flag 0.
    EXPECT_EQ(grid, 2);
    EXPECT_EQ(gridFlag, 1);
    EXPECT_EQ(gridColourFlag, 0);
    EXPECT_EQ(styleFlags, (std::array<int, 4>{1, 0, 1, 1}));  // the top edge kept
    EXPECT_EQ(backgroundFlag, 0);
}
