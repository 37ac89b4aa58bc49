// The main frame's menus (menu 128 with 文件, 系统, 查看 and 帮助; the context menu 303), its
// toolbar and the commands the frame itself handles.

#include <QMdiArea>
#include <QMenu>
#include <QPainter>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>

#include "platform/app/CommandAction.h"
#include "platform/app/FrameworkCommands.h"
#include "shell/app/SystemCommands.h"
#include "shell/mainframe/MdiClient.h"
#include "shell/mainframe/OutBox.h"
#include "shell/mainframe/QvMainFrm.h"
#include "shell/mainframe/QvTemplateBox.h"
#include "ui/frames/CommandIds.h"

using namespace platform::app;

namespace {

// One row of the tables passed to BuildMenu. The text is a UTF-8 literal; a separator row has
// nullptr there, which BuildMenu never reads because it tests the id first.
struct MenuItem {
    int id;  // 0: a separator
    const char* text;
};

// The help button's picture: a question mark on a blue disc, the sign users know for help. The
// style's own help picture is, in several styles, a red cross-like glyph that reads as "close".
QIcon HelpIcon() {
    // Drawn at 32 pixels, twice the toolbar's 16-pixel icon size: QIcon shrinks a larger pixmap to
    // the size asked for but does not enlarge a smaller one.
    QPixmap image(32, 32);
    // A new QPixmap has undefined content; without this fill the corners outside the disc would
    // show stray pixels.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0x1d, 0x4f, 0x91), 1.5));
    painter.setBrush(QColor(0x3a, 0x7b, 0xd5));
    // The inset of 2 leaves room for the outline: a pen 1.5 wide reaches 0.75 beyond the ellipse,
    // to 1.25 from the picture's edge, so the rim is not cut off.
    painter.drawEllipse(QRectF(2, 2, 28, 28));
    QFont font = painter.font();
    font.setBold(true);
    font.setPixelSize(22);
    painter.setFont(font);
    // Text is drawn in the pen's colour, so the outline's dark blue has to be replaced before the
    // question mark.
    painter.setPen(Qt::white);
    painter.drawText(QRectF(2, 2, 28, 28), Qt::AlignCenter, QStringLiteral("?"));
    return QIcon(image);
}

// Turns a table into a menu, its entries in table order. The menu is a child of parent, which
// deletes it unless someone does so earlier. Callers that need an entry afterwards look it up by
// its command id.
QMenu* BuildMenu(QWidget* parent, const QString& title, std::initializer_list<MenuItem> items) {
    auto* menu = new QMenu(title, parent);
    for (const MenuItem& item : items) {
        if (item.id == 0) {
            menu->addSeparator();
        } else {
            AddCommand(menu, item.id, QString::fromUtf8(item.text));
        }
    }
    return menu;
}

}  // namespace

// Builds the frame's four top-level menus as children of parent and returns them in the order 文件,
// 系统, 查看, 帮助. It ties no behaviour to the entries: they carry command ids, and what the frame
// itself does for an id is registered in AddCommands.
QList<QMenu*> LoadMainMenu(QWidget* parent) {
    QMenu* file = BuildMenu(parent, QStringLiteral("文件(&F)"),
                            {{ID_FILE_NEW, "新建(&N)\tCtrl+N"},
                             {ID_FILE_OPEN, "打开(&O)...\tCtrl+O"},
                             {0, nullptr},
                             {shell::ID_RELOGIN, "操作环境注册 ...\tAlt+1"},
                             {shell::ID_PASSWORD, "设置或更改口令"},
                             {0, nullptr},
                             {shell::ID_RELATION_CHECK, "数据关系检测..."},
                             {shell::ID_SPECIAL_PRINT, "特殊打印设置 ..."},
                             {ui::ID_CALCULATOR, "计算器(D)...\tF12"},
                             {0, nullptr},
                             {ID_FILE_PRINT_SETUP, "打印设置(&R)..."},
                             {0, nullptr},
                             {ID_APP_EXIT, "退出(&X)"}});
    QMenu* system = BuildMenu(parent, QStringLiteral("系统(&X)"),
                              {{shell::ID_OPERATORS, "操作员及操作权限 ..."},
                               {shell::ID_NEW_YEAR_FILE, "建立新年度数据文件 ..."},
                               {shell::ID_YEAR_FILE_INFO, "年度文件信息 ..."},
                               {shell::ID_CARRY_FORWARD, "年末转账..."},
                               {shell::ID_BUSINESS_MONTHS, "设置业务月 ..."},
                               {0, nullptr},
                               {shell::ID_REORGANIZE_DATA_FILE, "整理当前年度数据文件"},
                               {shell::ID_REORGANIZE_LOG_FILE, "整理当前年度日志文件"},
                               {shell::ID_VIEW_LOG, "查看日志 ..."},
                               {0, nullptr},
                               {shell::ID_BACKUP, "数据备份 ..."},
                               {shell::ID_RESTORE, "数据恢复 ..."},
                               {0, nullptr},
                               {shell::ID_SQL_MAINTENANCE, "SQL语言数据维护 ..."},
                               {shell::ID_IMPORT_STD_INTERFACE, "导入标准接口数据 ..."},
                               {shell::ID_EXPORT_STD_INTERFACE, "导出标准接口数据 ..."}});
    QMenu* view = BuildMenu(parent, QStringLiteral("查看(&V)"),
                            {{shell::ID_MAIN_TOOLBAR, "工具栏(&T)"},
                             {shell::ID_MAIN_STATUS_BAR, "状态栏(&S)"},
                             {shell::ID_TEMPLATE_BOX, "模板框(&G)\tAlt+2"},
                             {shell::ID_OUT_BOX, "信息框(&I)\tAlt+3"},
                             {0, nullptr},
                             {ui::ID_CHANGE_BACKGROUND, "改变框架背景图案..."}});
    QMenu* help =
        BuildMenu(parent, QStringLiteral("帮助(&H)"), {{ID_HELP_TOPICS, "帮助主题(&H)\tF1"}});
    // QAction ignores a check mark unless it is checkable, so without this the states set by
    // AddCommands would not show. Each id must be among the rows above, as the action found is
    // used at once. The casts give the braced list the single element type that the loop needs.
    for (int id : {int(shell::ID_MAIN_TOOLBAR), int(shell::ID_MAIN_STATUS_BAR),
                   shell::ID_TEMPLATE_BOX, shell::ID_OUT_BOX})
        FindCommandAction(view, id)->setCheckable(true);
    return {file, system, view, help};
}

void CQvMainFrm::CreateMenus() {
    SetDefaultMenus(LoadMainMenu(this));
}

// Makes a new menu on each call, and the caller has to dispose of it; being a child of the frame,
// a forgotten one would stay alive as long as the frame. The shortcuts are cleared below because
// Qt treats one key sequence on two active actions of a window as ambiguous and triggers neither.
QMenu* CQvMainFrm::CreateContextMenu() {
    QMenu* menu = BuildMenu(this, QStringLiteral("查看(&V)"),
                            {{shell::ID_RELOGIN, "操作环境注册...\tAlt+1"},
                             {shell::ID_MAIN_TOOLBAR, "工具栏(&T)"},
                             {shell::ID_MAIN_STATUS_BAR, "状态栏(&S)"},
                             {shell::ID_TEMPLATE_BOX, "模板框(&G)\tAlt+2"},
                             {shell::ID_OUT_BOX, "信息框(&I)\tAlt+3"},
                             {ID_HELP_TOPICS, "帮助(&H)\tF1"},
                             {ui::ID_CALCULATOR, "计算器(D)...\tF12"},
                             {ui::ID_CHANGE_BACKGROUND, "改变框架背景图案..."}});
    menu->setObjectName(QString::number(kContextMenuId));
    // The same four bar entries as in the main menu's 查看, made checkable here again because this
    // menu has actions of its own.
    for (int id : {int(shell::ID_MAIN_TOOLBAR), int(shell::ID_MAIN_STATUS_BAR),
                   shell::ID_TEMPLATE_BOX, shell::ID_OUT_BOX})
        FindCommandAction(menu, id)->setCheckable(true);
    // The menu bar's items carry the shortcuts; these only show them.
    for (QAction* action : menu->actions()) action->setShortcut(QKeySequence());
    ConnectMenu(menu);
    return menu;
}

// QMainWindow calls this for a right click on a toolbar or dock widget and deletes the menu after
// use. It must therefore return a fresh menu each time, never one that is kept.
QMenu* CQvMainFrm::createPopupMenu() {
    return CreateContextMenu();
}

void CQvMainFrm::CreateToolBar() {
    m_toolBar = new QToolBar(QStringLiteral("工具栏"), this);
    // QMainWindow's saveState and restoreState recognise a toolbar by its object name, so the name
    // has to stay the same from run to run.
    m_toolBar->setObjectName(QString::number(shell::ID_MAIN_TOOLBAR));
    m_toolBar->setMovable(true);
    m_toolBar->setFloatable(true);
    m_toolBar->setAllowedAreas(Qt::AllToolBarAreas);
    m_toolBar->setIconSize(QSize(16, 16));
    // The buttons from left to right. A row with id 0 is a separator, and its SP_CustomBase only
    // fills the column: the loop moves on before reading it.
    const struct {
        int id;
        const char* tip;
        QStyle::StandardPixmap icon;
    } buttons[] = {
        {ID_FILE_NEW, "新建", QStyle::SP_FileIcon},
        {ID_FILE_OPEN, "打开", QStyle::SP_DialogOpenButton},
        {0, nullptr, QStyle::SP_CustomBase},
        {shell::ID_RELOGIN, "操作环境注册", QStyle::SP_BrowserReload},
        {0, nullptr, QStyle::SP_CustomBase},
        {ID_HELP_TOPICS, "帮助主题", QStyle::SP_DialogHelpButton},
    };
    for (const auto& button : buttons) {
        if (button.id == 0) {
            m_toolBar->addSeparator();
            continue;
        }
        QAction* action = CreateCommandAction(button.id, QString::fromUtf8(button.tip), m_toolBar);
        action->setIcon(button.id == ID_HELP_TOPICS ? HelpIcon()
                                                    : style()->standardIcon(button.icon));
        m_toolBar->addAction(action);
    }
    addToolBar(Qt::TopToolBarArea, m_toolBar);
    ConnectToolBar(m_toolBar);
}

// Registers what the frame does for its commands. Where On gets two functions, the first carries
// the command out and the second sets the state its menu entries show.
void CQvMainFrm::AddCommands() {
    // The bar is passed as a function, not a pointer, so the member is read when the command runs
    // or its state is asked for. Registration thus does not depend on the bars existing yet; a bar
    // that is still null shows as unticked. The state uses isHidden because isVisible would also
    // be false while the frame itself is not shown.
    const auto barCommand = [this](int id, std::function<QWidget*()> bar) {
        Commands().On(
            id, [this, bar] { ToggleBar(bar()); },
            [bar](CommandState& state) { state.SetCheck(bar() && !bar()->isHidden()); });
    };
    barCommand(shell::ID_MAIN_TOOLBAR, [this]() -> QWidget* { return m_toolBar; });
    // QMainWindow::statusBar creates an empty status bar when there is none, so this function does
    // not return null.
    barCommand(shell::ID_MAIN_STATUS_BAR, [this]() -> QWidget* { return statusBar(); });
    barCommand(shell::ID_TEMPLATE_BOX, [this]() -> QWidget* { return m_moduleBar; });
    barCommand(shell::ID_OUT_BOX, [this]() -> QWidget* { return m_outBox; });
    // The command is disabled while the MDI client has no picture file name.
    Commands().On(
        ui::ID_CHANGE_BACKGROUND, [this] { OnChangeBackground(); },
        [](CommandState& state) { state.Enable(!CMdiClient::PictureFileName().isEmpty()); });
    Commands().On(shell::ID_RENAME_TAB, [this] {
        if (m_moduleBar) m_moduleBar->RenameSelectedTab();
    });
    // Command 1 reaching the frame is the File menu's Open.
    Commands().On(
        1, [this] { RouteCommand(ID_FILE_OPEN); },
        [this](CommandState& state) { state.Enable(QueryCommandState(ID_FILE_OPEN).IsEnabled()); });
    // Leaving goes through close, so the frame's close event still runs and can refuse; quitting
    // the application directly would bypass it.
    Commands().On(ID_APP_EXIT, [this] { close(); });
    // The program has no help file: the help commands are answered and do nothing.
    for (int id : {ID_HELP_TOPICS, ID_HELP_CONTENTS, ID_CONTEXT_HELP, ID_DEFAULT_HELP})
        Commands().On(id, [] {});

    // Without this policy Qt does not emit customContextMenuRequested, and the handler below would
    // not be called.
    GetMdiArea()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(GetMdiArea(), &QMdiArea::customContextMenuRequested, this, [this](const QPoint& at) {
        // Owns the menu for this one use. exec returns only after the menu has closed, so deleting
        // it at the end of the handler is in order; with popup, which returns at once, the menu
        // would vanish immediately.
        std::unique_ptr<QMenu> menu(CreateContextMenu());
        menu->exec(GetMdiArea()->mapToGlobal(at));
    });
}
