// The bitmap document: loading with its messages, drawing, and writing the file back.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QTemporaryDir>
#include <functional>

#include "platform/app/ScriptedMessages.h"
#include "tests/ui/images/BmpBuilder.h"
#include "ui/images/CDib.h"

namespace {

using platform::app::ScriptedMessages;

// A device that claims to be longer than what it can deliver, as a file that shrinks while it
// is read.
class ShortDevice : public QBuffer {
public:
    // Only the reported length grows; the stored data does not, so a reader that trusts size()
    // runs out 100 bytes early.
    qint64 size() const override { return QBuffer::size() + 100; }
};

// Comparing the complete output with the input covers the headers and row padding as well as the
// pixels.
TEST(CDib, LoadsAFileAndWritesItBackUnchanged) {
    QTemporaryDir dir;
    const QByteArray bytes = SolidBmp(6, 5, QColor(1, 2, 3));
    ASSERT_TRUE(WriteFile(dir.filePath("a.bmp"), bytes));
    CDib dib;
    // Declared before the load, so that it is in place to collect any message the load gives.
    ScriptedMessages messages;
    ASSERT_TRUE(dib.LoadFile(dir.filePath("a.bmp")));
    EXPECT_TRUE(messages.Texts().isEmpty());
    EXPECT_EQ(dib.GetBitCount(), 24);
    QSize size;
    const QImage image = dib.SelectIntoDC(size);
    EXPECT_EQ(size, QSize(6, 5));
    // The far corner (5, 4) is checked, which a picture decoded with too small a width or height
    // would not have.
    EXPECT_EQ(image.pixelColor(5, 4), QColor(1, 2, 3));

    QBuffer out;
    out.open(QIODevice::WriteOnly);
    ASSERT_TRUE(dib.Write(out));
    EXPECT_EQ(out.data(), bytes);
}

TEST(CDib, FailedLoadsSayWhyAndLeaveTheDocumentEmpty) {
    QTemporaryDir dir;
    QByteArray notBitmap = SolidBmp(2, 2, Qt::red);
    // Only the second signature byte is damaged, so a check of the 'B' alone would let this file
    // through.
    notBitmap[1] = 'X';
    ASSERT_TRUE(WriteFile(dir.filePath("bad.bmp"), notBitmap));

    struct Case {
        const char* name;
        std::function<bool(CDib&)> load;
        const char* message;
    } cases[] = {
        {"missing file", [&](CDib& d) { return d.LoadFile(dir.filePath("none.bmp")); },
         "打开文档失败。"},
        {"not BM", [&](CDib& d) { return d.LoadFile(dir.filePath("bad.bmp")); },
         "不是有效的位图文件！"},
        {"short read",
         [&](CDib& d) {
             // The 2 x 2 picture takes 54 + 16 = 70 bytes, while the device claims 170.
             ShortDevice device;
             device.setData(SolidBmp(2, 2, Qt::red));
             device.open(QIODevice::ReadOnly);
             return d.Read(device);
         },
         "读取位图文件时出现错误！"},
    };
    // Each case gets its own document and message list, so the exact comparison sees just the one
    // message of that load.
    for (const Case& c : cases) {
        CDib dib;
        ScriptedMessages messages;
        EXPECT_FALSE(c.load(dib)) << c.name;
        EXPECT_EQ(messages.Texts(), QStringList{QString::fromUtf8(c.message)}) << c.name;
        EXPECT_TRUE(dib.IsEmpty()) << c.name;
        // Starts at a non-zero size to prove that SelectIntoDC resets it on failure, rather than
        // leaving it alone.
        QSize size(9, 9);
        EXPECT_TRUE(dib.SelectIntoDC(size).isNull()) << c.name;
        EXPECT_EQ(size, QSize(0, 0)) << c.name;
    }
}

TEST(CDib, OneBitBitmapsDrawBlackAndWhiteKeepingTheirColourTable) {
    BmpSpec spec;
    spec.width = 2;
    spec.height = 1;
    spec.bitCount = 1;
    spec.colorTable = {QColor(255, 0, 0), QColor(0, 0, 255)};
    // 0x40 is 01000000 in binary and the highest bit is the leftmost pixel, so the pixels are
    // entry 0, then entry 1. The other three bytes pad the row to 4.
    spec.pixelRows = QByteArray::fromHex("40000000");  // second pixel uses entry 1
    const QByteArray bytes = MakeBmp(spec);
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    CDib dib;
    ASSERT_TRUE(dib.Read(buffer));
    QSize size;
    const QImage image = dib.SelectIntoDC(size);
    // The table holds red and blue, yet drawing gives black for entry 0 and white for entry 1.
    EXPECT_EQ(image.pixelColor(0, 0), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(1, 0), QColor(Qt::white));
    EXPECT_EQ(dib.FileImage(), bytes);  // the stored table is untouched
}

TEST(CDib, BitOffsetsBeyondTheFileDrawNothing) {
    QByteArray bytes = SolidBmp(3, 3, Qt::green);
    // The low two bytes of the pixel offset change it from 54 to 65535, far beyond this 90-byte
    // file. Reading still succeeds; only drawing comes back empty.
    bytes[10] = char(0xFF);
    bytes[11] = char(0xFF);
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    CDib dib;
    ASSERT_TRUE(dib.Read(buffer));
    QSize size;
    EXPECT_TRUE(dib.SelectIntoDC(size).isNull());
    EXPECT_EQ(size, QSize(0, 0));
}

}  // namespace
