#include "tests/support/CaseReport.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>

namespace {

std::string CaseName(const ::testing::TestInfo& test) {
    return std::string(test.test_suite_name()) + '.' + test.name();
}

// The first line of what a skip said, as the report holds it on the case's line.
std::string SkipReason(const ::testing::TestResult& result) {
    for (int i = 0; i < result.total_part_count(); ++i) {
        const ::testing::TestPartResult& part = result.GetTestPartResult(i);
        if (!part.skipped()) continue;
        std::string said = part.message();
        const size_t end = said.find_first_of("\r\n");
        if (end != std::string::npos) said.resize(end);
        return said;
    }
    return {};
}

}  // namespace

CaseReport* CaseReport::FromEnvironment() {
    const char* path = std::getenv("KAVO_CASE_REPORT");
    if (!path || !*path) return nullptr;
    auto* report = new CaseReport(path);
    unsetenv("KAVO_CASE_REPORT");
    return report;
}

void CaseReport::OnTestStart(const ::testing::TestInfo& test) {
    Write("started " + CaseName(test));
}

void CaseReport::OnTestEnd(const ::testing::TestInfo& test) {
    const ::testing::TestResult& result = *test.result();
    if (result.Skipped())
        Write("skipped " + CaseName(test) + '\t' + SkipReason(result));
    else
        Write((result.Failed() ? "failed " : "passed ") + CaseName(test));
}

// Opened for each line and written in one call: what a case wrote stays written however the
// process ends after it, and a child forked by a test holds no descriptor of it.
void CaseReport::Write(const std::string& line) const {
    const int file = ::open(path_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (file < 0) return;
    const std::string text = line + '\n';
    [[maybe_unused]] const ssize_t written = ::write(file, text.data(), text.size());
    ::close(file);
}
