// The font and colour style dialog 830 and its colour popup 827: the three states of each style,
// what the markers say in and out, the size that also reports the colour, the popup's "keep
// unchanged" and cells, and where the popup opens.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QGuiApplication>
#include <QImage>
#include <QRadioButton>
#include <QScreen>
#include <QTabBar>
#include <QTest>

#include "core/files/FileTools.h"
#include "platform/app/Message.h"
#include "tests/support/DialogDriving.h"
#include "tests/support/Screenshots.h"
#include "ui/print/CColorPopupDlg.h"
#include "ui/print/CFontStyleDlg.h"
#include "ui/print/ColorRef.h"

namespace {

using platform::app::IDOK;

// Joins the markers of the letters in the order given, with nothing between them. The tests
// compare whole descriptions, so the letters must stand in the order in which the dialog reports
// them.
QString Markers(const char* letters) {
    QString description;
    for (const char* p = letters; *p; ++p) description += CFontStyleDlg::Marker(*p);
    return description;
}

LogFont DefaultFont() {
    LogFont font;
    CFileTools::GetDefaultLogFont(font);
    return font;
}

// Gives false for a control that is no radio button. The style tabs share one set of radio
// buttons, so the answer holds for the tab selected at the time of the call.
bool IsChecked(const QWidget* dialog, int id) {
    auto* radio = qobject_cast<QRadioButton*>(Control(dialog, id));
    return radio && radio->isChecked();
}

// What GetFontStyle hands back through its three reference arguments.
struct Result {
    LogFont font;
    int colour;
    QString description;
};

// Closes the dialog with OK and collects its answer. The font and colour passed in are the
// caller's own values: what the user left undecided must come back as passed. The description
// starts as a dummy text, so a comparison fails if the dialog appends to it or leaves it alone.
Result Confirm(CFontStyleDlg& dialog, LogFont font, int colour) {
    ClickButton(&dialog, IDOK);
    EXPECT_EQ(dialog.result(), IDOK);
    Result result{font, colour, QStringLiteral("stale")};
    dialog.GetFontStyle(result.font, result.colour, result.description);
    return result;
}

// Clicks the style tab of the index.
void ClickTab(const QWidget* dialog, int index) {
    auto* tabs = qobject_cast<QTabBar*>(Control(dialog, CFontStyleDlg::kStyleTab));
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(index).center());
    // A failed ASSERT leaves only this helper; the calling test runs on with the failure recorded.
    ASSERT_EQ(tabs->currentIndex(), index);
}

// An empty description means that nothing is mixed, so each style tested starts as needed or not
// needed according to the font.
TEST(CFontStyleDlg, StylesStartFromTheFontUnlessMixed) {
    LogFont font = DefaultFont();
    font.lfWeight = 600;
    font.lfItalic = 1;
    CFontStyleDlg dialog(font, 255, QString());
    ShowActive(&dialog);
    // Weight 600 is not bold.
    EXPECT_TRUE(IsChecked(&dialog, CFontStyleDlg::kNotNeededRadio));
    EXPECT_EQ(qobject_cast<QComboBox*>(Control(&dialog, CFontStyleDlg::kSizeBox))->currentText(),
              QStringLiteral("16"));
    ClickTab(&dialog, 1);
    EXPECT_TRUE(IsChecked(&dialog, CFontStyleDlg::kNeedRadio));
    ExpectScreenshot(&dialog, QStringLiteral("dialog_830_font_style"));

    // The font passed in still has weight 600, so 400 shows that "not needed" is written out even
    // when the user touched nothing.
    const Result result = Confirm(dialog, font, 255);
    EXPECT_EQ(result.font.lfWeight, 400);
    EXPECT_EQ(result.font.lfItalic, 1);
    EXPECT_EQ(result.colour, 255);
    // H stands for bold not needed and A for italic needed; compare B in the tests where italic is
    // off.
    EXPECT_EQ(result.description, Markers("HADF"));
}

// G makes the bold tab start on "keep", while O and P leave the face and size boxes without a
// selection.
TEST(CFontStyleDlg, MixedAttributesStayAsTheyWereUnlessChosen) {
    LogFont font = DefaultFont();
    font.lfWeight = 600;
    CFontStyleDlg dialog(font, 0, Markers("GOPQ"));
    ShowActive(&dialog);
    EXPECT_TRUE(IsChecked(&dialog, CFontStyleDlg::kKeepRadio));
    EXPECT_EQ(qobject_cast<QComboBox*>(Control(&dialog, CFontStyleDlg::kFaceBox))->currentIndex(),
              -1);
    EXPECT_EQ(qobject_cast<QComboBox*>(Control(&dialog, CFontStyleDlg::kSizeBox))->currentIndex(),
              -1);
    // Underline decided: needed.
    ClickTab(&dialog, 2);
    ClickRadio(&dialog, CFontStyleDlg::kNeedRadio);

    // The dialog was opened with colour 0, so getting 0x123456 back proves that the caller's
    // colour was not overwritten.
    const Result result = Confirm(dialog, font, 0x123456);
    EXPECT_EQ(result.font.lfWeight, 600);
    EXPECT_EQ(result.font.lfUnderline, 1);
    EXPECT_EQ(result.font.lfFaceName, QStringLiteral("宋体"));
    EXPECT_EQ(result.colour, 0x123456);
    // Neither G nor H comes back because bold was kept, and O, P and Q are missing for the same
    // reason. C is the underline just chosen.
    EXPECT_EQ(result.description, Markers("BCF"));
}

TEST(CFontStyleDlg, ChoosingASizeAlsoReportsTheColourShown) {
    const int blue = RgbColorRef(0, 0, 255);
    CFontStyleDlg dialog(DefaultFont(), blue, QString());
    ShowActive(&dialog);
    ChooseEntry(&dialog, CFontStyleDlg::kSizeBox, QStringLiteral("22"));
    ChooseEntry(&dialog, CFontStyleDlg::kFaceBox, QStringLiteral("黑体"));
    // Passing colour 0 means that blue can only have come from the dialog.
    const Result result = Confirm(dialog, DefaultFont(), 0);
    EXPECT_EQ(result.font.lfHeight, 22);
    EXPECT_EQ(result.font.lfFaceName, QStringLiteral("黑体"));
    EXPECT_EQ(result.colour, blue);
    EXPECT_EQ(result.description, Markers("OPQHBDF"));
}

TEST(CFontStyleDlg, ThePopupSetsOrKeepsTheColour) {
    const int red = RgbColorRef(255, 0, 0);
    {
        CFontStyleDlg dialog(DefaultFont(), 0, QString());
        ShowActive(&dialog);
        WithModalDialog([&] { ClickButton(&dialog, CFontStyleDlg::kColourButton); },
                        [&](QWidget* popup) {
                            auto* colours = qobject_cast<CColorPopupDlg*>(popup);
                            // ASSERT returns from this lambda alone, before the null pointer would
                            // be used.
                            ASSERT_NE(colours, nullptr);
                            // The current colour (black) marks its cell.
                            EXPECT_EQ(colours->GetHotCell(), 0);
                            QWidget* cells = Control(popup, CColorPopupDlg::kCellFrame);
                            QTest::mouseClick(cells, Qt::LeftButton, {},
                                              colours->CellRect(5).center());
                        });
        const Result result = Confirm(dialog, DefaultFont(), 0);
        EXPECT_EQ(result.colour, red);
        EXPECT_EQ(result.description, Markers("QHBDF"));
    }
    {
        CFontStyleDlg dialog(DefaultFont(), red, QString());
        ShowActive(&dialog);
        // The size comes first on purpose: choosing it would report the colour too, and "keep"
        // must then withdraw that. Hence P without Q below.
        ChooseEntry(&dialog, CFontStyleDlg::kSizeBox, QStringLiteral("12"));
        WithModalDialog([&] { ClickButton(&dialog, CFontStyleDlg::kColourButton); },
                        [&](QWidget* popup) { ClickButton(popup, CColorPopupDlg::kKeepButton); });
        // The swatch turns white with "保持原状" in it.
        const QImage swatch = Control(&dialog, CFontStyleDlg::kColourSwatch)->grab().toImage();
        // Samples a point near the corner to read the background, not the words.
        EXPECT_EQ(QColor(swatch.pixel(4, 4)), QColor(Qt::white));
        const Result result = Confirm(dialog, DefaultFont(), 0x00FF00);
        EXPECT_EQ(result.colour, 0x00FF00);
        EXPECT_EQ(result.font.lfHeight, 12);
        EXPECT_EQ(result.description, Markers("PHBDF"));
    }
}

TEST(CColorPopupDlg, OpensAboveTheControlNearTheScreensBottom) {
    // From 100, a popup 200 high ends at 300 and fits a screen of 600, so it opens there. From 500
    // it would end at 700, so it moves up to 500 - 200 - 30 = 270.
    EXPECT_EQ(CColorPopupDlg::PopupTop(100, 200, 24, 600), 100);
    EXPECT_EQ(CColorPopupDlg::PopupTop(500, 200, 24, 600), 500 - 200 - 30);

    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // Only about 20 pixels remain below this point, which forces the popup upwards.
    const int y = screen.bottom() - 20;
    // A colour of -1 matches no cell, so no cell starts out hot.
    CColorPopupDlg popup(-1, 50, y, 24);
    popup.show();
    EXPECT_EQ(popup.GetHotCell(), -1);
    EXPECT_EQ(popup.y(), y - popup.height() - 30);
    EXPECT_EQ(popup.x(), 50);
    popup.SetHotCell(5);
    ExpectScreenshot(&popup, QStringLiteral("dialog_827_color_popup"));
    popup.ChooseCell(13);
    EXPECT_TRUE(popup.IsChosen());
    EXPECT_EQ(popup.GetColor(), RgbColorRef(0, 0, 255));
    EXPECT_EQ(CColorPopupDlg::CellName(13), QStringLiteral("蓝色"));
    EXPECT_EQ(CColorPopupDlg::CellOfColor(RgbColorRef(255, 0, 255)), 15);
    // A colour outside the cells gives -1, the same value that stands for no hot cell.
    EXPECT_EQ(CColorPopupDlg::CellOfColor(RgbColorRef(1, 2, 3)), -1);
}

}  // namespace
