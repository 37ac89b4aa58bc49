// Settings keys in the user's configuration folder.
#include <gtest/gtest.h>

#include <QDir>
#include <QSettings>

#include "platform/io/SettingsKey.h"

using namespace platform::io;

namespace {
// Exercises keys addressed by a path, with string values kept in one ini file of the user. The
// tests share that file and mostly this key, so those that write delete what they wrote; otherwise
// the checks that a key does not exist yet would fail in a later test.
const QString kProgramKey = QStringLiteral("Software\\ZiVezer\\Kavo\\A4.2标准");
}

TEST(SettingsKey, LivesInTheUsersConfigurationFolderUnderTheKeyPath) {
    SettingsKey key(kProgramKey);
    ASSERT_TRUE(key.WriteString(QStringLiteral("RootDir"), QStringLiteral("/home/u/Qelmar数据/")));

    EXPECT_EQ(SettingsFilePath(),
              QDir::homePath() + QStringLiteral("/.config/ZiVezer/kavo.ini"));  // XDG_CONFIG_HOME
    // Plain Qt access to the file shows how a value is filed: the key's path with slashes for
    // backslashes, then the value's name as the last part.
    QSettings file(SettingsFilePath(), QSettings::IniFormat);
    EXPECT_EQ(file.value(QStringLiteral("Software/ZiVezer/Kavo/A4.2标准/RootDir")).toString(),
              QStringLiteral("/home/u/Qelmar数据/"));
    EXPECT_TRUE(key.DeleteKey());
}

TEST(SettingsKey, ReadsWritesAndEnumeratesStringValues) {
    SettingsKey key(kProgramKey);
    EXPECT_FALSE(key.Exists());
    EXPECT_EQ(key.ReadString(QStringLiteral("DataDir")), std::nullopt);

    ASSERT_TRUE(key.WriteString(QStringLiteral("DataDir"), QStringLiteral("C:\\账套\\2007.kvd")));
    ASSERT_TRUE(key.WriteString(QStringLiteral("Opno"), QStringLiteral("101")));
    // An empty text is still a value: it is listed among the names and read back as empty, unlike
    // a missing one, which gives nullopt.
    ASSERT_TRUE(key.WriteString(QStringLiteral("ListStyle"), QString()));
    EXPECT_TRUE(key.Exists());

    // A second object on the same path sees the values: nothing is cached per key object.
    const SettingsKey again(QStringLiteral("Software/ZiVezer/Kavo/A4.2标准/"));
    // Slashes and a trailing one in the path lead to the same key as the backslashes of
    // kProgramKey.
    EXPECT_EQ(again.ReadString(QStringLiteral("DataDir")), QStringLiteral("C:\\账套\\2007.kvd"));
    EXPECT_EQ(again.ReadString(QStringLiteral("ListStyle")), QString());
    // The names come in alphabetical order; they were written as DataDir, Opno, ListStyle.
    EXPECT_EQ(again.ValueNames(),
              (QStringList{QStringLiteral("DataDir"), QStringLiteral("ListStyle"),
                           QStringLiteral("Opno")}));

    EXPECT_TRUE(key.DeleteValue(QStringLiteral("Opno")));
    // The result tells whether there was something to delete, so the second call gives false, as
    // it does for the whole key below.
    EXPECT_FALSE(key.DeleteValue(QStringLiteral("Opno")));
    EXPECT_EQ(key.ReadString(QStringLiteral("Opno")), std::nullopt);
    EXPECT_TRUE(key.DeleteKey());
    EXPECT_FALSE(key.Exists());
    EXPECT_FALSE(key.DeleteKey());
}

TEST(SettingsKey, SubkeysAreSeparateAndGoWithTheirParent) {
    SettingsKey parent(QStringLiteral("Software\\ZiVezer\\Kavo"));
    SettingsKey child = parent.Subkey(QStringLiteral("A4.2标准"));
    EXPECT_EQ(child.Path(), QStringLiteral("Software/ZiVezer/Kavo/A4.2标准"));
    ASSERT_TRUE(child.WriteString(QStringLiteral("tablabel_1"), QStringLiteral("总账")));
    EXPECT_TRUE(parent.Exists());
    // The parent exists through its child alone, and the child's value is not listed as its own.
    EXPECT_TRUE(parent.ValueNames().isEmpty());

    // Deleting takes the whole branch, and the child object made earlier notices, as it asks the
    // store again.
    EXPECT_TRUE(parent.DeleteKey());
    EXPECT_FALSE(child.Exists());
}

TEST(SettingsKey, RefusesValueNamesThatWouldBecomeSubkeys) {
    SettingsKey key(kProgramKey);
    // Either kind of slash separates the parts of a path, so a/b would end up as value b in a
    // subkey a. A refusal must store nothing, which the last check confirms.
    EXPECT_FALSE(key.WriteString(QStringLiteral("a/b"), QStringLiteral("x")));
    EXPECT_FALSE(key.WriteString(QStringLiteral("a\\b"), QStringLiteral("x")));
    EXPECT_FALSE(key.WriteString(QString(), QStringLiteral("x")));
    EXPECT_FALSE(key.Exists());
}
