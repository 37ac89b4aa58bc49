// File attributes from permissions and leading dots.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/io/FileAttributes.h"

using namespace platform::io;

// Builds a plain, a dotted and a read-only file and a folder in a temporary directory, then
// compares the whole attribute value of each, so that an extra bit fails as much as a missing one.
TEST(FileAttributes, MapsPermissionsAndLeadingDots) {
    QTemporaryDir dir;
    const auto make = [&](const QString& name) {
        QFile file(dir.filePath(name));
        file.open(QIODevice::WriteOnly);
        return file.fileName();
    };
    const QString plain = make(QStringLiteral("2007.kvd"));
    const QString hidden = make(QStringLiteral(".2007.kvd"));
    const QString readOnly = make(QStringLiteral("只读.kvd"));
    // Takes the write right from owner, group and others alike; the file is closed by now, as the
    // QFile inside make is gone.
    QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    QDir(dir.path()).mkdir(QStringLiteral("账套"));

    EXPECT_EQ(FileAttributes(plain), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(FileAttributes(hidden), FILE_ATTRIBUTE_HIDDEN);
    EXPECT_EQ(FileAttributes(readOnly), FILE_ATTRIBUTE_READONLY);
    EXPECT_EQ(FileAttributes(dir.filePath(QStringLiteral("账套"))), FILE_ATTRIBUTE_DIRECTORY);
    // A backslash before the name has to lead to the same file as a slash.
    EXPECT_EQ(FileAttributes(dir.path() + QStringLiteral("\\2007.kvd")), FILE_ATTRIBUTE_NORMAL);
    // The name starts with a dot but means the folder itself, so it must not count as hidden.
    EXPECT_EQ(FileAttributes(dir.filePath(QStringLiteral("."))), FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_EQ(FileAttributes(dir.filePath(QStringLiteral("missing.kvd"))), INVALID_FILE_ATTRIBUTES);
    for (const QString& path : {plain, hidden, readOnly})
        EXPECT_EQ(FileAttributes(path) & FILE_ATTRIBUTE_SYSTEM, 0u) << path.toStdString();
}
