#include "platform/print/PrinterTools.h"

#include <QPagedPaintDevice>
#include <QPrinterInfo>

namespace platform::print {

bool GetPrinterPort(const QString& printerName, QString& port) {
    port.clear();
    for (const QPrinterInfo& printer : QPrinterInfo::availablePrinters()) {
        if (printer.printerName() == printerName) {
            port = printer.printerName();
            break;
        }
    }
    return true;
}

int GetPrintScale(const QPaintDevice* device) {
    // Printers and PDF files are paged devices; screens, widgets and images are not.
    if (!dynamic_cast<const QPagedPaintDevice*>(device)) return 1;
    const int millimetres = device->widthMM();
    if (millimetres <= 0) return 1;
    const int scale = device->width() / (millimetres * 4);
    return scale > 0 ? scale : 1;
}

}  // namespace platform::print
