// Renders every dialog of the toolkit offscreen into <build>/screenshots, so that a person can
// look at what users see, and checks that each picture shows what the dialog holds. Later dialogs
// add their own case here.
#include <gtest/gtest.h>

#include <QColor>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>

#include "platform/io/Paths.h"
#include "tests/support/DialogDriving.h"
#include "tests/support/Screenshots.h"
#include "tests/ui/dialogs/SampleDialog.h"
#include "tests/ui/images/BmpBuilder.h"
#include "ui/dialogs/CCalculatorDlg.h"
#include "ui/dialogs/CFolderBrowseDlg.h"
#include "ui/dialogs/CProgressPopupDlg.h"
#include "ui/dialogs/CWaitPopup.h"
#include "ui/images/SkinFiles.h"

namespace {

// The colour of the picture's pixel, in device pixels.
QColor PictureColour(const QString& path, QPoint at) {
    return QImage(path).pixelColor(at);
}

TEST(DialogScreenshots, Calculator) {
    CCalculatorDlg calculator(true, QStringLiteral("(1200+350.5)*3"), nullptr);
    ShowActive(&calculator);
    ClickButton(&calculator, 1003);
    ExpectScreenshot(&calculator, QStringLiteral("800_calculator"),
                     {QStringLiteral("(1200+350.5)*3"), QStringLiteral("4651.5")});
}

TEST(DialogScreenshots, FolderBrowser) {
    QDir::home().mkpath(QStringLiteral("Qelmar数据/示例账套"));
    CFolderBrowseDlg browser(QDir::home().filePath(QStringLiteral("Qelmar数据")), nullptr);
    ShowActive(&browser);
    ExpectScreenshot(&browser, QStringLiteral("804_folder_browser"),
                     {QStringLiteral("Qelmar数据"), QStringLiteral("计算机")});
}

TEST(DialogScreenshots, Popups) {
    CProgressPopupDlg progress;
    progress.Create(8);
    progress.Show();
    for (int i = 0; i < 3; ++i) progress.StepIt();
    const QString bar = ExpectScreenshot(&progress, QStringLiteral("801_progress_popup"));
    // Three of eight steps: the bar is filled at a tenth of its width, empty at nine tenths.
    const QWidget* frame = Control(&progress, CProgressPopupDlg::kFrameId);
    const QPoint at = frame->mapTo(&progress, QPoint(0, frame->height() / 2));
    const int ratio = int(progress.devicePixelRatio());
    EXPECT_NE(PictureColour(bar, (at + QPoint(frame->width() / 10, 0)) * ratio),
              PictureColour(bar, (at + QPoint(frame->width() * 9 / 10, 0)) * ratio));

    CWaitPopup wait;
    ExpectScreenshot(wait.Window(), QStringLiteral("802_wait_popup"));
}

TEST(DialogScreenshots, DialogBaseWithAndWithoutSkin) {
    SampleQvDlg plain(7101);
    ShowActive(&plain);
    const QString plainPicture = ExpectScreenshot(
        &plain, QStringLiteral("base_dialog"),
        {QStringLiteral("1.科目名称："), QStringLiteral("借方"), QStringLiteral("S.确认")});
    const auto menu = plain.CreateContextMenu();
    menu->adjustSize();
    ExpectScreenshot(menu.get(), QStringLiteral("301_dialog_context_menu"),
                     {QStringLiteral("计算器")});

    // A soft blue-green gradient behind the same dialog.
    BmpSpec spec;
    spec.width = 64;
    spec.height = 64;
    for (int y = 0; y < spec.height; ++y) {
        QByteArray row(spec.width * 3, '\0');
        for (int x = 0; x < spec.width; ++x) {
            row[3 * x] = char(250 - x);          // blue
            row[3 * x + 1] = char(190 + y);      // green
            row[3 * x + 2] = char(140 + x / 2);  // red
        }
        spec.pixelRows += row;
    }
    const QString folder = platform::io::PictureFolders().value(1);
    QDir().mkpath(folder);
    ASSERT_TRUE(WriteFile(QDir(folder).filePath(ui::DialogSkinFileName(7102)), MakeBmp(spec)));
    SampleQvDlg skinned(7102);
    ShowActive(&skinned);
    const QString skinnedPicture =
        ExpectScreenshot(&skinned, QStringLiteral("base_dialog_skinned"), {QStringLiteral("借方")});
    // The corner behind the controls: the plain dialog's grey, the skin's blue-green.
    const QColor grey = PictureColour(plainPicture, QPoint(2, 2));
    const QColor skin = PictureColour(skinnedPicture, QPoint(2, 2));
    EXPECT_LT(std::abs(grey.red() - grey.green()), 10) << grey.name().toStdString();
    EXPECT_GT(skin.green() - skin.red(), 20) << skin.name().toStdString();
}

}  // namespace
