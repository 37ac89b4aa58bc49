// Where the program finds its data, parameter database and pictures.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "platform/io/Paths.h"

using namespace platform::io;

// Pins down the folders the program works with: the data root under the home folder, the parameter
// database beside the program or else in the user's data folder, and the two places for pictures.
TEST(Paths, DataRootIsInTheHomeFolder) {
    EXPECT_EQ(DataRoot(), QDir::homePath() + QStringLiteral("/Qelmar数据"));
}

TEST(Paths, NormalizePathTurnsBackslashesOnly) {
    EXPECT_EQ(NormalizePath(QStringLiteral("C:\\Qelmar数据\\账套/2007.kvd")),
              QStringLiteral("C:/Qelmar数据/账套/2007.kvd"));
    // A doubled slash stays as it is, so the result is not a fully cleaned path.
    EXPECT_EQ(NormalizePath(QStringLiteral("/a//b")), QStringLiteral("/a//b"));
}

TEST(Paths, ParameterDatabaseBesideTheProgramWhenItsFolderIsWritable) {
    EXPECT_EQ(ProgramDir(), QCoreApplication::applicationDirPath());
    // Holds only where the test program's own folder is writable.
    EXPECT_EQ(ParameterDatabasePath(), ProgramDir() + QStringLiteral("/kavo.PST"));

    QTemporaryDir dir;
    EXPECT_EQ(ParameterDatabasePath(dir.path()), dir.path() + QStringLiteral("/kavo.PST"));
}

TEST(Paths, ParameterDatabaseInTheUsersDataFolderOtherwise) {
    const QString userData = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    // The expected paths below come from this same Qt call, so it must first have given a real
    // place.
    ASSERT_TRUE(userData.startsWith(QDir::homePath()));
    EXPECT_EQ(ParameterDatabasePath(QStringLiteral("/nonexistent/kavo-bin")),
              userData + QStringLiteral("/kavo.PST"));

    // A plain file in place of the program folder: the path exists, but nothing can be created
    // beneath it.
    QTemporaryDir dir;
    const QString notAFolder = dir.filePath(QStringLiteral("kavo"));
    QFile(notAFolder).open(QIODevice::WriteOnly);
    EXPECT_EQ(ParameterDatabasePath(notAFolder), userData + QStringLiteral("/kavo.PST"));
}

TEST(Paths, PicturesAreLookedUpInBothPlaces) {
    // The lists are compared in order, so the program's folder has to come first.
    EXPECT_EQ(PictureFolders(), (QStringList{ProgramDir(), QStandardPaths::writableLocation(
                                                               QStandardPaths::AppDataLocation)}));
}
