/*
 * Hashes an archive while it is written, appends the digest as a counted text, and later looks for
 * that text at a fixed distance from the end to hash the bytes before it again. The digest must be
 * taken after the last archive write.
 */
#include "core/files/ArchiveChecksum.h"

#include "platform/io/ArchiveWriter.h"

namespace {

constexpr char kTrailerHead[] = "SHA256:";
// sizeof counts the closing zero: 8 - 1 = 7, so the trailer takes 1 + 7 + 64 = 72 bytes.
constexpr qint64 kHeadSize = sizeof kTrailerHead - 1;
constexpr qint64 kHexSize = 64;
// The counted text's length byte, the head and the hexadecimal digest.
constexpr qint64 kTrailerSize = 1 + kHeadSize + kHexSize;

}  // namespace

ChecksumDevice::ChecksumDevice(QIODevice& target)
    : m_target(target), m_hash(QCryptographicHash::Sha256) {
    open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

qint64 ChecksumDevice::writeData(const char* data, qint64 size) {
    const qint64 written = m_target.write(data, size);
    // Only what the target took is hashed: 10 bytes accepted of 16 add 10, an error adds none.
    if (written > 0) m_hash.addData(QByteArrayView(data, written));
    return written;
}

void WriteArchiveChecksum(QIODevice& device, const QByteArray& digest) {
    platform::io::ArchiveWriter(device).WriteText(QString::fromLatin1(kTrailerHead) +
                                                  QString::fromLatin1(digest.toHex()));
}

ArchiveChecksum CheckArchiveChecksum(QIODevice& device, qint64& dataEnd) {
    const qint64 size = device.size();
    dataEnd = size;
    ArchiveChecksum result = ArchiveChecksum::Absent;
    if (size > kTrailerSize && device.seek(size - kTrailerSize)) {
        const QByteArray trailer = device.read(kTrailerSize);
        const QByteArray hex = trailer.mid(1 + kHeadSize);
        // fromHex skips characters that are not digits, so the round trip admits only lowercase
        // hexadecimal as toHex writes it.
        if (trailer.size() == kTrailerSize && uchar(trailer[0]) == kHeadSize + kHexSize &&
            trailer.mid(1, kHeadSize) == kTrailerHead && QByteArray::fromHex(hex).toHex() == hex) {
            dataEnd = size - kTrailerSize;
            QCryptographicHash hash(QCryptographicHash::Sha256);
            device.seek(0);
            for (qint64 left = dataEnd; left > 0;) {
                const QByteArray chunk = device.read(qMin<qint64>(left, 1 << 16));
                // A read that stops early ends the loop with a partial hash, which gives Differs.
                if (chunk.isEmpty()) break;
                hash.addData(chunk);
                left -= chunk.size();
            }
            result =
                hash.result().toHex() == hex ? ArchiveChecksum::Matches : ArchiveChecksum::Differs;
        }
    }
    device.seek(0);
    return result;
}
