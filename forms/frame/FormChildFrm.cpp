/*
 * Builds the inside of a form window and the menu bar that goes with it. The constructor registers
 * the commands that show and hide the two bars; OnCreateClient then keeps the template, creates
 * the view and the bars, stacks them in one client widget and fills in the operator. The toolbar's
 * buttons come from the template, so the template must be stored before the toolbar is made. The
 * menus belong to the template rather than to the window: RebuildMenuBar joins the form menus, the
 * module's popups and copies of main-menu popups, and leaves the result there for other windows of
 * the same template.
 */
#include "forms/frame/FormChildFrm.h"

#include <QLabel>
#include <QMenu>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

#include "forms/FormsCommands.h"
#include "forms/document/QvDoc.h"
#include "forms/templates/QvDocTemplate.h"
#include "platform/app/CommandAction.h"
#include "platform/app/Document.h"
#include "platform/app/FrameworkCommands.h"
#include "platform/app/MainFrame.h"
#include "platform/app/View.h"
#include "platform/app/WindowMenu.h"
#include "platform/print/PrintCommands.h"
#include "shell/app/SystemApp.h"
#include "shell/app/SystemCommands.h"
#include "shell/mainframe/QvMainFrm.h"
#include "ui/frames/CommandIds.h"
#include "ui/frames/KeyIndicator.h"

using namespace platform::app;

namespace {

// One line of a menu table. The text is UTF-8 and may be null for a separator, where BuildMenu
// does not read it.
struct MenuItem {
    int id;  // 0: a separator
    const char* text;
};

// Builds one popup in the order of the table. With a null parent the menu has no owner, and the
// caller has to see to its deletion.
QMenu* BuildMenu(QWidget* parent, const QString& title, std::initializer_list<MenuItem> items) {
    auto* menu = new QMenu(title, parent);
    for (const MenuItem& item : items) {
        if (item.id == 0)
            menu->addSeparator();
        else
            AddCommand(menu, item.id, QString::fromUtf8(item.text));
    }
    return menu;
}

// A popup's copy: the same commands and submenus under new actions, so that changing the copy
// leaves the original menu alone.
QMenu* CopyMenu(const QMenu* source, QWidget* parent) {
    auto* menu = new QMenu(source->title(), parent);
    for (QAction* action : source->actions()) {
        if (action->isSeparator()) {
            menu->addSeparator();
        } else if (action->menu()) {
            // A submenu is copied by the same function and gets the new menu as its parent, so it
            // is deleted together with the outer copy and does not depend on the source.
            menu->addMenu(CopyMenu(action->menu(), menu));
        } else {
            QAction* copy = AddCommand(menu, CommandIdOf(action), action->text());
            // The new action was made from the id and the text alone, so the shortcut and the
            // checkable property are carried over here.
            copy->setShortcut(action->shortcut());
            copy->setCheckable(action->isCheckable());
        }
    }
    return menu;
}

}  // namespace

// The order of the result is fixed: file, edit, window. RebuildMenuBar takes the last one off as
// the window menu. It also recognises a finished menu bar by the relogin command at the head of
// the file menu, so that item has to stay first.
QList<QMenu*> CFormChildFrm::LoadFormMenu(QWidget* parent) {
    QMenu* file = BuildMenu(parent, QStringLiteral("文件(&F)"),
                            {{shell::ID_RELOGIN, "操作环境注册...\tAlt+1"},
                             {0, nullptr},
                             {ID_FILE_NEW, "新建(&N)\tCtrl+N"},
                             {ID_FILE_OPEN, "打开(&O)...\tCtrl+O"},
                             {ID_FILE_CLOSE, "关闭(&C)"},
                             {ID_FILE_SAVE, "保存(&S)\tCtrl+S"},
                             {ui::ID_FILE_SAVE_AS, "另存为(&A)..."},
                             {forms::ID_SAVE_AS_TEXT, "保存为文本文档 ..."},
                             {forms::ID_PROPERTIES, "文档属性(&B)..."},
                             {0, nullptr},
                             {shell::ID_RELATION_CHECK, "数据关系检测..."},
                             {shell::ID_SPECIAL_PRINT, "特殊打印设置 ..."},
                             {0, nullptr},
                             {ui::ID_FILE_PAGE_SETUP, "打印页面设置 ..."},
                             {ui::ID_FILE_PRINT, "打印(&P)...\tCtrl+P"},
                             {ui::ID_FILE_PRINT_PREVIEW, "打印预览(&V)"},
                             {forms::ID_PRINT_ON_FORM, "套打(&T)\tCtrl+T"},
                             {forms::ID_PREVIEW_ON_FORM, "套打预览"},
                             {ID_FILE_PRINT_SETUP, "打印设置(&R)..."},
                             {0, nullptr},
                             {ID_APP_EXIT, "退出(&X)"}});
    QMenu* edit = BuildMenu(parent, QStringLiteral("编辑(&E)"),
                            {{ui::ID_EDIT_UNDO, "撤消(&U)\tCtrl+Z"},
                             {ui::ID_EDIT_REDO, "重复(&R)\tCtrl+Y"},
                             {0, nullptr},
                             {ui::ID_EDIT_CUT, "剪切(&T)\tCtrl+X"},
                             {ui::ID_EDIT_COPY, "复制(&C)\tCtrl+C"},
                             {ui::ID_EDIT_PASTE, "粘贴(&P)\tCtrl+V"},
                             {forms::ID_PASTE_SEVERAL, "在多个单元格内粘贴(&B)\tCtrl+B"},
                             {forms::ID_FILL_COLUMN, "将此单元格内容在整栏粘贴\tCtrl+L"},
                             {0, nullptr},
                             {forms::ID_INSERT_ROW, "在当前行处加一空行\tShift+Enter"},
                             {forms::ID_INSERT_ROW_AFTER, "在当前行后加一空行\tCtrl+Enter"},
                             {ui::ID_LIST_DELETE, "删除(D)\tDelete"},
                             {ui::ID_EDIT_SELECT_ALL, "全选(&L)\tCtrl+A"},
                             {0, nullptr},
                             {ui::ID_EDIT_FIND, "查找(&F)...\tCtrl+F"},
                             {ui::ID_EDIT_REPEAT, "查找下一个(&I)\tF3"},
                             {ui::ID_EDIT_REPLACE, "替换(&E)\tCtrl+H"},
                             {0, nullptr},
                             {ui::ID_CALCULATOR, "计算器(D)...\tF12"}});
    // The keys stay bound: a grid view claims its editing keys before the menu does (an edited
    // cell needs Delete and the arrows), other views (the asset cards' list) are reached through
    // them.
    return {file, edit, CreateWindowMenu(parent)};
}

// The bars do not exist yet at this point, hence the null tests in the handlers. The check marks
// use isHidden, which tells whether the bar itself was hidden; isVisible would also be false while
// the surrounding window is not shown.
CFormChildFrm::CFormChildFrm(QWidget* parent) : CQvChildFrm(parent) {
    Commands().On(
        ui::ID_VIEW_TOOLBAR, [this] { ToggleBar(m_wndToolBar); },
        [this](CommandState& state) { state.SetCheck(m_wndToolBar && !m_wndToolBar->isHidden()); });
    Commands().On(
        ui::ID_VIEW_STATUS_BAR, [this] { ToggleBar(m_wndStatusBar); },
        [this](CommandState& state) {
            state.SetCheck(m_wndStatusBar && !m_wndStatusBar->isHidden());
        });
}

CFormChildFrm::~CFormChildFrm() = default;

// Returns false when there is no template, the template gives no view, or a bar cannot be made.
// The document gets the view only after all of that has succeeded.
bool CFormChildFrm::OnCreateClient(Document* document, DocTemplate* docTemplate) {
    // Stored first because CreateToolBar reads the buttons from it.
    m_docTemplate = docTemplate;
    if (docTemplate) m_toolBarId = docTemplate->GetResourceId();
    View* view = docTemplate ? docTemplate->CreateView() : nullptr;
    if (!view) return false;
    auto* client = new QWidget;
    auto* layout = new QVBoxLayout(client);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Both bars are created as children of widget(), so the client must be in place before they
    // are made. The order of creation does not matter for the picture; the layout below puts the
    // toolbar on top and the status bar at the bottom.
    setWidget(client);
    if (!CreateStatusBar() || !CreateToolBar()) return false;
    layout->addWidget(m_wndToolBar);
    // The stretch factor gives the view all the height the two bars leave.
    layout->addWidget(view, 1);
    layout->addWidget(m_wndStatusBar);
    if (document) document->AddView(view);
    SetActiveView(view);
    // Needs the pane made by CreateStatusBar and does nothing without it.
    ShowOperator();
    return true;
}

// With a template that is not a CQvDocTemplate the toolbar is still made but stays empty, so the
// layout and the View command work unchanged.
bool CFormChildFrm::CreateToolBar() {
    m_wndToolBar = new QToolBar(widget());
    m_wndToolBar->setObjectName(QString::number(ui::ID_VIEW_TOOLBAR));
    m_wndToolBar->setIconSize(QSize(16, 16));
    auto* formTemplate = dynamic_cast<CQvDocTemplate*>(m_docTemplate);
    if (formTemplate) {
        for (const CQvDocTemplate::ToolButton& button : formTemplate->GetToolButtons()) {
            // A button with id 0 stands for a separator, as in the menu tables above.
            if (button.id == 0) {
                m_wndToolBar->addSeparator();
                continue;
            }
            QAction* action = CreateCommandAction(button.id, button.tip, m_wndToolBar);
            action->setIcon(button.icon);
            action->setToolTip(button.tip);
            m_wndToolBar->addAction(action);
            if (!button.key.isEmpty()) {
                // Bound to this frame, so that several open frames do not share the key.
                action->setShortcut(button.key);
                action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
                // A shortcut of this context answers only while the focus is in a widget that
                // holds the action, or in a child of it. On the toolbar alone it would miss the
                // keys typed in the view, so the client widget, which contains both, gets the
                // action as well.
                widget()->addAction(action);
            }
        }
    }
    if (MainFrame* main = MainFrame::Get()) main->ConnectToolBar(m_wndToolBar);
    return true;
}

// Makes four panes: free text, the operator and the two key indicators.
bool CFormChildFrm::CreateStatusBar() {
    m_wndStatusBar = new QStatusBar(widget());
    m_wndStatusBar->setObjectName(QString::number(ui::ID_VIEW_STATUS_BAR));
    m_wndStatusBar->setSizeGripEnabled(false);
    for (int i : {0, 1}) m_panes[i] = new QLabel(m_wndStatusBar);
    m_panes[2] = ui::NewKeyIndicator(QStringLiteral("大写"), m_wndStatusBar);
    m_panes[3] = ui::NewKeyIndicator(QStringLiteral("数字"), m_wndStatusBar);
    // The least width of the operator's pane is measured in indicator widths, so the indicators
    // have to exist first: an indicator 30 pixels wide gives at least 150.
    m_panes[1]->setMinimumWidth(5 * m_panes[3]->sizeHint().width());
    m_wndStatusBar->addWidget(m_panes[0], 1);
    // Permanent widgets stand at the right end and are not covered by the temporary messages of a
    // QStatusBar.
    for (int i : {1, 2, 3}) m_wndStatusBar->addPermanentWidget(m_panes[i]);
    return true;
}

// The text is taken from the session at the moment of the call and does not follow later changes
// by itself. Operator 101 with the name 管理员 gives "操作：101,管理员".
void CFormChildFrm::ShowOperator() {
    CSystemApp* app = AfxGetApp();
    if (!app || !m_panes[1]) return;
    const CDataFileSession& session = app->GetSession();
    m_panes[1]->setText(QStringLiteral("操作：") + session.GetOperatorNo() + u',' +
                        session.GetOperatorName());
}

// A pane number outside 0 to 3, or a pane not made yet, gives an empty text.
QString CFormChildFrm::GetPaneText(int pane) const {
    return pane >= 0 && pane < 4 && m_panes[pane] ? m_panes[pane]->text() : QString();
}

void CFormChildFrm::ToggleBar(QWidget* bar) {
    if (bar) bar->setVisible(bar->isHidden());
}

// The document is told only when the window becomes active, not when it loses the focus, and only
// if it is a CQvDoc.
void CFormChildFrm::OnActivateFrame(bool active) {
    CQvChildFrm::OnActivateFrame(active);
    if (!active) return;
    if (auto* document = dynamic_cast<CQvDoc*>(GetActiveDocument())) document->OnFrameActivated();
}

// Works on the template shared by its windows, so it may be called for each new window: once the
// first menu begins with the relogin command, the bar is complete and nothing is done.
void CFormChildFrm::RebuildMenuBar() {
    auto* formTemplate = dynamic_cast<CQvDocTemplate*>(m_docTemplate);
    if (!formTemplate) return;
    const QList<QMenu*> current = formTemplate->GetMenus();
    if (!current.isEmpty()) {
        const QList<QAction*> items = current.front()->actions();
        if (!items.isEmpty() && CommandIdOf(items.front()) == shell::ID_RELOGIN) return;
    }
    // The template's menus are the module's popups; an empty title is the placeholder of a
    // template without commands of its own.
    QList<QMenu*> modulePopups;
    for (QMenu* menu : current)
        if (!menu->title().isEmpty()) modulePopups << menu;

    // The new menus are made without a parent, because they have to outlive this window; the
    // template adopts them below.
    QList<QMenu*> built = LoadFormMenu(nullptr);
    QMenu* window = built.takeLast();
    const QList<QMenu*> mainMenu = LoadMainMenu(nullptr);
    QMenu* view = CopyMenu(mainMenu[2], nullptr);
    QMenu* help = CopyMenu(mainMenu[3], nullptr);
    // The main menu was loaded only to be copied from. The copies have actions of their own, so
    // the originals can go at once.
    qDeleteAll(mainMenu);
    // In the copied View menu the commands for the main window's bars are replaced by the ids the
    // constructor handles, so the same two items switch this window's bars.
    for (QAction* action : view->actions()) {
        const int id = CommandIdOf(action);
        if (id == shell::ID_MAIN_TOOLBAR) {
            action->setData(ui::ID_VIEW_TOOLBAR);
            action->setText(QStringLiteral("工具栏(&G)"));
        } else if (id == shell::ID_MAIN_STATUS_BAR) {
            action->setData(ui::ID_VIEW_STATUS_BAR);
            action->setText(QStringLiteral("状态栏(&S)"));
        }
    }
    view->setTitle(QStringLiteral("查看(&V)"));
    // Only the menus made here are handed over for ownership. The module's popups came from the
    // template and are left out, so this list is taken before they are added to `built`.
    QList<QMenu*> owned = built;
    owned << view << window << help;
    built << modulePopups << view << window << help;
    formTemplate->AdoptMenus(owned);
    formTemplate->SetMenus(built);
    // Without a main window the template still keeps the finished menus; only connecting and
    // showing them is left out.
    if (MainFrame* main = MainFrame::Get()) {
        for (QMenu* menu : built) main->ConnectMenu(menu);
        main->RefreshMenuBar();
    }
}
