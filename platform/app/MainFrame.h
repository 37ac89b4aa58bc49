#pragma once
// MainFrame: the program's one main window, a QMainWindow whose central widget is the MDI area
// that holds the child frames of the open documents. It is the command router (CommandTarget.h):
// menu items, toolbar buttons and context-menu entries connected to it send their ids along the
// route active view → its document → its child frame → the main frame → the application, and
// their states are asked along the same route before a menu shows and, for toolbar buttons,
// while the program is idle.
//
// The menu bar shows the frame's own menus while no document window is active and the menus of
// the active document's template while one is. The title is the frame's title followed by the
// active document's.

#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <vector>

#include "platform/app/CommandTarget.h"

class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QTimer;
class QToolBar;

namespace platform::app {

class ChildFrame;
class Document;
class View;

class MainFrame : public QMainWindow, public CommandTarget {
    Q_OBJECT

public:
    explicit MainFrame(QWidget* parent = nullptr);
    ~MainFrame() override;

    // The program's main frame; null while there is none.
    static MainFrame* Get();

    QMdiArea* GetMdiArea() const { return m_mdiArea; }
    void AddChildFrame(ChildFrame* frame);
    // The active child frame, also while another window (a dialog, a docking bar) has the focus;
    // null when no document window is open.
    ChildFrame* GetActiveChildFrame() const;
    View* GetActiveView() const;
    Document* GetActiveDocument() const;
    // Every child frame, in the order they were opened.
    std::vector<ChildFrame*> GetChildFrames() const;

    // The last target of the route (the application object); not owned.
    void SetApplicationTarget(CommandTarget* target) { m_applicationTarget = target; }
    // The targets a command visits now, in order.
    std::vector<CommandTarget*> CommandRoute() const;
    // The state the route gives the command; disabled when no target knows it.
    CommandState QueryCommandState(int id) const;
    // Runs the command at the first target that handles it, provided the route enables it.
    // False when it is disabled or nobody handles it.
    bool RouteCommand(int id);

    // Connects the command items of the menu and its submenus to the router: each routes its id
    // when chosen and is updated before the menu shows. Connecting twice does nothing more.
    void ConnectMenu(QMenu* menu);
    // Connects the toolbar's command buttons; they are updated while the program is idle.
    void ConnectToolBar(QToolBar* toolBar);
    // Updates the enabled and checked state of the menu's own command items.
    void UpdateMenuItems(QMenu* menu) const;
    void UpdateToolBars() const;

    // The frame's own top-level menus (owned by the caller or the frame).
    void SetDefaultMenus(const QList<QMenu*>& menus);
    const QList<QMenu*>& GetDefaultMenus() const { return m_defaultMenus; }
    // Shows MenusWithoutDocument while no document window is active; while one is, its
    // template's menus, or the default menus when its template has none.
    void RefreshMenuBar();
    // Builds the title again (OnUpdateFrameTitle).
    void RefreshFrameTitle() { OnUpdateFrameTitle(); }

signals:
    // The active child frame changed (null: the last one closed).
    void activeChildFrameChanged(platform::app::ChildFrame* frame);

protected:
    // The menus shown while no document window is active; the base gives the default menus.
    virtual QList<QMenu*> MenusWithoutDocument() const { return m_defaultMenus; }
    // The frame's part of the title; the base gives the program's title.
    virtual QString GetFrameTitle() const;
    // Sets the window title: the frame's part, then the active document (WithActiveDocument).
    virtual void OnUpdateFrameTitle();
    // The title followed by " - [document]" for the active document (" - document" while its
    // window is not maximised).
    QString WithActiveDocument(const QString& title) const;
    // After every document agreed to close and before the frame closes.
    virtual void OnClose() {}

    void closeEvent(QCloseEvent* event) override;

private:
    void OnSubWindowActivated();
    void ConnectAction(QAction* action);
    void UpdateAction(QAction* action) const;

    QMdiArea* m_mdiArea;
    CommandTarget* m_applicationTarget = nullptr;
    QList<QMenu*> m_defaultMenus;
    QList<QPointer<QToolBar>> m_toolBars;
    QPointer<ChildFrame> m_activeFrame;
    QTimer* m_idleUpdate;
};

}  // namespace platform::app
