// The checksum a backup archive ends with: written over every byte before it and read back over
// every byte, however many blocks the archive takes.

#include <gtest/gtest.h>

#include <QBuffer>

#include "core/files/ArchiveChecksum.h"

namespace {

// An archive of `size` bytes that vary along its length, written through the checksum and ended
// with it.
QByteArray ChecksummedArchive(qsizetype size) {
    QByteArray data(size, '\0');
    for (qsizetype i = 0; i < size; ++i) data[i] = char((i * 7 + i / 251) & 0xFF);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    ChecksumDevice hashed(buffer);
    EXPECT_EQ(hashed.write(data), size);
    WriteArchiveChecksum(buffer, hashed.Digest());
    return buffer.data();
}

ArchiveChecksum Check(QByteArray bytes, qint64& dataEnd) {
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    const ArchiveChecksum result = CheckArchiveChecksum(buffer, dataEnd);
    EXPECT_EQ(buffer.pos(), 0);  // the reader starts at the archive's beginning
    return result;
}

TEST(ArchiveChecksumTest, EveryByteOfSmallAndLargeArchivesCounts) {
    // One block, exactly one block, and many blocks with a short last one.
    for (const qsizetype size : {qsizetype(1000), qsizetype(1) << 16, qsizetype(5 << 16) + 123}) {
        SCOPED_TRACE(size);
        const QByteArray whole = ChecksummedArchive(size);
        qint64 dataEnd = -1;
        EXPECT_EQ(Check(whole, dataEnd), ArchiveChecksum::Matches);
        EXPECT_EQ(dataEnd, size);
        for (const qsizetype at : {qsizetype(0), size / 2, size - 1}) {
            SCOPED_TRACE(at);
            QByteArray damaged = whole;
            damaged[at] = char(damaged[at] ^ 0x01);
            EXPECT_EQ(Check(damaged, dataEnd), ArchiveChecksum::Differs);
            EXPECT_EQ(dataEnd, size);
        }
    }
}

TEST(ArchiveChecksumTest, AnArchiveWithoutItsTrailerHasNoChecksum) {
    const QByteArray whole = ChecksummedArchive(3 << 16);
    qint64 dataEnd = -1;
    for (const qsizetype cut : {1, 72}) {
        const QByteArray cutOff = whole.left(whole.size() - cut);
        EXPECT_EQ(Check(cutOff, dataEnd), ArchiveChecksum::Absent);
        EXPECT_EQ(dataEnd, cutOff.size());
    }
}

}  // namespace
