#pragma once
// Checks run where /proc cannot be reached, as in a chroot, a container or a rescue system started
// without it. Covered: in a child process with a mount namespace of its own, in which an empty
// file system lies over /proc; with a user namespace too, so that an ordinary user may make one,
// and so that a superuser keeps no power over the machine's own files there (what only it may do
// without /proc, it may not do there either). Failing: in a child whose every call naming a path
// under /proc fails beneath the program (tests/support/FailingDisk.h), as that call fails without
// /proc, and whose kernel, as those before 6.10 do, names no open file by its descriptor alone
// for an ordinary user: what a machine that allows no such namespace checks, and what a newer
// kernel's namespace cannot show.
//
//   const int failures = WithoutProc(MissingProc::Covered, [&] { return ...; });
//   if (failures == kNoNamespaceHere) ...  // the machine allows none

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

#include "tests/support/FailingDisk.h"

enum class MissingProc { Covered, Failing };

// The child's exit code when the machine allows no namespace to cover /proc in.
constexpr int kNoNamespaceHere = 253;

// Lays an empty file system over /proc in namespaces of the calling process's own; FALSE when the
// machine refuses them.
inline bool CoverProc() {
    const uid_t uid = ::getuid();
    const gid_t gid = ::getgid();
    if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return false;
    const auto put = [](const char* path, const std::string& text) {
        const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
        if (fd < 0) return false;
        const bool written = ::write(fd, text.data(), text.size()) == ssize_t(text.size());
        ::close(fd);
        return written;
    };
    // The user and group stay who they were, their files theirs.
    put("/proc/self/setgroups", "deny");
    if (!put("/proc/self/uid_map", std::to_string(uid) + ' ' + std::to_string(uid) + " 1") ||
        !put("/proc/self/gid_map", std::to_string(gid) + ' ' + std::to_string(gid) + " 1"))
        return false;
    // Nothing mounted here reaches the machine's own mounts.
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return false;
    if (::mount("none", "/proc", "tmpfs", MS_NOSUID | MS_NODEV | MS_NOEXEC, nullptr) != 0)
        return false;
    return ::access("/proc/self/fd", F_OK) != 0;
}

// Runs the checks in a child process without /proc. The child's exit code: what the checks
// return, 0 when none failed; kNoNamespaceHere when /proc could not be covered, 254 when the
// child did not end by itself.
inline int WithoutProc(MissingProc how, const std::function<int()>& checks) {
    const pid_t child = ::fork();
    if (child == 0) {
        if (how == MissingProc::Covered) {
            if (!CoverProc()) ::_exit(kNoNamespaceHere);
            ::_exit(checks());
        }
        platform::db::test::FailingDisk disk;
        disk.Lack(platform::db::test::FailingDisk::kProcFileSystem |
                  platform::db::test::FailingDisk::kLinkByDescriptor);
        ::_exit(checks());
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return 254;
    return WEXITSTATUS(status);
}
