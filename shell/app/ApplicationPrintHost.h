#pragma once
// Printing as the application offers it to every printout: an installed printer through the
// application's printer settings (the default printer when none was chosen, the paper nearest
// the size asked for, its offsets and orientation, the printer setup 57606); without an
// installed printer, PDF files as the print host base gives them.

#include "platform/print/PrintHost.h"

class ApplicationPrintHost : public platform::print::PrintHost {
public:
    bool SetupPrinterPaper(int& width, int& length, int& resolutionX, int& resolutionY) override;
    int GetPrinterOffsetX() const override;
    int GetPrinterOffsetY() const override;
    void SetPrintOrientation(bool landscape) override;
    QPrinter* GetPrinter() const override;
    void OnFilePrintSetup(QWidget* parent) override;
    // The main frame's title without the year file's path.
    QString GetDocumentTitle() const override;

    // True while the last paper setup found an installed printer.
    bool UsesPrinter() const { return m_usesPrinter; }

private:
    bool m_usesPrinter = false;
};

// Makes the application's host the one printouts use (true) or the PDF host again (false).
void InstallApplicationPrintHost(bool install);
