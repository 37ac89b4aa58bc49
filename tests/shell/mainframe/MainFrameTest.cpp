// The main frame: module bar with one tab and pane per module, the Settings menu of the selected
// module, the menus, the stored module-bar place, the title, tab renaming and the background
// picture.

#include <QCoreApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QTabBar>

#include "core/data/ParamRow.h"
#include "platform/app/ChildFrame.h"
#include "platform/app/CommandAction.h"
#include "platform/app/DocTemplate.h"
#include "platform/app/Document.h"
#include "platform/app/Message.h"
#include "platform/app/View.h"
#include "shell/app/ProgramSettings.h"
#include "shell/app/SystemCommands.h"
#include "shell/mainframe/MdiClient.h"
#include "shell/mainframe/ModuleBarState.h"
#include "shell/mainframe/OutBox.h"
#include "shell/mainframe/QvMainFrm.h"
#include "shell/mainframe/QvTemplateBox.h"
#include "shell/mainframe/RenameModuleDlg.h"
#include "tests/shell/login/LoginFixture.h"
#include "tests/support/DialogDriving.h"

using namespace platform::app;

namespace {

// A module with a pane and a Settings menu of its own.
class PaneModule : public TestDataType {
public:
    // The menu is a member, so its address stays the same for the module's whole life and the
    // tests can recognise it in the menu bar by pointer.
    explicit PaneModule(int moduleNo) : TestDataType(moduleNo), m_settings(QStringLiteral("设置")) {
        // The number keeps the commands of the modules apart: module 2 gets id 44002 and the text
        // 模块设置2.
        AddCommand(&m_settings, 44000 + moduleNo, QStringLiteral("模块设置%1").arg(moduleNo));
    }
    // The label is a child of the module bar, which deletes it with its other children; the module
    // just keeps the pointer.
    bool CreatePane(QWidget* moduleBar) override {
        m_pane = new QLabel(GetTabLabel() + QStringLiteral("的模板"), moduleBar);
        return true;
    }
    QMenu* GetSettingsMenu() override { return &m_settings; }
    // Counts the calls and stores nothing, so that a test can compare the count with the number of
    // times the frame was closed.
    void SaveListStyle() override { ++listStylesSaved; }

    int listStylesSaved = 0;

private:
    QMenu m_settings;
};

// The application receives factories and not finished modules. Each lambda copies moduleNo,
// because the loop variable no longer exists when the factory is called.
std::vector<DataTypeFactory> PaneModules() {
    std::vector<DataTypeFactory> factories;
    for (int moduleNo : {1, 2, 3})
        factories.push_back([moduleNo] { return std::make_unique<PaneModule>(moduleNo); });
    return factories;
}

// Every test starts with a shown frame, three PaneModules and module 1 selected. Actions go in
// through SelectModule, RouteCommand or the widgets themselves; results are read from the menu
// bar, the tabs, the parameter database and the recorded messages. Tab indexes count from 0 and
// module numbers from 1, so tab 2 belongs to module 3.
class MainFrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The order matters: the frame pointer is fetched after CreateMainFrame has made the
        // frame. If either step fails, the assertion ends SetUp and the test body is not run.
        ASSERT_TRUE(app.Start());
        ASSERT_TRUE(app.CreateMainFrame());
        frame = app.GetQvMainFrm();
        frame->resize(1000, 700);
        ShowActive(frame);
        // Gives every test the same starting tab, whichever one the start-up had selected.
        frame->SelectModule(0);
    }

    QStringList MenuTitles() const {
        QStringList titles;
        for (QAction* action : frame->menuBar()->actions()) titles << action->text();
        return titles;
    }
    PaneModule* Module(int moduleNo) const {
        // The cast holds because PaneModules supplies all the modules of this application.
        return static_cast<PaneModule*>(app.FindDataType(moduleNo));
    }
    // Reads the parameter database and not the frame, so a value counts once it has really been
    // stored.
    QString StoredValue(int csN) const {
        return CParamRow(app.GetParamDatabase()).GetValueText(kModuleBarGroup, csN);
    }

    // Members are destroyed in reverse order, so messages goes before the application. The frame
    // is a plain pointer that the fixture does not delete.
    ShellTestApp app{PaneModules()};
    CQvMainFrm* frame = nullptr;
    ScriptedMessages messages;
};

}  // namespace

TEST_F(MainFrameTest, TheModuleBarHasATabPerModuleAndShowsOnlyTheSelectedPane) {
    QTabBar* tabs = frame->GetModuleBar()->GetTabBar();
    EXPECT_EQ(tabs->objectName(), QStringLiteral("1300"));
    ASSERT_EQ(tabs->count(), 3);
    EXPECT_EQ(tabs->tabText(0), QStringLiteral("模块1"));
    EXPECT_EQ(tabs->tabText(2), QStringLiteral("模块3"));
    // The order jumps over a tab and then goes back, so a pane left visible by an earlier
    // selection would be noticed.
    for (int selected : {0, 2, 1}) {
        frame->SelectModule(selected);
        EXPECT_EQ(frame->SelectedModuleTab(), selected);
        EXPECT_EQ(GetCurrentDataType(), Module(selected + 1));
        for (int i = 0; i < 3; ++i) {
            QWidget* pane = Module(i + 1)->GetPane();
            EXPECT_EQ(pane->isVisible(), i == selected) << selected << i;
            // A hidden pane must be disabled as well, not merely out of sight.
            EXPECT_EQ(pane->isEnabled(), i == selected) << selected << i;
        }
    }
    // Clicking a tab selects its module.
    tabs->setCurrentIndex(2);
    EXPECT_EQ(GetCurrentDataType(), Module(3));
    EXPECT_TRUE(Module(3)->GetPane()->isVisible());
    // Selecting modules does not bring up the out box, which is hidden here.
    EXPECT_FALSE(frame->GetOutBox()->isVisible());
}

TEST_F(MainFrameTest, TheSettingsMenuIsTheSecondMenuOnlyWhileNoDocumentWindowIsOpen) {
    EXPECT_EQ(MenuTitles(),
              (QStringList{"文件(&F)", "设置(&S)", "系统(&X)", "查看(&V)", "帮助(&H)"}));
    // Compared by pointer: the module's own menu object hangs in the bar, not a copy with the same
    // title.
    EXPECT_EQ(frame->menuBar()->actions()[1]->menu(), Module(1)->GetSettingsMenu());
    frame->SelectModule(1);
    EXPECT_EQ(frame->menuBar()->actions()[1]->menu(), Module(2)->GetSettingsMenu());
    // Five titles as before: the menu of module 2 replaced that of module 1 and was not added
    // beside it.
    EXPECT_EQ(MenuTitles().size(), 5);

    DocTemplate forms(
        309, [] { return new Document; }, [] { return new View; });
    // An empty path opens a new document that belongs to no file.
    Document* document = forms.OpenDocumentFile(QString());
    ASSERT_NE(document, nullptr);
    EXPECT_TRUE(IsDocumentWindowOpen());
    EXPECT_EQ(MenuTitles(), (QStringList{"文件(&F)", "系统(&X)", "查看(&V)", "帮助(&H)"}));
    // Changing the module behind an open document window must not bring the Settings menu back, so
    // four titles remain.
    frame->SelectModule(0);
    EXPECT_EQ(MenuTitles().size(), 4);

    frame->GetActiveChildFrame()->close();
    // A deletion put off with deleteLater happens when its event is delivered. Delivering it here
    // makes sure the closed window is really gone before the open windows are asked about.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(IsDocumentWindowOpen());
    // The menu that returns is that of module 1, selected while the document was open, and not
    // that of module 2, which was shown before it.
    EXPECT_EQ(frame->menuBar()->actions()[1]->menu(), Module(1)->GetSettingsMenu());
}

TEST_F(MainFrameTest, TheViewMenuShowsAndHidesTheBarsWithTheirCheckMarks) {
    const struct {
        int id;
        QWidget* bar;
    } bars[] = {{shell::ID_MAIN_TOOLBAR, reinterpret_cast<QWidget*>(frame->GetToolBar())},
                {shell::ID_OUT_BOX, frame->GetOutBox()},
                {shell::ID_TEMPLATE_BOX, frame->GetModuleBar()}};
    for (const auto& b : bars) {
        // isHidden tells whether the bar itself was hidden, independent of its parents. The state
        // is taken before the command, so the loop works for bars that start shown and for bars
        // that start hidden.
        const bool shown = !b.bar->isHidden();
        EXPECT_EQ(frame->QueryCommandState(b.id).IsChecked(), shown) << b.id;
        EXPECT_TRUE(frame->RouteCommand(b.id));
        // Hidden now equals shown before, which means that the command switched the bar over
        // exactly once.
        EXPECT_EQ(b.bar->isHidden(), shown) << b.id;
        EXPECT_EQ(frame->QueryCommandState(b.id).IsChecked(), !shown) << b.id;
    }
    // The module bar was visible at the start, so its one switch in the loop has left it hidden.
    EXPECT_FALSE(IsTemplateBoxVisible());

    // The caller owns the new menu and has to delete it.
    std::unique_ptr<QMenu> context(frame->CreateContextMenu());
    QStringList items;
    for (QAction* action : context->actions()) items << action->text();
    EXPECT_EQ(items, (QStringList{"操作环境注册...\tAlt+1", "工具栏(&T)", "状态栏(&S)",
                                  "模板框(&G)\tAlt+2", "信息框(&I)\tAlt+3", "帮助(&H)\tF1",
                                  "计算器(D)...\tF12", "改变框架背景图案..."}));
    // The key stands in the text after the tab and is not set as a shortcut of the action. Qt
    // treats one key claimed by two actions of the same window as ambiguous and triggers neither.
    EXPECT_TRUE(context->actions().front()->shortcut().isEmpty());
}

TEST_F(MainFrameTest, ClosingStoresTheModuleBarsPlaceAndTabAndEveryModulesListStyle) {
    // The stored text is width, height and dock bar id, parted by blanks: a bar of 280 by 190
    // docked left gives "280 190 59420". Floating is stored as 59423 and top as 59419.
    const struct {
        int dockBarId;
        QSize size;
        int tab;
        const char* stored;
    } cases[] = {{CQvBar::kDockLeft, QSize(280, 190), 2, "280 190 59420"},
                 {CQvBar::kDockFloating, QSize(400, 300), 1, "400 300 59423"},
                 {CQvBar::kDockTop, QSize(320, 120), 0, "320 120 59419"}};
    int closes = 0;
    for (const auto& c : cases) {
        frame->PlaceModuleBar(c.size, c.dockBarId);
        frame->SelectModule(c.tab);
        ASSERT_TRUE(frame->close());
        ++closes;
        EXPECT_EQ(StoredValue(kModuleBarGeometryRow), QString::fromUtf8(c.stored));
        EXPECT_EQ(StoredValue(kModuleBarTabRow), QString::number(c.tab));
        // The same row is also read with its caption, which has to be stored along with the value.
        EXPECT_EQ(CParamRow(app.GetParamDatabase())
                      .GetValueByName(kModuleBarGroup, kModuleBarTabRow,
                                      QStringLiteral("初始模块标签索引")),
                  QString::number(c.tab));
        // One save for each close, so 3 after the third. Module 2 is selected in the second case
        // alone, which shows that modules in the background are saved too.
        EXPECT_EQ(Module(2)->listStylesSaved, closes);
        // Closing leaves the frame object in place, so it is shown again for the next case.
        ShowActive(frame);
    }
}

TEST(ModuleBarState, TheStoredPlaceFallsBackWhereThePartSays) {
    // A bare parameter database is enough here, because the functions take it as an argument and
    // need no running application.
    QTemporaryDir folder;
    const auto params = platform::db::Database::Create(folder.filePath(QStringLiteral("p.PST")));
    params->Execute(
        QStringLiteral("CREATE TABLE SYSCSTAB(CS LONG,CSN LONG,CSNA CHAR(200),CSVAL CHAR(200))"));
    // Without a stored row there is no placement at all, as distinct from one made of default
    // values.
    EXPECT_FALSE(ReadModuleBarPlacement(*params, QSize(1200, 900)));
    // The size is judged against the client area. A width of 300 is exactly a sixth of 1800 and
    // stays, but less than 1806 / 6 = 301, so the size becomes 250 by 150; the same happens when
    // the client area itself is just 300 wide. An unreadable height becomes 150, a missing dock id
    // 59420 and the unknown id 65535 becomes 0xE81F, which is 59423, floating.
    const struct {
        const char* value;
        QSize client;
        QSize size;
        int dockBarId;
    } cases[] = {
        {"300 200 59419", {1200, 900}, {300, 200}, 59419},
        {"300 200 59419", {300, 240}, {250, 150}, 59419},
        {"300 200 59419", {1800, 1200}, {300, 200}, 59419},  // exactly one sixth counts
        {"300 200 59419", {1806, 1200}, {250, 150}, 59419},
        {"300 abc", {1200, 900}, {300, 150}, 59420},
        {"300 200 65535", {1200, 900}, {300, 200}, 0xE81F},
    };
    for (const auto& c : cases) {
        // Emptied for each case, so that the row inserted next is the one that is read.
        params->Execute(QStringLiteral("Delete From SysCsTab"));
        // Group 1201 keeps the place of the bar in row -1 and the selected tab in row -2.
        params->Execute(QStringLiteral("Insert Into SysCsTab Values(1201,-1,'','%1')")
                            .arg(QString::fromUtf8(c.value)));
        const std::optional<ModuleBarPlacement> placement =
            ReadModuleBarPlacement(*params, c.client);
        ASSERT_TRUE(placement) << c.value;
        EXPECT_EQ(placement->size, c.size) << c.value << " " << c.client.width();
        EXPECT_EQ(placement->dockBarId, c.dockBarId) << c.value;
    }
    // Of three tabs the valid indexes are 0 to 2. An index outside them is stored as 0, so the
    // next start finds a tab that exists.
    for (int tab : {-1, 3, 7}) {
        WriteSelectedModuleTab(*params, tab, 3);
        EXPECT_EQ(CParamRow(params.get()).GetValueText(1201, -2), QStringLiteral("0")) << tab;
    }
}

TEST_F(MainFrameTest, TheTitleNamesTheUnitAndFileAndTheStatusBarTheOperator) {
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("Qelmar财务软件(A4.2标准)"));
    const QString path = app.Folder() + QStringLiteral("/D/Qelmar数据/账套/2007.kvd");
    // The folders have to exist before the year file can be created in them.
    QDir().mkpath(QFileInfo(path).path());
    MakeYearFile(app, path, 2007);
    // The temporary database is closed at the end of this statement, before the session opens the
    // same file.
    platform::db::Database::Open(path)->Execute(QStringLiteral("Update SYSTAB Set NA='某单位'"));
    ASSERT_TRUE(app.GetSession().Open(path, QStringLiteral("101"), true, QStringLiteral("kvd")));
    // The session is opened directly and not through a login command, so the frame is told to
    // build its title anew.
    frame->UpdateFrameTitle();
    EXPECT_EQ(frame->windowTitle(),
              QStringLiteral("Qelmar财务软件(A4.2标准)：某单位(%1)").arg(path));
    EXPECT_EQ(frame->GetOperatorPane()->text(), QStringLiteral("操作：101,管理员"));

    DocTemplate forms(
        309, [] { return new Document; }, [] { return new View; });
    forms.OpenDocumentFile(QString());
    // A maximized child has no title bar of its own, so its title joins the frame's in square
    // brackets.
    frame->GetActiveChildFrame()->showMaximized();
    EXPECT_EQ(frame->windowTitle(),
              QStringLiteral("Qelmar财务软件(A4.2标准)：某单位(%1) - [无标题1]").arg(path));
}

TEST_F(MainFrameTest, RenamingATabKeepsTheUsersLabel) {
    frame->SelectModule(1);
    // The command blocks while the modal dialog runs, so the second function works on the dialog
    // from inside that call.
    WithModalDialog([this] { frame->RouteCommand(shell::ID_RENAME_TAB); },
                    [](QWidget* modal) {
                        EXPECT_EQ(modal->windowTitle(), QStringLiteral("修改软件模块名称"));
                        auto* edit =
                            qobject_cast<QLineEdit*>(Control(modal, CRenameModuleDlg::kLabelEdit));
                        EXPECT_EQ(edit->text(), QStringLiteral("模块2"));
                        edit->setText(QStringLiteral("辅助账"));
                        ClickButton(modal, IDOK);
                    });
    EXPECT_EQ(frame->GetModuleBar()->GetTabBar()->tabText(1), QStringLiteral("辅助账"));
    EXPECT_EQ(Module(2)->GetTabLabel(), QStringLiteral("辅助账"));
    // The stored name is keyed by the module number 2, not by the tab index 1.
    EXPECT_EQ(ProgramSettingsKey().ReadString(QStringLiteral("tablabel_2")).value_or(QString()),
              QStringLiteral("辅助账"));
}

TEST_F(MainFrameTest, AChosenPictureBecomesTheBackgroundOfTheClientArea) {
    const QString target = CMdiClient::PictureTarget();
    ASSERT_FALSE(target.isEmpty());
    // The target lies outside the temporary folder and may be left from an earlier run. It is
    // removed here, so that its existence later proves the copy, and again at the end.
    QFile::remove(target);
    QTemporaryDir folder;
    const QString picture = folder.filePath(QStringLiteral("背景.bmp"));
    QImage image(8, 8, QImage::Format_RGB32);
    // One colour all over, so a single pixel is enough to recognise the picture.
    image.fill(Qt::darkCyan);
    ASSERT_TRUE(image.save(picture, "BMP"));

    EXPECT_TRUE(frame->ApplyBackgroundPicture(picture));
    EXPECT_TRUE(frame->GetMdiClient()->HasPicture());
    EXPECT_TRUE(QFileInfo::exists(target));
    EXPECT_EQ(frame->GetMdiArea()->background().textureImage().pixelColor(0, 0),
              QColor(Qt::darkCyan));
    // The picture file itself changes nothing; a file that cannot be copied keeps the old one.
    EXPECT_FALSE(frame->ApplyBackgroundPicture(target));
    EXPECT_FALSE(frame->ApplyBackgroundPicture(folder.filePath(QStringLiteral("无.bmp"))));
    // Two refusals but one message: choosing the file already in use is silent, and the missing
    // file is reported.
    EXPECT_EQ(messages.Texts(), QStringList{QStringLiteral("拷贝文件失败！")});
    EXPECT_TRUE(frame->GetMdiClient()->HasPicture());
    QFile::remove(target);
}
