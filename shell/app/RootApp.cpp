#include "shell/app/RootApp.h"

#include <QDialogButtonBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>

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
    // Qt's dialog is made for printing; here it only sets the printer up, and says so.
    dialog.setWindowTitle(QStringLiteral("打印设置"));
    for (QDialogButtonBox* box : dialog.findChildren<QDialogButtonBox*>())
        if (QPushButton* ok = box->button(QDialogButtonBox::Ok))
            ok->setText(QStringLiteral("确定"));
    dialog.exec();
}
