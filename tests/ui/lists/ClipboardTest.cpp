// Text on the clipboard by format, and the private row format of the lists.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include "ui/lists/Clipboard.h"
#include "ui/lists/ClipboardRows.h"

namespace {

// Checks the clipboard at two levels: raw text put and fetched by format number, and list rows
// packed into one marked text and parsed back. The raw calls also serve the row tests, where they
// show exactly what the writer produced and feed the reader texts the writer would not make. The
// tests share the application's one clipboard, so each puts its own content there before it reads.
constexpr unsigned kRowsFormat = 0x204;

// Returns void because ASSERT_TRUE needs that. A failure leaves only this helper, and the calling
// test runs on.
void PutPrivate(unsigned format, const QString& text) {
    ASSERT_TRUE(CopyTextToClipboard(text, format));
}

TEST(Clipboard, PlainTextIsTheClipboardsUnicodeText) {
    ASSERT_TRUE(CopyTextToClipboard(QStringLiteral("现金\t100.00\n"), ui::CF_TEXT));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("现金\t100.00\n"));
    QString text;
    // Put under CF_TEXT, read under CF_UNICODETEXT: both numbers reach the same Unicode text, so
    // the Chinese characters survive.
    ASSERT_TRUE(GetTextFromClipboard(text, nullptr, ui::CF_UNICODETEXT));
    EXPECT_EQ(text, QStringLiteral("现金\t100.00\n"));
    EXPECT_FALSE(ui::HasClipboardFormat(kRowsFormat));
}

TEST(Clipboard, PrivateFormatsAreSeenOnlyUnderTheirOwnNumber) {
    PutPrivate(kRowsFormat, QStringLiteral("复制/data/2024.kvd\n1001\n"));
    EXPECT_TRUE(ui::HasClipboardFormat(kRowsFormat));
    EXPECT_FALSE(ui::HasClipboardFormat(0x209));
    EXPECT_FALSE(ui::HasClipboardFormat(ui::CF_TEXT));  // other programs see no text
    // Filled beforehand so that a failed read is seen to empty the caller's string and not just
    // leave it alone.
    QString text = QStringLiteral("left over");
    EXPECT_FALSE(GetTextFromClipboard(text, nullptr, 0x209));
    EXPECT_TRUE(text.isEmpty());
    ASSERT_TRUE(GetTextFromClipboard(text, nullptr, kRowsFormat));
    EXPECT_EQ(text, QStringLiteral("复制/data/2024.kvd\n1001\n"));

    // A copy replaces whatever was there, in any format.
    ASSERT_TRUE(CopyTextToClipboard(QStringLiteral("abc"), ui::CF_TEXT));
    EXPECT_FALSE(ui::HasClipboardFormat(kRowsFormat));
}

TEST(Clipboard, TextEndsAtItsFirstZeroCharacter) {
    // Seven characters go in and four come back: the zero and the "cd" after it are lost.
    PutPrivate(kRowsFormat, QStringLiteral("复制ab") + QChar(0) + QStringLiteral("cd"));
    QString text;
    ASSERT_TRUE(GetTextFromClipboard(text, nullptr, kRowsFormat));
    EXPECT_EQ(text, QStringLiteral("复制ab"));
}

TEST(ClipboardRows, WrittenRowsReadBack) {
    ASSERT_TRUE(ui::WriteClipboardRows(kRowsFormat, false, QStringLiteral("/账套/2024.kvd"),
                                       {QStringLiteral("1001"), QStringLiteral("1002-01")}));
    QString raw;
    GetTextFromClipboard(raw, nullptr, kRowsFormat);
    // The layout the reader depends on: the marker, the path directly after it, then a line feed
    // after the path and after each row.
    EXPECT_EQ(raw, QStringLiteral("复制/账套/2024.kvd\n1001\n1002-01\n"));

    const ui::ClipboardRows rows = ui::ReadClipboardRows(kRowsFormat);
    EXPECT_TRUE(rows.valid);
    EXPECT_FALSE(rows.cut);
    EXPECT_EQ(rows.sourcePath, QStringLiteral("/账套/2024.kvd"));
    EXPECT_EQ(rows.rows, (QStringList{QStringLiteral("1001"), QStringLiteral("1002-01")}));
    EXPECT_TRUE(ui::HasClipboardFormat(kRowsFormat));  // copied rows stay for the next paste
}

TEST(ClipboardRows, CutRowsCanBeReadOnlyOnce) {
    ui::WriteClipboardRows(kRowsFormat, true, QStringLiteral("/a.kvd"), {QStringLiteral("01")});
    const ui::ClipboardRows first = ui::ReadClipboardRows(kRowsFormat);
    EXPECT_TRUE(first.valid);
    EXPECT_TRUE(first.cut);
    // Reading cut rows takes them off the clipboard, so the second read finds nothing and comes
    // back invalid.
    EXPECT_FALSE(ui::HasClipboardFormat(kRowsFormat));
    EXPECT_FALSE(ui::ReadClipboardRows(kRowsFormat).valid);
}

TEST(ClipboardRows, MalformedDataGivesNoRows) {
    struct Case {
        const char* text;
        // The reader fills in what it recognised before it gave up, so marked and sourcePath can
        // be set on an invalid result. Callers have to test valid first.
        bool marked;
        const char* path;
    };
    const Case cases[] = {
        {"拷贝/a.kvd\n01\n", false, ""},  // another marker
        {"复制\n01\n", true, ""},         // no path
        {"复制/\n01\n", true, "/"},       // a path shorter than two characters
        {"复制/a.kvd", true, "/a.kvd"},   // no line feed after the path
    };
    for (const Case& c : cases) {
        PutPrivate(kRowsFormat, QString::fromUtf8(c.text));
        const ui::ClipboardRows rows = ui::ReadClipboardRows(kRowsFormat);
        EXPECT_FALSE(rows.valid) << c.text;
        EXPECT_EQ(rows.marked, c.marked) << c.text;
        EXPECT_EQ(rows.sourcePath, QString::fromUtf8(c.path)) << c.text;
        EXPECT_TRUE(rows.rows.isEmpty()) << c.text;
    }
}

TEST(ClipboardRows, ALastPieceWithoutLineFeedIsDropped) {
    // After the path come "01", an empty piece and an unfinished "02". The empty piece ends in a
    // line feed and so counts as a row.
    PutPrivate(kRowsFormat, QStringLiteral("剪切/a.kvd\n01\n\n02"));
    const ui::ClipboardRows rows = ui::ReadClipboardRows(kRowsFormat);
    EXPECT_TRUE(rows.valid);
    EXPECT_EQ(rows.rows, (QStringList{QStringLiteral("01"), QString()}));
}

}  // namespace
