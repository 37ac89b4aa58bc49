#pragma once
// How long the log waits for another program that keeps it busy, set for the scope of a test:
// short, so that finding the log busy costs the test little, or long, so that a wait outlasts
// whatever the other program does meanwhile.
//
//   const LogBusyWait wait(200);

#include "shell/log/OperationLog.h"

class LogBusyWait {
public:
    explicit LogBusyWait(int milliseconds) : m_before(SetLogBusyWaitForTests(milliseconds)) {}
    ~LogBusyWait() { SetLogBusyWaitForTests(m_before); }
    LogBusyWait(const LogBusyWait&) = delete;
    LogBusyWait& operator=(const LogBusyWait&) = delete;

    void Set(int milliseconds) { SetLogBusyWaitForTests(milliseconds); }

private:
    int m_before;
};
