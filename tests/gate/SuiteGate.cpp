// Runs one suite of a test program as ctest's test of it and passes only when every case the
// suite lists ran and passed, as the program reports them (tests/support/CaseReport.h), and the
// program ended with status 0. ctest alone reads only the status: a case that ends the process
// with status 0 would hide the cases after it, and a case that skips would pass unseen. A skip
// passes only when AllowedSkips.h lists the case, and then the suite shows as skipped.
//
//   suite_gate <cases file> <suite> <program> [arguments...]
//
// The cases file lists the program's cases, "Suite.Case" a line (cmake/TestSuitesAdd.cmake
// writes it from the program's own list).

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "tests/gate/AllowedSkips.h"

namespace {

// What ctest takes for a skipped test (SKIP_RETURN_CODE in TestSuitesAdd.cmake).
constexpr int kSkipped = 77;

struct Outcome {
    bool started = false;
    std::string end;   // passed, failed or skipped; empty while the case has not ended
    std::string said;  // what a skip said
};

std::vector<std::string> ListedCases(const char* path, const std::string& suite) {
    std::vector<std::string> cases;
    std::ifstream file(path);
    const std::string prefix = suite + '.';
    for (std::string line; std::getline(file, line);)
        if (line.compare(0, prefix.size(), prefix) == 0) cases.push_back(line);
    return cases;
}

std::map<std::string, Outcome> ReadReport(const std::string& path) {
    std::map<std::string, Outcome> outcomes;
    std::ifstream file(path);
    for (std::string line; std::getline(file, line);) {
        const size_t space = line.find(' ');
        if (space == std::string::npos) continue;
        const std::string what = line.substr(0, space);
        std::string name = line.substr(space + 1);
        std::string said;
        if (const size_t tab = name.find('\t'); tab != std::string::npos) {
            said = name.substr(tab + 1);
            name.resize(tab);
        }
        Outcome& outcome = outcomes[name];
        if (what == "started") {
            outcome.started = true;
        } else {
            outcome.end = what;
            outcome.said = said;
        }
    }
    return outcomes;
}

const char* AllowedReason(const std::string& testCase) {
    for (const AllowedSkip& allowed : kAllowedSkips)
        if (testCase == allowed.testCase) return allowed.reason;
    return nullptr;
}

std::string HowItEnded(int status) {
    if (WIFEXITED(status)) return "ended with status " + std::to_string(WEXITSTATUS(status));
    if (WIFSIGNALED(status))
        return "was ended by signal " + std::to_string(WTERMSIG(status)) + " (" +
               strsignal(WTERMSIG(status)) + ")";
    return "ended in an unknown way";
}

// Runs the program with the report's path in its environment; its status as waitpid gives it,
// -1 when it could not be started.
int Run(char** program, const std::string& report) {
    const pid_t parent = getpid();
    const pid_t child = fork();
    if (child < 0) return -1;
    if (child == 0) {
        // Gone with the gate, when ctest ends the gate at its timeout.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != parent) _exit(127);
        setenv("KAVO_CASE_REPORT", report.c_str(), 1);
        execv(program[0], program);
        std::fprintf(stderr, "[  GATE    ] cannot run %s: %s\n", program[0], strerror(errno));
        _exit(127);
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0)
        if (errno != EINTR) return -1;
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s <cases file> <suite> <program> [arguments...]\n", argv[0]);
        return 2;
    }
    const std::string suite = argv[2];
    const std::vector<std::string> listed = ListedCases(argv[1], suite);

    const char* folder = std::getenv("TMPDIR");
    std::string report = std::string(folder && *folder ? folder : "/tmp") + "/kavo-cases-XXXXXX";
    const int file = mkstemp(report.data());
    if (file < 0) {
        std::fprintf(stderr, "[  GATE    ] cannot make the report file %s: %s\n", report.c_str(),
                     strerror(errno));
        return 1;
    }
    close(file);
    const int status = Run(argv + 3, report);
    const std::map<std::string, Outcome> outcomes = ReadReport(report);
    unlink(report.c_str());
    std::fflush(nullptr);
    if (status == -1) {
        std::printf("[  GATE    ] %s could not be started\n", argv[3]);
        return 1;
    }

    std::vector<std::string> faults;
    std::vector<std::string> skips;
    for (const std::string& name : listed) {
        const auto found = outcomes.find(name);
        if (found == outcomes.end() || !found->second.started) {
            faults.push_back(name + " did not run");
            continue;
        }
        const Outcome& outcome = found->second;
        if (outcome.end.empty()) {
            faults.push_back(name + " started and never ended: the program " + HowItEnded(status) +
                             " in it");
        } else if (outcome.end == "failed") {
            faults.push_back(name + " failed");
        } else if (outcome.end == "skipped") {
            const std::string said = outcome.said.empty() ? "" : " (" + outcome.said + ")";
            if (const char* reason = AllowedReason(name))
                skips.push_back(name + " skipped" + said + ", as it may: " + reason);
            else
                faults.push_back(name + " skipped" + said +
                                 ", where no case may skip unless tests/gate/AllowedSkips.h "
                                 "lists it with its reason");
        } else if (outcome.end != "passed") {
            faults.push_back(name + " ended as " + outcome.end);
        }
    }
    const bool ended0 = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (listed.empty()) faults.push_back("the list of the program's cases holds none of " + suite);
    if (faults.empty() && !ended0)
        faults.push_back("every case passed, but the program " + HowItEnded(status) +
                         ": something outside the cases failed (a suite's set-up or tear-down, "
                         "a test environment, an exit handler)");

    for (const std::string& skip : skips) std::printf("[  GATE    ] %s\n", skip.c_str());
    if (!faults.empty()) {
        std::printf("[  GATE    ] %s fails: it lists %zu cases, and the program %s\n",
                    suite.c_str(), listed.size(), HowItEnded(status).c_str());
        for (const std::string& fault : faults) std::printf("[  GATE    ]   %s\n", fault.c_str());
        return 1;
    }
    return skips.empty() ? 0 : kSkipped;
}
