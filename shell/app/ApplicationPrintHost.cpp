/*
 * Sends print requests to the application's printer or to the base PrintHost. SetupPrinterPaper
 * makes that choice and keeps it in m_usesPrinter, which the offsets, the orientation and
 * GetPrinter then follow, so it has to run before them. The setup dialog and the document title do
 * not depend on the flag.
 */
#include "shell/app/ApplicationPrintHost.h"

#include "shell/app/MainFrameLink.h"
#include "shell/app/SystemApp.h"

bool ApplicationPrintHost::SetupPrinterPaper(int& width, int& length, int& resolutionX,
                                             int& resolutionY) {
    CSystemApp* app = AfxGetApp();
    // Decided anew on each call. A successful setup is not enough: without a printer object the
    // base host sets the paper up instead.
    m_usesPrinter =
        app && app->SetupPrinterPaper(width, length, resolutionX, resolutionY) && app->GetPrinter();
    if (m_usesPrinter) return true;
    return PrintHost::SetupPrinterPaper(width, length, resolutionX, resolutionY);
}

int ApplicationPrintHost::GetPrinterOffsetX() const {
    return m_usesPrinter && AfxGetApp() ? AfxGetApp()->GetPrinterOffsetX() : 0;
}

int ApplicationPrintHost::GetPrinterOffsetY() const {
    return m_usesPrinter && AfxGetApp() ? AfxGetApp()->GetPrinterOffsetY() : 0;
}

void ApplicationPrintHost::SetPrintOrientation(bool landscape) {
    if (m_usesPrinter && AfxGetApp()) {
        AfxGetApp()->SetPrintOrientation(landscape);
    } else {
        PrintHost::SetPrintOrientation(landscape);
    }
}

QPrinter* ApplicationPrintHost::GetPrinter() const {
    if (m_usesPrinter && AfxGetApp()) return AfxGetApp()->GetPrinter();
    return PrintHost::GetPrinter();
}

void ApplicationPrintHost::OnFilePrintSetup(QWidget* parent) {
    if (CSystemApp* app = AfxGetApp()) app->OnFilePrintSetup(parent);
}

QString ApplicationPrintHost::GetDocumentTitle() const {
    const CSystemApp* app = AfxGetApp();
    const CMainFrameLink* frame = app ? app->GetMainFrame() : nullptr;
    const QString title = frame ? frame->PrintTitle() : QString();
    // Without an application, a main frame or a print title, the base host's title is used.
    return title.isEmpty() ? PrintHost::GetDocumentTitle() : title;
}

void InstallApplicationPrintHost(bool install) {
    // Static, so the registered pointer stays valid after this function returns.
    static ApplicationPrintHost host;
    platform::print::SetPrintHost(install ? &host : nullptr);
}
