#pragma once
// Writes what became of each case into the file KAVO_CASE_REPORT names, a line as the case starts
// and a line as it ends, each written through at once: ctest runs a suite in one process and
// reads only how it ended, and a case that ends the process with status 0 (a std::exit deep in the
// program) would hide every case after it. The suite's gate (tests/gate/SuiteGate.cpp) compares
// the report with the cases the suite lists. The variable is taken out of the environment, so
// that a test that runs this program again does not write into its parent's report.
//
//   started Suite.Case
//   passed Suite.Case                 (or failed, or skipped with what the skip said after a tab)

#include <gtest/gtest.h>

#include <string>

class CaseReport : public ::testing::EmptyTestEventListener {
public:
    // The report the environment asks for, or none (nullptr).
    static CaseReport* FromEnvironment();

    void OnTestStart(const ::testing::TestInfo& test) override;
    void OnTestEnd(const ::testing::TestInfo& test) override;

private:
    explicit CaseReport(std::string path) : path_(std::move(path)) {}
    void Write(const std::string& line) const;

    const std::string path_;
};
