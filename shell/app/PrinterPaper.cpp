/*
 * Picks a paper from a printer's list for a requested size and sets up a QPrinter with it.
 * BuildPrinterSettings converts the supported page sizes to tenths of a millimetre, lets
 * ChoosePrinterPaper adjust width and length, and then applies them. The resolution and offsets
 * are read last, because they depend on the page set before.
 */
#include "shell/app/PrinterPaper.h"

#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>
#include <cmath>
#include <cstdlib>

#include "platform/print/PrinterTools.h"

namespace {

int TenthsOfMillimetre(double millimetres) {
    // Rounds instead of cutting off, so 209.97 mm gives 2100 and not 2099.
    return int(std::lround(millimetres * 10.0));
}

}  // namespace

int ChoosePrinterPaper(const std::vector<PrinterPaper>& papers, int& width, int& length) {
    const int count = int(papers.size());
    for (int i = 0; i < count; ++i) {
        const PrinterPaper& paper = papers[size_t(i)];
        // Width and length stay as requested here, even when the paper differs by 1.
        if ((std::abs(paper.width - width) <= 1 && std::abs(paper.length - length) <= 1) ||
            paper.id == kUserDefinedPaperId)
            return i;
    }
    const auto takeFirst = [&](auto fits) {
        for (int i = 0; i < count; ++i) {
            const PrinterPaper& paper = papers[size_t(i)];
            if (fits(paper)) {
                width = paper.width;
                length = paper.length;
                return i;
            }
        }
        return -1;
    };
    // With A4 (2100 × 2970) and A3 (2970 × 4200) listed, a request of 2400 × 2800 takes A3.
    const int inBoth =
        takeFirst([&](const PrinterPaper& p) { return p.width >= width && p.length >= length; });
    if (inBoth >= 0) return inBoth;
    // The failed pass wrote nothing, so this one still compares with the request: 2400 × 2800 with
    // only A4 listed becomes 2100 × 2970.
    return takeFirst([&](const PrinterPaper& p) { return p.width >= width || p.length >= length; });
}

std::unique_ptr<QPrinter> BuildPrinterSettings(const QString& printerName, int& width, int& length,
                                               PrinterSetupResult& result) {
    QString port;
    if (!platform::print::GetPrinterPort(printerName, port) || port.isEmpty()) return nullptr;
    const QPrinterInfo info = QPrinterInfo::printerInfo(printerName);
    if (info.isNull()) return nullptr;
    auto printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);

    const QList<QPageSize> sizes = info.supportedPageSizes();
    // Without a paper list, width, length and result stay as the caller passed them.
    if (sizes.isEmpty()) return printer;
    std::vector<PrinterPaper> papers;
    for (const QPageSize& size : sizes) {
        const QSizeF mm = size.size(QPageSize::Millimeter);
        papers.push_back(
            {size.windowsId(), TenthsOfMillimetre(mm.width()), TenthsOfMillimetre(mm.height())});
    }
    const int chosen = ChoosePrinterPaper(papers, width, length);
    if (chosen >= 0) {
        // A size that names a standard paper is matched to it by the page size itself.
        const QPageSize pageSize(QSizeF(width / 10.0, length / 10.0), QPageSize::Millimeter);
        printer->setPageSize(pageSize);
        printer->setPageOrientation(QPageLayout::Portrait);
    } else {
        // Reached when each listed paper is smaller than the request in both directions; the
        // printer's current full page, margins included, is reported instead.
        const QSizeF mm = printer->pageLayout().fullRect(QPageLayout::Millimeter).size();
        width = TenthsOfMillimetre(mm.width());
        length = TenthsOfMillimetre(mm.height());
    }
    if (!printer->isValid()) return nullptr;

    result.resolutionX = printer->logicalDpiX();
    result.resolutionY = printer->logicalDpiY();
    // widthMM is the printable width: 2100 with 200 mm printable gives (2100 - 2000) / 2 = 50, or
    // 5 mm a side.
    result.offsetX = (width - printer->widthMM() * 10) / 2;
    result.offsetY = (length - printer->heightMM() * 10) / 2;
    result.offsetsKnown = true;
    return printer;
}
