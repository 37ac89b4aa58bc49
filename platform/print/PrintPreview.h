#pragma once
// The print preview of every printout: Qt's preview dialog, fed page by page through the same
// job operations as a printout (PrintJobHooks), so that what the preview shows is what prints.
// The printer is the print host's, chosen without the print dialog; printing from the preview's
// own print button goes to that printer.
//
//   platform::print::RunPrintPreview(view, view.window());   // modal; returns when closed
//
// Tests find the open preview as the modal QPrintPreviewDialog and close it.

#include "platform/print/PrintLoop.h"

class QWidget;

namespace platform::print {

// Runs the preview; false when the job refused to prepare (it has said why). A printout without
// a page shows no preview but says "没有可以预览的页。".
bool RunPrintPreview(PrintJobHooks& job, QWidget* parent);

// Draws the job's pages from the info's page range on the printer in its preview: the page loop
// of a printout. The number of pages drawn.
int RenderPages(PrintJobHooks& job, QPrinter& printer, PrintInfo& info);

}  // namespace platform::print
