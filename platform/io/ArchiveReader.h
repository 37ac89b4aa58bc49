#pragma once
// Reads the archive that ArchiveWriter writes. Besides the writer's counted-text forms it reads
// the UTF-16 form of other writers: the byte 0xFF and the 16-bit value 0xFFFE, then the length in
// 16-bit units in the same prefix form, then the units.
//
// Errors throw ArchiveException: a short read is Kind::EndOfFile (never a partly read value), a
// second 0xFFFE inside a UTF-16 prefix is Kind::BadLength. The device must be open for reading
// and stays owned by the caller.

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <cstdint>

namespace platform::io {

class ArchiveReader {
public:
    explicit ArchiveReader(QIODevice& device) : device_(device) {}

    int32_t ReadInt32();
    double ReadDouble();

    // A counted text. GBK bytes are decoded; a final lead byte without its trail byte (a
    // double-byte character cut by its writer) is dropped, and a pair that GBK does not define
    // becomes U+FFFD. A UTF-16 text is taken as it stands.
    QString ReadText();

private:
    QByteArray ReadRaw(qint64 size);
    uint8_t ReadUInt8();
    uint16_t ReadUInt16();
    uint32_t ReadUInt32();

    QIODevice& device_;
};

}  // namespace platform::io
