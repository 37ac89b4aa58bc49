// The application's File, System and Settings menu commands: who may use them, and what their
// handlers open and pass on.

#include <QDialog>

#include "platform/app/CommandTarget.h"
#include "shell/app/MainFrameLink.h"
#include "shell/app/SettingsDialogs.h"
#include "shell/backup/BackupRestoreDlg.h"
#include "shell/relations/RelationCheckDlg.h"
#include "shell/relations/VariableServices.h"
#include "shell/sql/SqlMaintenanceDlg.h"
#include "tests/shell/support/AdminFixture.h"
#include "tests/support/DialogDriving.h"
#include "ui/dialogs/CFolderBrowseDlg.h"

namespace {

// A main window whose document window the test opens and closes.
class TestFrame : public CMainFrameLink {
public:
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
    explicit EditedVariables(bool changes) : m_changes(changes) {}
    void SaveDefaultVariables(platform::db::Database&, int, int) override {}
    bool EditVariables(platform::db::Database&, int module, int number) override {
        edited = {module, number};
        return m_changes;
    }
    static inline std::pair<int, int> edited{-1, -1};

private:
    bool m_changes;
};

class AppCommandsTest : public AdminFixture {
protected:
    void SetUp() override {
        AdminFixture::SetUp();
        app.SetMainFrame(&frame);
    }
    void TearDown() override {
        app.SetMainFrame(nullptr);
        GetSettingsDialogs() = SettingsDialogs();
        SetVariableServices(nullptr);
        AdminFixture::TearDown();
    }

    // Logs operator 102 in with exactly these rights.
    void LoginWithRights(const QStringList& rights) {
        Db().Execute(QStringLiteral("Delete From PWR Where OPNO='102'"));
        for (const QString& right : rights)
            Db().Execute(QStringLiteral("Insert Into PWR(OPNO,PWR) Values('102','%1')").arg(right));
        Login(YearPath(2007), QStringLiteral("102"));
    }
    bool Enabled(int id) {
        platform::app::CommandState state(id);
        return app.OnUpdateCommand(state) && state.IsEnabled();
    }
    void InstallModuleDialogs() {
        SettingsDialogs& dialogs = GetSettingsDialogs();
        dialogs.accounts = [this](int kind, platform::db::Database&, bool openingBalances) {
            opened.push_back(QStringLiteral("accounts %1 %2").arg(kind).arg(openingBalances));
        };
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

    TestFrame frame;
    std::vector<QString> opened;
};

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
         {43104, 43107, 43108, 43109, 43110, 43113, 43114, 43115, 43117, 43118, 43130, 43131, 43132,
          43105, 57600, 57601, 43002},
         {43123, 43124}},
        {"101", {}, true, {43104, 43118, 43131}, {43117, 43130}},
        {"102",
         {},
         false,
         {43105, 43002},
         {43104, 43107, 43113, 43114, 43117, 43118, 43123, 43124, 43130, 43131, 43132}},
        {"102", {"0006"}, false, {43117}, {43130, 43104}},
        {"102", {"0006"}, true, {}, {43117}},
        {"102", {"0004"}, false, {43123}, {43124}},
        {"102", {"0003", "0005", "0007"}, false, {43123, 43124, 43130}, {43117}},
        {"102", {"0007"}, true, {}, {43130}},
    };
    for (const auto& c : cases) {
        if (QString::fromLatin1(c.operatorNo) == u"101")
            Login(YearPath(2007), QStringLiteral("101"));
        else
            LoginWithRights(c.rights);
        frame.documentOpen = c.document;
        const std::string label = std::string(c.operatorNo) + " " +
                                  c.rights.join(',').toStdString() +
                                  (c.document ? " with a document" : "");
        for (int id : c.enabled) EXPECT_TRUE(Enabled(id)) << id << " " << label;
        for (int id : c.disabled) EXPECT_FALSE(Enabled(id)) << id << " " << label;
    }
}

TEST_F(AppCommandsTest, SettingsCommandsWaitForTheirModulesAndFollowTheRights) {
    LoginWithRights({"0112", "0002", "0120", "0121", "0123", "0119", "0132", "0126", "0127", "0128",
                     "0131", "0212"});
    const std::vector<int> settings = {43502, 43503, 43501, 43504, 43715, 43505, 43119,
                                       43708, 43709, 40010, 43506, 43714, 43507, 43508};
    for (int id : settings) EXPECT_FALSE(Enabled(id)) << id << " without its module";

    InstallModuleDialogs();
    SetVariableServices(std::make_unique<EditedVariables>(false));
    for (int id : settings) EXPECT_TRUE(Enabled(id)) << id;
    frame.documentOpen = true;
    for (int id : settings) EXPECT_FALSE(Enabled(id)) << id << " with a document";
    frame.documentOpen = false;

    // The administrator holds no Settings right but the chart's, and no document may be open.
    Login(YearPath(2007), QStringLiteral("101"));
    EXPECT_TRUE(Enabled(43502));
    EXPECT_FALSE(Enabled(43503));
    frame.documentOpen = true;
    EXPECT_FALSE(Enabled(43502));
    frame.documentOpen = false;

    // Without "0112" the opening balances are closed, the chart stays open.
    LoginWithRights({"0002"});
    EXPECT_FALSE(Enabled(43503));
    EXPECT_TRUE(Enabled(43502));
    EXPECT_TRUE(Enabled(43501));
    for (int id : {43504, 43715, 43505, 43119, 43708, 43709, 40010, 43506, 43714, 43508})
        EXPECT_FALSE(Enabled(id)) << id;
}

TEST_F(AppCommandsTest, SettingsCommandsOpenTheirDialogsWithTheirArguments) {
    platform::io::SetNowForTests(QDateTime(QDate(2008, 1, 3), QTime(9, 0)));
    LoginWithRights({"0112", "0212", "0121", "0131", "0002"});
    InstallModuleDialogs();
    for (int id : {43502, 43503, 43507, 43508, 43505, 43714, 43501}) EXPECT_TRUE(app.OnCommand(id));
    EXPECT_EQ(opened,
              (std::vector<QString>{"accounts 1 0", "accounts 1 1", "accounts 0 0", "accounts 0 1",
                                    "templates 0", "depreciation 01", "currencies"}));
}

TEST_F(AppCommandsTest, EntryTemplateVariablesAreLoggedOnlyWhenChanged) {
    LoginWithRights({"0123"});
    SetVariableServices(std::make_unique<EditedVariables>(false));
    app.OnCommand(43119);
    EXPECT_EQ(EditedVariables::edited, std::make_pair(1, 0));
    EXPECT_TRUE(LogRows().empty());

    SetVariableServices(std::make_unique<EditedVariables>(true));
    app.OnCommand(43119);
    EXPECT_EQ(LogRows(), (std::vector<std::pair<int, QString>>{{107, "修改分录模板变量表"}}));
}

TEST_F(AppCommandsTest, SystemCommandsOpenTheirWindows) {
    LoginWithRights({"0003", "0007"});
    const auto opens = [this](int id, auto* kind) {
        using Window = std::remove_pointer_t<decltype(kind)>;
        WithModalDialog([&] { app.OnCommand(id); },
                        [&](QWidget* modal) {
                            EXPECT_NE(qobject_cast<Window*>(modal), nullptr) << id;
                            static_cast<QDialog*>(modal)->reject();
                        });
    };
    opens(43123, static_cast<CRelationCheckDlg*>(nullptr));
    opens(43130, static_cast<CSqlMaintenanceDlg*>(nullptr));
    Login(YearPath(2007), QStringLiteral("101"));
    opens(43132, static_cast<CFolderBrowseDlg*>(nullptr));
    opens(43131, static_cast<CFolderBrowseDlg*>(nullptr));
}

TEST_F(AppCommandsTest, ASuccessfulRestoreIsFollowedByTheReLogin) {
    QWidget* second = nullptr;
    const int used =
        WithModalDialogs([&] { app.OnCommand(43118); },
                         {[](QWidget* restore) {
                              EXPECT_NE(qobject_cast<CBackupRestoreDlg*>(restore), nullptr);
                              static_cast<QDialog*>(restore)->done(platform::app::IDOK);
                          },
                          [&](QWidget* login) {
                              second = login;
                              EXPECT_EQ(qobject_cast<CBackupRestoreDlg*>(login), nullptr);
                              static_cast<QDialog*>(login)->reject();
                          }});
    EXPECT_EQ(used, 2);
    EXPECT_NE(second, nullptr);
    // The cancelled re-login reopened the current file.
    EXPECT_NE(app.GetDataFileDatabase(), nullptr);
}

}  // namespace
