/*
 * Builds the window of a report document and carries its commands. OnCreateClient puts an inner
 * QMainWindow into the sub-window and fills it in a fixed order: status bar, report toolbar,
 * format toolbar, shortcuts, then the splitter with the first view. Buttons and shortcuts carry
 * command ids. RouteCommand passes an id to the main frame while this window is its active child,
 * and otherwise offers it to the view, the document and this frame in turn; QueryCommandState
 * follows the same path for the enabled and checked state. Without a main frame,
 * UpdateToolBarStates copies those states to the buttons.
 */
#include "report/view/VoduChildFrm.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <algorithm>

#include "platform/app/CommandAction.h"
#include "platform/app/DocTemplate.h"
#include "platform/app/Document.h"
#include "platform/app/MainFrame.h"
#include "platform/app/RecentFileList.h"
#include "report/ReportCommands.h"
#include "report/document/VoduDocTemplate.h"
#include "report/view/ReportToolbarIcons.h"
#include "report/view/VoduSplitter.h"
#include "report/view/VoduView.h"
#include "shell/app/SystemCommands.h"
#include "ui/frames/CommandIds.h"
#include "ui/frames/KeyIndicator.h"

using namespace platform::app;

namespace {

// The texts are UTF-8 and are decoded when the buttons are made. Separators carry null texts, so
// the id has to be tested before the texts are used.
struct Button {
    int id;  // 0: a separator
    const char* tip;
    const char* prompt;
};

// The report toolbar, left to right.
const Button kReportButtons[] = {
    {ui::ID_FILE_NEW, "新建", "建立新文档"},
    {ui::ID_FILE_OPEN, "打开", "打开一个现有文档"},
    {ui::ID_FILE_SAVE, "保存", "保存活动文档"},
    {0, nullptr, nullptr},
    {report::ID_MOTHER_LAYER, "母表状态", "母表状态"},
    {report::ID_SUB_TABLE_LAYER, "子表状态", "子表状态"},
    {report::ID_FETCH_LAYER, "取数公式状态", "取数公式状态"},
    {report::ID_AUDIT_LAYER, "审核公式状态", "审核公式状态"},
    {0, nullptr, nullptr},
    {report::ID_PRINT_BY_ROWS, "逐行打印", "逐行打印"},
    {report::ID_PRINT_BY_COLUMNS, "逐栏打印", "逐栏打印"},
    {0, nullptr, nullptr},
    {ui::ID_FILE_PRINT_PREVIEW, "打印预览", "显示整页"},
    {ui::ID_FILE_PRINT, "打印", "打印活动文档"},
    {0, nullptr, nullptr},
    {report::ID_CALCULATE, "报表计算", "报表计算"},
    {report::ID_AUDIT, "报表审核", "报表审核"},
    {report::ID_SUM, "报表汇总", "报表汇总"},
    {ui::ID_CALCULATOR, "计算器", "调用Qelmar计算器"},
    {0, nullptr, nullptr},
    {ui::ID_EDIT_CUT, "剪切", "剪切被选对象并将其置于剪贴板上"},
    {ui::ID_EDIT_COPY, "复制", "复制被选对象并将其置于剪贴板上"},
    {ui::ID_EDIT_PASTE, "粘贴", "插入剪贴板内容"},
    {0, nullptr, nullptr},
    {ui::ID_EDIT_UNDO, "撤消", "撤消最后一步操作"},
    {ui::ID_EDIT_REDO, "重新执行", "重新执行先前已撤消的操作"},
    {0, nullptr, nullptr},
    {ui::ID_APP_ABOUT, "关于", "显示程序信息，版本号和版权"},
    {ui::ID_CONTEXT_HELP, "敏感帮助", "敏感帮助"},
    {0, nullptr, nullptr},
    {report::ID_BORDER_THICK, "框粗", "框粗"},
    {report::ID_BORDER_THIN, "框细", "框细"},
    {0, nullptr, nullptr},
    {report::ID_GRID_THICK, "网粗", "网粗"},
    {report::ID_GRID_THIN, "网细", "网细"},
    {report::ID_NO_GRID, "去掉网格线", "去掉网格线"},
    {report::ID_NO_BORDER, "去掉边框线", "去掉边框线"},
};

// The format toolbar after its combo placeholders: check buttons but the three presets.
struct FormatButton {
    int id;  // 0: a separator, -1 to -3: the font, size and zoom combos
    // Serves as both the tooltip and the status bar prompt.
    const char* text;
    bool check;
};
const FormatButton kFormatButtons[] = {
    {-1, nullptr, false},
    {0, nullptr, false},
    {-2, nullptr, false},
    {0, nullptr, false},
    {report::ID_BOLD, "字体加粗", true},
    {report::ID_ITALIC, "斜体字", true},
    {report::ID_UNDERLINE, "加下划线", true},
    {0, nullptr, false},
    {report::ID_ALIGN_LEFT, "居左", true},
    {report::ID_ALIGN_CENTER, "居中", true},
    {report::ID_ALIGN_RIGHT, "居右", true},
    {report::ID_ALIGN_SPREAD, "分散居中", true},
    {0, nullptr, false},
    {report::ID_ALIGN_ACROSS_LEFT, "跨栏居左", true},
    {report::ID_ALIGN_ACROSS_CENTER, "跨栏居中", true},
    {report::ID_ALIGN_ACROSS_RIGHT, "跨栏居右", true},
    {report::ID_ALIGN_ACROSS_SPREAD, "跨栏分散居中", true},
    {0, nullptr, false},
    {report::ID_ALIGN_ROWS_TOP, "跨行靠上", true},
    {report::ID_ALIGN_MIDDLE, "垂直居中", true},
    {report::ID_ALIGN_ROWS_BOTTOM, "跨行靠下", true},
    {report::ID_ALIGN_ROWS_MIDDLE, "跨行居中", true},
    {0, nullptr, false},
    {report::ID_BORDER_THICK_GRID_THIN, "框粗网细", false},
    {report::ID_BORDER_THICK_NO_GRID, "框粗网无", false},
    {report::ID_BORDER_GRID_THIN, "框网皆细", false},
    {0, nullptr, false},
    {-3, nullptr, false},
};

// The width a combo needs to show the text beside its arrow: a style whose arrow is wider than
// the classic one would otherwise cut "100%" short.
int WidthShowing(const QComboBox* combo, const QString& text) {
    // The style itself is asked how much frame and arrow it puts round the content. initFrom fills
    // in only what is common to all widgets, so the editable flag is copied by hand. One average
    // character is added to the text as slack.
    QStyleOptionComboBox option;
    option.initFrom(combo);
    option.editable = combo->isEditable();
    const QFontMetrics metrics(combo->font());
    const QSize content(metrics.horizontalAdvance(text) + metrics.averageCharWidth(),
                        metrics.height());
    return combo->style()->sizeFromContents(QStyle::CT_ComboBox, &option, content, combo).width();
}

// Accelerator table 304.
struct Accelerator {
    // Key names in the portable form that QKeySequence reads, in plain Latin-1.
    const char* keys;
    int id;
};
// Several keys may lead to one command, as Ctrl+C and Ctrl+Ins do, but a key should stand here
// only once, since each row can become a shortcut of its own.
const Accelerator kAccelerators[] = {
    {"Alt+2", shell::ID_TEMPLATE_BOX},
    {"Alt+3", shell::ID_OUT_BOX},
    {"Ctrl+N", ui::ID_FILE_NEW},
    {"Ctrl+O", ui::ID_FILE_OPEN},
    {"Ctrl+S", ui::ID_FILE_SAVE},
    {"Ctrl+P", ui::ID_FILE_PRINT},
    {"Ctrl+F4", ui::ID_FILE_CLOSE},
    {"Alt+F4", ui::ID_APP_EXIT},
    {"Ctrl+C", ui::ID_EDIT_COPY},
    {"Ctrl+Ins", ui::ID_EDIT_COPY},
    {"Ctrl+V", ui::ID_EDIT_PASTE},
    {"Shift+Ins", ui::ID_EDIT_PASTE},
    {"Ctrl+X", ui::ID_EDIT_CUT},
    {"Shift+Del", ui::ID_EDIT_CUT},
    {"Ctrl+Z", ui::ID_EDIT_UNDO},
    {"Alt+Backspace", ui::ID_EDIT_UNDO},
    {"Ctrl+Y", ui::ID_EDIT_REDO},
    {"F1", ui::ID_HELP_TOPICS},
    {"Shift+F1", ui::ID_CONTEXT_HELP},
    {"F2", report::ID_MOTHER_LAYER},
    {"F3", report::ID_SUB_TABLE_LAYER},
    {"F4", report::ID_FETCH_LAYER},
    {"F5", report::ID_CALCULATE},
    {"F6", ui::ID_NEXT_PANE},
    {"Shift+F6", ui::ID_PREV_PANE},
    {"F7", report::ID_AUDIT},
    {"F8", report::ID_SUM},
    {"F12", ui::ID_CALCULATOR},
};

}  // namespace

// --- The format toolbar ---------------------------------------------------------------------

CVoduFormatBar::CVoduFormatBar(QWidget* parent) : QToolBar(parent) {
    // The combos start without a parent. CreateFormatBar gives them to the bar with addWidget,
    // after which Qt deletes them; until then the destructor has to.
    pFontCombo = new QComboBox;
    pSizeCombo = new QComboBox;
    pZoomCombo = new QComboBox;
}

CVoduFormatBar::~CVoduFormatBar() {
    // Combos never placed on the bar are not its children.
    for (QComboBox* combo : {pFontCombo, pSizeCombo, pZoomCombo})
        if (combo && !combo->parent()) delete combo;
}

// --- The frame ------------------------------------------------------------------------------

CVoduChildFrm::CVoduChildFrm(QWidget* parent) : CQvChildFrm(parent) {
    m_toolBarId = kResourceId;
    pFormatBar = new CVoduFormatBar;
    // Goes by isHidden and not by isVisible, because a bar inside a window that is not shown is
    // invisible without having been hidden itself. The check marks below use the same test, so the
    // mark and the toggle agree.
    const auto toggle = [](QWidget* bar) {
        if (bar) bar->setVisible(bar->isHidden());
    };
    Commands().On(
        report::ID_FORMAT_BAR, [this, toggle] { toggle(pFormatBar); },
        [this](CommandState& s) { s.SetCheck(pFormatBar && !pFormatBar->isHidden()); });
    Commands().On(
        ui::ID_VIEW_TOOLBAR, [this, toggle] { toggle(wndToolBar); },
        [this](CommandState& s) { s.SetCheck(wndToolBar && !wndToolBar->isHidden()); });
    Commands().On(
        ui::ID_VIEW_STATUS_BAR, [this, toggle] { toggle(wndStatusBar); },
        [this](CommandState& s) { s.SetCheck(wndStatusBar && !wndStatusBar->isHidden()); });
    // The argument of ActivateNextPane gives the direction: false for the next pane, true for the
    // previous one. Before the client exists there is no splitter, and the command does nothing.
    Commands().On(ui::ID_NEXT_PANE, [this] {
        if (wndSplitter) wndSplitter->ActivateNextPane(false);
    });
    Commands().On(ui::ID_PREV_PANE, [this] {
        if (wndSplitter) wndSplitter->ActivateNextPane(true);
    });
    // Each place in the recent file list has its own command id, counted up from the first.
    // Handlers exist for all places, however many files there are; OpenRecentFile checks the
    // index.
    for (int i = 0; i < kRecentFileCount; ++i)
        Commands().On(ID_FILE_MRU_FILE1 + i, [this, i] { OpenRecentFile(i); });
}

void CVoduChildFrm::OpenRecentFile(int index) {
    const QStringList files = RecentFiles();
    // A missing template or one of another kind gives null here, and the command then does
    // nothing, just as it does for an index past the end of the list.
    auto* reports = dynamic_cast<CVoduDocTemplate*>(m_docTemplate);
    if (!reports || index >= files.size()) return;
    reports->OpenReport(files[index], false, -1, QString(), false);
}

CVoduChildFrm::~CVoduChildFrm() {
    // The format toolbar goes first, then the other bars and the panes with the client.
    delete pFormatBar;
    // Deleting a child widget also takes it off its parent, so the client will not delete the bar
    // again. The null keeps the state functions registered in the constructor away from the dead
    // bar.
    pFormatBar = nullptr;
}

bool CVoduChildFrm::OnCreateClient(Document* document, DocTemplate* docTemplate) {
    // Kept before anything is built, because AddAccelerators reads the menus of the template.
    m_docTemplate = docTemplate;
    m_client = new QMainWindow;
    // A QMainWindow is a top-level window by default; this flag makes it an ordinary widget that
    // can fill the sub-window.
    m_client->setWindowFlags(Qt::Widget);
    setWidget(m_client);
    // All three need m_client. A failure stops the building here, with no splitter and no view.
    if (!CreateStatusBar() || !CreateToolBar() || !CreateFormatBar()) return false;
    AddAccelerators();
    // The splitter gets a function that makes views, so that further panes can show the same
    // document. A template that makes some other kind of view yields null, and nothing is attached
    // to the document then. The document and template are held as plain pointers and must outlive
    // the splitter's use of them.
    wndSplitter = new CVoduSplitter(
        [document, docTemplate]() -> CVoduView* {
            auto* view =
                docTemplate ? qobject_cast<CVoduView*>(docTemplate->CreateView()) : new CVoduView;
            if (view && document) document->AddView(view);
            return view;
        },
        m_client);
    if (!wndSplitter->CreateFirstPane()) return false;
    m_client->setCentralWidget(wndSplitter);
    // Pane(0, 0) is there only after CreateFirstPane has succeeded.
    SetActiveView(wndSplitter->Pane(0, 0));
    return true;
}

QAction* CVoduChildFrm::AddToolButton(QToolBar* bar, int id, const QString& tip,
                                      const QString& prompt, bool checkable) {
    // The action belongs to the bar and goes with it. It carries the command id, which CommandIdOf
    // reads back when the bars are connected and updated.
    QAction* action = CreateCommandAction(id, tip, bar);
    action->setIcon(ReportToolbarIcon(id));
    action->setToolTip(tip);
    action->setStatusTip(prompt);
    action->setCheckable(checkable);
    bar->addAction(action);
    return action;
}

bool CVoduChildFrm::CreateStatusBar() {
    wndStatusBar = new QStatusBar;
    wndStatusBar->setObjectName(QString::number(0xE801));
    wndStatusBar->setSizeGripEnabled(false);
    for (int i : {0, 1, 2}) m_panes[i] = new QLabel(wndStatusBar);
    m_panes[3] = ui::NewKeyIndicator(QStringLiteral("大写"), wndStatusBar);
    m_panes[4] = ui::NewKeyIndicator(QStringLiteral("数字"), wndStatusBar);
    // Falls back to a width of 1024 when the widget has no screen.
    const int screenWidth = screen() ? screen()->geometry().width() : 1024;
    for (int i : {1, 2}) m_panes[i]->setFixedWidth(screenWidth / 4);
    // Fixes the indicators at the width they ask for now, so that the panes beside them do not
    // shift later.
    for (int i : {3, 4}) m_panes[i]->setFixedWidth(m_panes[i]->sizeHint().width());
    // Replaces the quarter of the screen set above for pane 2 and depends on the final width of
    // pane 3, so it must follow that line. An indicator 30 pixels wide gives 75.
    m_panes[2]->setFixedWidth(m_panes[3]->width() * 5 / 2);
    // Pane 0 takes all the remaining width. As an ordinary widget it is covered while a temporary
    // message shows; the permanent ones at the right stay visible.
    wndStatusBar->addWidget(m_panes[0], 1);
    for (int i : {1, 2, 3, 4}) wndStatusBar->addPermanentWidget(m_panes[i]);
    m_client->setStatusBar(wndStatusBar);
    return true;
}

bool CVoduChildFrm::CreateToolBar() {
    wndToolBar = new QToolBar(m_client);
    wndToolBar->setObjectName(QString::number(0xE800));
    wndToolBar->setIconSize(QSize(16, 16));
    wndToolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    wndToolBar->setAllowedAreas(Qt::AllToolBarAreas);
    for (const Button& button : kReportButtons) {
        // Must come first, since a separator has no texts to decode.
        if (button.id == 0) {
            wndToolBar->addSeparator();
            continue;
        }
        AddToolButton(wndToolBar, button.id, QString::fromUtf8(button.tip),
                      QString::fromUtf8(button.prompt), false);
    }
    m_client->addToolBar(Qt::TopToolBarArea, wndToolBar);
    // With a main frame the bar is handed to it for connecting; otherwise each button is tied to
    // RouteCommand here. Only one of the two may happen, or a click would run its command twice.
    if (MainFrame* main = MainFrame::Get()) {
        main->ConnectToolBar(wndToolBar);
    } else {
        for (QAction* action : wndToolBar->actions()) {
            const int id = CommandIdOf(action);
            if (id >= 0)
                connect(action, &QAction::triggered, this, [this, id] { RouteCommand(id); });
        }
    }
    // The prompts show in pane 0 while the mouse is over a button.
    connect(wndToolBar, &QToolBar::actionTriggered, this, [this] { UpdateToolBarStates(); });
    return true;
}

bool CVoduChildFrm::CreateFormatBar() {
    CVoduFormatBar* bar = pFormatBar;
    // From here on the client owns the bar, which the constructor made without a parent.
    bar->setParent(m_client);
    bar->setObjectName(QString::number(report::ID_FORMAT_BAR));
    bar->setIconSize(QSize(16, 16));
    bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    bar->setAllowedAreas(Qt::AllToolBarAreas);
    // The order of the rows matters: the placeholder ids -1, -2 and -3 of kFormatButtons pick rows
    // 0, 1 and 2.
    const struct {
        QComboBox* combo;
        int id;
        int width;
        const char* tip;
        bool editable;
        const char* widest;  // the longest item, which must show whole
    } combos[] = {
        {bar->pFontCombo, CVoduFormatBar::kFontComboId, 110, "设置字体", true, ""},
        {bar->pSizeCombo, CVoduFormatBar::kSizeComboId, 47, "设置字体大小", true, "72"},
        {bar->pZoomCombo, CVoduFormatBar::kZoomComboId, 55, "显示百分比", false, "100%"},
    };
    for (const FormatButton& button : kFormatButtons) {
        if (button.id == 0) {
            bar->addSeparator();
        } else if (button.id < 0) {
            // Turns the placeholder id into an index, so -1 gives 0 and -3 gives 2.
            const auto& c = combos[-button.id - 1];
            c.combo->setObjectName(QString::number(c.id));
            c.combo->setToolTip(QString::fromUtf8(c.tip));
            c.combo->setEditable(c.editable);
            c.combo->setMaxVisibleItems(12);
            // The font combo keeps its items sorted (FillFormatBar inserts in order).
            c.combo->setInsertPolicy(QComboBox::NoInsert);
            c.combo->setFont(QFont(QStringLiteral("宋体"), -1));
            // The listed width is a minimum that grows when the style needs more room. The font
            // and the editable flag must be set before this, as WidthShowing measures with both.
            c.combo->setFixedWidth(
                std::max(c.width, WidthShowing(c.combo, QString::fromUtf8(c.widest))));
            // This makes the bar the combo's parent and so its owner.
            bar->addWidget(c.combo);
        } else {
            const QString text = QString::fromUtf8(button.text);
            AddToolButton(bar, button.id, text, text, button.check);
        }
    }
    // Docked at the top below the report toolbar, so that both show whole.
    m_client->addToolBarBreak(Qt::TopToolBarArea);
    // A break affects only the toolbars added after it, so the bar has to follow it.
    m_client->addToolBar(Qt::TopToolBarArea, bar);
    if (MainFrame* main = MainFrame::Get()) {
        main->ConnectToolBar(bar);
    } else {
        // The same two ways of connecting as for the report toolbar. Separators and combos have no
        // command id and are passed over.
        for (QAction* action : bar->actions()) {
            const int id = CommandIdOf(action);
            if (id >= 0)
                connect(action, &QAction::triggered, this, [this, id] { RouteCommand(id); });
        }
    }
    return true;
}

namespace {

void CollectShortcuts(const QMenu* menu, QList<QKeySequence>& keys) {
    // Walks the submenus as well and takes the primary shortcut of each item; further shortcuts of
    // an item are not gathered.
    for (const QAction* action : menu->actions()) {
        if (action->menu()) CollectShortcuts(action->menu(), keys);
        if (!action->shortcut().isEmpty()) keys << action->shortcut();
    }
}

}  // namespace

void CVoduChildFrm::AddAccelerators() {
    // A key the window's menus carry already reaches its command through them; a second
    // shortcut on the same key would make both ambiguous, and neither would fire.
    QList<QKeySequence> menuKeys;
    // Without a template the list stays empty, and every key of the table gets its own shortcut.
    if (m_docTemplate)
        for (const QMenu* menu : m_docTemplate->GetMenus()) CollectShortcuts(menu, menuKeys);
    for (const Accelerator& accelerator : kAccelerators) {
        const QKeySequence keys(QString::fromLatin1(accelerator.keys));
        // The key sequences are compared, not their spelling. If the menus carry Ctrl+S, its row
        // is skipped, while a key such as F6 that no menu carries goes on to get an action.
        if (menuKeys.contains(keys)) continue;
        QAction* action = CreateCommandAction(accelerator.id, QString(), this);
        action->setShortcut(keys);
        // Limits the key to the time when the focus is in this window or one of its children, so
        // that several open report windows can use the same keys without clashing. For this the
        // action must be added to the frame itself, as done below.
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        const int id = accelerator.id;
        connect(action, &QAction::triggered, this, [this, id] { RouteCommand(id); });
        addAction(action);
    }
    // The sub-window's own system menu closes it on Ctrl+F4 as well; the File menu's 关闭
    // carries that key, so the system menu's item only names it.
    if (QMenu* system = systemMenu())
        for (QAction* action : system->actions())
            for (const QKeySequence& keys : action->shortcuts())
                if (menuKeys.contains(keys)) {
                    // One shared key is enough to drop all shortcuts of the item, so the rest of
                    // its keys need no look.
                    action->setShortcuts({});
                    break;
                }
}

QLabel* CVoduChildFrm::GetStatusPane(int pane) const {
    // Gives null for an index out of range. SetPaneText then does nothing and GetPaneText returns
    // an empty string, so callers need not check the index.
    return pane >= 0 && pane < kStatusPanes ? m_panes[pane] : nullptr;
}

void CVoduChildFrm::SetPaneText(int pane, const QString& text) {
    if (QLabel* label = GetStatusPane(pane)) label->setText(text);
}

QString CVoduChildFrm::GetPaneText(int pane) const {
    const QLabel* label = GetStatusPane(pane);
    return label ? label->text() : QString();
}

CommandState CVoduChildFrm::QueryCommandState(int id) const {
    MainFrame* main = MainFrame::Get();
    // The active window leaves the answer to the main frame, so that buttons and menus work from
    // the same state.
    if (main && main->GetActiveChildFrame() == this) return main->QueryCommandState(id);
    CommandState state(id);
    View* view = GetActiveView();
    Document* document = GetActiveDocument();
    // The first target that knows the command decides. The toolbar toggles registered in the
    // constructor, for instance, are answered by this frame when neither view nor document takes
    // them. The const_cast is needed because the route holds targets that are not const.
    const std::vector<CommandTarget*> route = {view, document, const_cast<CVoduChildFrm*>(this)};
    for (CommandTarget* target : route)
        if (target && target->OnUpdateCommand(state)) return state;
    // A command that no target knows shows as disabled, and RouteCommand refuses it for the same
    // reason.
    state.Enable(false);
    return state;
}

bool CVoduChildFrm::RouteCommand(int id) {
    MainFrame* main = MainFrame::Get();
    if (main && main->GetActiveChildFrame() == this) return main->RouteCommand(id);
    // The state is asked again at the moment of running, so a shortcut cannot start a command
    // whose button would be grey.
    if (!QueryCommandState(id).IsEnabled()) return false;
    const std::vector<CommandTarget*> route = {GetActiveView(), GetActiveDocument(), this};
    for (CommandTarget* target : route)
        if (target && target->OnCommand(id)) {
            // The command may have changed what is enabled or checked, so the buttons are
            // refreshed before returning.
            UpdateToolBarStates();
            return true;
        }
    return false;
}

void CVoduChildFrm::UpdateToolBarStates() {
    // With a main frame the bars were handed over through ConnectToolBar, and nothing is done
    // here.
    if (MainFrame::Get()) return;
    for (QToolBar* bar : {wndToolBar, static_cast<QToolBar*>(pFormatBar)}) {
        if (!bar) continue;
        for (QAction* action : bar->actions()) {
            const int id = CommandIdOf(action);
            if (id < 0) continue;
            const CommandState state = QueryCommandState(id);
            action->setEnabled(state.IsEnabled());
            // setChecked emits toggled but not triggered, so bringing the check marks up to date
            // does not run the commands again.
            if (action->isCheckable()) action->setChecked(state.IsChecked());
        }
    }
}
