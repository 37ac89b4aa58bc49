// One year of books kept through every module, step after step on the same year file, the way an
// accountant works through it. A failing step ends the walk (the later steps stand on it) and the
// failure names the step.

#include <gtest/gtest.h>

#include "tests/app/scenario/Scenario.h"
#include "tests/app/scenario/Steps.h"

namespace {

struct Step {
    const char* name;
    void (*run)(Scenario&);
};

const Step kSteps[] = {
    {"set up the books", SetUpTheBooks},
    {"enter and post vouchers", EnterAndPostVouchers},
    {"read the books", ReadTheBooks},
    {"report from the ledger", ReportFromTheLedger},
    {"keep the bank account", KeepTheBankAccount},
    {"depreciate the fixed assets", DepreciateFixedAssets},
    {"generate business vouchers", GenerateBusinessVouchers},
    {"back up and restore", BackUpAndRestore},
    {"carry the year forward", CarryTheYearForward},
    {"exchange the standard interface", ExchangeTheStandardInterface},
};

}  // namespace

TEST(AYearOfBooks, IsKeptThroughEveryModule) {
    Scenario scenario;
    ASSERT_TRUE(scenario.Start());
    for (const Step& step : kSteps) {
        SCOPED_TRACE(step.name);
        step.run(scenario);
        if (::testing::Test::HasFailure()) return;
    }

    // The operation log tells the year in the order it happened.
    EXPECT_EQ(scenario.App().LogRows(), scenario.ExpectedLog());
}
