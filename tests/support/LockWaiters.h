#pragma once
// The locks the kernel lists on a file (/proc/locks): those held, and those asked for and not yet
// had ("->" before their kind), so that a test can wait until a program waits for a lock instead
// of waiting for a time.
//
//   ASSERT_TRUE(LockListedOn(lockFile));                       // the kernel lists locks here
//   ... another thread asks for the lock ...
//   ASSERT_TRUE(WaitUntil([&] { return SomeoneWaitsForLockOn(lockFile); }));
//
// A file is known by its inode number: on an overlay file system the kernel lists the locks of
// the file beneath, whose device is not the one stat gives.

#include <sys/stat.h>

#include <QFile>
#include <QString>
#include <chrono>
#include <functional>
#include <thread>

namespace lock_waiters {

// The lines of /proc/locks on the file, waiting ones or held ones.
inline bool Listed(const QString& file, bool waiting) {
    struct stat found {};
    if (::stat(QFile::encodeName(file).constData(), &found) != 0) return false;
    const QByteArray inode = ':' + QByteArray::number(qulonglong(found.st_ino)) + ' ';
    QFile locks(QStringLiteral("/proc/locks"));
    if (!locks.open(QIODevice::ReadOnly | QIODevice::Text)) return false;
    for (const QByteArray& line : locks.readAll().split('\n'))
        if ((line.contains(" -> ") == waiting) && (line + ' ').contains(inode)) return true;
    return false;
}

}  // namespace lock_waiters

// Whether the kernel lists a lock held on the file.
inline bool LockListedOn(const QString& file) {
    return lock_waiters::Listed(file, false);
}

// Whether some program (or thread) waits for a lock on the file.
inline bool SomeoneWaitsForLockOn(const QString& file) {
    return lock_waiters::Listed(file, true);
}

// Waits until the condition holds, looking again every millisecond; false when a minute passed
// without it (the effect never came).
inline bool WaitUntil(const std::function<bool()>& condition) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}
