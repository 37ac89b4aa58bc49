// The binary archive format: numbers, counted texts and GBK texts.
#include <gtest/gtest.h>

#include <QBuffer>
#include <cmath>
#include <functional>
#include <limits>

#include "platform/io/ArchiveException.h"
#include "platform/io/ArchiveReader.h"
#include "platform/io/ArchiveWriter.h"

using namespace platform::io;
using Kind = ArchiveException::Kind;

namespace {

// Runs the callback on a writer over a QBuffer that fills the returned array, so the result is
// exactly what would stand on disk.
QByteArray Write(const std::function<void(ArchiveWriter&)>& write) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    ArchiveWriter writer(buffer);
    write(writer);
    return bytes;
}

// Keeps its own copy of the bytes, because QBuffer only points at the array it reads. AtEnd shows
// whether the reader has used up exactly what was written.
struct Reading {
    explicit Reading(QByteArray bytes) : bytes_(std::move(bytes)), buffer_(&bytes_) {
        buffer_.open(QIODevice::ReadOnly);
    }
    ArchiveReader reader{buffer_};
    bool AtEnd() const { return buffer_.atEnd(); }

private:
    QByteArray bytes_;
    QBuffer buffer_;
};

// Runs the action and gives the kind of the ArchiveException it throws. An exception of another
// type is not caught and fails the test by itself.
Kind ErrorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const ArchiveException& e) {
        return e.kind();
    }
    // The value returned below is only a filler and equals a kind that one test expects. Without
    // this recorded failure, an action that throws nothing would pass there.
    ADD_FAILURE() << "no ArchiveException";
    return Kind::BadLength;
}

QByteArray Hex(const char* hex) {
    return QByteArray::fromHex(hex);
}

}  // namespace

TEST(Archive, NumbersAreLittleEndianAndExact) {
    const QByteArray bytes = Write([](ArchiveWriter& w) {
        w.WriteInt32(7);
        w.WriteInt32(-2);
        w.WriteDouble(1.0);
    });
    // 7 is 07000000 and -2 is feffffff, lowest byte first. The double 1.0 is 3ff0000000000000 in
    // IEEE 754 and stands reversed.
    EXPECT_EQ(bytes, Hex("07000000feffffff000000000000f03f"));

    const double doubles[] = {1234.56789012, -0.0, 2e18, std::numeric_limits<double>::denorm_min(),
                              std::numeric_limits<double>::infinity()};
    const int32_t ints[] = {0, INT32_MIN, INT32_MAX};
    Reading in(Write([&](ArchiveWriter& w) {
        for (double d : doubles) w.WriteDouble(d);
        for (int32_t i : ints) w.WriteInt32(i);
    }));
    for (double d : doubles) {
        const double back = in.reader.ReadDouble();
        // The bits are compared because -0.0 == 0.0 holds, so a lost sign would go unnoticed.
        EXPECT_EQ(std::bit_cast<uint64_t>(back), std::bit_cast<uint64_t>(d)) << d;
    }
    for (int32_t i : ints) EXPECT_EQ(in.reader.ReadInt32(), i);
    EXPECT_TRUE(in.AtEnd());
}

TEST(Archive, CountedTextPrefixAtEveryBoundary) {
    struct Case {
        int length;
        QByteArray prefix;
    };
    // Up to 254 the length is one byte. From 255 on, ff is followed by 16 bits, so 255 gives ff
    // ff00. The 16-bit form ends at 65533, since fffe in its place marks UTF-16 and ffff announces
    // 32 bits. 70000 is 0x11170 and gives 70110100 after ffffff.
    const Case cases[] = {
        {0, Hex("00")},
        {254, Hex("fe")},
        {255, Hex("ffff00")},
        {65533, Hex("fffdff")},
        {65534, Hex("ffffff"
                    "feff0000")},
        {65535, Hex("ffffff"
                    "ffff0000")},
        {70000, Hex("ffffff"
                    "70110100")},
    };
    for (const Case& c : cases) {
        const QString text(c.length, u'x');
        const QByteArray bytes = Write([&](ArchiveWriter& w) { w.WriteText(text); });
        // The texts are ASCII and take one byte a character in GBK, so prefix and length add up to
        // the size.
        ASSERT_EQ(bytes.size(), c.prefix.size() + c.length) << c.length;
        EXPECT_EQ(bytes.left(c.prefix.size()), c.prefix) << c.length;
        Reading in(bytes);
        EXPECT_EQ(in.reader.ReadText(), text) << c.length;
        EXPECT_TRUE(in.AtEnd()) << c.length;
    }
}

TEST(Archive, TextsAreGbkOnDisk) {
    const QString marker = QString::fromLatin1("\x02\x03\x06\x04\x08\x1B\x15\x10\x07");
    const QByteArray bytes = Write([&](ArchiveWriter& w) {
        w.WriteText(marker);
        w.WriteText(QStringLiteral("会计a"));
    });
    // The nine control characters pass through unchanged behind the length 09. The second text has
    // two characters of two bytes and one of a single byte, hence 05.
    EXPECT_EQ(bytes, Hex("0902030604081b151007"
                         "05bbe1bcc661"));
    Reading in(bytes);
    EXPECT_EQ(in.reader.ReadText(), marker);
    EXPECT_EQ(in.reader.ReadText(), QStringLiteral("会计a"));

    // 150 Chinese characters are 300 GBK bytes: the prefix counts bytes, not characters.
    const QString wide(150, u'账');
    // 300 is 0x012c, which already needs the 16-bit form, though 150 characters would fit in one
    // byte.
    EXPECT_EQ(Write([&](ArchiveWriter& w) { w.WriteText(wide); }).left(3), Hex("ff2c01"));
}

TEST(Archive, WriterRefusesTextGbkCannotHoldAndWritesNothingOfIt) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    ArchiveWriter writer(buffer);
    writer.WriteInt32(1);
    // The letter before the emoji could be encoded, so a writer that converted piece by piece
    // would leave a length or an "a" behind.
    EXPECT_EQ(ErrorOf([&] { writer.WriteText(QString::fromUtf8("a\U0001F600")); }),
              Kind::TextNotGbk);
    // Just the four bytes of the number written before.
    EXPECT_EQ(bytes.size(), 4);
}

TEST(Archive, WriteToADeviceThatRefusesFails) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    ArchiveWriter writer(buffer);
    EXPECT_EQ(ErrorOf([&] { writer.WriteInt32(1); }), Kind::WriteFailed);
}

TEST(Archive, ReadsTheUtf16Form) {
    // 0xFF 0xFFFE, then the length in 16-bit units in the ordinary prefix form.
    Reading shortForm(
        Hex("fffeff"
            "03"
            "1a4f"
            "6100"
            "a18b"));  // 会 a 计
    EXPECT_EQ(shortForm.reader.ReadText(), QStringLiteral("会a计"));

    // Converted to GBK: what GBK cannot hold becomes "?" (a surrogate pair "??"), so that
    // no text read from an archive stops a later backup.
    Reading beyondGbk(
        Hex("fffeff"
            "04"
            "ac20"
            "3dd8"
            "00de"
            "1a4f"));  // € 😀 会
    // The length counts 16-bit units, and the four units give four characters here: one "?" for
    // the euro sign, two for the pair, then the last character.
    EXPECT_EQ(beyondGbk.reader.ReadText(), QStringLiteral("???会"));

    QByteArray longForm =
        Hex("fffeff"
            "ff0001");                                      // 256 units
    for (int i = 0; i < 256; ++i) longForm += Hex("268d");  // 账
    // The number after the text is read correctly only if the 256 units were taken as 512 bytes.
    Reading in(longForm + Hex("05000000"));
    EXPECT_EQ(in.reader.ReadText(), QString(256, u'账'));
    EXPECT_EQ(in.reader.ReadInt32(), 5);

    Reading twice(
        Hex("fffeff"
            "fffeff"
            "00"));
    // After the UTF-16 mark a length must follow; a second mark in its place is refused.
    EXPECT_EQ(ErrorOf([&] { twice.reader.ReadText(); }), Kind::BadLength);
}

TEST(Archive, DropsALeadByteThatLostItsTrailByte) {
    Reading in(
        Hex("03"
            "6162bb"
            "04"
            "bbe1bcc6"));
    // The stray bb is the last of the three counted bytes. It is dropped and must not be paired
    // with the 04 that begins the next text.
    EXPECT_EQ(in.reader.ReadText(), QStringLiteral("ab"));
    EXPECT_EQ(in.reader.ReadText(), QStringLiteral("会计"));
}

TEST(Archive, EveryTruncationIsAnEndOfFileError) {
    const QByteArray whole = Write([](ArchiveWriter& w) {
        w.WriteInt32(2007);
        w.WriteDouble(3.5);
        w.WriteText(QStringLiteral("凭证"));
        w.WriteText(QString(300, u'a'));
    });
    // The whole has 4+8+5+303 = 320 bytes, and the cuts run from 0 to 319. They fall inside
    // numbers, prefixes and texts as well as between two values, and the complete array is left
    // out because it would not fail.
    for (int cut = 0; cut < whole.size(); ++cut) {
        Reading in(whole.left(cut));
        EXPECT_EQ(ErrorOf([&] {
                      in.reader.ReadInt32();
                      in.reader.ReadDouble();
                      in.reader.ReadText();
                      in.reader.ReadText();
                  }),
                  Kind::EndOfFile)
            << "cut at " << cut;
    }
}

TEST(Archive, HugeAnnouncedLengthFailsWithoutReadingOn) {
    Reading text(
        Hex("ffffff"
            "ffffff7f"
            "616263"));
    // The length announces 2147483647 bytes and three follow. The expected error is the end of the
    // data, not a bad length.
    EXPECT_EQ(ErrorOf([&] { text.reader.ReadText(); }), Kind::EndOfFile);
    Reading utf16(
        Hex("fffeff"
            "ffffff"
            "ffffffff"
            "6100"));
    // The same with the largest 32-bit count, in units of two bytes, so the size in bytes no
    // longer fits in 32 bits.
    EXPECT_EQ(ErrorOf([&] { utf16.reader.ReadText(); }), Kind::EndOfFile);
}
