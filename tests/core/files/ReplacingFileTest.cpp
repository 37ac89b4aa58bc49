// A file written whole never takes its name with a gap in it: a write the disk refused, wherever it
// fell (a block in the middle, the last bytes handed over at the commit, the sync), fails the
// commit even when the writes after it went through, and the name keeps what it held.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <functional>
#include <string>

#include "core/files/GbkTextFile.h"
#include "core/files/ReplacingFile.h"
#include "tests/support/FailingDisk.h"

namespace {

// A disk beneath the written files that refuses one call: the n-th write (0: none) or the sync,
// with an error number; a full disk writes half of the bytes it refuses and refuses every write
// after them, an I/O error refuses that one call alone.
struct DiskRefusal {
    int write = 0;
    bool sync = false;
    int error = 0;
};
DiskRefusal diskRefusal;
int refusingWrites = 0;
bool refusingFull = false;
ReplacingFileCalls systemFileCalls;

ssize_t RefusingWrite(const QString& target, int fd, const void* data, size_t size) {
    ++refusingWrites;
    if (refusingWrites == diskRefusal.write || (refusingFull && diskRefusal.error == ENOSPC)) {
        if (diskRefusal.error == ENOSPC && !refusingFull && size > 1)
            systemFileCalls.write(target, fd, data, size / 2);
        refusingFull = diskRefusal.error == ENOSPC;
        errno = diskRefusal.error;
        return -1;
    }
    return systemFileCalls.write(target, fd, data, size);
}

int RefusingSync(const QString& target, int fd) {
    if (diskRefusal.sync) {
        errno = diskRefusal.error;
        return -1;
    }
    return systemFileCalls.sync(target, fd);
}

class RefusingDisk {
public:
    explicit RefusingDisk(DiskRefusal refused) {
        diskRefusal = refused;
        refusingWrites = 0;
        refusingFull = false;
        systemFileCalls = SetReplacingFileCallsForTests({RefusingWrite, RefusingSync});
    }
    ~RefusingDisk() { SetReplacingFileCallsForTests(systemFileCalls); }
    RefusingDisk(const RefusingDisk&) = delete;
    RefusingDisk& operator=(const RefusingDisk&) = delete;
};

QByteArray Content(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

TEST(ReplacingFile, AWriteTheDiskRefusedFailsTheCommit) {
    // 200 KB in lines of 1,000 bytes reach the disk in four writes, the last at the commit; a
    // text file of as much in one.
    const QByteArray line = QByteArray(999, 'x') + '\n';
    const int lines = 200;
    const struct {
        const char* what;
        bool text;  // through WriteGbkTextFile
        DiskRefusal diskRefusal;
    } cases[] = {
        {"the first write, an I/O error", false, {1, false, EIO}},
        {"a write in the middle, an I/O error", false, {2, false, EIO}},
        {"a write in the middle, the disk full", false, {2, false, ENOSPC}},
        {"the write at the commit, the disk full", false, {4, false, ENOSPC}},
        {"the write at the commit, an I/O error", false, {4, false, EIO}},
        {"the sync, an I/O error", false, {0, true, EIO}},
        {"the sync, the disk full", false, {0, true, ENOSPC}},
        {"a text file's write, the disk full", true, {1, false, ENOSPC}},
        {"a text file's write, an I/O error", true, {1, false, EIO}},
        {"a text file's sync, an I/O error", true, {0, true, EIO}},
        {"nothing", false, {}},
        {"nothing to a text file", true, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("凭证.txt"));
        {
            QFile old(target);
            ASSERT_TRUE(old.open(QIODevice::WriteOnly));
            old.write("old");
        }
        const RefusingDisk disk(c.diskRefusal);
        bool written = false;
        if (c.text) {
            written = WriteGbkTextFile(target, QString::fromLatin1(line.repeated(lines)));
        } else {
            ReplacingFile file(target);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            int accepted = 0;
            for (int i = 0; i < lines; ++i) accepted += file.write(line) == line.size() ? 1 : 0;
            written = file.commit();
            if (!written) {
                EXPECT_EQ(file.NoRoom(), c.diskRefusal.error == ENOSPC);
            }
            // A refused write is said where it happens, and so is every one after it; the
            // fourth comes at the commit, when every line was accepted.
            if (c.diskRefusal.write >= 1 && c.diskRefusal.write <= 3) {
                EXPECT_LT(accepted, lines);
            } else {
                EXPECT_EQ(accepted, lines);
            }
            if (c.diskRefusal.write == 0) {
                EXPECT_EQ(refusingWrites, 4);
            }
        }
        const bool refused = c.diskRefusal.write != 0 || c.diskRefusal.sync;
        EXPECT_EQ(written, !refused);
        const QByteArray whole =
            (c.text ? QByteArray(line).replace("\n", "\r\n") : line).repeated(lines);
        EXPECT_EQ(Content(target), refused ? QByteArray("old") : whole);
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System),
                  QStringList{QStringLiteral("凭证.txt")});
    }
}

// A write the system answers with fewer bytes than asked and no error (how a filling disk first
// answers) is written on from where it stopped: while room stays the file is whole, and when the
// disk fills, at whichever write or at the sync, the commit fails and the name keeps what it held.
TEST(ReplacingFile, AShortWriteIsWrittenOnAndNeverTakenForAWholeOne) {
    using platform::db::test::FailingDisk;
    const QByteArray line = QByteArray(999, 'x') + '\n';
    const int lines = 100;
    FailingDisk disk(FailingDisk::Calls::Writes, FailingDisk::Files::All);
    disk.ShortWrites(true);
    int calls = 0;  // the writes and the sync of a commit with room
    for (int n = 0; n == 0 || n <= calls; ++n) {
        SCOPED_TRACE(n == 0 ? std::string("room") : "full at call " + std::to_string(n));
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("2007.kvd.bak"));
        {
            QFile old(target);
            ASSERT_TRUE(old.open(QIODevice::WriteOnly));
            old.write("old");
        }
        disk.FailAt(n, FailingDisk::Fault::Full);
        ReplacingFile file(target);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        for (int i = 0; i < lines; ++i) file.write(line);
        const bool written = file.commit();
        if (n == 0) calls = disk.Count();
        EXPECT_EQ(written, n == 0);
        if (!written) {
            EXPECT_TRUE(file.NoRoom());
        }
        EXPECT_EQ(Content(target), n == 0 ? line.repeated(lines) : QByteArray("old"));
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System),
                  QStringList{QStringLiteral("2007.kvd.bak")});
    }
}
