// Renders every dialog of the toolkit offscreen into <build>/screenshots, so that a person can
// look at what users see. Later dialogs add their own case here.
#include <gtest/gtest.h>

#include <QDir>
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

void Save(QWidget* window, const QString& name) {
    ExpectScreenshot(window, name);
}

TEST(DialogScreenshots, Calculator) {
    CCalculatorDlg calculator(true, QStringLiteral("(1200+350.5)*3"), nullptr);
    ShowActive(&calculator);
    ClickButton(&calculator, 1003);
    Save(&calculator, QStringLiteral("800_calculator"));
}

TEST(DialogScreenshots, FolderBrowser) {
    QDir::home().mkpath(QStringLiteral("Qelmar数据/示例账套"));
    CFolderBrowseDlg browser(QDir::home().filePath(QStringLiteral("Qelmar数据")), nullptr);
    ShowActive(&browser);
    Save(&browser, QStringLiteral("804_folder_browser"));
}

TEST(DialogScreenshots, Popups) {
    CProgressPopupDlg progress;
    progress.Create(8);
    progress.Show();
    for (int i = 0; i < 3; ++i) progress.StepIt();
    Save(&progress, QStringLiteral("801_progress_popup"));

    CWaitPopup wait;
    Save(wait.Window(), QStringLiteral("802_wait_popup"));
}

TEST(DialogScreenshots, DialogBaseWithAndWithoutSkin) {
    SampleQvDlg plain(7101);
    ShowActive(&plain);
    Save(&plain, QStringLiteral("base_dialog"));
    const auto menu = plain.CreateContextMenu();
    menu->adjustSize();
    Save(menu.get(), QStringLiteral("301_dialog_context_menu"));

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
    Save(&skinned, QStringLiteral("base_dialog_skinned"));
}

}  // namespace
