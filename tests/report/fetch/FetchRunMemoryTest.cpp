// A calculation run's large arrays are kept after the run for the next one, and go back to the
// system once no run has followed for a while.
#include <gtest/gtest.h>

#include <QTest>
#include <cstring>

#include "core/system/HugePages.h"
#include "report/fetch/FetchRun.h"
#include "tests/support/ResidentMemory.h"

namespace {

constexpr std::size_t kBytes = std::size_t(24) << 20;

void UseAndGiveBack() {
    auto* memory = static_cast<char*>(MapHugePages(kBytes));
    std::memset(memory, 1, kBytes);
    UnmapHugePages(memory, kBytes);
}

TEST(FetchRunMemory, TheLastRunsMemoryIsKeptThenGoesBack) {
    CFetchRun::SetKeptAfterRun(200);
    const double before = ResidentMb();
    {
        CFetchRun run;
        UseAndGiveBack();
    }
    EXPECT_GT(ResidentMb(), before + 20) << "kept for the next run";
    // The next run starts before the release: it takes the memory again instead of new pages,
    // and the release of the run before it no longer counts.
    {
        CFetchRun run;
        QTest::qWait(300);
        UseAndGiveBack();
        EXPECT_LT(ResidentMb(), before + 30);
    }
    EXPECT_GT(ResidentMb(), before + 20);
    EXPECT_TRUE(QTest::qWaitFor([&] { return ResidentMb() < before + 4; }, 20000))
        << "given back once no run followed";
    CFetchRun::SetKeptAfterRun(CFetchRun::kKeptAfterRunMs);
}

}  // namespace
