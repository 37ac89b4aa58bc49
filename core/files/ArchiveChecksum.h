#pragma once
// The checksum a backup archive ends with, so that a restore finds a damaged archive before it
// rebuilds anything from it. It stands after the last table block, where a reader that counts the
// blocks stops anyway: a counted text "SHA256:" and the hexadecimal SHA-256 of every byte before
// it (72 bytes in all). An archive written before the checksum existed simply ends with its last
// table.
//
//   ChecksumDevice hashed(file);                   // everything written passes through
//   ArchiveWriter archive(hashed);  ...            // the archive itself
//   WriteArchiveChecksum(file, hashed.Digest());   // the trailer, not hashed
//
//   qint64 end = 0;
//   switch (CheckArchiveChecksum(file, end)) ...   // the archive's data ends at `end`

#include <QCryptographicHash>
#include <QIODevice>

// A write-only device that passes every byte on to another device and hashes what it took.
class ChecksumDevice : public QIODevice {
public:
    explicit ChecksumDevice(QIODevice& target);
    QByteArray Digest() const { return m_hash.result(); }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override;

private:
    QIODevice& m_target;
    QCryptographicHash m_hash;
};

// Writes the trailer of the digest; platform::io::ArchiveException when the device refuses it.
void WriteArchiveChecksum(QIODevice& device, const QByteArray& digest);

enum class ArchiveChecksum {
    Absent,   // no trailer: an archive of an older backup (or not an archive at all)
    Matches,  // the trailer holds the checksum of the bytes before it
    Differs,  // the bytes before the trailer are not the ones it was written for
};

// Reads the device (seekable, open for reading) whole. `dataEnd` becomes the position where the
// archive's tables end: before the trailer, or the size of the device without one. The device is
// left at its start.
ArchiveChecksum CheckArchiveChecksum(QIODevice& device, qint64& dataEnd);
