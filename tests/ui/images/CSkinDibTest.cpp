// The skin picture reader: its refusals, palettes, and reading from inside a larger file.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QTemporaryDir>

#include "tests/ui/images/BmpBuilder.h"
#include "ui/images/CSkinDib.h"

namespace {

// The buffer ends with this call, so the picture the callers inspect afterwards must not depend on
// the device.
bool ReadBytes(CSkinDib& skin, const QByteArray& bytes) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return skin.Read(buffer);
}

// Entry i is the grey of level i, so n may be at most 256: colour components end at 255.
QList<QColor> Grey(int n) {
    QList<QColor> table;
    for (int i = 0; i < n; ++i) table.append(QColor(i, i, i));
    return table;
}

TEST(CSkinDib, RefusesWhatIsNotAWindowsBitmap) {
    QByteArray notBm = SolidBmp(4, 4, Qt::red);
    notBm[0] = 'P';
    BmpSpec os2;
    os2.headerSize = 12;

    // A null reason means that the case must fail but its text is not compared.
    struct Case {
        const char* name;
        QByteArray bytes;
        const char* reason;
    } cases[] = {
        {"not BM", notBm, "Error:Unexpected file type, not a DIB\n"},
        {"OS/2 header", MakeBmp(os2), "Error:OS2 PM BMP Format not supported\n"},
        {"empty file", QByteArray(), nullptr},
        {"header only", SolidBmp(4, 4, Qt::red).left(20), nullptr},
    };
    // Each refusal follows a successful read into the same object, so an empty result shows that
    // the old picture was dropped, not merely that none was ever loaded.
    for (const Case& c : cases) {
        CSkinDib skin;
        ASSERT_TRUE(ReadBytes(skin, SolidBmp(2, 2, Qt::blue)));  // a previous picture goes
        EXPECT_FALSE(ReadBytes(skin, c.bytes)) << c.name;
        EXPECT_FALSE(skin.HasBitmap()) << c.name;
        EXPECT_TRUE(skin.Image().isNull()) << c.name;
        if (c.reason) {
            EXPECT_EQ(skin.FailureReason(), QString::fromLatin1(c.reason)) << c.name;
        }
    }
}

TEST(CSkinDib, PaletteFollowsTheBitCount) {
    CSkinDib deep;
    ASSERT_TRUE(ReadBytes(deep, SolidBmp(3, 2, QColor(10, 20, 30))));
    EXPECT_TRUE(deep.Palette().isEmpty());
    EXPECT_EQ(deep.Image().pixelColor(2, 1), QColor(10, 20, 30));

    // colorsUsed stays 0 here, and the palette still has the full 256 entries of an 8-bit picture.
    // With a count of 3, as below, it has just three.
    BmpSpec full;
    full.bitCount = 8;
    full.colorTable = Grey(256);
    CSkinDib indexed;
    ASSERT_TRUE(ReadBytes(indexed, MakeBmp(full)));
    EXPECT_EQ(indexed.Palette().size(), 256);

    BmpSpec used = full;
    used.colorTable = {QColor(200, 100, 50), Qt::white, Qt::black};
    used.colorsUsed = 3;
    CSkinDib few;
    ASSERT_TRUE(ReadBytes(few, MakeBmp(used)));
    ASSERT_EQ(few.Palette().size(), 3);
    EXPECT_EQ(QColor(few.Palette()[0]), QColor(200, 100, 50));
    EXPECT_EQ(few.Image().pixelColor(0, 0), QColor(200, 100, 50));  // every pixel is index 0
}

TEST(CSkinDib, ReadsAPictureEmbeddedInALargerFile) {
    // The odd-length prefix puts the picture at byte 37. Its stored pixel offset of 54 counts from
    // its own start, so the pixels lie at 91 in the buffer; a reader that counted from the
    // buffer's start would get wrong colours.
    const QByteArray prefix(37, 'x');
    QBuffer buffer;
    buffer.setData(prefix + SolidBmp(5, 4, QColor(0, 128, 255)));
    buffer.open(QIODevice::ReadOnly);
    // The read begins at the device's current position, so the seek must come first.
    buffer.seek(prefix.size());
    CSkinDib skin;
    ASSERT_TRUE(skin.Read(buffer));
    EXPECT_EQ(skin.Width(), 5);
    EXPECT_EQ(skin.Height(), 4);
    EXPECT_EQ(skin.Image().pixelColor(4, 3), QColor(0, 128, 255));
}

TEST(CSkinDib, DamagedSizesNeverReadPastTheFile) {
    QByteArray bytes = SolidBmp(4, 4, Qt::white);
    // Each row is 4 x 3 = 12 bytes, so this removes exactly one row and leaves 90 of 102 bytes.
    // The read still succeeds: the lost row at y = 0 comes out black and the bottom row at y = 3
    // keeps its white.
    bytes.chop(12);  // the top row (stored last) loses its pixels
    CSkinDib skin;
    ASSERT_TRUE(ReadBytes(skin, bytes));
    EXPECT_EQ(skin.Image().pixelColor(0, 0), QColor(Qt::black));
    EXPECT_EQ(skin.Image().pixelColor(0, 3), QColor(Qt::white));

    // A file size field far beyond the file reads only what is there.
    QByteArray boasting = SolidBmp(4, 4, Qt::white);
    // Bytes 2 to 5 hold the file size, really 102.
    for (int i = 2; i < 6; ++i) boasting[i] = char(0xFF);
    ASSERT_TRUE(ReadBytes(skin, boasting));
    EXPECT_EQ(skin.Image().pixelColor(3, 3), QColor(Qt::white));

    QTemporaryDir dir;
    // The object still holds the picture from the read above, so a failed load must clear it too.
    EXPECT_FALSE(skin.Load(dir.filePath("missing.bmp")));
    EXPECT_FALSE(skin.HasBitmap());
}

}  // namespace
