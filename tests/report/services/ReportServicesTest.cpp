// The report module's data type: its default variables and the variable services it installs
// for the shell when it registers.

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "core/data/SingleQueries.h"
#include "platform/app/ScriptedMessages.h"
#include "report/BbDataType.h"
#include "report/variables/VariableSet.h"
#include "report/variables/dialogs/VariablesDlg.h"
#include "report/variables/dialogs/VariablesListCtrl.h"
#include "shell/app/AccountsApp.h"
#include "shell/relations/VariableServices.h"
#include "tests/report/support/ReportTestSupport.h"
#include "tests/support/DialogDriving.h"
#include "tests/support/ListDriving.h"
#include "ui/frames/CommandIds.h"

namespace {

// Registers only the report module with a fresh application for each test and works on a variable
// table through the services pointer that registration installs. The first test fills sets in
// memory and in QVVAR, then destroys the application and sees the pointer cleared. The second
// drives the modal variables dialog, where the return value of EditVariables tells whether a set
// was saved and the row count in QVVAR tells what was stored.
class ReportServicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        app = std::make_unique<CAccountsApp>(
            std::vector<DataTypeFactory>{[] { return std::make_unique<CBbDataType>(); }});
        app->SetProductIdentity();
        app->RegisterDataTypes();
        database = CreateVariableDatabase(dir.path());
    }

    int Rows(int module, int number) {
        return QuerySingleLong(
            *database, QStringLiteral("Select Count(*) From QVVAR Where nSoft=%1 And nNo=%2")
                           .arg(module)
                           .arg(number));
    }

    // Declared first and so destroyed last: the database is closed before its folder is removed.
    QTemporaryDir dir{TestScratchBase() + QStringLiteral("/services-XXXXXX")};
    std::unique_ptr<CAccountsApp> app;
    std::unique_ptr<platform::db::Database> database;
    platform::app::ScriptedMessages messages;
};

TEST_F(ReportServicesTest, RegisteringInstallsTheServicesAndDefaultsComeFromTheModule) {
    ASSERT_NE(GetVariableServices(), nullptr);
    CVariableSet report;
    report.nSoft = 3;
    report.nNo = 12;
    report.SetDefaults();
    EXPECT_EQ(report.variables.GetSize(), 25);
    // SetDefaults fills the variables and leaves the set's own number alone.
    EXPECT_EQ(report.nNo, 12);
    CVariableSet unknown;
    unknown.nSoft = 7;  // no such module: nothing to append
    unknown.SetDefaults();
    EXPECT_EQ(unknown.variables.GetSize(), 0);

    GetVariableServices()->SaveDefaultVariables(*database, 0, 0);
    GetVariableServices()->SaveDefaultVariables(*database, 3, 12);
    EXPECT_EQ(Rows(0, 0), 3);
    EXPECT_EQ(Rows(3, 12), 25);

    // The pointer is null from here on, so nothing below may call through it.
    app.reset();
    EXPECT_EQ(GetVariableServices(), nullptr);
}

TEST_F(ReportServicesTest, EditingSavesOnlyAChangedSet) {
    GetVariableServices()->SaveDefaultVariables(*database, 1, 0);
    EXPECT_EQ(Rows(1, 0), 0);  // the ledger module is not registered here
    GetVariableServices()->SaveDefaultVariables(*database, 0, 0);

    // Starts as the opposite of the expected result, so the false checked below must come from
    // EditVariables.
    bool saved = true;
    WithModalDialog([&] { saved = GetVariableServices()->EditVariables(*database, 0, 0); },
                    [](QWidget* window) { ClickButton(window, platform::app::IDOK); });
    EXPECT_FALSE(saved);  // unchanged

    // The first variable deleted from the list's menu, then the dialog left by the button.
    const auto deleteFirstAndPress = [&](int button) {
        WithModalDialog(
            [&] { saved = GetVariableServices()->EditVariables(*database, 0, 0); },
            [button](QWidget* window) {
                auto* dialog = qobject_cast<CVariablesDlg*>(window);
                ASSERT_NE(dialog, nullptr);
                ClickRow(dialog->GetList(), 0);
                ASSERT_TRUE(ChooseListMenuCommand(dialog->GetList(), 0, ui::ID_LIST_DELETE));
                ClickButton(window, button);
            });
    };
    deleteFirstAndPress(platform::app::IDOK);
    EXPECT_TRUE(saved);
    // The set starts with its 3 default rows, and one deletion confirmed by OK leaves 3 - 1 = 2.
    EXPECT_EQ(Rows(0, 0), 2);

    // The same deletion is made in the list, but Cancel drops it, so the table keeps its 2 rows.
    deleteFirstAndPress(platform::app::IDCANCEL);
    EXPECT_FALSE(saved);
    EXPECT_EQ(Rows(0, 0), 2);
}

}  // namespace
