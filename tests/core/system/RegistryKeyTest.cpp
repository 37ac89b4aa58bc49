// Reading the values of a settings key as the system reads its registry.
#include <gtest/gtest.h>

#include "core/system/RegistryKey.h"
#include "platform/io/SettingsKey.h"

namespace {

// Writes values through platform::io::SettingsKey and reads them back through CRegistryKey,
// checking order, result codes and what happens to the caller's variables. The key below is
// deleted and filled anew before each test, so the tests do not depend on one another.
const QString kHistory = QStringLiteral("Software\\ZiVezer\\QvListCtrl\\凭证查询");

class RegistryKeyTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Deleting first removes values that another test added, such as "z", which would
        // otherwise show up in the enumeration.
        platform::io::SettingsKey(kHistory).DeleteKey();
        platform::io::SettingsKey key(kHistory);
        // Written out of order: the file keeps names in its own order, "10" before "2".
        for (const char* name : {"10", "2", "1", "note", "3"})
            ASSERT_TRUE(key.WriteString(QString::fromUtf8(name),
                                        QStringLiteral("值") + QString::fromUtf8(name)));
    }
};

TEST_F(RegistryKeyTest, EnumValuesGivesNumberedValuesInNumericOrder) {
    CRegistryKey key;
    ASSERT_EQ(key.Open(QStringLiteral("Software\\ZiVezer\\QvListCtrl")), CRegistryKey::kSuccess);
    // Filled beforehand to prove that EnumValues replaces the contents and does not append.
    CTextArray values{QStringLiteral("stale")};
    CTextArray names;
    // The last argument names a subkey of the open key. Numbered names come by value, so 10
    // follows 3, and "note" comes after them.
    ASSERT_EQ(key.EnumValues(values, names, QStringLiteral("凭证查询")), CRegistryKey::kSuccess);
    EXPECT_EQ(names.Texts(), QStringList({"1", "2", "3", "10", "note"}));
    EXPECT_EQ(values.Texts(),
              QStringList({QStringLiteral("值1"), QStringLiteral("值2"), QStringLiteral("值3"),
                           QStringLiteral("值10"), QStringLiteral("值note")}));
}

TEST_F(RegistryKeyTest, MissingKeysAndValues) {
    CRegistryKey key;
    CTextArray values{QStringLiteral("stale")};
    CTextArray names{QStringLiteral("stale")};
    // Nothing has been opened yet: the call fails, but it still empties both lists.
    EXPECT_EQ(key.EnumValues(values, names, QString()), CRegistryKey::kInvalidHandle);
    EXPECT_TRUE(values.IsEmpty());
    EXPECT_TRUE(names.IsEmpty());

    EXPECT_EQ(key.Open(QStringLiteral("Software\\ZiVezer\\没有")), CRegistryKey::kFileNotFound);
    EXPECT_FALSE(key.IsOpen());

    ASSERT_EQ(key.Open(kHistory), CRegistryKey::kSuccess);
    QString text = QStringLiteral("as it was");
    // Unlike the lists of EnumValues, the text stays untouched when the value is missing, so a
    // caller can set a default beforehand.
    EXPECT_EQ(key.QueryString(QStringLiteral("99"), text), CRegistryKey::kFileNotFound);
    EXPECT_EQ(text, QStringLiteral("as it was"));
    EXPECT_EQ(key.QueryString(QStringLiteral("2"), text), CRegistryKey::kSuccess);
    EXPECT_EQ(text, QStringLiteral("值2"));
    EXPECT_EQ(key.EnumValues(values, names, QStringLiteral("没有")), CRegistryKey::kFileNotFound);

    EXPECT_EQ(key.Close(), CRegistryKey::kSuccess);
    EXPECT_EQ(key.QueryString(QStringLiteral("2"), text), CRegistryKey::kInvalidHandle);
}

TEST_F(RegistryKeyTest, ValueEndsAtItsFirstZeroCharacter) {
    // The explicit length 5 carries the zero character and "cd" into the stored value; without it
    // the string would end at "ab" and the test would prove nothing.
    platform::io::SettingsKey(kHistory).WriteString(QStringLiteral("z"),
                                                    QString::fromUtf16(u"ab\0cd", 5));
    CRegistryKey key;
    ASSERT_EQ(key.Open(kHistory), CRegistryKey::kSuccess);
    QString text;
    EXPECT_EQ(key.QueryString(QStringLiteral("z"), text), CRegistryKey::kSuccess);
    EXPECT_EQ(text, "ab");
}

}  // namespace
