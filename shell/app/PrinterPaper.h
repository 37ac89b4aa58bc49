#pragma once
// Choosing the printer paper nearest a requested size, and building the application's printer
// settings for a printer with it. Sizes are in tenths of a millimetre, width before length.

#include <QString>
#include <memory>
#include <vector>

class QPrinter;

struct PrinterPaper {
    int id = 0;  // the paper's identifier; 256 is the user-defined paper
    int width = 0;
    int length = 0;
};

constexpr int kUserDefinedPaperId = 256;

// The index of the chosen paper, or -1. Passes in list order: a paper within 1 of the request in
// both directions, or the user-defined one, takes the requested size; else the first paper at
// least as large in both directions, else the first at least as large in one, with its own size
// written into width and length.
int ChoosePrinterPaper(const std::vector<PrinterPaper>& papers, int& width, int& length);

// What building printer settings tells its caller besides the settings themselves.
struct PrinterSetupResult {
    int resolutionX = 0;  // dots per inch; 0 when the printer lists no papers
    int resolutionY = 0;
    int offsetX = 0;  // half the unprintable width and length, tenths of a millimetre
    int offsetY = 0;
    bool offsetsKnown = false;
};

// Settings of the named printer with the paper nearest width × length (updated to the size
// actually used), portrait. Null when the printer is not installed or cannot print.
std::unique_ptr<QPrinter> BuildPrinterSettings(const QString& printerName, int& width, int& length,
                                               PrinterSetupResult& result);
