#include "tests/support/CaseWatchdog.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

CaseWatchdog::CaseWatchdog(std::chrono::seconds limit)
    : limit_(limit), thread_([this] { Watch(); }) {}

CaseWatchdog::~CaseWatchdog() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_one();
    thread_.join();
}

int CaseWatchdog::LimitFromEnvironment() {
    const char* text = std::getenv("KAVO_CASE_TIMEOUT");
    return text ? std::max(0, std::atoi(text)) : 0;
}

void CaseWatchdog::OnTestStart(const ::testing::TestInfo& test) {
    {
        std::lock_guard lock(mutex_);
        running_ = std::string(test.test_suite_name()) + '.' + test.name();
        deadline_ = std::chrono::steady_clock::now() + limit_;
    }
    changed_.notify_one();
}

void CaseWatchdog::OnTestEnd(const ::testing::TestInfo&) {
    {
        std::lock_guard lock(mutex_);
        running_.clear();
    }
    changed_.notify_one();
}

void CaseWatchdog::Watch() {
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        if (running_.empty()) {
            changed_.wait(lock);
            continue;
        }
        const std::string watched = running_;
        const auto deadline = deadline_;
        if (changed_.wait_until(lock, deadline, [&] {
                return stopping_ || running_ != watched || deadline_ != deadline;
            }))
            continue;
        std::fprintf(stderr, "[  TIMEOUT ] %s ran longer than %lld s\n", watched.c_str(),
                     static_cast<long long>(limit_.count()));
        std::fflush(nullptr);
        std::_Exit(124);
    }
}
