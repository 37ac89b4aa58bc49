#pragma once
// What the application asks of its main window. The main frame implements it and hands itself
// to the application (CSystemApp::SetMainFrame); until then the application answers as a program
// without a main window: no document window, no module bar, no selected module.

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
};
