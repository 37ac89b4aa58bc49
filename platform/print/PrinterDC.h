#pragma once
// The printer's device context for one printout: what the device measures (printable area in
// pixels and millimetres, resolution) and the document and page steps, with a QPainter on the
// printer for drawing. Device units are the printer's pixels, with (0, 0) at the top-left corner
// of the printable area.
//
//   PrinterDC dc(printer);
//   if (!dc.StartDoc(name)) ...;          // the document cannot be started
//   dc.StartPage(); ... dc.Painter() ...; dc.EndPage();
//   if (!dc.EndDoc()) ... dc.ErrorText();  // or AbortDoc() after an error
//
// A PDF printout is written beside its file and moved over it once whole, with its text layer
// mended (MendPdfTextLayer): an earlier file of the name stays until the new one is complete. A
// preview's pages go to the preview whatever the printer, a PDF printer without a file too.

#include <QPainter>
#include <QString>

class QPrinter;

namespace platform::print {

class PrinterDC {
public:
    enum class Output { kPrintout, kPreview };
    explicit PrinterDC(QPrinter& printer, Output output = Output::kPrintout);
    ~PrinterDC();
    PrinterDC(const PrinterDC&) = delete;
    PrinterDC& operator=(const PrinterDC&) = delete;

    QPrinter& Printer() const { return m_printer; }
    // The painter on the printer; painting only between StartDoc and EndDoc.
    QPainter& Painter() { return m_painter; }

    // Printable width and length in pixels (HORZRES, VERTRES).
    int HorizontalResolution() const;
    int VerticalResolution() const;
    // Printable width and length in millimetres (HORZSIZE, VERTSIZE).
    int HorizontalSizeMM() const;
    int VerticalSizeMM() const;
    // Pixels per inch (LOGPIXELSX, LOGPIXELSY).
    int LogicalPixelsX() const;
    int LogicalPixelsY() const;

    // Starts the document under the name; false when the printer cannot start it (no output
    // file for a PDF printout, a printer that refuses). The first page begins with the document.
    bool StartDoc(const QString& documentName);
    // Page steps; a negative result is an error.
    int StartPage();
    int EndPage();
    // Ends the document; false when its PDF file could not be written whole (nothing is left
    // under its name) or written without its text mended (the printout is kept), ErrorText
    // then says so.
    bool EndDoc();
    // Ends an unfinished document; a PDF file begun for it is removed, so that no half printout
    // is left behind as if it had succeeded.
    void AbortDoc();
    bool IsPrinting() const { return m_started; }
    // The pages started since StartDoc.
    int PagesStarted() const { return m_pagesStarted; }
    const QString& ErrorText() const { return m_error; }

private:
    bool FinishPdf(bool written);
    void RestoreOutputFile();

    QPrinter& m_printer;
    Output m_output;
    QString m_pdfFile;     // the PDF file asked for; empty when not printing to PDF
    QString m_partialPdf;  // the file Qt writes until the document is whole
    QString m_error;
    QPainter m_painter;
    bool m_started = false;
    bool m_pageOpen = false;
    int m_pagesStarted = 0;
};

}  // namespace platform::print
