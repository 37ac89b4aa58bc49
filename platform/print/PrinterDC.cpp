#include "platform/print/PrinterDC.h"

#include <QFile>
#include <QPrinter>

namespace platform::print {

PrinterDC::PrinterDC(QPrinter& printer) : m_printer(printer) {}

PrinterDC::~PrinterDC() {
    if (m_started) AbortDoc();
}

int PrinterDC::HorizontalResolution() const {
    return m_printer.width();
}

int PrinterDC::VerticalResolution() const {
    return m_printer.height();
}

int PrinterDC::HorizontalSizeMM() const {
    return m_printer.widthMM();
}

int PrinterDC::VerticalSizeMM() const {
    return m_printer.heightMM();
}

int PrinterDC::LogicalPixelsX() const {
    return m_printer.logicalDpiX();
}

int PrinterDC::LogicalPixelsY() const {
    return m_printer.logicalDpiY();
}

bool PrinterDC::StartDoc(const QString& documentName) {
    if (m_started) return false;
    m_printer.setDocName(documentName);
    if (m_printer.outputFormat() == QPrinter::PdfFormat && m_printer.outputFileName().isEmpty())
        return false;
    if (!m_painter.begin(&m_printer)) return false;
    m_started = true;
    m_pagesStarted = 0;
    m_pageOpen = false;
    return true;
}

int PrinterDC::StartPage() {
    if (!m_started || m_pageOpen) return -1;
    // The painter opened the first page with the document; every further page is a new one.
    if (m_pagesStarted > 0 && !m_printer.newPage()) return -1;
    ++m_pagesStarted;
    m_pageOpen = true;
    return 1;
}

int PrinterDC::EndPage() {
    if (!m_started || !m_pageOpen) return -1;
    m_pageOpen = false;
    const QPrinter::PrinterState state = m_printer.printerState();
    return state == QPrinter::Error || state == QPrinter::Aborted ? -1 : 1;
}

void PrinterDC::EndDoc() {
    if (!m_started) return;
    m_started = false;
    m_pageOpen = false;
    m_painter.end();
}

void PrinterDC::AbortDoc() {
    if (!m_started) return;
    m_started = false;
    m_pageOpen = false;
    m_printer.abort();
    m_painter.end();
    if (m_printer.outputFormat() == QPrinter::PdfFormat && !m_printer.outputFileName().isEmpty())
        QFile::remove(m_printer.outputFileName());
}

}  // namespace platform::print
