#pragma once
// Ends the test program when one case hangs, after naming the case and saying why, and ends the
// programs the case started with it. ctest runs a whole suite in one process: without this, a case
// left waiting on a dialog would hold the run until ctest's own timeout, and the report would not
// say which case it was.
//
// A clock on the wall cannot tell a hung case from a slow one: a machine busy enough makes any
// case take as long as any limit. What tells them apart is processor time. A case that waits for
// something that never comes (a dialog nobody answers, a child program that hangs) uses next to
// none, however long it waits; a case that spins uses it without end; a slow case uses what it
// always uses, only spread over a longer time. So a case is stopped when it, the child programs
// it runs and those it has waited for use no processor time for a spell (less than a hundredth of
// one processor: a hung window still wakes for a blinking caret), when they have used more
// processor time than a case may, or, as a last resort, when the case runs past a wall clock set
// far beyond what the slowest case takes on a machine loaded many times over. The test program is
// the subreaper of the processes below it: one whose parent ended is handed to it rather than to
// init, so that it stays among the case's processes, counted, and ended with a stopped case.
//
// The limits come from the environment, in seconds: KAVO_CASE_TIMEOUT the processor time of a
// case (without it the watchdog is off, as when the program is run by hand), KAVO_CASE_IDLE the
// spell without processor time, KAVO_CASE_WALL the wall clock (cmake/TestSuitesAdd.cmake sets
// all three).

#include <gtest/gtest.h>
#include <sys/types.h>
#include <time.h>

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

class CaseWatchdog : public ::testing::EmptyTestEventListener {
public:
    struct Limits {
        std::chrono::seconds idle;       // without processor time
        std::chrono::seconds processor;  // processor time in all
        std::chrono::seconds wall;
    };

    explicit CaseWatchdog(Limits limits);
    ~CaseWatchdog() override;

    // The limits the environment gives, or none when it gives no processor time.
    static std::optional<Limits> LimitsFromEnvironment();

    // The processor time this process has used, with that of the children it has waited for and
    // that of its descendants still alive.
    static std::chrono::nanoseconds ProcessorTimeUsed();

    void OnTestStart(const ::testing::TestInfo& test) override;
    void OnTestEnd(const ::testing::TestInfo& test) override;

private:
    void Watch();
    // What the case has used, without what the watchdog itself used to look.
    std::chrono::nanoseconds UsedByTheCase() const;
    // Waits for the processes handed to this one when their parent ended, once they have ended:
    // those seen below another process before (a child this process started is waited for by
    // whoever started it). One that ended before it was ever seen stays unwaited for until the
    // program ends, its time counted all the same.
    void ReapOrphans();
    [[noreturn]] static void Stop(const std::string& testCase, const std::string& why);

    const Limits limits_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::string running_;  // empty between cases
    unsigned generation_ = 0;
    std::chrono::steady_clock::time_point started_;
    std::chrono::nanoseconds startedUsed_{0};
    bool stopping_ = false;
    // The processes last seen below another process than this one, with their start times.
    std::map<pid_t, unsigned long long> below_;
    std::thread thread_;
    clockid_t ownClock_{};
};
