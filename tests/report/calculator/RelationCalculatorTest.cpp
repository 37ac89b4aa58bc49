// The report module, registered in the application, installs the application calculator as the
// calculator of the data-relation check and of the forms' computed columns.

#include "core/formula/RelationCalculator.h"
#include "report/calculator/CaculateChild.h"
#include "tests/report/support/CalculatorFixture.h"

namespace {

using CalculatorTest = CalculatorFixture;

TEST_F(CalculatorTest, RegisteringTheReportModuleInstallsTheCalculatorForTheRelationCheck) {
    EXPECT_NE(dynamic_cast<CCaculateChild*>(CreateRelationCalculator().get()), nullptr);
}

}  // namespace
