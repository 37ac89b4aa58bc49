// A screenshot tour of the administration: the main window after the login and every dialog of
// the 系统 and 文件 menus, each with the content a user would see in a small account set, written
// to the build folder's "screenshots" so that a person can look at them. Each picture must have
// the window's size, must not be blank and must show the texts the window holds for the user.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QHash>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTest>

#include "shell/app/SystemCommands.h"
#include "shell/backup/BackupRestoreDlg.h"
#include "shell/backup/QvMDBBak.h"
#include "shell/login/LoginDlg.h"
#include "shell/mainframe/QvMainFrm.h"
#include "shell/months/BusinessMonthDlg.h"
#include "shell/operators/OperatorEditDlg.h"
#include "shell/operators/OperatorRightsDlg.h"
#include "shell/operators/PasswordDlg.h"
#include "shell/relations/RelationCheckDlg.h"
#include "shell/relations/RelationTopicDlg.h"
#include "shell/relations/RelationTopics.h"
#include "shell/sql/SqlMaintenanceDlg.h"
#include "shell/yearfiles/CarryForwardDlg.h"
#include "shell/yearfiles/NewYearFileDlg.h"
#include "shell/yearfiles/YearFileInfoDlg.h"
#include "tests/shell/support/AdminFixture.h"
#include "tests/shell/support/ShownMainFrame.h"
#include "tests/support/CommandDriving.h"
#include "tests/support/DialogDriving.h"
#include "tests/support/Screenshots.h"

namespace {

using platform::app::IDCANCEL;
using platform::app::IDOK;

// Saves the window's picture and checks it: the window's size, more than a plain surface (several
// colours, none covering nearly all of it), and the texts shown.
void Shoot(QWidget* window, const QString& name, const QStringList& shown) {
    // Layout and painting still queued by the caller's last action are done first, so the picture
    // shows their result.
    QApplication::processEvents();
    // The checks below read the saved file back rather than the widget, so a picture that was not
    // written or cannot be decoded fails too. A failed ASSERT returns from Shoot alone; the
    // calling test goes on.
    const QString path = SaveScreenshot(window, name);
    ASSERT_FALSE(path.isEmpty()) << name.toStdString();
    const QImage image(path);
    ASSERT_FALSE(image.isNull()) << path.toStdString();
    // The image counts pixels and the widget device-independent units, so the two agree when one
    // unit is one pixel.
    EXPECT_EQ(image.size(), window->size()) << name.toStdString();
    QHash<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) ++counts[image.pixel(x, y)];
    int largest = 0;
    for (int count : counts) largest = std::max(largest, count);
    // At least 17 different colours are needed, which a plain surface with a line or two of
    // unsmoothed text does not reach.
    EXPECT_GT(counts.size(), 16) << name.toStdString();
    // Multiplying before dividing keeps the integer limit exact: the 1024 by 720 main window has
    // 737280 pixels, so its commonest colour must cover fewer than 700416. The product fits an int
    // up to about 22.6 million pixels.
    EXPECT_LT(largest, image.width() * image.height() * 95 / 100) << name.toStdString();
    ExpectShown(window, image, name, shown);
}

// Gives each test an account set with a unit, operators and rights, already logged in. The Chinese
// texts written here are the ones many of the tests look for in their pictures, so a change here
// must be made there as well.
class AdminScreenshots : public AdminFixture {
protected:
    // The tables and table groups the three modules bring, as far as a new year takes them over.
    void ConfigureModules() override {
        // The references change the app's own module objects, numbered from 1, so what is set here
        // stays with the app.
        TestDataType& ledger = *app.Module(1);
        ledger.createStatements = {QStringLiteral("CREATE TABLE Wbt(CODE CHAR(3),NA CHAR(20))"),
                                   QStringLiteral("CREATE TABLE Subt(KNO CHAR(25),NA CHAR(30))")};
        // The last text of each group is the name of a table that the statements above create; the
        // two lists must be kept in step.
        ledger.tableGroups = {{100, QStringLiteral("外币科目"), QStringLiteral("Wbt")},
                              {0, QStringLiteral("会计科目"), QStringLiteral("Subt")}};
        TestDataType& single = *app.Module(2);
        single.createStatements = {QStringLiteral("CREATE TABLE XM(KNO CHAR(25),NA CHAR(30))")};
        single.tableGroups = {{0, QStringLiteral("单式账科目"), QStringLiteral("XM")}};
        TestDataType& reports = *app.Module(3);
        reports.createStatements = {QStringLiteral("CREATE TABLE bbInfo(N LONG)")};
        reports.tableGroups = {{0, QStringLiteral("报表表样"), QStringLiteral("bbInfo")}};
    }
    // The base class goes first, because Db() is used straight after it. The login comes last, so
    // it meets the finished rows.
    void SetUp() override {
        AdminFixture::SetUp();
        // Without a Where clause this sets every row of SYSTAB. The unit name is looked for in the
        // login picture, and with 王主管 in the year file information.
        Db().Execute(
            QStringLiteral("Update SYSTAB Set NA='测试科技有限公司',KJ='王主管',"
                           "AN='91110108',T1='王法人'"));
        // An Update that matches no row is no error, so this relies on the fixture having operator
        // 102; otherwise 张会计 would be missing from the rights picture.
        Db().Execute(QStringLiteral("Update OPR Set NA='张会计' Where OPNO='102'"));
        // A third operator beside the fixture's 101 and 102, with an empty PSD; the two PWR rows
        // that follow give it one right each.
        Db().Execute(QStringLiteral("Insert Into OPR(OPNO,NA,PSD) Values('103','李出纳','')"));
        Db().Execute(QStringLiteral("Insert Into PWR(OPNO,PWR) Values('103','0006')"));
        Db().Execute(QStringLiteral("Insert Into PWR(OPNO,PWR) Values('103','0003')"));
        Login(YearPath(2007), QStringLiteral("101"));
    }

    // The events handled after activation let the window settle before a test types into it or
    // clicks its buttons.
    void Show(QWidget* window) {
        ShowActive(window);
        QApplication::processEvents();
    }
};

TEST_F(AdminScreenshots, MainWindowAfterTheLogin) {
    ASSERT_TRUE(app.CreateMainFrame());
    CQvMainFrm* frame = app.GetQvMainFrm();
    // A fixed size keeps the picture the same whatever size the frame would open with.
    frame->resize(1024, 720);
    Show(frame);
    // The program's start selects the first module once the data file is open, before a person
    // can click a tab (CSystemApp::InitInstance); the window is shot as the start leaves it.
    frame->SelectModule(0);
    // The operator's number in the expected text is the one SetUp logged in with.
    Shoot(frame, QStringLiteral("admin-main-window"),
          {QStringLiteral("文件(F)"), QStringLiteral("操作：101,")});
    // The frame comes from the app and is no local object like the dialogs of the other tests, so
    // it is closed by hand.
    frame->close();
}

TEST_F(AdminScreenshots, LoginWithALongUnitName) {
    // This file did not exist when SetUp wrote its rows, so the long unit name is expected from
    // the 2007 file that the dialog is given.
    MakeYearFile(app, YearPath(2006), 2006);
    CLoginDlg dialog(QStringLiteral("101"), YearPath(2007), app.Folder() + u'/');
    Show(&dialog);
    Shoot(&dialog, QStringLiteral("admin-login"), {QStringLiteral("测试科技有限公司")});
}

TEST_F(AdminScreenshots, OperatorsAndRights) {
    COperatorRightsDlg dialog(Db());
    Show(&dialog);
    Shoot(&dialog, QStringLiteral("admin-operators-rights"),
          {QStringLiteral("张会计"), QStringLiteral("李出纳")});

    // Operator 104 is in no row of OPR, so the name in this picture comes from the constructor's
    // argument.
    COperatorEditDlg edit(Db(), QStringLiteral("104"), QStringLiteral("赵出纳"), true);
    Show(&edit);
    Shoot(&edit, QStringLiteral("admin-operator-edit"), {QStringLiteral("赵出纳")});
}

TEST_F(AdminScreenshots, Password) {
    CPasswordDlg dialog(Db(), QStringLiteral("101"));
    Show(&dialog);
    TypeInto(&dialog, 1005, QStringLiteral("abc"));
    // The prompt is the text looked for; the typed password is left out of the expected texts.
    Shoot(&dialog, QStringLiteral("admin-password"), {QStringLiteral("输入老口令：")});
}

TEST_F(AdminScreenshots, BusinessMonths) {
    CBusinessMonthDlg dialog(Db(), 2007);
    Show(&dialog);
    Shoot(&dialog, QStringLiteral("admin-business-months"), {QStringLiteral("2007")});
}

TEST_F(AdminScreenshots, YearFiles) {
    MakeYearFile(app, YearPath(2006), 2006);
    CNewYearFileDlg dialog;
    Show(&dialog);
    // The year is typed but the dialog is not confirmed, so the picture shows it filled in and no
    // 2008 file is asked for.
    TypeInto(&dialog, CNewYearFileDlg::kYear, QStringLiteral("2008"));
    Shoot(&dialog, QStringLiteral("admin-new-year-file"), {QStringLiteral("2008")});

    CYearFileInfoDlg info(app.GetSession(), Db());
    Show(&info);
    Shoot(&info, QStringLiteral("admin-year-file-info"),
          {QStringLiteral("测试科技有限公司"), QStringLiteral("王主管")});
}

TEST_F(AdminScreenshots, CarryForward) {
    MakeYearFile(app, YearPath(2006), 2006);
    CCarryForwardDlg dialog(app.GetSession());
    Show(&dialog);
    Shoot(&dialog, QStringLiteral("admin-carry-forward"), {QStringLiteral("2007")});
}

TEST_F(AdminScreenshots, BackupAndRestore) {
    CBackupRestoreDlg backup(CBackupRestoreDlg::kBackup);
    Show(&backup);
    ClickButton(&backup, IDOK);  // unloaded: the tip names the medium
    // The step is checked before the picture is taken, so a click that led elsewhere is reported
    // as such and not as a wrong picture.
    ASSERT_EQ(backup.GetStep(), CBackupRestoreDlg::kUnloaded);
    Shoot(&backup, QStringLiteral("admin-backup"), {QStringLiteral("备份")});

    const QString folder = app.Folder() + QStringLiteral("/备份盘");
    QDir().mkpath(folder);
    // A real backup of the open file gives the restore dialog something to list. Its name begins
    // with the unit name from SetUp and is looked for again, whole, in the picture.
    ASSERT_TRUE(CQvMDBBak(app.GetDataFileDatabase())
                    .SaveToFile(folder + QStringLiteral("/测试科技有限公司20070315_2007_kvd.bak")));
    CBackupRestoreDlg restore(CBackupRestoreDlg::kRestore);
    Show(&restore);
    // The first function opens the browser and waits inside the click until it closes, so the
    // second has to fill it in and end it with OK.
    WithModalDialog([&] { ClickButton(&restore, CBackupRestoreDlg::kBrowseButton); },
                    [&](QWidget* browser) {
                        qobject_cast<QLineEdit*>(Control(browser, 1013))->setText(folder);
                        ClickButton(browser, IDOK);
                    });
    // The folder was made for this test and holds one backup, so exactly one entry must be listed
    // before the picture is worth taking.
    ASSERT_EQ(qobject_cast<QComboBox*>(Control(&restore, CBackupRestoreDlg::kBackupList))->count(),
              1);
    Shoot(&restore, QStringLiteral("admin-restore"),
          {QStringLiteral("测试科技有限公司20070315_2007_kvd.bak")});
}

TEST_F(AdminScreenshots, RelationCheckAndTopic) {
    InsertRelationTopic(Db(), 1, QStringLiteral("资产等于负债加所有者权益"), QStringLiteral("0"));
    InsertRelationTopic(Db(), 2, QStringLiteral("现金日记账与总账相符"), QStringLiteral("1-1"));
    InsertRelationTopic(Db(), 3, QStringLiteral("银行存款余额不为负"), QStringLiteral("-5"));
    CRelationCheckDlg dialog;
    Show(&dialog);
    // The dialog stays open after OK, so the picture shows it after the check has run.
    ClickButton(&dialog, IDOK);
    Shoot(&dialog, QStringLiteral("admin-relation-check"),
          {QStringLiteral("资产等于负债加所有者权益"), QStringLiteral("银行存款余额不为负")});

    // The number picks the second topic inserted above, whose text the picture must then show.
    CRelationTopicDlg topic(false, 2);
    Show(&topic);
    Shoot(&topic, QStringLiteral("admin-relation-topic"), {QStringLiteral("现金日记账与总账相符")});
}

TEST_F(AdminScreenshots, SqlWindow) {
    CSqlMaintenanceDlg dialog(app.GetDataFileDatabase());
    Show(&dialog);
    qobject_cast<QPlainTextEdit*>(Control(&dialog, CSqlMaintenanceDlg::kSqlEdit))
        ->setPlainText(QStringLiteral("Select OPNO,NA From OPR Order By OPNO"));
    ClickButton(&dialog, IDOK);
    // 李出纳 does not occur in the statement, so finding it in the picture shows that the Select ran
    // and its rows are displayed.
    Shoot(&dialog, QStringLiteral("admin-sql-window"),
          {QStringLiteral("Select OPNO,NA From OPR"), QStringLiteral("李出纳")});
}

TEST_F(AdminScreenshots, StandardInterfaceFolder) {
    CQvMainFrm* main = ShowMainFrame(app);
    // The picture has to be taken inside the second function, since the browser exists only while
    // the command waits for it.
    WithModalDialog([&] { PressCommand(main, shell::ID_EXPORT_STD_INTERFACE); },
                    [&](QWidget* browser) {
                        qobject_cast<QLineEdit*>(Control(browser, 1013))
                            ->setText(app.Folder() + QStringLiteral("/标准接口"));
                        Shoot(browser, QStringLiteral("admin-standard-interface"),
                              {QStringLiteral("标准接口")});
                        // Cancel ends the command without exporting, so the folder typed above
                        // need not exist. A failed check inside Shoot returns only from Shoot, so
                        // this click is still reached and the command cannot be left waiting.
                        ClickButton(browser, IDCANCEL);
                    });
}

}  // namespace
