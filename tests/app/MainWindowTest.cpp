// The product as a new user meets it: start-up with the three modules, the login dialog, a new
// account set made from it, the main window after the login, and the next start that finds the
// module bar where the user left it. Screenshots of the login dialog and the main window go into
// the build folder.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>

#include "forms/templatelist/QvTemplateList.h"
#include "forms/templates/FormDataType.h"
#include "ledger/ZwDataType.h"
#include "platform/app/Message.h"
#include "platform/app/ScriptedMessages.h"
#include "platform/io/Clock.h"
#include "platform/io/Paths.h"
#include "report/BbDataType.h"
#include "shell/app/AccountsApp.h"
#include "shell/login/LoginDlg.h"
#include "shell/login/YearFileList.h"
#include "shell/mainframe/QvMainFrm.h"
#include "shell/mainframe/QvTemplateBox.h"
#include "shell/yearfiles/NewYearFileDlg.h"
#include "single/XmDataType.h"
#include "tests/app/scenario/Scenario.h"
#include "tests/support/DialogDriving.h"
#include "tests/support/ListDriving.h"
#include "tests/support/Screenshots.h"
#include "tests/support/Waiting.h"

using namespace platform::app;

namespace {

// The product with its parameter database in a folder of the test.
class ProductApp : public CAccountsApp {
public:
    explicit ProductApp(const QString& folder)
        : CAccountsApp({[] { return std::make_unique<CZwDataType>(); },
                        [] { return std::make_unique<CXmDataType>(); },
                        [] { return std::make_unique<CBbDataType>(); }}),
          m_folder(folder) {}

protected:
    QString GetParamDatabasePath() const override { return m_folder + QStringLiteral("/kavo.PST"); }

private:
    QString m_folder;
};

class MainWindow : public ::testing::Test {
protected:
    void SetUp() override {
        platform::io::SetNowForTests(QDateTime(QDate(2007, 3, 15), QTime(9, 30, 0)));
    }
    void TearDown() override { platform::io::SetNowForTests(QDateTime()); }

    static QString SetFolder() { return platform::io::DataRoot() + QStringLiteral("/示例公司"); }

    // The login dialog of a first start: a new account set for 2007 through "&N.新建", then the
    // administrator logs in.
    static void CreateAndLogIn(QWidget* modal) {
        auto* login = qobject_cast<CLoginDlg*>(modal);
        ASSERT_NE(login, nullptr);
        WithModalDialog([&] { ClickButton(login, CLoginDlg::kNewButton); },
                        [](QWidget* newYear) {
                            Retype(newYear, CNewYearFileDlg::kFolder, SetFolder());
                            TypeInto(newYear, CNewYearFileDlg::kYear, QStringLiteral("2007"));
                            ClickButton(newYear, IDOK);
                            ClickButton(newYear, IDCANCEL);
                        });
        EXPECT_EQ(qobject_cast<QComboBox*>(Control(login, CLoginDlg::kOperatorBox))->currentText(),
                  QStringLiteral("101 管理员"));
        ExpectScreenshot(login, QStringLiteral("login-dialog"));
        ClickButton(login, IDOK);
    }

    QTemporaryDir folder;
};

}  // namespace

TEST_F(MainWindow, ANewUserCreatesAnAccountSetLogsInAndFindsTheWindowAsHeLeftIt) {
    {
        ProductApp app(folder.path());
        ScriptedMessages messages;
        messages.Answer(IDYES).Answer(IDOK);  // create the year file; it was created
        bool started = false;
        WithModalDialog([&] { started = app.InitInstance({}); }, CreateAndLogIn);
        ASSERT_TRUE(started);
        EXPECT_EQ(messages.Texts().size(), 2) << messages.Texts().join(u'\n').toStdString();

        CQvMainFrm* frame = app.GetQvMainFrm();
        const QString path = SetFolder() + QStringLiteral("/2007.kvd");
        EXPECT_EQ(frame->windowTitle(),
                  QStringLiteral("Qelmar财务软件(A4.2标准)：××单位(%1)").arg(path));
        EXPECT_EQ(frame->GetOperatorPane()->text(), QStringLiteral("操作：101,管理员"));
        QTabBar* tabs = frame->GetModuleBar()->GetTabBar();
        ASSERT_EQ(tabs->count(), 3);
        EXPECT_EQ(tabs->tabText(0), QStringLiteral("复式账"));
        EXPECT_EQ(tabs->tabText(1), QStringLiteral("单式账"));
        EXPECT_EQ(tabs->tabText(2), QStringLiteral("报表"));
        EXPECT_EQ(tabs->currentIndex(), 0);
        QStringList menus;
        for (QAction* action : frame->menuBar()->actions()) menus << action->text();
        EXPECT_EQ(menus, (QStringList{"文件(&F)", "设置(&S)", "系统(&X)", "查看(&V)", "帮助(&H)"}));
        frame->resize(1024, 720);
        QTRY_COMPARE(frame->size(), QSize(1024, 720));
        ExpectScreenshot(frame, QStringLiteral("main-window"));

        // The user moves the module bar to the top and works in the reports.
        frame->PlaceModuleBar(QSize(400, 160), CQvBar::kDockTop);
        frame->SelectModule(2);
        ASSERT_TRUE(frame->close());
        EXPECT_EQ(app.ExitInstance(), 0);
    }
    ProductApp app(folder.path());
    bool started = false;
    WithModalDialog([&] { started = app.InitInstance({}); },
                    [](QWidget* modal) {
                        auto* login = qobject_cast<CLoginDlg*>(modal);
                        ASSERT_NE(login, nullptr);
                        auto* files =
                            qobject_cast<CYearFileList*>(Control(login, CLoginDlg::kFileList));
                        EXPECT_EQ(files->GetItemCount(), 1);
                        ClickButton(login, IDOK);
                    });
    ASSERT_TRUE(started);
    CQvMainFrm* frame = app.GetQvMainFrm();
    frame->resize(1024, 720);
    EXPECT_EQ(frame->GetModuleBar()->GetTabBar()->currentIndex(), 2);
    EXPECT_EQ(frame->GetModuleBar()->GetDockSide(), CQvBar::kDockTop);
    frame->close();
    app.ExitInstance();
}

// Alt+O is the login dialog's "&O.打开". Pressed while the dialog is over the main window (the
// re-login, Alt+1), the key logs in and nothing more: the main window behind it, whose module
// list has the focus there, neither gets the key press nor the release that follows once the
// dialog is gone.
TEST(LoginOverTheMainWindow, AltOLogsInAndOpensNothingBehindTheDialog) {
    Scenario scenario;
    ASSERT_TRUE(scenario.Start());
    CQvMainFrm* main = scenario.Frame();
    ShowActive(main);
    main->SelectModule(0);
    auto* ledger = dynamic_cast<CFormDataType*>(scenario.App().FindDataType(1));
    ASSERT_NE(ledger, nullptr);
    auto* list = dynamic_cast<CQvTemplateList*>(ledger->GetTemplateList());
    ASSERT_NE(list, nullptr);
    ClickRow(*list, 0);
    bool loggedIn = false;
    WithModalDialog([&] { QTest::keyClick(main, Qt::Key_1, Qt::AltModifier); },
                    [&](QWidget* modal) {
                        ASSERT_NE(qobject_cast<CLoginDlg*>(modal), nullptr);
                        ShowActive(modal);
                        QWidget* focus = QApplication::focusWidget();
                        ASSERT_NE(focus, nullptr);
                        QTest::keyPress(focus, Qt::Key_O, Qt::AltModifier);
                        QTRY_VERIFY(!modal->isVisible());
                        loggedIn = true;
                        // The key comes up where the focus went.
                        if (QWidget* now = QApplication::focusWidget())
                            QTest::keyRelease(now, Qt::Key_O, Qt::AltModifier);
                    });
    EXPECT_TRUE(loggedIn);
    QTest::qWait(50);
    EXPECT_TRUE(main->GetChildFrames().empty());
    EXPECT_EQ(scenario.App().GetSession().GetOperatorNo(), QStringLiteral("101"));
}
