#pragma once
// Printer questions without windows: whether a printer is installed under a name, and the width
// of grid lines and frames on a device.

#include <QString>

class QPaintDevice;

namespace platform::print {

// Looks the printer up among the installed printers. A printer is addressed by its queue name,
// which is what stands for its port here: the port is the name of the printer found, empty when
// no printer has that name (no printer installed at all is a normal case). Returns false only
// when the printer list cannot be obtained, which the print system never reports; so true.
bool GetPrinterPort(const QString& printerName, QString& port);

// 1 on the screen and on anything that does not print; on a printer or PDF device its pixels per
// millimetre divided by 4 (horizontal resolution over horizontal size in millimetres), at least 1.
// A 600-dots-per-inch A4 page gives 5.
int GetPrintScale(const QPaintDevice* device);

}  // namespace platform::print
