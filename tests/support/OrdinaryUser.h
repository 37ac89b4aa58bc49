#pragma once
// Checks run as a user who may not write every file. Tests run as the superuser in CI, who may
// write a file its owner made read-only all the same: there the checks run as the user nobody.

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

// Runs the checks in a child process, as the user nobody when the test runs as the superuser. The
// child's exit code: what the checks return, 0 when none failed; 255 when the child could not
// become nobody, 254 when it did not end by itself.
inline int AsAnOrdinaryUser(const std::function<int()>& checks) {
    const pid_t child = ::fork();
    if (child == 0) {
        constexpr uid_t kNobody = 65534;
        if (::geteuid() == 0 &&
            (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0))
            ::_exit(255);
        ::_exit(checks());
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return 254;
    return WEXITSTATUS(status);
}
