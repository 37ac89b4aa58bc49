// The application's File, System and Settings menu commands: who may use them, and what their
// handlers open and pass on, chosen in the main window's menus (a test module offers the
// Settings menu the ledger modules offer).

#include <QDialog>
#include <QMenu>

#include "platform/app/CommandAction.h"
#include "platform/app/CommandTarget.h"
#include "shell/app/MainFrameLink.h"
#include "shell/app/SettingsDialogs.h"
#include "shell/app/SystemCommands.h"
#include "shell/backup/BackupRestoreDlg.h"
#include "shell/relations/RelationCheckDlg.h"
#include "shell/relations/VariableServices.h"
#include "shell/sql/SqlMaintenanceDlg.h"
#include "tests/shell/support/AdminFixture.h"
#include "tests/shell/support/ShownMainFrame.h"
#include "tests/support/CommandDriving.h"
#include "tests/support/DialogDriving.h"
#include "tests/support/MenuDriving.h"
#include "ui/dialogs/CFolderBrowseDlg.h"
#include "ui/frames/CommandIds.h"

namespace {

// A main window whose document window the test opens and closes.
class TestFrame : public CMainFrameLink {
public:
    // The one answer a test varies. The other overrides report a visible module bar and tab 0 and
    // ignore what they are told, so the command states can differ only through this flag as far as
    // this frame is concerned.
    bool HasActiveDocumentWindow() const override { return documentOpen; }
    bool IsModuleBarVisible() const override { return true; }
    void ShowModuleBar(bool) override {}
    int SelectedModuleTab() const override { return 0; }
    void SelectModule(int) override {}
    void ShowMaximized() override {}

    bool documentOpen = false;
};

// The entry-template variables as the report module would edit them.
class EditedVariables : public CVariableServices {
public:
    // The flag is what EditVariables will report back, standing in for a user who did or did not
    // alter the variables.
    explicit EditedVariables(bool changes) : m_changes(changes) {}
    void SaveDefaultVariables(platform::db::Database&, int, int) override {}
    bool EditVariables(platform::db::Database&, int module, int number) override {
        edited = {module, number};
        return m_changes;
    }
    // Static because the object is handed over to SetVariableServices and the tests keep no
    // pointer to it. The starting {-1, -1} differs from the {1, 0} a test expects, so a call that
    // never came cannot pass for one. Nothing resets it between tests.
    static inline std::pair<int, int> edited{-1, -1};

private:
    bool m_changes;
};

// Puts the test's own frame behind the application, so that command states can be read without a
// real window, and offers helpers to log in with chosen rights, to install recording dialogs and
// to choose menu items. What the recording dialogs were called with gathers in `opened`, in the
// order of the calls.
class AppCommandsTest : public AdminFixture {
protected:
    void SetUp() override {
        AdminFixture::SetUp();
        app.SetMainFrame(&frame);
    }
    // The application and the global dialog table hold pointers into this fixture: module 1 to
    // settingsMenu, the application to the frame, and the dialog functions to `this`. They are
    // withdrawn before the members are destroyed, or a later test could call into a dead object.
    // The module is looked up again and may be null here.
    void TearDown() override {
        if (TestDataType* module = app.Module(1)) module->settingsMenu = nullptr;
        app.SetMainFrame(nullptr);
        GetSettingsDialogs() = SettingsDialogs();
        SetVariableServices(nullptr);
        AdminFixture::TearDown();
    }

    // Logs operator 102 in with exactly these rights.
    void LoginWithRights(const QStringList& rights) {
        // Old rows go first, so rights from an earlier call in the same test do not add up. With
        // an empty list the loop inserts nothing and the operator is left without a single row.
        // The rows are in place before the login begins.
        Db().Execute(QStringLiteral("Delete From PWR Where OPNO='102'"));
        for (const QString& right : rights)
            Db().Execute(QStringLiteral("Insert Into PWR(OPNO,PWR) Values('102','%1')").arg(right));
        Login(YearPath(2007), QStringLiteral("102"));
    }
    // The state the application's update handler gives the command, which its menu item shows;
    // read with the test's frame, whose document window the test opens and closes at will.
    bool Enabled(int id) {
        // The result is false both when no handler takes the command and when a handler takes it
        // but disables it, so a failed expectation does not tell the two apart.
        platform::app::CommandState state(id);
        return app.OnUpdateCommand(state) && state.IsEnabled();
    }
    // Fills the global dialog table with functions that write a line of text into `opened` instead
    // of showing a window. The arguments that matter are written into the line, so one comparison
    // of the list checks the command, its arguments and the order.
    void InstallModuleDialogs() {
        SettingsDialogs& dialogs = GetSettingsDialogs();
        // The bool is written as a digit: kind 1 with opening balances gives "accounts 1 1",
        // without them "accounts 1 0".
        dialogs.accounts = [this](int kind, platform::db::Database&, bool openingBalances) {
            opened.push_back(QStringLiteral("accounts %1 %2").arg(kind).arg(openingBalances));
        };
        // Makes a recorder for the dialogs that take nothing but the database. The name is kept as
        // a bare pointer, which holds because the callers pass string literals.
        const auto record = [this](const char* name) {
            return [this, name](platform::db::Database&) { opened.push_back(name); };
        };
        dialogs.currencies = record("currencies");
        dialogs.voucherCategories = record("categories");
        dialogs.entryTypes = record("entry types");
        dialogs.entryTemplates = [this](platform::db::Database&, int choose) {
            opened.push_back(QStringLiteral("templates %1").arg(choose));
        };
        dialogs.monthClose = record("month close");
        dialogs.generatorSource = record("generator source");
        dialogs.generatorRelation = record("generator relation");
        dialogs.generatorSelect = record("generator select");
        dialogs.depreciation = [this](platform::db::Database&, const QString& month) {
            opened.push_back(QStringLiteral("depreciation ") + month);
        };
    }

    // The program's main window in place of the test's, shown active, with module 1's Settings
    // menu holding the commands.
    CQvMainFrm* ShowMainWindow(std::initializer_list<int> settings = {}) {
        // The item's text is the command's number, which is how ChooseSetting finds it again. A
        // command left out of the list has no item to choose.
        for (int id : settings) platform::app::AddCommand(&settingsMenu, id, QString::number(id));
        app.Module(1)->settingsMenu = &settingsMenu;
        return ShowMainFrame(app);
    }
    // Chooses 设置(&S) → the command's item.
    void ChooseSetting(int id) {
        // A failed ASSERT leaves only this helper; the calling test runs on and reports its own
        // failures as well.
        ASSERT_TRUE(
            ChooseMenuItem(app.GetQvMainFrm(), {QStringLiteral("设置(&S)"), QString::number(id)}));
    }

    TestFrame frame;
    QMenu settingsMenu;
    std::vector<QString> opened;
};

// Each row is one login with one document state, and commands named in neither list go unchecked.
// Rows are best read in pairs: "0006" enables the backup, and the same right with a document open
// does not. "0004" alone enables the relation check, yet so does the row holding "0003", "0005"
// and "0007", so more than one right opens that command.
TEST_F(AppCommandsTest, SystemCommandsFollowTheOperatorAndTheDocumentWindow) {
    const struct {
        const char* operatorNo;  // "101", or 102 with the rights
        QStringList rights;
        bool document;
        std::vector<int> enabled;
        std::vector<int> disabled;
    } cases[] = {
        {"101",
         {},
         false,
         {shell::ID_OPERATORS, shell::ID_NEW_YEAR_FILE, shell::ID_YEAR_FILE_INFO,
          shell::ID_CARRY_FORWARD, shell::ID_BUSINESS_MONTHS, shell::ID_REORGANIZE_DATA_FILE,
          shell::ID_REORGANIZE_LOG_FILE, shell::ID_VIEW_LOG, shell::ID_BACKUP, shell::ID_RESTORE,
          shell::ID_SQL_MAINTENANCE, shell::ID_IMPORT_STD_INTERFACE, shell::ID_EXPORT_STD_INTERFACE,
          shell::ID_PASSWORD, ui::ID_FILE_NEW, ui::ID_FILE_OPEN, ui::ID_CALCULATOR},
         {shell::ID_RELATION_CHECK, shell::ID_SPECIAL_PRINT}},
        {"101",
         {},
         true,
         {shell::ID_OPERATORS, shell::ID_RESTORE, shell::ID_IMPORT_STD_INTERFACE},
         {shell::ID_BACKUP, shell::ID_SQL_MAINTENANCE}},
        {"102",
         {},
         false,
         {shell::ID_PASSWORD, ui::ID_CALCULATOR},
         {shell::ID_OPERATORS, shell::ID_NEW_YEAR_FILE, shell::ID_REORGANIZE_DATA_FILE,
          shell::ID_REORGANIZE_LOG_FILE, shell::ID_BACKUP, shell::ID_RESTORE,
          shell::ID_RELATION_CHECK, shell::ID_SPECIAL_PRINT, shell::ID_SQL_MAINTENANCE,
          shell::ID_IMPORT_STD_INTERFACE, shell::ID_EXPORT_STD_INTERFACE}},
        {"102",
         {"0006"},
         false,
         {shell::ID_BACKUP},
         {shell::ID_SQL_MAINTENANCE, shell::ID_OPERATORS}},
        {"102", {"0006"}, true, {}, {shell::ID_BACKUP}},
        {"102", {"0004"}, false, {shell::ID_RELATION_CHECK}, {shell::ID_SPECIAL_PRINT}},
        {"102",
         {"0003", "0005", "0007"},
         false,
         {shell::ID_RELATION_CHECK, shell::ID_SPECIAL_PRINT, shell::ID_SQL_MAINTENANCE},
         {shell::ID_BACKUP}},
        {"102", {"0007"}, true, {}, {shell::ID_SQL_MAINTENANCE}},
    };
    for (const auto& c : cases) {
        // Operator 101 keeps the rights the fixture gave it: the row's rights are not written for
        // that operator, and both such rows leave them empty.
        if (QString::fromLatin1(c.operatorNo) == u"101")
            Login(YearPath(2007), QStringLiteral("101"));
        else
            LoginWithRights(c.rights);
        // Set anew in every row, so an open document does not carry over into the next one.
        frame.documentOpen = c.document;
        // Names the row in a failure message, for example "102 0006 with a document".
        const std::string label = std::string(c.operatorNo) + " " +
                                  c.rights.join(',').toStdString() +
                                  (c.document ? " with a document" : "");
        for (int id : c.enabled) EXPECT_TRUE(Enabled(id)) << id << " " << label;
        for (int id : c.disabled) EXPECT_FALSE(Enabled(id)) << id << " " << label;
    }
}

// Takes the same commands through their conditions one at a time: the rights without the modules'
// dialogs, then with them, then with a document open, and at last with other operators' rights.
TEST_F(AppCommandsTest, SettingsCommandsWaitForTheirModulesAndFollowTheRights) {
    LoginWithRights({"0112", "0002", "0120", "0121", "0123", "0119", "0132", "0126", "0127", "0128",
                     "0131", "0212"});
    const std::vector<int> settings = {shell::ID_ACCOUNTS,
                                       shell::ID_OPENING_BALANCES,
                                       shell::ID_CURRENCIES,
                                       shell::ID_VOUCHER_CATEGORIES,
                                       shell::ID_ENTRY_TYPES,
                                       shell::ID_ENTRY_TEMPLATES,
                                       shell::ID_VARIABLES,
                                       shell::ID_GENERATOR_SOURCE,
                                       shell::ID_GENERATOR_RELATION,
                                       shell::ID_CHOOSE_GENERATOR,
                                       shell::ID_MONTH_CLOSE,
                                       shell::ID_DEPRECIATION,
                                       shell::ID_SINGLE_ENTRY_ACCOUNTS,
                                       shell::ID_SINGLE_ENTRY_OPENING_BALANCES};
    // The rights are already granted here, so a disabled state can only come from the dialogs and
    // services not being installed.
    for (int id : settings) EXPECT_FALSE(Enabled(id)) << id << " without its module";

    InstallModuleDialogs();
    // The variables command depends on this service and not on the dialog table, so it has to be
    // installed separately. The value false plays no part, as only command states are read.
    SetVariableServices(std::make_unique<EditedVariables>(false));
    for (int id : settings) EXPECT_TRUE(Enabled(id)) << id;
    // With a document window open only the voucher generator's set-ups wait.
    frame.documentOpen = true;
    for (int id : settings) {
        const bool waits = id == shell::ID_GENERATOR_SOURCE || id == shell::ID_GENERATOR_RELATION ||
                           id == shell::ID_CHOOSE_GENERATOR;
        // Comparing with !waits checks both directions: the three generator commands must be
        // disabled and the other eleven must stay enabled.
        EXPECT_EQ(Enabled(id), !waits) << id << " with a document";
    }
    // The frame outlives the logins, so the flag must be put back before the next operator is
    // checked without a document.
    frame.documentOpen = false;

    // The administrator holds no Settings right but the chart's, also with a document open.
    Login(YearPath(2007), QStringLiteral("101"));
    EXPECT_TRUE(Enabled(shell::ID_ACCOUNTS));
    EXPECT_FALSE(Enabled(shell::ID_OPENING_BALANCES));
    frame.documentOpen = true;
    EXPECT_TRUE(Enabled(shell::ID_ACCOUNTS));
    frame.documentOpen = false;

    // Without "0112" the opening balances are closed, the chart stays open.
    LoginWithRights({"0002"});
    EXPECT_FALSE(Enabled(shell::ID_OPENING_BALANCES));
    EXPECT_TRUE(Enabled(shell::ID_ACCOUNTS));
    EXPECT_TRUE(Enabled(shell::ID_CURRENCIES));
    // ID_SINGLE_ENTRY_ACCOUNTS appears neither here nor among the open commands above, so its
    // state under "0002" alone is left unchecked.
    for (int id : {shell::ID_VOUCHER_CATEGORIES, shell::ID_ENTRY_TYPES, shell::ID_ENTRY_TEMPLATES,
                   shell::ID_VARIABLES, shell::ID_GENERATOR_SOURCE, shell::ID_GENERATOR_RELATION,
                   shell::ID_CHOOSE_GENERATOR, shell::ID_MONTH_CLOSE, shell::ID_DEPRECIATION,
                   shell::ID_SINGLE_ENTRY_OPENING_BALANCES})
        EXPECT_FALSE(Enabled(id)) << id;
}

TEST_F(AppCommandsTest, SettingsCommandsOpenTheirDialogsWithTheirArguments) {
    // Fixes the program's clock, so that nothing the handlers take from the date changes with the
    // day the test is run.
    platform::io::SetNowForTests(QDateTime(QDate(2008, 1, 3), QTime(9, 0)));
    LoginWithRights({"0112", "0212", "0121", "0131", "0002"});
    // Has to come before the choices: without the dialogs these commands are disabled.
    InstallModuleDialogs();
    // One list serves for building the menu and for choosing from it, and its order is the order
    // of the texts expected in `opened`. A command added here needs its text at the same place
    // below.
    const std::initializer_list<int> settings = {shell::ID_ACCOUNTS,
                                                 shell::ID_OPENING_BALANCES,
                                                 shell::ID_SINGLE_ENTRY_ACCOUNTS,
                                                 shell::ID_SINGLE_ENTRY_OPENING_BALANCES,
                                                 shell::ID_ENTRY_TEMPLATES,
                                                 shell::ID_DEPRECIATION,
                                                 shell::ID_CURRENCIES};
    ShowMainWindow(settings);
    for (int id : settings) ChooseSetting(id);
    // The first digit is the kind, 1 for the ordinary accounts and 0 for the single-entry ones;
    // the second is 1 for opening balances. ID_SINGLE_ENTRY_OPENING_BALANCES therefore gives
    // "accounts 0 1".
    EXPECT_EQ(opened,
              (std::vector<QString>{"accounts 1 0", "accounts 1 1", "accounts 0 0", "accounts 0 1",
                                    "templates 0", "depreciation 01", "currencies"}));
}

TEST_F(AppCommandsTest, EntryTemplateVariablesAreLoggedOnlyWhenChanged) {
    LoginWithRights({"0123"});
    ShowMainWindow({shell::ID_VARIABLES});
    SetVariableServices(std::make_unique<EditedVariables>(false));
    ChooseSetting(shell::ID_VARIABLES);
    // The handler asks for module 1 and number 0. This also proves that the editor was reached,
    // without which the empty log below would mean nothing.
    EXPECT_EQ(EditedVariables::edited, std::make_pair(1, 0));
    EXPECT_TRUE(LogRows().empty());

    // A second service that reports a change replaces the first, with the menu and the login left
    // as they were.
    SetVariableServices(std::make_unique<EditedVariables>(true));
    ChooseSetting(shell::ID_VARIABLES);
    // Exactly one row for two runs: the unchanged edit added none and the changed one added number
    // 107.
    EXPECT_EQ(LogRows(), (std::vector<std::pair<int, QString>>{{107, "修改分录模板变量表"}}));
}

TEST_F(AppCommandsTest, SystemCommandsOpenTheirWindows) {
    LoginWithRights({"0003", "0007"});
    CQvMainFrm* main = ShowMainWindow();
    // The second argument is a null pointer that is never read; its type alone tells the lambda
    // which window class to expect.
    const auto opens = [main](int id, auto* kind) {
        using Window = std::remove_pointer_t<decltype(kind)>;
        // PressCommand does not return while the dialog is up, so the check and the closing are
        // done in the second function, which receives the open dialog.
        WithModalDialog([&] { PressCommand(main, id); },
                        [&](QWidget* modal) {
                            // EXPECT and not ASSERT, because the dialog must still be rejected
                            // after a mismatch; left open, it would keep PressCommand waiting.
                            EXPECT_NE(qobject_cast<Window*>(modal), nullptr) << id;
                            static_cast<QDialog*>(modal)->reject();
                        });
    };
    opens(shell::ID_RELATION_CHECK, static_cast<CRelationCheckDlg*>(nullptr));
    opens(shell::ID_SQL_MAINTENANCE, static_cast<CSqlMaintenanceDlg*>(nullptr));
    // Operator 102 has neither of the interface commands without further rights, while 101 has
    // both.
    Login(YearPath(2007), QStringLiteral("101"));
    // Export and import both begin by asking for a folder, and rejecting that dialog ends the
    // command before any file is chosen.
    opens(shell::ID_EXPORT_STD_INTERFACE, static_cast<CFolderBrowseDlg*>(nullptr));
    opens(shell::ID_IMPORT_STD_INTERFACE, static_cast<CFolderBrowseDlg*>(nullptr));
}

TEST_F(AppCommandsTest, ASuccessfulRestoreIsFollowedByTheReLogin) {
    CQvMainFrm* main = ShowMainWindow();
    QWidget* second = nullptr;
    // The functions are used in order, one for each dialog that appears, and the count of those
    // used comes back.
    const int used =
        WithModalDialogs([&] { PressCommand(main, shell::ID_RESTORE); },
                         {[](QWidget* restore) {
                              EXPECT_NE(qobject_cast<CBackupRestoreDlg*>(restore), nullptr);
                              // Ends the dialog with IDOK at once, so the command is told of a
                              // success although the test carries out no restore.
                              static_cast<QDialog*>(restore)->done(platform::app::IDOK);
                          },
                          [&](QWidget* login) {
                              // Kept just to be compared with null below; the dialog may be gone
                              // by then, so the pointer must not be followed.
                              second = login;
                              EXPECT_EQ(qobject_cast<CBackupRestoreDlg*>(login), nullptr);
                              static_cast<QDialog*>(login)->reject();
                          }});
    // Guards the checks inside the functions: had the second dialog never appeared, its
    // expectations would simply not have run.
    EXPECT_EQ(used, 2);
    EXPECT_NE(second, nullptr);
    // The cancelled re-login reopened the current file.
    EXPECT_NE(app.GetDataFileDatabase(), nullptr);
}

}  // namespace
