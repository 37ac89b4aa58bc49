// The print settings of card views and their page setup dialog 970: what is stored, landscape
// paper, the caller's values without stored rows, fonts through the font dialog, the checks of
// "&S.确认" in their order, and a refused save.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

#include "core/data/SingleQueries.h"
#include "platform/app/Message.h"
#include "platform/app/ScriptedMessages.h"
#include "platform/db/DbException.h"
#include "tests/support/DialogDriving.h"
#include "tests/ui/print/PrintSettingsFixture.h"
#include "ui/print/CFontStyleDlg.h"
#include "ui/print/CListViewPageSetupDlg.h"
#include "ui/print/ListViewPrintInfo.h"

namespace {

using platform::app::IDOK;
using platform::app::ScriptedMessages;

// Checks that card view print settings survive the way from a ListViewPrintInfo or the page setup
// dialog into SysCsTab and back. A save goes through info.Save or through IDOK in a shown dialog,
// and its result is read back through a second object, so that the assertions see stored rows and
// not values left in memory. A dialog gets its database and the caller's values before it is
// shown. The last test builds a table of its own, because it needs a value column too narrow for
// one of the titles.
class CListViewPageSetupDlgTest : public ::testing::Test, public PrintSettingsFixture {
protected:
    // Asks the table once for each listed key, so the result follows the order of this list and
    // not the order in which rows were written. A key outside the list goes unnoticed, and a key
    // with two rows still appears once. Trim is needed because CsNA may come back padded with
    // blanks.
    QStringList StoredKeys(int printId) {
        QStringList keys;
        for (const char* key :
             {"10", "20", "30", "31", "40", "50", "60", "61", "100", "113", "200"})
            if (Count(QStringLiteral("SysCsTab Where Cs=9003 And CsN=%1 And Trim(CsNA)='%2'")
                          .arg(printId)
                          .arg(QLatin1String(key))) > 0)
                keys << QLatin1String(key);
        return keys;
    }
};

TEST_F(CListViewPageSetupDlgTest, OnlyChangedValuesAreStoredAndLandscapeSwapsOnLoad) {
    ListViewPrintInfo info;
    info.printId = 7;
    info.Save(*db);
    EXPECT_EQ(StoredKeys(7), (QStringList{"10", "60", "61"}));  // title and screen size only

    // The paper size is left alone here, which is why keys 30 and 31 stay absent from the list
    // expected after the second save.
    info.orientation = 1;  // landscape A4, stored as listed
    info.margins[ListViewPrintInfo::kLeft] = 150;
    info.colours[ListViewPrintInfo::kTitleFont] = 0x0000FF;
    info.fonts[ListViewPrintInfo::kTitleFont].lfHeight = 16;
    info.fonts[ListViewPrintInfo::kTitleFont].lfFaceName = QStringLiteral("宋体");
    info.screenWidth = 800;
    info.Save(*db);
    EXPECT_EQ(StoredKeys(7), (QStringList{"10", "20", "40", "50", "60", "61", "100", "113"}));

    ListViewPrintInfo loaded;
    loaded.printId = 7;
    loaded.Load(*db);
    // Nobody set 2970 as the width: the size is still 2100 x 2970, and Load exchanges the two
    // numbers because the stored orientation is 1.
    EXPECT_EQ(loaded.paperWidth, 2970);
    EXPECT_EQ(loaded.paperLength, 2100);
    EXPECT_EQ(loaded.orientation, 1);
    EXPECT_EQ(loaded.margins[ListViewPrintInfo::kLeft], 150);
    EXPECT_EQ(loaded.colours[ListViewPrintInfo::kTitleFont], 0x0000FF);
    EXPECT_EQ(loaded.fonts[ListViewPrintInfo::kTitleFont].lfHeight, 16);
    EXPECT_EQ(loaded.fonts[ListViewPrintInfo::kTitleFont].lfFaceName, QStringLiteral("宋体"));
    // Only the title font was changed, so the body font must come back with its untouched height
    // of 12 and not pick up the 16.
    EXPECT_EQ(loaded.fonts[ListViewPrintInfo::kBodyFont].lfHeight, 12);
    EXPECT_EQ(loaded.screenWidth, 800);
    EXPECT_EQ(loaded.screenHeight, 0);
}

TEST_F(CListViewPageSetupDlgTest, TheCallersValuesStandUntilTheDialogHasSaved) {
    // Both dialogs of this test are opened with the same caller's values. Whatever differs in the
    // second one must therefore come from the rows the first one stored.
    const auto open = [&](CListViewPageSetupDlg& dialog) {
        dialog.SetDatabase(db.get());
        dialog.PrintInfo().printId = 3;
        dialog.PrintInfo().title = QStringLiteral("固定资产卡片");
        dialog.PrintInfo().screenWidth = 640;
        dialog.PrintInfo().screenHeight = 480;
        ShowActive(&dialog);
    };
    {
        CListViewPageSetupDlg dialog;
        open(dialog);
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("列表视图打印页面设置"));
        EXPECT_EQ(
            qobject_cast<QLineEdit*>(Control(&dialog, CListViewPageSetupDlg::kTitleEdit))->text(),
            QStringLiteral("固定资产卡片"));
        EXPECT_EQ(
            qobject_cast<QLineEdit*>(Control(&dialog, CListViewPageSetupDlg::kScreenWidthEdit))
                ->text(),
            QStringLiteral("640"));
        EXPECT_EQ(qobject_cast<QComboBox*>(Control(&dialog, CListViewPageSetupDlg::kPaperBox))
                      ->currentText(),
                  QStringLiteral("2100 x 2970 A4纸"));
        EXPECT_TRUE(
            qobject_cast<QRadioButton*>(Control(&dialog, CListViewPageSetupDlg::kPortraitRadio))
                ->isChecked());
        // An empty title is the hard case for storing. If it were skipped as nothing to save, the
        // second dialog would show the caller's title again.
        qobject_cast<QLineEdit*>(Control(&dialog, CListViewPageSetupDlg::kTitleEdit))->clear();
        ChooseEntry(&dialog, CListViewPageSetupDlg::kPaperBox, QStringLiteral("1840 x 2600 16开"));
        QWidget* landscape = Control(&dialog, CListViewPageSetupDlg::kLandscapeRadio);
        // A radio button takes clicks only on its indicator and label, so the click goes 8 pixels
        // from the left edge. The middle of a wide control could miss both.
        QTest::mouseClick(landscape, Qt::LeftButton, {}, QPoint(8, landscape->height() / 2));
        ClickButton(&dialog, IDOK);
        EXPECT_EQ(dialog.result(), IDOK);
        EXPECT_EQ(dialog.PrintInfo().paperWidth, 1840);  // as listed, beside the orientation
        EXPECT_EQ(dialog.PrintInfo().orientation, 1);
    }
    CListViewPageSetupDlg again;
    open(again);
    // The caller passed 固定资产卡片 once more, yet the field is empty: a stored row wins even when its
    // value is empty.
    EXPECT_EQ(qobject_cast<QLineEdit*>(Control(&again, CListViewPageSetupDlg::kTitleEdit))->text(),
              QString());
    // The box shows the size as listed, 1840 x 2600 and not 2600 x 1840. Landscape is told by the
    // radio button alone.
    EXPECT_EQ(
        qobject_cast<QComboBox*>(Control(&again, CListViewPageSetupDlg::kPaperBox))->currentText(),
        QStringLiteral("1840 x 2600 16开"));
    EXPECT_TRUE(qobject_cast<QRadioButton*>(Control(&again, CListViewPageSetupDlg::kLandscapeRadio))
                    ->isChecked());
}

TEST_F(CListViewPageSetupDlgTest, TheTitleFontIsChosenAndKept) {
    {
        CListViewPageSetupDlg dialog;
        dialog.SetDatabase(db.get());
        dialog.PrintInfo().printId = 4;
        // The screen size has to be filled in, since an info starts with 0 there and the dialog
        // refuses a size that is too small, such as the 49 in the checks below.
        dialog.PrintInfo().screenWidth = dialog.PrintInfo().screenHeight = 500;
        ShowActive(&dialog);
        // The click opens a second, modal dialog, so the other lambda has to choose the font and
        // also close that dialog. The page setup dialog then needs an IDOK of its own.
        WithModalDialog([&] { ClickButton(&dialog, CListViewPageSetupDlg::kTitleFontButton); },
                        [](QWidget* modal) {
                            ChooseEntry(modal, CFontStyleDlg::kSizeBox, QStringLiteral("16"));
                            ChooseEntry(modal, CFontStyleDlg::kFaceBox, QStringLiteral("宋体"));
                            ClickButton(modal, IDOK);
                        });
        ClickButton(&dialog, IDOK);
        EXPECT_EQ(dialog.result(), IDOK);
    }
    // Loading into a fresh info proves that the font reached the table and not just the dialog's
    // own PrintInfo.
    ListViewPrintInfo loaded;
    loaded.printId = 4;
    loaded.Load(*db);
    EXPECT_EQ(loaded.fonts[ListViewPrintInfo::kTitleFont].lfHeight, 16);
    EXPECT_EQ(loaded.fonts[ListViewPrintInfo::kTitleFont].lfFaceName, QStringLiteral("宋体"));
}

TEST_F(CListViewPageSetupDlgTest, ChecksRunInOrderAndStoreNothing) {
    // Each row spoils one value and leaves the rest valid, so a single check can answer. The
    // margin rows are one unit over: with 200 for the opposite margin, 1901 + 200 = 2101 exceeds
    // the width of 2100, and 2771 + 200 = 2971 exceeds the length of 2970. For the paper, "A4"
    // yields no width at all, while "2100" yields a width without a length and is reported as too
    // small.
    const struct {
        int edit;
        QString text;
        QString message;
        int focus;
    } cases[] = {
        {CListViewPageSetupDlg::kFirstMarginEdit + 2, QString(), QStringLiteral("请键入一个整数。"),
         CListViewPageSetupDlg::kFirstMarginEdit + 2},
        {CListViewPageSetupDlg::kScreenHeightEdit, QStringLiteral("6x"),
         QStringLiteral("请键入一个整数。"), CListViewPageSetupDlg::kScreenHeightEdit},
        {CListViewPageSetupDlg::kPaperBox, QStringLiteral("A4"),
         QStringLiteral("未录入有效的纸张宽度！"), CListViewPageSetupDlg::kPaperBox},
        {CListViewPageSetupDlg::kPaperBox, QStringLiteral("2100"), QStringLiteral("纸张太小！"),
         CListViewPageSetupDlg::kPaperBox},
        {CListViewPageSetupDlg::kFirstMarginEdit, QStringLiteral("1901"),
         QStringLiteral("纸张宽度无法与纸边距匹配！"), CListViewPageSetupDlg::kFirstMarginEdit},
        {CListViewPageSetupDlg::kFirstMarginEdit + 1, QStringLiteral("2771"),
         QStringLiteral("纸张长度无法与纸边距匹配！"), CListViewPageSetupDlg::kFirstMarginEdit + 1},
        {CListViewPageSetupDlg::kScreenWidthEdit, QStringLiteral("49"),
         QStringLiteral("屏幕尺寸太小！"), CListViewPageSetupDlg::kScreenWidthEdit},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        // A new dialog for each row keeps the bad value of one case out of the next.
        CListViewPageSetupDlg dialog;
        dialog.SetDatabase(db.get());
        dialog.PrintInfo().screenWidth = 600;
        dialog.PrintInfo().screenHeight = 600;
        ShowActive(&dialog);
        Retype(&dialog, c.edit, c.text);
        ScriptedMessages messages;
        ClickButton(&dialog, IDOK);
        // This must be an ASSERT, because the next line takes element 0 of the messages shown and
        // there would be none if the check had not fired.
        ASSERT_EQ(messages.Texts(), QStringList{c.message});
        EXPECT_EQ(messages.Shown()[0].icon, platform::app::MB_ICONSTOP);
        EXPECT_TRUE(dialog.isVisible());
        // The paper box can be typed into, so the focus may sit in its inner edit and not on the
        // box itself. Either place counts.
        EXPECT_TRUE(Control(&dialog, c.focus)->hasFocus() ||
                    Control(&dialog, c.focus)->isAncestorOf(dialog.focusWidget()));
        // The whole table is counted, not one print id, so a row written under any id fails the
        // case.
        EXPECT_EQ(Count(QStringLiteral("SysCsTab")), 0);
    }
}

TEST(ListViewPrintInfo, ARefusedSaveKeepsTheStoredSettings) {
    // Values of at most ten bytes fit this table.
    QTemporaryDir dir;
    // The folder is declared before the database, so the database is released first and its file
    // is no longer in use when the folder is removed.
    auto db = platform::db::Database::Create(dir.filePath(QStringLiteral("narrow.PST")));
    db->Execute(
        QStringLiteral("CREATE TABLE SYSCSTAB(CS LONG,CSN LONG,CSNA CHAR(200),CSVAL CHAR(10))"));
    ListViewPrintInfo info;
    info.printId = 2;
    info.title = QStringLiteral("卡片");
    info.Save(*db);

    // The title now has eight Chinese characters, 16 bytes in GBK, and cannot fit CHAR(10). The
    // new margin would fit, so it shows whether a save that fails on one value still leaves
    // another behind.
    info.title = QStringLiteral("固定资产卡片清单");
    info.margins[ListViewPrintInfo::kTop] = 300;
    EXPECT_THROW(info.Save(*db), platform::db::DbException);
    ListViewPrintInfo loaded;
    loaded.printId = 2;
    loaded.Load(*db);
    EXPECT_EQ(loaded.title, QStringLiteral("卡片"));
    // The first save left the margins at their defaults, so 200 is the default coming back. A 300
    // here would mean the old title had been mixed with a new margin.
    EXPECT_EQ(loaded.margins[ListViewPrintInfo::kTop], 200);
}

}  // namespace
