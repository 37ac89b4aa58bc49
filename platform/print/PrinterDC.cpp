/*
 * Drives one document at a time through a printer and its painter: StartDoc, then StartPage and
 * EndPage in pairs, then EndDoc or AbortDoc. Two flags track the open document and the open page,
 * and calls out of order are refused. A PDF printout is written under a temporary name and renamed
 * to the chosen one only at the end, so a print that fails before then leaves an earlier file of
 * that name as it was.
 */
#include "platform/print/PrinterDC.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/print/PdfTextLayer.h"

namespace platform::print {

PrinterDC::PrinterDC(QPrinter& printer, Output output) : m_printer(printer), m_output(output) {}

PrinterDC::~PrinterDC() {
    // A document still open here is aborted, which also removes its partial file.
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
    m_error.clear();
    m_pdfFile.clear();
    m_partialPdf.clear();
    // A preview skips this, so m_pdfFile stays empty and EndDoc knows there is no file to finish.
    if (m_output == Output::kPrintout && m_printer.outputFormat() == QPrinter::PdfFormat) {
        if (m_printer.outputFileName().isEmpty()) return false;
        m_pdfFile = m_printer.outputFileName();
        const QFileInfo file(m_pdfFile);
        // "a.pdf" is written as ".a.pdf.printing" in the same folder, which lets the final rename
        // stay within one directory.
        m_partialPdf = file.dir().filePath(QStringLiteral(".%1.printing").arg(file.fileName()));
        // What an earlier print left under the name goes first, a link as a link: the printer
        // would write through it into the file it points to.
        QFile::remove(m_partialPdf);
        m_printer.setOutputFileName(m_partialPdf);
    }
    if (!m_painter.begin(&m_printer)) {
        RestoreOutputFile();
        return false;
    }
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
    // The page counts as closed even when the printer reports an error below.
    m_pageOpen = false;
    const QPrinter::PrinterState state = m_printer.printerState();
    return state == QPrinter::Error || state == QPrinter::Aborted ? -1 : 1;
}

bool PrinterDC::EndDoc() {
    if (!m_started) return false;
    m_started = false;
    m_pageOpen = false;
    // The painter is ended first because finishing the output can itself fail; the state is read
    // afterwards.
    const bool written = m_painter.end() && m_printer.printerState() != QPrinter::Error;
    if (m_pdfFile.isEmpty()) {
        if (!written) m_error = QStringLiteral("无法完成打印作业。");
        return written;
    }
    return FinishPdf(written);
}

bool PrinterDC::FinishPdf(bool written) {
    // Copies are needed because RestoreOutputFile clears both members. It also gives the printer
    // its chosen name back, or the next StartDoc would build its temporary name from this one.
    const QString partial = m_partialPdf;
    const QString pdf = m_pdfFile;
    RestoreOutputFile();
    if (!written || QFileInfo(partial).size() == 0) {
        QFile::remove(partial);
        m_error = QStringLiteral("无法写出打印文件“%1”。").arg(QDir::toNativeSeparators(pdf));
        return false;
    }
    // The text layer is mended before the rename, while the file still has its temporary name. An
    // error here does not hold the file back: it is still renamed, and false is returned with a
    // message saying so.
    const QString mendError = MendPdfTextLayer(partial);
    if (std::rename(QFile::encodeName(partial).constData(), QFile::encodeName(pdf).constData()) !=
        0) {
        // The reason is read from errno before the remove below, which could overwrite it.
        m_error =
            QStringLiteral("无法写出打印文件“%1”：%2")
                .arg(QDir::toNativeSeparators(pdf), QString::fromLocal8Bit(std::strerror(errno)));
        QFile::remove(partial);
        return false;
    }
    if (!mendError.isEmpty()) {
        m_error = QStringLiteral("打印文件“%1”已写出，但其中文字的复制与查找可能有误：%2")
                      .arg(QDir::toNativeSeparators(pdf), mendError);
        return false;
    }
    return true;
}

void PrinterDC::RestoreOutputFile() {
    if (!m_pdfFile.isEmpty()) m_printer.setOutputFileName(m_pdfFile);
    m_pdfFile.clear();
    m_partialPdf.clear();
}

void PrinterDC::AbortDoc() {
    if (!m_started) return;
    m_started = false;
    m_pageOpen = false;
    m_printer.abort();
    m_painter.end();
    // The name is empty for previews and real printers, so nothing is deleted for them. This has
    // to come before RestoreOutputFile, which clears it.
    if (!m_partialPdf.isEmpty()) QFile::remove(m_partialPdf);
    RestoreOutputFile();
}

}  // namespace platform::print
