// The form page setup: the style shown in millimetres with the paper as listed, the checks of OK
// in their order, the spin steps, the page areas with their fonts and colours, the line colours
// and the template's defaults.
#include <gtest/gtest.h>

#include <QColorDialog>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>
#include <QTreeView>

#include "platform/app/FontDialog.h"
#include "platform/app/Message.h"
#include "platform/app/ScriptedMessages.h"
#include "tests/support/ComboDriving.h"
#include "tests/support/DialogDriving.h"
#include "tests/support/ListDriving.h"
#include "ui/frames/CommandIds.h"
#include "ui/print/CFormPageSetupDlg.h"
#include "ui/print/CPageAreaListCtrl.h"
#include "ui/print/CPrintStyle.h"
#include "ui/print/ColorSwatch.h"

namespace {

using platform::app::IDOK;
using platform::app::ScriptedMessages;

// Clicks a check box or radio button on its box, which a click in the middle of a wide control
// would miss.
void ClickBox(const QWidget* dialog, int id) {
    QWidget* box = Control(dialog, id);
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
}

// Clicks one arrow of a spin control once. The arrows are found by their object names "up" and
// "down" inside the control with the spin's id, so renaming them breaks the tests that step a
// value.
void PressSpin(const QWidget* dialog, int spinId, bool up) {
    auto* arrow = Control(dialog, spinId)->findChild<QToolButton*>(up ? "up" : "down");
    ASSERT_NE(arrow, nullptr);
    QTest::mouseClick(arrow, Qt::LeftButton);
}

// A landscape style as it is stored: sizes in tenths of a millimetre and already turned, so the
// width 2970 is the longer side. PageCopies holds the orientation here, and 0 goes with landscape.
CPrintStyle LandscapeA4() {
    CPrintStyle style;
    style.PageCopies = 0;
    style.PageWidth = 2970;
    style.PageLength = 2100;
    style.SetColumnWidths({300, 200});
    return style;
}

// Gives null if the control is not a CPageAreaListCtrl.
CPageAreaListCtrl* Areas(const QWidget* dialog) {
    return dynamic_cast<CPageAreaListCtrl*>(Control(dialog, CFormPageSetupDlg::kAreaList));
}

// The style holds 2970 by 2100, but the edits show the sheet upright as 210.0 by 297.0. OK must
// turn the two back; otherwise merely opening and confirming the dialog would swap the paper's
// sides.
TEST(CFormPageSetupDlg, LandscapeA4ShowsThePaperAsListedAndOkKeepsTheStyle) {
    const CPrintStyle original = LandscapeA4();
    CPrintStyle copy = original;
    CFormPageSetupDlg dialog(copy, 100);
    ShowActive(&dialog);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Qelmar软件－页面设置"));
    EXPECT_EQ(LineEdit(&dialog, CFormPageSetupDlg::kWidthEdit)->text(), QStringLiteral("210.0"));
    EXPECT_EQ(LineEdit(&dialog, CFormPageSetupDlg::kLengthEdit)->text(), QStringLiteral("297.0"));
    EXPECT_EQ(LineEdit(&dialog, CFormPageSetupDlg::kLineSpacingEdit)->text(),
              QStringLiteral("2.5"));
    EXPECT_EQ(LineEdit(&dialog, CFormPageSetupDlg::kTopEdit)->text(), QStringLiteral("20.0"));
    EXPECT_TRUE(
        qobject_cast<QRadioButton*>(Control(&dialog, CFormPageSetupDlg::kLandscape))->isChecked());
    EXPECT_FALSE(Control(&dialog, CFormPageSetupDlg::kCopyButton)->isVisible());

    ClickButton(&dialog, IDOK);
    EXPECT_EQ(dialog.result(), IDOK);
    EXPECT_EQ(copy, original);
    // Checks the turned width by its own value, apart from the comparison of whole styles.
    EXPECT_EQ(copy.PageWidth, 2970);
}

// Digits beyond a tenth of a millimetre are cut off, not rounded: 257.09 is 2570.9 tenths and is
// stored as 2570, and 4.35 is stored as 43. 2.3 has no exact binary form but must still give 23,
// not 22.
TEST(CFormPageSetupDlg, OkStoresTenthsAndTheOrientation) {
    CPrintStyle copy;
    CFormPageSetupDlg dialog(copy, 100);
    ShowActive(&dialog);
    Retype(&dialog, CFormPageSetupDlg::kWidthEdit, QStringLiteral("182"));
    Retype(&dialog, CFormPageSetupDlg::kLengthEdit, QStringLiteral("257.09"));
    Retype(&dialog, CFormPageSetupDlg::kLeftEdit, QStringLiteral("2.3"));
    Retype(&dialog, CFormPageSetupDlg::kLineSpacingEdit, QStringLiteral("4.35"));
    ClickBox(&dialog, CFormPageSetupDlg::kLandscape);
    PressEnter(&dialog);  // Enter confirms from any edit

    EXPECT_EQ(dialog.result(), IDOK);
    EXPECT_EQ(copy.PageCopies, 0);
    // The sheet was typed as 182 by 257.09; with landscape chosen, the length edit supplies the
    // stored width and the width edit the stored length.
    EXPECT_EQ(copy.PageWidth, 2570);  // as oriented
    EXPECT_EQ(copy.PageLength, 1820);
    EXPECT_EQ(copy.PageLeft, 23);
    EXPECT_EQ(copy.PageRow, 43);
}

TEST(CFormPageSetupDlg, ChecksRunInOrderAndKeepTheDialogOpen) {
    // Used by the last case, where no single field is wrong by itself: a left margin of 140.1 on a
    // width of 210 leaves 69.9, and the right margin then takes the printable width below 50.
    const QString noWidth = QStringLiteral(
        "所给页面除去左右边距外，已没有打印区域，\r\r请重新调整页宽、页左边距和页右边距之间的长度"
        "。");
    // Each case spoils one field of a default style, 210 by 297 millimetres. The values sit close
    // to the limits where there is one: a length of 9.9 is too short, and a left margin of 210.1
    // is wider than the page. With a top of 20, a bottom of 267.1 leaves 297 - 20 - 267.1 = 9.9 to
    // print on. The "21O" in the first case ends in a letter O, not a zero.
    const struct {
        int edit;
        QString text;
        QString message;  // empty: accepted
        // The field to correct. It is the edited one except in the last case, where the margins
        // are weighed against the width and the focus goes to the width.
        int focus;
    } cases[] = {
        {CFormPageSetupDlg::kWidthEdit, QStringLiteral("21O"),
         QStringLiteral("无效的页面宽度，\r\r输入另一个数。"), CFormPageSetupDlg::kWidthEdit},
        {CFormPageSetupDlg::kWidthEdit, QString(),
         QStringLiteral("无效的页面宽度，\r\r输入另一个数。"), CFormPageSetupDlg::kWidthEdit},
        {CFormPageSetupDlg::kLengthEdit, QStringLiteral("9.9"),
         QStringLiteral("无效的页面长度，\r\r输入另一个数。"), CFormPageSetupDlg::kLengthEdit},
        {CFormPageSetupDlg::kLineSpacingEdit, QStringLiteral("0.00001"),
         QStringLiteral("打印行间距无效，\r\r输入另一个数。"), CFormPageSetupDlg::kLineSpacingEdit},
        {CFormPageSetupDlg::kTopEdit, QStringLiteral("297"),
         QStringLiteral("无效的页头长度，\r\r输入另一个数。"), CFormPageSetupDlg::kTopEdit},
        {CFormPageSetupDlg::kBottomEdit, QStringLiteral("267.1"),
         QStringLiteral("所给页面除去页头和页脚长度已没有打印区域，\r\r请重新调整页长、页头和页"
                        "脚之间的长度。"),
         CFormPageSetupDlg::kBottomEdit},
        {CFormPageSetupDlg::kLeftEdit, QStringLiteral("210.1"),
         QStringLiteral("无效的页左边距，\r\r输入另一个数。"), CFormPageSetupDlg::kLeftEdit},
        {CFormPageSetupDlg::kRightEdit, QStringLiteral("-1"),
         QStringLiteral("无效的页右边距，\r\r输入另一个数。"), CFormPageSetupDlg::kRightEdit},
        {CFormPageSetupDlg::kLeftEdit, QStringLiteral("140.1"), noWidth,
         CFormPageSetupDlg::kWidthEdit},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        // A new style and dialog for each case, so that one wrong value cannot hide behind
        // another.
        CPrintStyle copy;
        const CPrintStyle original = copy;
        CFormPageSetupDlg dialog(copy, 100);
        ShowActive(&dialog);
        Retype(&dialog, c.edit, c.text);
        // Must exist before the click, since it takes the message that OK brings up.
        ScriptedMessages messages;
        ClickButton(&dialog, IDOK);
        // Exactly one message: the first failed check ends the run. Being an ASSERT, it also keeps
        // Shown()[0] below from reading an empty list.
        ASSERT_EQ(messages.Texts(), QStringList{c.message});
        EXPECT_EQ(messages.Shown()[0].caption, QStringLiteral("Qelmar软件-页面设置"));
        EXPECT_EQ(messages.Shown()[0].icon, platform::app::MB_ICONSTOP);
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(dialog.focusWidget(), Control(&dialog, c.focus));
        // Nothing may reach the caller's style from a refused OK, not even the fields that passed
        // their checks.
        EXPECT_EQ(copy, original);
    }
}

// The accepted side of the limit: 100 - 25 - 25 = 50 passes without a message, while the left
// margin of 140.1 in the test above is refused.
TEST(CFormPageSetupDlg, MarginsMayLeaveExactlyFiftyMillimetres) {
    CPrintStyle copy;
    CFormPageSetupDlg dialog(copy, 100);
    ShowActive(&dialog);
    Retype(&dialog, CFormPageSetupDlg::kWidthEdit, QStringLiteral("100"));
    Retype(&dialog, CFormPageSetupDlg::kLeftEdit, QStringLiteral("25"));
    Retype(&dialog, CFormPageSetupDlg::kRightEdit, QStringLiteral("25"));
    ScriptedMessages messages;
    ClickButton(&dialog, IDOK);
    EXPECT_TRUE(messages.Texts().isEmpty());
    EXPECT_EQ(copy.PageWidth, 1000);
    EXPECT_EQ(copy.PageLeft, 250);
}

TEST(CFormPageSetupDlg, SpinStepsKeepTheirLimits) {
    CPrintStyle copy;
    // Both start at zero, so the first step down meets the lower limit at once.
    copy.PageLeft = 0;
    copy.PageRow = 0;
    CFormPageSetupDlg dialog(copy, 100);
    ShowActive(&dialog);
    const auto text = [&](int id) { return LineEdit(&dialog, id)->text(); };

    PressSpin(&dialog, 1030, false);  // left at 0.0 cannot go down
    EXPECT_EQ(text(CFormPageSetupDlg::kLeftEdit), QStringLiteral("0.0"));
    PressSpin(&dialog, 1030, true);
    EXPECT_EQ(text(CFormPageSetupDlg::kLeftEdit), QStringLiteral("0.1"));
    PressSpin(&dialog, 1040, false);  // line spacing 0 cannot go down
    EXPECT_EQ(text(CFormPageSetupDlg::kLineSpacingEdit), QStringLiteral("0.0"));

    // A step of the width weighs the margins as they were when the width got the focus.
    Retype(&dialog, CFormPageSetupDlg::kRightEdit, QStringLiteral("25"));
    // Typing here gives the width the focus, and this is the moment when the right margin of 25 is
    // remembered.
    Retype(&dialog, CFormPageSetupDlg::kWidthEdit, QStringLiteral("20"));
    PressSpin(&dialog, 1026, false);  // 20 - 0 - 25 < 0
    EXPECT_EQ(text(CFormPageSetupDlg::kWidthEdit), QStringLiteral("20"));
    // Moves the focus to the right margin. Pressing the width's arrow does not bring it back to
    // the width edit, so the new 19 is not yet taken into account.
    Retype(&dialog, CFormPageSetupDlg::kRightEdit, QStringLiteral("19"));
    PressSpin(&dialog, 1026, false);  // still weighed against 25
    EXPECT_EQ(text(CFormPageSetupDlg::kWidthEdit), QStringLiteral("20"));
    // Getting the focus again picks up the 19. Now 20 - 0 - 19 = 1 is left, and the step down to
    // 19.9 is allowed.
    LineEdit(&dialog, CFormPageSetupDlg::kWidthEdit)->setFocus();
    PressSpin(&dialog, 1026, false);
    EXPECT_EQ(text(CFormPageSetupDlg::kWidthEdit), QStringLiteral("19.9"));
    PressSpin(&dialog, 1028, true);
    EXPECT_EQ(text(CFormPageSetupDlg::kTopEdit), QStringLiteral("20.1"));
}

TEST(CFormPageSetupDlg, PageAreasShowTheirFontsAndColours) {
    CPrintStyle copy;
    // The four fonts cover the style names: weight 700 with italic shows as 粗斜, italic alone as
    // 斜体, weight 700 alone as 粗体 and neither as 常规. The strikeout of the foot font must show in
    // its own column and not change the style name.
    copy.Fonts[CPrintStyle::kTitleFont].lfWeight = 700;
    copy.Fonts[CPrintStyle::kTitleFont].lfItalic = 1;
    copy.Fonts[CPrintStyle::kHeadFont].lfItalic = 1;
    copy.Fonts[CPrintStyle::kBodyFont].lfWeight = 700;
    copy.Fonts[CPrintStyle::kFootFont].lfStrikeOut = 1;
    // Colours keep red in the lowest byte. This one has no name in the list and shows as 自定义色; the
    // foot colour is left at its default, which shows as black.
    copy.TopicColor = 0x030201;  // red 1, green 2, blue 3
    copy.HeadColor = 0x000080;   // dark red
    copy.TextColor = 0xC0C0C0;
    CFormPageSetupDlg dialog(copy, 100);
    ShowActive(&dialog);
    CPageAreaListCtrl* areas = Areas(&dialog);
    ASSERT_EQ(areas->GetItemCount(), 4);
    const QStringList expected[] = {
        {"标题", "黑体", "粗斜", "29", "×", "×", "自定义色"},
        {"页头", "楷体_GB2312", "斜体", "14", "×", "×", "深红色"},
        {"正文", "宋体", "粗体", "14", "×", "×", "银色"},
        {"页脚", "楷体_GB2312", "常规", "14", "√", "×", "黑色"},
    };
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 7; ++column)
            EXPECT_EQ(areas->GetItemText(row, column), expected[row][column]) << row << column;

    // The four areas are fixed, so the list must turn down commands that would add, remove, move
    // or select rows in bulk; changing a row is what remains.
    for (int id : {ui::ID_LIST_NEW, ui::ID_LIST_DELETE, ui::ID_EDIT_CUT, ui::ID_EDIT_COPY,
                   ui::ID_EDIT_PASTE, ui::ID_EDIT_SELECT_ALL})
        EXPECT_FALSE(areas->IsCommandSupported(id)) << id;
    EXPECT_TRUE(areas->IsCommandSupported(ui::ID_LIST_MODIFY));
}

TEST(CFormPageSetupDlg, EnterOnAnAreaEditsItsFontAndColour) {
    CPrintStyle copy;
    CFormPageSetupDlg dialog(copy, 100);
    ShowActive(&dialog);
    CPageAreaListCtrl* areas = Areas(&dialog);
    // Row 2 is the body text, and the click also gives the list the focus that Enter depends on.
    ClickRow(*areas, 2);

    // Filled while the font dialog is open and checked after it has closed, so it has to outlive
    // the callback.
    bool buttonsDisabled = false;
    WithModalDialog([&] { PressEnter(&dialog); },
                    [&](QWidget* modal) {
                        auto* fonts = qobject_cast<platform::app::FontDialog*>(modal);
                        ASSERT_NE(fonts, nullptr);
                        // While an area is being edited the page setup's own buttons are off, OK
                        // among them; they must be back on afterwards.
                        buttonsDisabled =
                            !Control(&dialog, IDOK)->isEnabled() &&
                            !Control(&dialog, CFormPageSetupDlg::kDefaultsButton)->isEnabled() &&
                            !Control(&dialog, CFormPageSetupDlg::kFrameLineButton)->isEnabled();
                        const auto box = [fonts](int id) {
                            return qobject_cast<QComboBox*>(Control(fonts, id));
                        };
                        EXPECT_TRUE(ChooseInDropDown(box(platform::app::FontDialog::kStyleBox),
                                                     QStringLiteral("粗体")));
                        ClickBox(fonts, platform::app::FontDialog::kUnderlineCheck);
                        EXPECT_TRUE(ChooseInDropDown(box(platform::app::FontDialog::kColorBox),
                                                     QStringLiteral("红色")));
                        ClickButtonText(fonts, QStringLiteral("确定"));
                    });
    EXPECT_TRUE(buttonsDisabled);
    EXPECT_TRUE(dialog.isVisible());  // Enter on the list edited, it did not confirm
    EXPECT_TRUE(Control(&dialog, IDOK)->isEnabled());

    // The choice is already in the caller's style although OK of the page setup has not been
    // clicked.
    const LogFont& body = copy.Fonts[CPrintStyle::kBodyFont];
    EXPECT_EQ(body.lfWeight, 700);
    EXPECT_EQ(body.lfUnderline, 1);
    EXPECT_EQ(body.lfHeight, -14);                       // size untouched
    EXPECT_EQ(body.lfFaceName, QStringLiteral("宋体"));  // face untouched
    EXPECT_EQ(copy.TextColor, 0x0000FF);
    EXPECT_EQ(areas->GetItemText(2, 2), QStringLiteral("粗体"));
    EXPECT_EQ(areas->GetItemText(2, 6), QStringLiteral("红色"));
    // The row stays selected after its texts are refreshed.
    EXPECT_TRUE(areas->IsItemSelected(2));
}

TEST(CFormPageSetupDlg, LineColoursAndDefaults) {
    CPrintStyle copy;
    copy.FieldMode = QStringLiteral("3");
    CFormPageSetupDlg dialog(copy, 120);
    ShowActive(&dialog);
    WithModalDialog([&] { ClickButton(&dialog, CFormPageSetupDlg::kTableLineButton); },
                    [&](QWidget* modal) {
                        auto* colors = qobject_cast<QColorDialog*>(modal);
                        ASSERT_NE(colors, nullptr);
                        colors->setCurrentColor(QColor(0, 0, 255));
                        colors->accept();
                    });
    // Blue lies in the highest byte, so QColor(0, 0, 255) is stored as 0xFF0000. As with the
    // fonts, the style changes before OK.
    EXPECT_EQ(copy.FormLine, 0xFF0000);
    EXPECT_EQ(dynamic_cast<ui::ColorSwatch*>(Control(&dialog, CFormPageSetupDlg::kTableLineSwatch))
                  ->GetColor(),
              QColor(0, 0, 255));

    std::pair<int, QString> asked;
    // The hook is static and outlasts this test. It captures locals by reference, so the previous
    // hook has to be put back before they go out of scope.
    const auto previous =
        CPrintStyle::SetDefaultsHook([&](int templateNo, const QString& mode, CPrintStyle& s) {
            asked = {templateNo, mode};
            // Turns the default sheet to landscape the way a style stores it, 2970 by 2100. The
            // width edit must therefore still show 210.0 below.
            s.PageCopies = 0;
            std::swap(s.PageWidth, s.PageLength);
            s.PageTop = 150;
        });
    // An edit not yet confirmed; the defaults must overwrite it, which is why 20.0 is expected
    // afterwards.
    Retype(&dialog, CFormPageSetupDlg::kLeftEdit, QStringLiteral("33"));
    ClickButton(&dialog, CFormPageSetupDlg::kDefaultsButton);
    CPrintStyle::SetDefaultsHook(previous);

    // The hook gets the template number given to the constructor and the mode of the style being
    // edited.
    EXPECT_EQ(asked, std::make_pair(120, QStringLiteral("3")));
    // The hook leaves the line colour alone, so the 0 shows that the blue chosen above was reset
    // along with the rest.
    EXPECT_EQ(copy.FormLine, 0);
    EXPECT_EQ(LineEdit(&dialog, CFormPageSetupDlg::kLeftEdit)->text(), QStringLiteral("20.0"));
    EXPECT_EQ(LineEdit(&dialog, CFormPageSetupDlg::kTopEdit)->text(), QStringLiteral("15.0"));
    EXPECT_EQ(LineEdit(&dialog, CFormPageSetupDlg::kWidthEdit)->text(), QStringLiteral("210.0"));
    EXPECT_TRUE(
        qobject_cast<QRadioButton*>(Control(&dialog, CFormPageSetupDlg::kLandscape))->isChecked());
}

}  // namespace
