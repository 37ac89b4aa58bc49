#include <gtest/gtest.h>

#include "shell/mainframe/QvMainFrm.h"
#include "tests/app/scenario/Scenario.h"
#include "tests/app/scenario/Steps.h"

void SetUpTheBooks(Scenario& scenario) {
    ASSERT_NE(scenario.Frame(), nullptr);
    EXPECT_EQ(scenario.Text(QStringLiteral("Select RTrim(OPNO) From OPR Where OPNO='101'")),
              QStringLiteral("101"));
}
