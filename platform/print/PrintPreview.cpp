#include "platform/print/PrintPreview.h"

#include <QPrintPreviewDialog>
#include <QPrinter>
#include <algorithm>

#include "platform/print/PrintHost.h"

namespace platform::print {

void RenderPages(PrintJobHooks& job, QPrinter& printer, PrintInfo& info) {
    PrinterDC dc(printer);
    info.continuePrinting = true;
    job.OnBeginPrinting(dc, info);
    if (!dc.StartDoc(QString())) {
        job.OnEndPrinting(dc, info);
        return;
    }
    const quint16 fromPage = std::clamp(info.fromPage, info.minPage, info.maxPage);
    const quint16 toPage = std::clamp(info.toPage, info.minPage, info.maxPage);
    for (info.currentPage = fromPage; info.currentPage <= toPage; ++info.currentPage) {
        job.OnPrepareDC(dc, info);
        if (!info.continuePrinting) break;
        info.drawRect = QRect(0, 0, dc.HorizontalResolution(), dc.VerticalResolution());
        if (dc.StartPage() < 0) break;
        job.OnPrepareDC(dc, info);
        job.OnPrint(dc, info);
        if (dc.EndPage() < 0) break;
        if (info.currentPage == PrintInfo::kUnknownPage - 1) break;
    }
    dc.EndDoc();
    job.OnEndPrinting(dc, info);
}

bool RunPrintPreview(PrintJobHooks& job, QWidget* parent) {
    PrintInfo info;
    info.preview = true;
    if (!job.OnPreparePrinting(info) || !info.printer) return false;
    QPrintPreviewDialog dialog(info.printer, parent);
    dialog.setWindowTitle(QStringLiteral("打印预览"));
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     [&job, info](QPrinter* printer) mutable {
                         PrintInfo pages = info;
                         pages.printer = printer;
                         RenderPages(job, *printer, pages);
                     });
    dialog.exec();
    return true;
}

}  // namespace platform::print
