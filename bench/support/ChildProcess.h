#pragma once
// A benchmark's question asked of a fresh process: the program started again as a child with its
// arguments, its standard output read whole, and the whole process measured from outside (wall
// time from the start to its end, and what the kernel counted for it).

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

extern char** environ;

namespace bench {

struct ChildRun {
    std::string output;
    double wall = 0;  // seconds
    double user = 0;  // seconds
    double sys = 0;   // seconds
    double minorFaults = 0;
    double majorFaults = 0;
    double peakMb = 0;
};

inline double SecondsOf(const timeval& time) {
    return double(time.tv_sec) + double(time.tv_usec) / 1e6;
}

// Runs `arguments` (the program first) and waits for it. A child that cannot start or does not
// end well ends the benchmark: its figures would mean nothing.
inline ChildRun RunChild(const std::vector<std::string>& arguments) {
    int out[2];
    if (pipe(out) != 0) std::exit(2);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    ChildRun run;
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
        std::fprintf(stderr, "cannot start %s\n", argv[0]);
        std::exit(2);
    }
    close(out[1]);
    char buffer[256];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;)
        run.output.append(buffer, size_t(n));
    close(out[0]);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    run.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    posix_spawn_file_actions_destroy(&actions);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::string command;
        for (const std::string& argument : arguments) command += argument + ' ';
        std::fprintf(stderr, "%sfailed\n", command.c_str());
        std::exit(2);
    }
    run.user = SecondsOf(usage.ru_utime);
    run.sys = SecondsOf(usage.ru_stime);
    run.minorFaults = double(usage.ru_minflt);
    run.majorFaults = double(usage.ru_majflt);
    run.peakMb = double(usage.ru_maxrss) / 1024.0;
    return run;
}

}  // namespace bench
