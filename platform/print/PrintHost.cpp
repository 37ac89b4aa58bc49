/*
 * Provides the fallback print host, which draws into one PDF printer built on the first paper
 * setup and reused afterwards, and holds the pointer through which printouts reach the current
 * host. Paper has to be set up first: until then GetPrinter returns null and SetPrintOrientation
 * does nothing.
 */
#include "platform/print/PrintHost.h"

#include <QApplication>
#include <QMainWindow>
#include <QPageSize>
#include <QPrinter>

namespace platform::print {
namespace {
PrintHost* installedHost = nullptr;
}

PrintHost::PrintHost() = default;

PrintHost::~PrintHost() {
    // A dying host withdraws only itself, so GetPrintHost falls back to the PDF host instead of
    // returning a dangling reference.
    if (installedHost == this) installedHost = nullptr;
}

bool PrintHost::SetupPrinterPaper(int& width, int& length, int& resolutionX, int& resolutionY) {
    return SetupPdfPaper(width, length, resolutionX, resolutionY);
}

bool PrintHost::SetupPdfPaper(int width, int length, int& resolutionX, int& resolutionY) {
    if (width <= 0 || length <= 0) return false;
    if (!m_pdfPrinter) {
        m_pdfPrinter = std::make_unique<QPrinter>(QPrinter::HighResolution);
        m_pdfPrinter->setOutputFormat(QPrinter::PdfFormat);
        m_pdfPrinter->setResolution(kPdfResolution);
        m_pdfPrinter->setFullPage(true);
    }
    // The printer is reused, so a landscape setting from the previous printout would otherwise
    // carry over.
    m_pdfPrinter->setPageOrientation(QPageLayout::Portrait);
    // Tenths of a millimetre become millimetres: 2100 × 2970 gives a 210 × 297 mm page.
    m_pdfPrinter->setPageSize(
        QPageSize(QSizeF(width / 10.0, length / 10.0), QPageSize::Millimeter));
    m_pdfPrinter->setPageMargins(QMarginsF(0, 0, 0, 0));
    resolutionX = m_pdfPrinter->logicalDpiX();
    resolutionY = m_pdfPrinter->logicalDpiY();
    return true;
}

void PrintHost::SetPrintOrientation(bool landscape) {
    if (m_pdfPrinter)
        m_pdfPrinter->setPageOrientation(landscape ? QPageLayout::Landscape
                                                   : QPageLayout::Portrait);
}

QPrinter* PrintHost::GetPrinter() const {
    return m_pdfPrinter.get();
}

void PrintHost::OnFilePrintSetup(QWidget*) {
    // A PDF file has nothing to set up: its paper comes from each printout's own settings.
}

QWidget* PrintHost::GetMainWindow() const {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (qobject_cast<QMainWindow*>(widget)) return widget;
    return QApplication::activeWindow();
}

QString PrintHost::GetDocumentTitle() const {
    const QWidget* window = GetMainWindow();
    return window ? window->windowTitle() : QString();
}

PrintHost& GetPrintHost() {
    static PrintHost pdfHost;
    return installedHost ? *installedHost : pdfHost;
}

void SetPrintHost(PrintHost* host) {
    // The installed host is not owned, so it must stay alive while installed.
    installedHost = host;
}

}  // namespace platform::print
