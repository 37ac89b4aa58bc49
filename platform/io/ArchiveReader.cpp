#include "platform/io/ArchiveReader.h"

#include <QtEndian>
#include <algorithm>
#include <bit>

#include "platform/io/ArchiveException.h"
#include "platform/io/Gbk.h"

namespace platform::io {
namespace {

// A length read from a damaged or hostile file may be huge; the text grows only as fast as the
// file really delivers bytes, so a truncated file fails before anything large is allocated.
constexpr qint64 kReadChunk = 1 << 20;

// Length of the bytes without a final lead byte that lost its trail byte.
qsizetype WithoutBrokenTail(const QByteArray& bytes) {
    qsizetype i = 0;
    while (i < bytes.size()) i += uint8_t(bytes[i]) >= 0x80 ? 2 : 1;
    return i > bytes.size() ? bytes.size() - 1 : bytes.size();
}

}  // namespace

QByteArray ArchiveReader::ReadRaw(qint64 size) {
    QByteArray out;
    while (out.size() < size) {
        const qint64 want = std::min(kReadChunk, size - qint64(out.size()));
        const QByteArray part = device_.read(want);
        if (part.size() != want)
            throw ArchiveException(ArchiveException::Kind::EndOfFile,
                                   "archive: unexpected end of file");
        out.append(part);
    }
    return out;
}

uint8_t ArchiveReader::ReadUInt8() {
    return uint8_t(ReadRaw(1)[0]);
}

uint16_t ArchiveReader::ReadUInt16() {
    return qFromLittleEndian<uint16_t>(ReadRaw(2).constData());
}

uint32_t ArchiveReader::ReadUInt32() {
    return qFromLittleEndian<uint32_t>(ReadRaw(4).constData());
}

int32_t ArchiveReader::ReadInt32() {
    return int32_t(ReadUInt32());
}

double ArchiveReader::ReadDouble() {
    return std::bit_cast<double>(qFromLittleEndian<uint64_t>(ReadRaw(8).constData()));
}

QString ArchiveReader::ReadText() {
    bool utf16 = false;
    uint32_t length = ReadUInt8();
    if (length == 0xFF) {
        length = ReadUInt16();
        if (length == 0xFFFE) {
            utf16 = true;
            length = ReadUInt8();
            if (length == 0xFF) {
                length = ReadUInt16();
                if (length == 0xFFFE)
                    throw ArchiveException(ArchiveException::Kind::BadLength,
                                           "archive: malformed text length");
            }
        }
        if (length == 0xFFFF) length = ReadUInt32();
    }

    if (utf16) {
        const QByteArray units = ReadRaw(qint64(length) * 2);
        QString text(qsizetype(length), Qt::Uninitialized);
        for (uint32_t i = 0; i < length; ++i)
            text[i] = QChar(qFromLittleEndian<uint16_t>(units.constData() + 2 * i));
        // Converted to GBK as every text of an archive is held: a character GBK cannot hold
        // becomes "?", and no text read from an archive can stop a later backup.
        return FromGbk(ToGbk(text));
    }
    const QByteArray bytes = ReadRaw(length);
    return FromGbk(bytes.constData(), int(WithoutBrokenTail(bytes)));
}

}  // namespace platform::io
