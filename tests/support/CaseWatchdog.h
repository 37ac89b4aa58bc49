#pragma once
// Ends the test program when one case runs longer than its limit, after naming the case. ctest
// runs a whole suite in one process, and its own timeout is the sum of the cases' limits: without
// this, a case left waiting on a dialog would hold the run that long, and the report would not
// say which case it was.

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

class CaseWatchdog : public ::testing::EmptyTestEventListener {
public:
    explicit CaseWatchdog(std::chrono::seconds limit);
    ~CaseWatchdog() override;

    // The limit ctest gives in KAVO_CASE_TIMEOUT (seconds); 0 when it gives none.
    static int LimitFromEnvironment();

    void OnTestStart(const ::testing::TestInfo& test) override;
    void OnTestEnd(const ::testing::TestInfo& test) override;

private:
    void Watch();

    const std::chrono::seconds limit_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::string running_;  // empty between cases
    std::chrono::steady_clock::time_point deadline_;
    bool stopping_ = false;
    std::thread thread_;
};
