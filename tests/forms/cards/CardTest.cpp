// Card documents and their views: items drawn in equal text bands, pre-printed printing, the
// margin warning, the title from the stored settings or the form's name, page setup and a
// screenshot of a card; page setup and printing chosen in the File menu of the card's window.
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QTemporaryDir>

#include "forms/FormsCommands.h"
#include "forms/cards/QvCardView.h"
#include "platform/print/PrintTargets.h"
#include "tests/forms/support/FormsFixture.h"
#include "tests/forms/support/ViewWindow.h"
#include "tests/support/CommandDriving.h"
#include "tests/support/DialogDriving.h"
#include "tests/support/NotoCjkFonts.h"
#include "tests/support/Screenshots.h"
#include "tests/ui/print/PdfProbe.h"
#include "tests/ui/print/TestPrintHosts.h"
#include "ui/frames/CommandIds.h"
#include "ui/print/CListViewPageSetupDlg.h"

using platform::print::ScriptedPrintTargets;

namespace {

// Makes an item from UTF-8 text and its left, top, right and bottom edges. An onForm of 0 marks
// what a pre-printed form already carries, such as a label; the default of 1 is for values, which
// are printed in both cases. The remaining arguments are the same for all items here.
CardItemRecord Item(const char* text, int left, int top, int right, int bottom, int onForm = 1) {
    CardItemRecord item;
    item.Set(QString::fromUtf8(text), left, top, right, bottom, 1, 1, 1, 1, onForm, 1, 1, 6, 0, 2,
             2, 1);
    return item;
}

class CardTest : public FormsFixture {
protected:
    // Fills a card of three rows with a label on the left and its value on the right, so even
    // indexes are labels and odd ones values; the tests below rely on this when they address items
    // by number. Call it before the view is put in its window, since the form's name set here
    // becomes the title.
    void Fill(CQvCardDoc& document) {
        document.m_nFlag = 901;
        document.m_entry.sName = QStringLiteral("固定资产卡片");
        auto& items = document.m_layout.m_items;
        // The edges reach 300 to the right and 100 down, which are the bounds expected of the
        // view's layout later.
        items = {Item("资产编号", 0, 0, 100, 20, 0),
                 Item("A-001", 100, 0, 300, 20),
                 Item("资产名称", 0, 20, 100, 40, 0),
                 Item("车床", 100, 20, 300, 40),
                 Item("原值\\(元)\\人民币", 0, 40, 100, 100, 0),
                 Item("12000.00", 100, 40, 300, 100)};
    }
    bool AnyInk(const QImage& image) {
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qGray(image.pixel(x, y)) < 128) return true;
        return false;
    }
};

}  // namespace

// The backslashes separate the lines. The bands share the height evenly: 60 over three lines gives
// 20 each, with tops at 20, 40 and 60.
TEST(CardItem, TwoBackslashesGiveThreeEqualBands) {
    CardItemRecord item = Item("原值\\(元)\\人民币", 0, 0, 10, 10);
    EXPECT_EQ(item.Lines(), (QStringList{"原值", "(元)", "人民币"}));
    const auto bands = CardItemRecord::TextBands(QRect(10, 20, 100, 60), 3, 1);
    // The loop indexes three bands, so a wrong count has to stop the test here.
    ASSERT_EQ(bands.size(), 3u);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(bands[k].height(), 20);
        EXPECT_EQ(bands[k].top(), 20 + 20 * k);
        EXPECT_EQ(bands[k].left(), 12) << "twice the line width in from the left";
        // Twice the line width of 1 is taken off on both sides: 100 - 2 - 2 = 96.
        EXPECT_EQ(bands[k].width(), 96);
    }
}

// Draws one label twice, with only the onForm argument changed. The ordinary drawing has to show
// ink, or an empty pre-printed one would prove nothing.
TEST(CardItem, APrePrintedFormGetsNoLinesAndNoTextOfItemsNotForIt) {
    CardItemRecord item = Item("资产编号", 0, 0, 10, 10, 0);
    // The image starts out white, so a dark pixel can only come from Draw.
    const auto draw = [&](bool onForm) {
        QImage image(200, 60, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        item.Draw(painter, QRect(10, 10, 150, 40), QFont(), Qt::black, onForm, 1);
        return image;
    };
    const QImage plain = draw(false), onForm = draw(true);
    bool plainInk = false, formInk = false;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 200; ++x) {
            // A grey value under 128 counts as ink, which leaves out the faint pixels of smoothed
            // text.
            plainInk |= qGray(plain.pixel(x, y)) < 128;
            formInk |= qGray(onForm.pixel(x, y)) < 128;
        }
    EXPECT_TRUE(plainInk);
    EXPECT_FALSE(formInk);
}

TEST_F(CardTest, TheTitleIsTheFormNameUnlessTheSettingsHoldOne) {
    auto* document = new CQvCardDoc;
    Fill(*document);
    auto* card = new CQvCardView;
    card->resize(820, 500);
    ViewWindow<CQvCardView> window(card, document);
    CQvCardView& view = window.View();
    EXPECT_EQ(view.m_layout.m_titleItem.sText, QStringLiteral("固定资产卡片"));
    EXPECT_EQ(view.m_layout.m_titleItem.nBottom, 30);
    // A QRect made from two corner points includes both of them, so this one is 301 wide and not
    // equal to QRect(0, 0, 300, 100).
    EXPECT_EQ(view.m_layout.m_bounds, QRect(QPoint(0, 0), QPoint(300, 100)));
    // The first item lies at 0, 0 in the layout and appears 10 pixels in from the corner of the
    // view.
    EXPECT_EQ(view.m_layout.GetItemScreenRect(0, true).topLeft(), QPoint(10, 10));
    ExpectScreenshot(&view, QStringLiteral("form_card"));

    // Page setup is dialog 970 on the card's settings; OK stores the title typed there.
    WithModalDialog(
        [&] { PressCommand(&window.Main(), ui::ID_FILE_PAGE_SETUP); },
        [](QWidget* dialog) {
            auto* title =
                qobject_cast<QLineEdit*>(Control(dialog, CListViewPageSetupDlg::kTitleEdit));
            // Emptied first, so that the stored title is just what is typed next.
            title->clear();
            TypeInto(dialog, CListViewPageSetupDlg::kTitleEdit, QStringLiteral("设备卡片"));
            ClickButton(dialog, platform::app::IDOK);
        });
    EXPECT_EQ(view.m_layout.m_titleItem.sText, QStringLiteral("设备卡片"));
    // A second view on the same document has to find the new title by itself in OnInitialUpdate,
    // which shows that it was stored and not merely set in the view that opened the dialog.
    CQvCardView again;
    document->AddView(&again);
    again.OnInitialUpdate();
    EXPECT_EQ(again.m_layout.m_titleItem.sText, QStringLiteral("设备卡片"));
    // This view lives on the stack and goes before the document does, so it is taken off the
    // document while it still exists.
    document->RemoveView(&again);
}

// Both margins are set to 100 but only the bottom one is named, in a single message. A margin that
// is too small is a warning: PreparePrinting still returns 1. Without a printer it returns 0.
TEST_F(CardTest, MarginsTooSmallOnTheLeftAndBottomNameOnlyTheBottom) {
    BorderedPrinterHost bordered(150);
    InstalledPrintHost installed(bordered);
    CCardLayout layout;
    layout.m_items = {Item("甲", 0, 0, 100, 20)};
    layout.m_titleItem = CCardLayout::MakeTitleItem(30, QStringLiteral("卡片"));
    layout.m_printMargins[0] = 100;
    layout.m_printMargins[3] = 100;
    // Done before PreparePrinting, from the items, the title item and the margins set above.
    layout.CalculateScale();
    platform::print::PrintInfo info;
    EXPECT_EQ(layout.PreparePrinting(info), 1);
    EXPECT_EQ(messages.Texts(), QStringList{QStringLiteral("下边纸边距太小！")});
    EXPECT_GT(layout.m_printScaleX, 0);

    NoPrinterHost none;
    // Takes over from the host installed above, which is still in scope; the two are undone in
    // reverse order.
    InstalledPrintHost noPrinter(none);
    // Without this the list would still hold the warning of the first call.
    messages.Clear();
    EXPECT_EQ(layout.PreparePrinting(info), 0);
    EXPECT_EQ(messages.Texts(), QStringList{QStringLiteral("未安装打印机！")});
}

// Prints the same card by both commands and compares the text of the pages. The title and the
// labels may appear in the ordinary printout only, the values in the pre-printed one as well.
TEST_F(CardTest, PrePrintedPrintingLeavesOutTheTitleAndTheLabels) {
    auto* document = new CQvCardDoc;
    Fill(*document);
    auto* card = new CQvCardFrmView;
    card->resize(820, 500);
    ViewWindow<CQvCardFrmView> window(card, document);
    CQvCardFrmView& view = window.View();
    QTemporaryDir dir;
    const QString plain = dir.filePath(QStringLiteral("card.pdf"));
    const QString onForm = dir.filePath(QStringLiteral("onform.pdf"));
    {
        ScriptedPrintTargets targets;
        // The targets are used up in order: the first print command writes the plain file, the
        // second the one for the form.
        targets.PrintToPdf(plain).PrintToPdf(onForm);
        ASSERT_TRUE(PressCommand(&window.Main(), platform::print::ID_FILE_PRINT));
        ASSERT_TRUE(PressCommand(&window.Main(), forms::ID_PRINT_ON_FORM));
    }
    // The command for the pre-printed form must not leave its flag set, or the next ordinary
    // printout would lack its title and labels.
    EXPECT_FALSE(view.m_bPrintOnForm);
    const QStringList plainPages = PdfPageTexts(plain), formPages = PdfPageTexts(onForm);
    // The pages are indexed below, so their number is settled first.
    ASSERT_EQ(plainPages.size(), 1);
    ASSERT_EQ(formPages.size(), 1);
    EXPECT_TRUE(plainPages[0].contains(QStringLiteral("固定资产卡片")));
    EXPECT_TRUE(plainPages[0].contains(QStringLiteral("资产编号")));
    EXPECT_FALSE(formPages[0].contains(QStringLiteral("固定资产卡片")));
    EXPECT_FALSE(formPages[0].contains(QStringLiteral("资产编号")));
    // A value that did get printed shows that the page is not simply empty.
    EXPECT_TRUE(formPages[0].contains(QStringLiteral("车床")));

    // A child of the view, but on the stack. It is declared after the window and so destroyed
    // first, which takes it off its parent before the parent would delete it.
    QLineEdit edit(&view);
    edit.resize(50, 16);
    // Puts the edit on item 1 with 4 pixels free on either side, hence a width 8 below that of the
    // item. The edit keeps its own height of 16.
    view.PlaceControlOnItem(&edit, 1, 4, true);
    const QRect box = view.m_layout.GetItemScreenRect(1, false);
    EXPECT_EQ(edit.geometry().left(), box.left() + 4);
    EXPECT_EQ(edit.width(), box.width() - 8);
    EXPECT_EQ(edit.height(), 16);
}

namespace {

// A card printed in the Chinese fonts most desktops have reads back as printed.
TEST_F(CardTest, ACardReadsBackAsPrintedInNotoFonts) {
    // Set up before the view and the printout, so that both find these fonts.
    NotoCjkFonts noto;
    ASSERT_TRUE(noto.Installed()) << noto.Missing().toStdString();
    auto* document = new CQvCardDoc;
    Fill(*document);
    // Indexes 1, 3 and 5 are the values; the labels stay as Fill made them. The amount has
    // grouping commas, which must also read back.
    document->m_layout.m_items[1].sText = QStringLiteral("A003");
    document->m_layout.m_items[3].sText = QStringLiteral("银行存款用户");
    document->m_layout.m_items[5].sText = QStringLiteral("1,234,567.89");
    auto* card = new CQvCardFrmView;
    card->resize(820, 500);
    ViewWindow<CQvCardFrmView> window(card, document);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("card.pdf"));
    {
        ScriptedPrintTargets targets;
        targets.PrintToPdf(pdf);
        ASSERT_TRUE(PressCommand(&window.Main(), platform::print::ID_FILE_PRINT));
    }
    // The pages are joined without a separator, as only the presence of each text matters.
    const QString text = PdfPageTexts(pdf).join(QString());
    for (const char* expected :
         {"固定资产卡片", "资产编号", "资产名称", "A003", "银行存款用户", "1,234,567.89"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n"
                                                                << text.toStdString();
    // Unicode has a second code for some characters among its radicals, 用 and 行 being two of them.
    // They look the same in print, but a search for the ordinary character would miss them.
    EXPECT_EQ(PdfRadicals(pdf), QString());
}

}  // namespace
