// Where file choosers open: the data root at first, then the folder last chosen in while it exists.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/io/ChooserFolder.h"
#include "platform/io/Paths.h"

namespace {

TEST(ChooserFolder, TheDataRootFirstThenTheLastFolderChosenWhileItExists) {
    using namespace platform::io;
    QDir(DataRoot()).removeRecursively();
    EXPECT_EQ(ChooserFolder(), DataRoot());
    EXPECT_TRUE(QDir(DataRoot()).exists());  // made for the chooser

    QTemporaryDir pictures;
    const QString file = pictures.filePath(QStringLiteral("背景.bmp"));
    QFile(file).open(QIODevice::WriteOnly);
    RememberChooserFolder(file);
    EXPECT_EQ(ChooserFolder(), pictures.path());
    RememberChooserFolder(QString());  // a cancelled chooser changes nothing
    EXPECT_EQ(ChooserFolder(), pictures.path());

    QTemporaryDir other;
    RememberChooserFolder(other.path());  // a folder itself
    EXPECT_EQ(ChooserFolder(), other.path());
    other.remove();
    EXPECT_EQ(ChooserFolder(), DataRoot());
}

}  // namespace
