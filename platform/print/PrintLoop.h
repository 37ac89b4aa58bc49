#pragma once
// The print loop of every printout without a view: choose the printer, start the document, run
// the pages through the job's page operations, end or abort the document. A job implements the
// operations; RunPrintLoop calls them in this order:
//
//   OnPreparePrinting (page count; calls DoPreparePrinting to choose the printer)
//   OnBeginPrinting   (once the device exists)
//   for each page: OnPrepareDC, [page started], OnPrepareDC, OnPrint, [page ended]
//   OnEndPrinting     (always, also after a failed start)
//
// Messages: "无法启动打印作业。" when the document cannot be started; a page that cannot be
// started or ended aborts the document silently.

#include <QString>

#include "platform/print/PrintCommands.h"
#include "platform/print/PrintInfo.h"
#include "platform/print/PrinterDC.h"

namespace platform::print {

class PrintJobHooks {
public:
    virtual ~PrintJobHooks();

    // Checks and page count before the printer is chosen; FALSE stops the printout (the job has
    // said why).
    virtual bool OnPreparePrinting(PrintInfo& info) = 0;
    // Chooses the printer: the print host's settings, the print dialog or the PDF file
    // (ChoosePrintTarget); sets the page range. FALSE when cancelled or without a printer.
    virtual bool DoPreparePrinting(PrintInfo& info);
    virtual void OnPrepareDC(PrinterDC& dc, PrintInfo& info);
    virtual void OnBeginPrinting(PrinterDC& dc, PrintInfo& info);
    virtual void OnPrint(PrinterDC& dc, PrintInfo& info);
    virtual void OnEndPrinting(PrinterDC& dc, PrintInfo& info);
};

// Runs the whole printout for the command (ID_FILE_PRINT or ID_FILE_PRINT_DIRECT).
void RunPrintLoop(PrintJobHooks& job, int commandId);

// The name a printout carries: the caption cut to 31 GBK bytes, never half a character.
QString PrintDocumentName(const QString& caption);

}  // namespace platform::print
