// Two programs on one data file: the lock of the other program is seen, an exclusive lock waits
// for nobody, and a killed holder leaves nothing locked. The other program is a forked child
// that takes its lock, reports on a pipe and waits to be killed.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/io/FileUseLock.h"

using platform::io::FileUseLock;

namespace {

// A child process holding the lock in the given mode until it is killed.
class LockHolder {
public:
    LockHolder(const QString& path, FileUseLock::Mode mode) {
        int fds[2];
        if (::pipe(fds) != 0) return;
        m_pid = ::fork();
        if (m_pid == 0) {
            ::close(fds[0]);
            FileUseLock lock;
            const char answer = lock.Lock(path, mode) == FileUseLock::Locked ? 'y' : 'n';
            (void)!::write(fds[1], &answer, 1);
            for (;;) ::pause();
        }
        ::close(fds[1]);
        char answer = 0;
        m_locked = ::read(fds[0], &answer, 1) == 1 && answer == 'y';
        ::close(fds[0]);
    }
    ~LockHolder() { Kill(); }

    bool Locked() const { return m_pid > 0 && m_locked; }
    void Kill() {
        if (m_pid <= 0) return;
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, nullptr, 0);
        m_pid = -1;
    }

private:
    pid_t m_pid = -1;
    bool m_locked = false;
};

}  // namespace

TEST(FileUseLock, AnotherProgramsSharedLockRefusesExclusiveUntilItDies) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("2007.kvd"));
    LockHolder other(path, FileUseLock::Shared);
    ASSERT_TRUE(other.Locked());

    FileUseLock mine;
    EXPECT_EQ(mine.Lock(path, FileUseLock::Shared), FileUseLock::Locked);
    EXPECT_EQ(mine.Lock(path, FileUseLock::Exclusive), FileUseLock::InUse);
    // The refused change keeps the shared lock: a third program still cannot replace the file.
    EXPECT_TRUE(mine.IsLocked());
    EXPECT_FALSE(mine.IsExclusive());
    FileUseLock third;
    EXPECT_EQ(third.Lock(path, FileUseLock::Exclusive), FileUseLock::InUse);

    other.Kill();  // SIGKILL: no chance to unlock
    EXPECT_EQ(third.Lock(path, FileUseLock::Exclusive), FileUseLock::InUse);  // mine shares it
    mine.Unlock();
    EXPECT_EQ(third.Lock(path, FileUseLock::Exclusive), FileUseLock::Locked);
    EXPECT_TRUE(QFile::exists(FileUseLock::LockFilePath(path)));
    EXPECT_TRUE(FileUseLock::LockFilePath(path).endsWith(QStringLiteral("/.2007.kvd.lock")));
}

TEST(FileUseLock, ExclusiveHolderKeepsEveryoneOutAndSharingAgainLetsThemIn) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("2008.kvd"));
    FileUseLock replacing;
    ASSERT_EQ(replacing.Lock(path, FileUseLock::Exclusive), FileUseLock::Locked);
    {
        LockHolder other(path, FileUseLock::Shared);
        EXPECT_FALSE(other.Locked());
    }
    ASSERT_EQ(replacing.Lock(path, FileUseLock::Shared), FileUseLock::Locked);
    LockHolder other(path, FileUseLock::Shared);
    EXPECT_TRUE(other.Locked());
}

TEST(FileUseLock, AFolderWithoutRightsGivesNoLockRatherThanAFalseRefusal) {
    FileUseLock lock;
    EXPECT_EQ(lock.Lock(QStringLiteral("/proc/no-such-folder/2007.kvd"), FileUseLock::Shared),
              FileUseLock::Unavailable);
    EXPECT_FALSE(lock.IsLocked());
}

TEST(FileUseLock, AFolderInPlaceOfTheLockFileIsNoLock) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("2007.kvd"));
    ASSERT_TRUE(QDir().mkdir(FileUseLock::LockFilePath(path)));
    FileUseLock lock;
    for (FileUseLock::Mode mode : {FileUseLock::Shared, FileUseLock::Exclusive}) {
        EXPECT_EQ(lock.Lock(path, mode), FileUseLock::NotAFile);
        EXPECT_FALSE(lock.IsLocked());
    }
}
