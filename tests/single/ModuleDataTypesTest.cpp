// The three modules of the product as the application registers them.

#include <gtest/gtest.h>

#include "forms/templates/FormDataType.h"
#include "ledger/ZwDataType.h"
#include "platform/io/SettingsKey.h"
#include "report/BbDataType.h"
#include "shell/app/AccountsApp.h"
#include "shell/app/ProgramSettings.h"
#include "single/XmDataType.h"

namespace {

// Yields factories rather than objects, so each test's CAccountsApp gets its own instances. List
// order matters: the first test compares the registered types with its table by position.
std::vector<DataTypeFactory> ProductModules() {
    return {[] { return std::make_unique<CZwDataType>(); },
            [] { return std::make_unique<CXmDataType>(); },
            [] { return std::make_unique<CBbDataType>(); }};
}

TEST(ModuleDataTypes, RegisteredInOrderWithNumberResourceAndLabel) {
    CAccountsApp app(ProductModules());
    app.SetProductIdentity();
    app.RegisterDataTypes();

    const struct {
        int moduleNo;
        int resourceId;
        const char* label;
        bool formModule;
    } expected[] = {{1, 309, "复式账", true}, {2, 310, "单式账", true}, {3, 304, "报表", false}};
    // Fatal on purpose: with fewer than three types the loop below would index past the end of the
    // list.
    ASSERT_EQ(app.GetDataTypes().size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        const CQvDataType* dataType = app.GetDataTypes()[i];
        EXPECT_EQ(dataType->GetModuleNo(), expected[i].moduleNo);
        EXPECT_EQ(dataType->GetResourceId(), expected[i].resourceId);
        EXPECT_EQ(dataType->GetTabLabel(), QString::fromUtf8(expected[i].label));
        // The cast gives null for a type not derived from CFormDataType, which is what the table
        // expects of module 3 alone.
        EXPECT_EQ(dynamic_cast<const CFormDataType*>(dataType) != nullptr, expected[i].formModule);
    }
}

TEST(ModuleDataTypes, UserTabLabelReplacesTheDefault) {
    // Written before the app exists, under the path it must read once its identity is set. The
    // suffix is the module number: tablabel_3 turns 报表 into 月报.
    platform::io::SettingsKey(
        ProgramSettingsKeyPath(QStringLiteral("Kavo"), QStringLiteral("A4.2标准")))
        .WriteString(QStringLiteral("tablabel_3"), QStringLiteral("月报"));
    CAccountsApp app(ProductModules());
    app.SetProductIdentity();
    app.RegisterDataTypes();
    // Module 1 has no stored label here, so it shows that the override stays with module 3.
    EXPECT_EQ(app.FindDataType(1)->GetTabLabel(), QStringLiteral("复式账"));
    EXPECT_EQ(app.FindDataType(3)->GetTabLabel(), QStringLiteral("月报"));
}

}  // namespace
