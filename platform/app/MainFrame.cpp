/*
 * Routes commands from menus and toolbars to the active window's objects, and keeps the menu bar,
 * title and button states matched to that window. Connected actions call RouteCommand, which asks
 * the route for the command's state before offering it to the targets in turn. A change of
 * sub-window passes through OnSubWindowActivated, which moves the activation and then refreshes
 * menus, title and toolbars. Closing the window first asks about the documents and then closes
 * them, so a refusal leaves the windows open.
 */
#include "platform/app/MainFrame.h"

#include <QAction>
#include <QCloseEvent>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <QToolBar>
#include <algorithm>

#include "platform/app/ChildFrame.h"
#include "platform/app/CommandAction.h"
#include "platform/app/DocTemplate.h"
#include "platform/app/Document.h"
#include "platform/app/ProgramTitle.h"
#include "platform/app/View.h"
#include "platform/app/WindowMenu.h"

namespace platform::app {
namespace {

// Set by the constructor and cleared by the destructor of the same frame; Get hands it out without
// ownership.
MainFrame* theMainFrame = nullptr;

// Marks actions and menus already connected to the router.
constexpr char kRouted[] = "kavoRouted";

// How often toolbar buttons are updated.
constexpr int kIdleUpdateMs = 250;

}  // namespace

MainFrame::MainFrame(QWidget* parent)
    : QMainWindow(parent), m_mdiArea(new QMdiArea(this)), m_idleUpdate(new QTimer(this)) {
    theMainFrame = this;
    setCentralWidget(m_mdiArea);
    connect(m_mdiArea, &QMdiArea::subWindowActivated, this, [this] { OnSubWindowActivated(); });
    m_idleUpdate->setInterval(kIdleUpdateMs);
    connect(m_idleUpdate, &QTimer::timeout, this, [this] { UpdateToolBars(); });
    // The window menu's commands: enabled while a document window is open.
    const auto anyWindow = [this](CommandState& state) {
        state.Enable(GetActiveChildFrame() != nullptr);
    };
    Commands().On(
        ID_WINDOW_CASCADE, [this] { m_mdiArea->cascadeSubWindows(); }, anyWindow);
    Commands().On(
        ID_WINDOW_TILE, [this] { m_mdiArea->tileSubWindows(); }, anyWindow);
    // Minimised windows line up at the bottom of the MDI area by themselves.
    Commands().On(
        ID_WINDOW_ARRANGE, [this] { m_mdiArea->tileSubWindows(); }, anyWindow);
}

MainFrame::~MainFrame() {
    if (theMainFrame == this) theMainFrame = nullptr;
    // The child frames close with the widget beneath: what they tell of it then no longer
    // reaches a frame that is half gone.
    disconnect(m_mdiArea, nullptr, this, nullptr);
    // m_activeFrame is a QPointer and reads as null if the child frame has already been destroyed.
    if (m_activeFrame) disconnect(m_activeFrame, nullptr, this, nullptr);
}

MainFrame* MainFrame::Get() {
    return theMainFrame;
}

void MainFrame::AddChildFrame(ChildFrame* frame) {
    m_mdiArea->addSubWindow(frame);
}

ChildFrame* MainFrame::GetActiveChildFrame() const {
    // The current sub-window stays current while the focus is outside the MDI area.
    return qobject_cast<ChildFrame*>(m_mdiArea->currentSubWindow());
}

View* MainFrame::GetActiveView() const {
    const ChildFrame* frame = GetActiveChildFrame();
    return frame ? frame->GetActiveView() : nullptr;
}

Document* MainFrame::GetActiveDocument() const {
    const ChildFrame* frame = GetActiveChildFrame();
    return frame ? frame->GetActiveDocument() : nullptr;
}

std::vector<ChildFrame*> MainFrame::GetChildFrames() const {
    std::vector<ChildFrame*> frames;
    for (QMdiSubWindow* window : m_mdiArea->subWindowList(QMdiArea::CreationOrder))
        if (auto* frame = qobject_cast<ChildFrame*>(window)) frames.push_back(frame);
    return frames;
}

std::vector<CommandTarget*> MainFrame::CommandRoute() const {
    std::vector<CommandTarget*> route;
    // Rebuilt from the active window on each call, so the pointers are good for the moment and
    // should not be kept: a command may close the view or document they name.
    if (ChildFrame* frame = GetActiveChildFrame()) {
        if (View* view = frame->GetActiveView()) route.push_back(view);
        if (Document* document = frame->GetActiveDocument()) route.push_back(document);
        route.push_back(frame);
    }
    // The method is const because state queries use it too, but the targets must be able to run
    // commands.
    route.push_back(const_cast<MainFrame*>(this));
    if (m_applicationTarget) route.push_back(m_applicationTarget);
    return route;
}

CommandState MainFrame::QueryCommandState(int id) const {
    CommandState state(id);
    // The first target that answers decides, even if it disables the command; later targets are
    // not asked. A view can thus switch off a command that the main frame would allow.
    for (CommandTarget* target : CommandRoute())
        if (target->OnUpdateCommand(state)) return state;
    state.Enable(false);
    return state;
}

bool MainFrame::RouteCommand(int id) {
    // A shortcut may reach a command whose item was last shown enabled: ask again.
    if (!QueryCommandState(id).IsEnabled()) return false;
    for (CommandTarget* target : CommandRoute()) {
        // Returns right after the target that handled the command. The command may have closed the
        // window, so the rest of this route must not be touched; UpdateToolBars asks along a new
        // one.
        if (target->OnCommand(id)) {
            UpdateToolBars();
            return true;
        }
    }
    return false;
}

void MainFrame::ConnectAction(QAction* action) {
    const int id = CommandIdOf(action);
    // A negative id marks an action that is not a command. The property stops a second connection,
    // which would run the command twice for an action found both in a menu and on a toolbar.
    if (id < 0 || action->property(kRouted).toBool()) return;
    action->setProperty(kRouted, true);
    connect(action, &QAction::triggered, this, [this, id] { RouteCommand(id); });
}

void MainFrame::ConnectMenu(QMenu* menu) {
    if (!menu) return;
    // The items are walked on each call, ahead of the check on the menu itself, so calling again
    // connects actions added since. The check below guards just the menu's own show and hide
    // signals.
    for (QAction* action : menu->actions()) {
        if (action->menu()) {
            ConnectMenu(action->menu());
        } else {
            ConnectAction(action);
        }
    }
    if (menu->property(kRouted).toBool()) return;
    menu->setProperty(kRouted, true);
    connect(menu, &QMenu::aboutToShow, this, [this, menu] { UpdateMenuItems(menu); });
    // Closed menus keep their items enabled, so that shortcuts reach the router, which asks
    // the route itself.
    connect(menu, &QMenu::aboutToHide, this, [menu] {
        for (QAction* action : menu->actions())
            if (CommandIdOf(action) >= 0) action->setEnabled(true);
    });
}

void MainFrame::ConnectToolBar(QToolBar* toolBar) {
    for (QAction* action : toolBar->actions()) ConnectAction(action);
    if (!m_toolBars.contains(toolBar)) m_toolBars.append(toolBar);
    // Gives the new buttons their state at once instead of after the first timer interval. The
    // timer does not run until a toolbar has been connected.
    UpdateToolBars();
    m_idleUpdate->start();
}

void MainFrame::UpdateAction(QAction* action) const {
    const int id = CommandIdOf(action);
    if (id < 0) return;
    const CommandState state = QueryCommandState(id);
    action->setEnabled(state.IsEnabled());
    // Turns checkable on when a command first reports itself checked and does not turn it off
    // again; afterwards the action just loses its mark. A plain command that is not checked stays
    // a plain item.
    if (action->isCheckable() != state.IsChecked() && state.IsChecked()) action->setCheckable(true);
    // setChecked does not emit triggered, so updating the state does not run the command.
    if (action->isCheckable()) action->setChecked(state.IsChecked());
}

void MainFrame::UpdateMenuItems(QMenu* menu) const {
    // Filled before the loop, so that the loop runs over the items the menu is about to show.
    if (IsWindowMenu(menu)) FillWindowList(menu, *this);
    for (QAction* action : menu->actions()) UpdateAction(action);
}

void MainFrame::UpdateToolBars() const {
    for (const QPointer<QToolBar>& toolBar : m_toolBars)
        if (toolBar)
            for (QAction* action : toolBar->actions()) UpdateAction(action);
}

void MainFrame::SetDefaultMenus(const QList<QMenu*>& menus) {
    m_defaultMenus = menus;
    for (QMenu* menu : menus) ConnectMenu(menu);
    RefreshMenuBar();
}

void MainFrame::RefreshMenuBar() {
    // These menus stand when no child frame is active; the block below replaces them otherwise,
    // also for a frame without a document.
    QList<QMenu*> menus = MenusWithoutDocument();
    if (GetActiveChildFrame()) {
        // A document window shows its template's menus, or the frame's own without additions.
        const Document* document = GetActiveDocument();
        const DocTemplate* docTemplate = document ? document->GetDocTemplate() : nullptr;
        menus = docTemplate && !docTemplate->GetMenus().isEmpty() ? docTemplate->GetMenus()
                                                                  : m_defaultMenus;
    }
    QMenuBar* bar = menuBar();
    // Clearing takes the entries off the bar without deleting the menus, which other templates or
    // the default list may show again later.
    bar->clear();
    for (QMenu* menu : menus) {
        // Template menus may arrive here unconnected; for those already connected the call adds no
        // second connection.
        ConnectMenu(menu);
        bar->addMenu(menu);
    }
}

QString MainFrame::GetFrameTitle() const {
    return ProgramTitle();
}

void MainFrame::OnUpdateFrameTitle() {
    setWindowTitle(WithActiveDocument(GetFrameTitle()));
}

QString MainFrame::WithActiveDocument(const QString& title) const {
    if (const ChildFrame* frame = GetActiveChildFrame()) {
        if (const Document* document = frame->GetActiveDocument()) {
            // For a title "Main" and a document "Ledger" this gives "Main - [Ledger]" when
            // maximised and "Main - Ledger" otherwise. Only the literal goes through arg, so a
            // "%1" in the frame title is left alone.
            return title + (frame->isMaximized()
                                ? QStringLiteral(" - [%1]").arg(document->GetTitle())
                                : QStringLiteral(" - ") + document->GetTitle());
        }
    }
    return title;
}

void MainFrame::OnSubWindowActivated() {
    ChildFrame* current = GetActiveChildFrame();
    // The signal can come again for the same window; without this check the frame would be
    // deactivated and activated for nothing.
    if (current == m_activeFrame) return;
    if (m_activeFrame) {
        m_activeFrame->OnActivateFrame(false);
        // Drops the windowStateChanged connection made below. Otherwise connections would pile up
        // with each return to a window, and inactive windows would still rebuild the title.
        disconnect(m_activeFrame, nullptr, this, nullptr);
    }
    m_activeFrame = current;
    if (current) {
        current->OnActivateFrame(true);
        // Maximising or restoring the window changes the brackets in the title.
        connect(current, &QMdiSubWindow::windowStateChanged, this,
                [this] { OnUpdateFrameTitle(); });
    }
    RefreshMenuBar();
    OnUpdateFrameTitle();
    UpdateToolBars();
    // Emitted last, so that listeners find the menus, title and toolbars already switched.
    emit activeChildFrameChanged(current);
}

void MainFrame::closeEvent(QCloseEvent* event) {
    std::vector<Document*> documents;
    const std::vector<ChildFrame*> frames = GetChildFrames();
    for (ChildFrame* frame : frames) {
        Document* document = frame->GetActiveDocument();
        // A document shown in two frames is listed once, so the user gets one question about it.
        if (document && std::find(documents.begin(), documents.end(), document) == documents.end())
            documents.push_back(document);
    }
    // Asks about the whole list before closing a single document. If the user saves the first and
    // cancels at the second, both stay open and the first stays saved.
    for (Document* document : documents) {
        if (!document->SaveModified()) {
            event->ignore();
            return;
        }
    }
    // Runs while the documents and child frames still exist, so an override can still read the
    // open windows.
    OnClose();
    for (Document* document : documents) document->OnCloseDocument();
    // The list is fetched again because closing the documents has closed frames from the earlier
    // one. What remains, such as frames without a document, is closed here.
    for (ChildFrame* frame : GetChildFrames()) frame->CloseWithoutAsking();
    QMainWindow::closeEvent(event);
}

}  // namespace platform::app
