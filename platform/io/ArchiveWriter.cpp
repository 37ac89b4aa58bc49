/*
 * Puts numbers and texts on the device as little-endian bytes, all through one checked write. A
 * text is converted and measured first, then its prefix goes out, then its bytes.
 */
#include "platform/io/ArchiveWriter.h"

#include <QtEndian>
#include <bit>

#include "platform/io/ArchiveException.h"
#include "platform/io/Gbk.h"

namespace platform::io {

void ArchiveWriter::WriteRaw(const void* data, qint64 size) {
    // An empty text ends here: its prefix byte 0 is written and no bytes follow.
    if (size == 0) return;
    if (device_.write(static_cast<const char*>(data), size) != size)
        throw ArchiveException(ArchiveException::Kind::WriteFailed, "archive: write failed");
}

void ArchiveWriter::WriteInt32(int32_t value) {
    const int32_t le = qToLittleEndian(value);
    WriteRaw(&le, sizeof le);
}

void ArchiveWriter::WriteDouble(double value) {
    // The byte order is changed on the integer bits, so no swapped pattern is ever handled as a
    // double.
    const uint64_t le = qToLittleEndian(std::bit_cast<uint64_t>(value));
    WriteRaw(&le, sizeof le);
}

void ArchiveWriter::WriteText(const QString& text) {
    bool ok = false;
    const QByteArray bytes = ToGbk(text, &ok);
    if (!ok)
        throw ArchiveException(ArchiveException::Kind::TextNotGbk,
                               "archive: text holds a character GBK cannot hold");
    const qint64 length = bytes.size();
    if (length > qint64(UINT32_MAX))
        throw ArchiveException(ArchiveException::Kind::BadLength, "archive: text too long");

    // 0xFFFE in the 16-bit slot announces a UTF-16 text, so 65534 already needs 32 bits.
    unsigned char prefix[7];
    int prefixSize = 0;
    if (length < 0xFF) {
        prefix[prefixSize++] = uint8_t(length);
    } else {
        prefix[prefixSize++] = 0xFF;
        // Length 300 becomes FF 2C 01; length 65534 puts 0xFFFF here and its real value in four
        // more bytes, giving FF FF FF FE FF 00 00, the longest prefix.
        const uint16_t shortLength = length <= 0xFFFD ? uint16_t(length) : uint16_t(0xFFFF);
        qToLittleEndian(shortLength, prefix + prefixSize);
        prefixSize += 2;
        if (shortLength == 0xFFFF) {
            qToLittleEndian(uint32_t(length), prefix + prefixSize);
            prefixSize += 4;
        }
    }
    WriteRaw(prefix, prefixSize);
    WriteRaw(bytes.constData(), length);
}

}  // namespace platform::io
