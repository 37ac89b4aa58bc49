#pragma once
// What the application asks of its main window. The main frame implements it and hands itself
// to the application (CSystemApp::SetMainFrame); until then the application answers as a program
// without a main window: no document window, no module bar, no selected module.

#include <QSize>

class CMainFrameLink {
public:
    virtual ~CMainFrameLink() = default;

    virtual bool HasActiveDocumentWindow() const = 0;
    virtual bool IsModuleBarVisible() const = 0;
    virtual void ShowModuleBar(bool show) = 0;
    // The index of the selected module tab, -1 when none is selected.
    virtual int SelectedModuleTab() const = 0;
    virtual void SelectModule(int tab) = 0;
    // Shows the main window maximised and updates it.
    virtual void ShowMaximized() = 0;

    // Builds the title again (after a login, after the year file's header changed).
    virtual void UpdateFrameTitle() {}
    // The title a printed file carries: the window's title without the year file's path, which
    // would tell everyone the file is sent to where the books lie. Empty when the window has none.
    virtual QString PrintTitle() const { return {}; }
    // The size of the main window's client area.
    virtual QSize ClientAreaSize() const { return {}; }
    // Gives the module bar the size in its docked and floating states and docks it at the dock
    // bar with that id.
    virtual void PlaceModuleBar(const QSize& /*size*/, int /*dockBarId*/) {}
};
