#include "platform/print/PrintPreview.h"

#include <QPrintPreviewDialog>
#include <QPrinter>
#include <algorithm>

#include "platform/app/Message.h"
#include "platform/print/PrintHost.h"

namespace platform::print {

int RenderPages(PrintJobHooks& job, QPrinter& printer, PrintInfo& info) {
    PrinterDC dc(printer, PrinterDC::Output::kPreview);
    info.continuePrinting = true;
    job.OnBeginPrinting(dc, info);
    if (!dc.StartDoc(QString())) {
        job.OnEndPrinting(dc, info);
        return 0;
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
    return dc.PagesStarted();
}

bool RunPrintPreview(PrintJobHooks& job, QWidget* parent) {
    PrintInfo info;
    info.preview = true;
    if (!job.OnPreparePrinting(info) || !info.printer) return false;
    QPrintPreviewDialog dialog(info.printer, parent);
    dialog.setWindowTitle(QStringLiteral("打印预览"));
    int pages = 0;
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     [&job, &pages, info](QPrinter* printer) {
                         PrintInfo drawn = info;
                         drawn.printer = printer;
                         pages = RenderPages(job, *printer, drawn);
                     });
    // The preview draws its pages as it is first shown: shown out of sight once, so that a
    // printout without a page (even pages of a one-page form) says so instead of showing an
    // empty preview whose page box takes no number.
    dialog.setAttribute(Qt::WA_DontShowOnScreen);
    dialog.show();
    dialog.hide();
    dialog.setAttribute(Qt::WA_DontShowOnScreen, false);
    if (pages == 0) {
        app::Message(QStringLiteral("没有可以预览的页。"), QString(), app::MB_OK,
                     app::MB_ICONINFORMATION);
        return true;
    }
    dialog.exec();
    return true;
}

}  // namespace platform::print
