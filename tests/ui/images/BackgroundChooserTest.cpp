// The background-picture chooser opens where the user keeps files (the data root, then the folder
// last chosen in), never beside the program where the skin file is written.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFileDialog>

#include "platform/io/ChooserFolder.h"
#include "platform/io/Paths.h"
#include "tests/support/DialogDriving.h"
#include "ui/images/SkinFiles.h"

namespace {

TEST(BackgroundChooser, OpensInTheDataRootNotBesideTheProgram) {
    const QString skin = QCoreApplication::applicationDirPath() + QStringLiteral("/qvskin.bmp");
    QString opened;
    WithModalDialog(
        [&] { ui::ChooseBackgroundBitmap(nullptr, QStringLiteral("选择对话框背景图案"), skin); },
        [&](QWidget* modal) {
            auto* chooser = qobject_cast<QFileDialog*>(modal);
            ASSERT_NE(chooser, nullptr);
            opened = chooser->directory().absolutePath();
            chooser->reject();
        });
    EXPECT_EQ(opened, platform::io::ChooserFolder());
    EXPECT_EQ(opened, platform::io::DataRoot());
}

}  // namespace
