// The default variables of a set, which the registered modules' data types give: module 0's are
// the relation check's, and the set's number becomes 0. The report module's services define them,
// so the case runs with the windows.

#include <gtest/gtest.h>

#include "report/variables/VariableSet.h"

namespace {

TEST(VariableSetDefaults, ModuleZeroAppendsTheRelationCheckVariables) {
    CVariableSet set;
    set.nNo = 5;
    set.variables.Add(CVariable("#own", "1", 4, ""));
    set.SetDefaults();
    EXPECT_EQ(set.nNo, 0);
    ASSERT_EQ(set.variables.GetSize(), 4);
    EXPECT_EQ(set.variables[0].name, "#own");
    EXPECT_EQ(set.variables[1], CVariable("#z", "zw()", 5, "当前账务数据文件名"));
    EXPECT_EQ(set.variables[2], CVariable("#y", "pzt(1)", 4, "当前业务月"));
    EXPECT_EQ(set.variables[3], CVariable("#y1", "\"1:\"+str(pzt(1))", 5, "一月至当前业务月"));
}

}  // namespace
