#include "shell/app/RootApp.h"

#include <QPrintDialog>
#include <QPrinter>

#include "platform/app/FrameworkCommands.h"

CRootApp::CRootApp() {
    Commands().On(platform::app::ID_FILE_PRINT_SETUP, [this] { OnFilePrintSetup(); });
}

CRootApp::~CRootApp() = default;

void CRootApp::SetPrintOrientation(bool landscape) {
    if (m_printer)
        m_printer->setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
}

void CRootApp::OnFilePrintSetup(QWidget* parent) {
    if (!m_printer) m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    // Setup only: no page range, no selection, no print to file.
    QPrintDialog dialog(m_printer.get(), parent);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintToFile, false);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    dialog.exec();
}
