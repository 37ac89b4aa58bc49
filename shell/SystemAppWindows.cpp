// The application's window side: the main window, the splash window and the login dialogs are
// reached through these operations; until the main window hands itself over (SetMainFrame) the
// application answers as a program without one.

#include "shell/MainFrameLink.h"
#include "shell/SystemApp.h"

bool CSystemApp::OpenDataFile(const QString&) {
    // Choosing the file and the operator needs the login dialogs.
    return false;
}

bool CSystemApp::CreateMainFrame() {
    return m_mainFrame != nullptr;
}

void CSystemApp::ShowSplash(bool) {}

CQvDataType* CSystemApp::GetCurrentDataType() const {
    const int tab = m_mainFrame ? m_mainFrame->SelectedModuleTab() : -1;
    return tab >= 0 && tab < int(m_dataTypes.size()) ? m_dataTypes[size_t(tab)] : nullptr;
}

bool CSystemApp::IsDocumentWindowOpen() const {
    return m_mainFrame && m_mainFrame->HasActiveDocumentWindow();
}

bool CSystemApp::IsTemplateBoxVisible() const {
    return m_mainFrame && m_mainFrame->IsModuleBarVisible();
}

void CSystemApp::ShowTemplateBox(bool show) {
    if (m_mainFrame) m_mainFrame->ShowModuleBar(show);
}
