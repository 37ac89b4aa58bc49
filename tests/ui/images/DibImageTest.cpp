// The bitmap decoder: pixel layouts and damaged files that must neither crash nor read outside
// the data.
#include <gtest/gtest.h>

#include <QRandomGenerator>

#include "tests/ui/images/BmpBuilder.h"
#include "ui/images/DibImage.h"

namespace {

// The information header and colour table of a built file, and its pixel bytes.
void Split(const QByteArray& file, QByteArray& info, QByteArray& bits) {
    const int offset = int(ui::ReadLe32(file.constData() + 10));
    info = file.mid(14, offset - 14);
    bits = file.mid(offset);
}

QImage Decode(const QByteArray& file, bool monochrome = false) {
    QByteArray info, bits;
    Split(file, info, bits);
    return ui::DecodeDib(info, bits, monochrome);
}

TEST(DibImage, DecodesTheCommonLayouts) {
    // 1-bit: the left pixel of each row uses entry 1.
    BmpSpec mono;
    mono.width = 3;
    mono.height = 2;
    mono.bitCount = 1;
    mono.colorTable = {QColor(0, 0, 200), QColor(250, 250, 0)};
    mono.pixelRows = QByteArray::fromHex(
        "80000000"
        "00000000");
    const QImage oneBit = Decode(MakeBmp(mono));
    EXPECT_EQ(oneBit.pixelColor(0, 1), QColor(250, 250, 0));  // stored first = bottom row
    EXPECT_EQ(oneBit.pixelColor(0, 0), QColor(0, 0, 200));
    const QImage blackWhite = Decode(MakeBmp(mono), /*monochrome=*/true);
    EXPECT_EQ(blackWhite.pixelColor(0, 1), QColor(Qt::white));
    EXPECT_EQ(blackWhite.pixelColor(1, 1), QColor(Qt::black));

    // 4-bit: high nibble first.
    BmpSpec nibble;
    nibble.width = 2;
    nibble.height = 1;
    nibble.bitCount = 4;
    nibble.colorTable = {Qt::black, Qt::red, Qt::green};
    nibble.pixelRows = QByteArray::fromHex("21000000");
    const QImage fourBit = Decode(MakeBmp(nibble));
    EXPECT_EQ(fourBit.pixelColor(0, 0), QColor(Qt::green));
    EXPECT_EQ(fourBit.pixelColor(1, 0), QColor(Qt::red));

    // 16-bit 5-5-5.
    BmpSpec high;
    high.width = 1;
    high.height = 1;
    high.bitCount = 16;
    high.pixelRows = QByteArray::fromHex("007c0000");  // 0x7C00: full red
    EXPECT_EQ(Decode(MakeBmp(high)).pixelColor(0, 0), QColor(255, 0, 0));

    // Top-down rows (negative height).
    QByteArray topDown = MakeBmp(mono);
    const int height = -2;
    for (int i = 0; i < 4; ++i) topDown[14 + 8 + i] = char((height >> (8 * i)) & 0xFF);
    EXPECT_EQ(Decode(topDown).pixelColor(0, 0), QColor(250, 250, 0));
}

TEST(DibImage, DecodesRunLengthEightBit) {
    BmpSpec rle;
    rle.width = 4;
    rle.height = 2;
    rle.bitCount = 8;
    rle.colorTable = {Qt::black, Qt::red, Qt::blue};
    // Bottom row: 4 x index 1; end of line; top row: literal 2,1,2 (padded) then end of bitmap.
    rle.pixelRows = QByteArray::fromHex(
        "0401"
        "0000"
        "0003020102"
        "00"
        "0001");
    QByteArray file = MakeBmp(rle);
    file[14 + 16] = 1;  // BI_RLE8
    const QImage image = Decode(file);
    EXPECT_EQ(image.pixelColor(3, 1), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(0, 0), QColor(Qt::blue));
    EXPECT_EQ(image.pixelColor(1, 0), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(3, 0), QColor(Qt::black));
}

TEST(DibImage, RefusesUnusableHeadersAndSurvivesGarbage) {
    BmpSpec spec;
    auto withHeaderField = [&](int at, qint32 value) {
        QByteArray file = MakeBmp(spec);
        for (int i = 0; i < 4; ++i) file[14 + at + i] = char((value >> (8 * i)) & 0xFF);
        return file;
    };
    EXPECT_TRUE(Decode(withHeaderField(4, 0)).isNull());        // no width
    EXPECT_TRUE(Decode(withHeaderField(8, 0)).isNull());        // no height
    EXPECT_TRUE(Decode(withHeaderField(4, 1 << 30)).isNull());  // absurd width
    EXPECT_TRUE(Decode(withHeaderField(16, 4)).isNull());       // JPEG inside
    EXPECT_TRUE(ui::DecodeDib(QByteArray(10, '\0'), QByteArray()).isNull());

    // Random pixel bytes and run-length streams with a plausible header never crash.
    QRandomGenerator random(7);
    for (int round = 0; round < 200; ++round) {
        BmpSpec noisy;
        noisy.width = 1 + int(random.bounded(40));
        noisy.height = 1 + int(random.bounded(40));
        noisy.bitCount = QList<int>{1, 4, 8, 16, 24, 32}[int(random.bounded(6))];
        noisy.colorTable = {Qt::red, Qt::green};
        noisy.colorsUsed = int(random.bounded(300));
        QByteArray garbage(int(random.bounded(200)), '\0');
        for (char& c : garbage) c = char(random.bounded(256));
        noisy.pixelRows = garbage.isEmpty() ? QByteArray(1, '\0') : garbage;
        QByteArray file = MakeBmp(noisy);
        if (noisy.bitCount == 8 || noisy.bitCount == 4) {
            file[14 + 16] = char(noisy.bitCount == 8 ? 1 : 2);  // run-length
        }
        const QImage image = Decode(file);
        if (!image.isNull()) {
            EXPECT_EQ(image.width(), noisy.width);
        }
    }
}

}  // namespace
