// Reading and writing delimited tokens without splitting a double-byte character.
#include <gtest/gtest.h>

#include <QBuffer>

#include "core/text/DelimitedTokens.h"
#include "platform/io/Gbk.h"

namespace {

// Checks token reading and writing on GBK bytes held in a QBuffer, and picking a field out of a
// text by its index. Reads continue from the buffer's current position, so their order matters.
// The delimiter argument is a set of single characters, and a read returns true once it has
// reached the end of the data.
TEST(DelimitedTokensTest, ReadSkipsLeadingDelimitersAndReportsTheEnd) {
    QByteArray bytes("AB\t\tC");
    QBuffer file(&bytes);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QString token;
    EXPECT_FALSE(ReadDelimitedToken(file, token, QStringLiteral("\t")));
    EXPECT_EQ(token, "AB");
    // The last token arrives together with the end flag, so a loop must use the token before it
    // stops. A further read gives an empty token and true again.
    EXPECT_TRUE(ReadDelimitedToken(file, token, QStringLiteral("\t")));
    EXPECT_EQ(token, "C");
    EXPECT_TRUE(ReadDelimitedToken(file, token, QStringLiteral("\t")));
    EXPECT_EQ(token, "");
}

TEST(DelimitedTokensTest, ReadNeverSplitsADoubleByteCharacter) {
    // The GBK code of 丂 is 0x81 0x40: its trail byte is "@", which is a delimiter here.
    QByteArray bytes = platform::io::ToGbk(QStringLiteral("会计丂@\r\n凭证"));
    // Two double-byte characters come first, so 丂 starts at byte 4. Without these bytes the test
    // would not meet the case it is about.
    ASSERT_EQ(bytes.mid(4, 2), QByteArray("\x81\x40"));
    QBuffer file(&bytes);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QString token;
    // The "@" after 丂 ends the token, and the next read skips the CR and LF that follow it.
    EXPECT_FALSE(ReadDelimitedToken(file, token, QStringLiteral("@\r\n")));
    EXPECT_EQ(token, QStringLiteral("会计丂"));
    EXPECT_TRUE(ReadDelimitedToken(file, token, QStringLiteral("@\r\n")));
    EXPECT_EQ(token, QStringLiteral("凭证"));
}

TEST(DelimitedTokensTest, WrittenTokensReadBackAndNoDelimiterReadsEverything) {
    QByteArray bytes;
    QBuffer file(&bytes);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    WriteDelimitedToken(file, QStringLiteral("会计科目"), QStringLiteral("\n"));
    // With no delimiter nothing is written after the token, and the TAB inside it stays as it is.
    WriteDelimitedToken(file, QStringLiteral("a\tb"), QString());
    // The buffer has to be closed before it can be opened again for reading.
    file.close();
    EXPECT_EQ(bytes, platform::io::ToGbk(QStringLiteral("会计科目\na\tb")));

    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QString token;
    EXPECT_TRUE(ReadDelimitedToken(file, token, QString()));
    EXPECT_EQ(token, QStringLiteral("会计科目\na\tb"));
}

// Indexes start at 0 and empty fields count. An index past the end also gives an empty text, so
// the two cases look alike. Quotes stay part of the field, and a zero quote character turns
// quoting off, so the comma inside the quotes then splits.
TEST(DelimitedTokensTest, GetDelimitedField) {
    const struct {
        const char* text;
        int index;
        char quote;
        const char* field;
    } cases[] = {
        {"a,b,,d", 0, 0, "a"},      {"a,b,,d", 1, 0, "b"},      {"a,b,,d", 2, 0, ""},
        {"a,b,,d", 3, 0, "d"},      {"a,b,,d", 4, 0, ""},       {"\"a,b\",c", 0, '"', "\"a,b\""},
        {"\"a,b\",c", 1, '"', "c"}, {"\"a,b\",c", 0, 0, "\"a"}, {"", 0, 0, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GetDelimitedField(QString::fromUtf8(c.text), c.index, u',', QChar(c.quote)),
                  QString::fromUtf8(c.field))
            << c.text << " #" << c.index;
    }
}

}  // namespace
