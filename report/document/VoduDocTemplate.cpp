/*
 * Opens report windows and switches the main window's bars around them. OpenReport parks its
 * arguments in m_pending, and the document factory passed to the base class copies them into the
 * new document while OpenDocumentFile runs. The menus are built on the first opening that finds a
 * main window and stay with the template until it is destroyed. ShowMainFrameBars does nothing
 * without a main window of the expected type.
 */
#include "report/document/VoduDocTemplate.h"

#include <QMenu>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

#include "platform/app/View.h"
#include "report/document/VoduDoc.h"
#include "report/view/VoduChildFrm.h"
#include "report/view/VoduMenu.h"
#include "report/view/VoduView.h"
#include "shell/app/QvDataType.h"
#include "shell/app/SystemApp.h"
#include "shell/mainframe/OutBox.h"
#include "shell/mainframe/QvMainFrm.h"
#include "shell/mainframe/QvTemplateBox.h"

CVoduDocTemplate::CVoduDocTemplate()
    : DocTemplate(
          kResourceId,
          [this] {
              // The document takes its form and number before it loads.
              auto* document = new CVoduDoc;
              document->bDatabase = m_pending.bDatabase ? 1 : 0;
              document->nNo = m_pending.nNo;
              document->sSubNo = m_pending.sSubNo;
              document->bReadOnly = m_pending.bReadOnly ? 1 : 0;
              return document;
          },
          [] { return new CVoduView; }, [] { return new CVoduChildFrm; }) {
    SetDocumentName(QStringLiteral("Vodu"));
}

CVoduDoc* CVoduDocTemplate::OpenReport(const QString& path, bool bDatabase, int nNo,
                                       const QString& sSubNo, bool bReadOnly, bool bMakeVisible) {
    // The factory takes no arguments, so these values must be in place before OpenDocumentFile
    // creates the document.
    m_pending = {bDatabase, nNo, sSubNo, bReadOnly};
    BuildMenus();
    // A database report numbered 0 or above exists; -1 gives an empty path and so a new report, as
    // does an empty path in file form.
    const bool exists = bDatabase ? nNo >= 0 : !path.isEmpty();
    // A stored report loads through OnOpenDocument; its database form needs no path, so its
    // number stands in for one (the document names itself).
    const QString openPath = !exists ? QString() : bDatabase ? QString::number(nNo) : path;
    auto* document = static_cast<CVoduDoc*>(OpenDocumentFile(openPath, bMakeVisible));
    // Reset on failure too, so the next document made cannot pick up this report's number.
    m_pending = {};
    if (!document) return nullptr;
    document->SetPathName(QString());
    ShowMainFrameBars(false);
    return document;
}

CVoduDocTemplate::~CVoduDocTemplate() {
    // The documents close while the menus they show still exist.
    CloseAllDocuments();
}

void CVoduDocTemplate::BuildMenus() {
    auto* main = dynamic_cast<CQvMainFrm*>(platform::app::MainFrame::Get());
    if (!main || !m_menus.empty()) return;
    // Loaded without a parent, so the unique_ptrs own the menus; SetMenus gets plain pointers.
    for (QMenu* menu : LoadReportMenu(nullptr)) m_menus.emplace_back(menu);
    QList<QMenu*> menus;
    for (const auto& menu : m_menus) {
        menus << menu.get();
        main->ConnectMenu(menu.get());
    }
    SetMenus(menus);
}

void ShowMainFrameBars(bool show) {
    auto* main = dynamic_cast<CQvMainFrm*>(platform::app::MainFrame::Get());
    if (!main) return;
    if (!show) {
        main->ShowModuleBar(false);
        if (main->GetOutBox()) main->GetOutBox()->hide();
        if (main->statusBar()) main->statusBar()->hide();
        if (main->GetToolBar()) main->GetToolBar()->hide();
        return;
    }
    // The module bar comes back once the closing window has gone.
    QTimer::singleShot(0, main, [main] { main->ShowModuleBar(true); });
    if (main->statusBar()) main->statusBar()->show();
    if (main->GetToolBar()) main->GetToolBar()->show();
    const int tab = main->SelectedModuleTab();
    // Selecting the current tab again restores its module's display; a negative tab means none is
    // selected.
    if (tab >= 0) main->SelectModule(tab);
    if (main->GetModuleBar()) main->GetModuleBar()->update();
    if (CQvDataType* dataType = GetCurrentDataType())
        if (QWidget* pane = dataType->GetPane()) pane->setFocus();
}
